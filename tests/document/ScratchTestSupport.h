#pragma once
// Shared by the document's scratch-file, lifecycle and settings-copy tests:
// program folders of a fresh instance, and little-endian field access to the
// bytes of a scratch file.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/ProgramGlobals.h"
#include "tests/support/TestSupport.h"

namespace qvtest {

// Points the folder globals at fresh folders below the test root (each with
// its Work folder, as start-up makes them) and gives the instance its own
// prefix; puts the previous values back on destruction.
class InstanceFolders {
public:
    explicit InstanceFolders(const std::string& prefix = "Z_test_")
        : savedAppData_(AppDataProgramFolder),
          savedHandheld_(HandheldAppDataProgramFolder),
          savedShared_(SharedProgramFolder),
          savedPrefix_(InstanceFilePrefix),
          savedSharedTemp_(SharedTempFilePath) {
        const auto root = MakeTempDir("instance");
        appData = root / "QuorvelPC";
        handheld = root / "QuorvelCE";
        shared = root / "Shared";
        std::filesystem::create_directories(appData / "Work");
        std::filesystem::create_directories(handheld / "Work");
        std::filesystem::create_directories(shared / "VolumeEquationAndTableStore");
        AppDataProgramFolder = appData.string();
        HandheldAppDataProgramFolder = handheld.string();
        SharedProgramFolder = shared.string();
        UsePrefix(prefix);
    }
    ~InstanceFolders() {
        AppDataProgramFolder = savedAppData_;
        HandheldAppDataProgramFolder = savedHandheld_;
        SharedProgramFolder = savedShared_;
        InstanceFilePrefix = savedPrefix_;
        SharedTempFilePath = savedSharedTemp_;
    }
    InstanceFolders(const InstanceFolders&) = delete;
    InstanceFolders& operator=(const InstanceFolders&) = delete;

    // Switches to another instance in the same folders.
    void UsePrefix(const std::string& prefix) {
        InstanceFilePrefix = prefix;
        SharedTempFilePath = (appData / "Work" / (prefix + "SharedTemp.bin")).string();
    }
    std::filesystem::path Work(const std::string& name) const {
        return appData / "Work" / (InstanceFilePrefix + name);
    }
    std::filesystem::path SharedStore(const std::string& name) const {
        return shared / "VolumeEquationAndTableStore" / name;
    }

    std::filesystem::path appData, handheld, shared;

private:
    std::string savedAppData_, savedHandheld_, savedShared_, savedPrefix_, savedSharedTemp_;
};

// Little-endian field of the bytes at offset.
inline std::uint64_t LeBits(const std::string& bytes, std::size_t offset, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= std::uint64_t(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return v;
}
inline std::int16_t LeI16(const std::string& b, std::size_t o) { return std::int16_t(LeBits(b, o, 2)); }
inline std::uint16_t LeU16(const std::string& b, std::size_t o) { return std::uint16_t(LeBits(b, o, 2)); }
inline std::int32_t LeI32(const std::string& b, std::size_t o) { return std::int32_t(LeBits(b, o, 4)); }
inline std::int64_t LeI64(const std::string& b, std::size_t o) { return std::int64_t(LeBits(b, o, 8)); }
inline float LeF32(const std::string& b, std::size_t o) {
    return std::bit_cast<float>(std::uint32_t(LeBits(b, o, 4)));
}
inline double LeF64(const std::string& b, std::size_t o) { return std::bit_cast<double>(LeBits(b, o, 8)); }

}  // namespace qvtest
