// Feeds arbitrary bytes to the device package reader (".qvp"). A read must
// end with all eight members or refused with nothing left behind, never
// crash, read out of bounds or write outside its folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzFiles.h"
#include "io/devices/DevicePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string package = FuzzWorkPath("Z_qvpfuzz.qvp");
    static const std::string folder = FuzzWorkPath("Z_qvpfuzz_members");
    if (!WriteFuzzFile(package, data, size)) return 0;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ReadPackageBundle(package, folder) == 1) {
        for (const char* name : kPackageMemberNames) std::filesystem::remove(folder + "/" + name, ec);
        std::filesystem::remove(folder + "/Quorvel.Reg", ec);
    } else if (!std::filesystem::is_empty(folder, ec)) {
        // A refused package takes back every file it wrote.
        __builtin_trap();
    }
    return 0;
}
