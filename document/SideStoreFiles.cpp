#include "document/SideStoreFiles.h"

#include <cstring>

#include "core/ProgramGlobals.h"
#include "document/QuorvelDoc.h"
#include "document/TextFieldHelpers.h"
#include "platform/File.h"
#include "platform/NamedMutex.h"

const char* const kSideStoreFolderName = "VolumeEquationAndTableStore";
const char* const kVolumeTableHeaderStore = "VolumeTableHeader.bin";
const char* const kVolumeTableDataStore = "VolumeTableData.bin";
const char* const kVolumeRatioEquationStore = "VolumeRatioEquation.bin";
const char* const kVolumeEquationStore = "VolumeEquation.bin";
const char* const kVolumeTariffStore = "VolumeTariff.bin";
const char* const kProfileImportStore = "PrflImp.bin";
const char* const kSideStoreMutexName = "QVDT_Mutex_Sync";

std::vector<std::string> VolumeEquationNames;
std::vector<std::string> VolumeTableNames;
std::vector<std::string> VolumeRatioEquationNames;
std::vector<std::string> VolumeTariffNames;
std::int32_t ImportedProfileCount = 0;

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'S', '1'};
// A store never holds more entries than this; a larger count is a damaged file.
constexpr std::uint32_t kMaxEntries = 100000;

int OpenOrCreateStore(const std::string& path) {
    if (!CFile::Exists(path) && !CreateEmptySideStore(path)) return 0;
    std::vector<std::string> names;
    return ReadSideStoreNames(path, names) ? 1 : 0;
}

int ScanInto(const std::string& path, std::vector<std::string>& list) {
    std::vector<std::string> names;
    if (!ReadSideStoreNames(path, names)) {
        list.clear();
        return -1;
    }
    list = std::move(names);
    return static_cast<int>(list.size());
}

}  // namespace

std::string SharedSideStorePath(const std::string& name) {
    return SharedProgramFolder + "/" + kSideStoreFolderName + "/" + name;
}

bool CreateEmptySideStore(const std::string& path, std::size_t entries) {
    std::vector<std::uint8_t> bytes(8 + entries * kSideStoreEntryBytes, 0);
    std::memcpy(bytes.data(), kMagic, 4);
    const auto n = static_cast<std::uint32_t>(entries);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    for (std::size_t e = 0; e < entries; ++e) {
        std::memset(bytes.data() + 8 + e * kSideStoreEntryBytes + 1, ' ', kSideStoreNameWidth);
    }
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    const bool written = file.Write(bytes.data(), bytes.size());
    return file.Close() && written;
}

bool ReadSideStoreNames(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    std::uint8_t head[8];
    if (!file.ReadExact(head, sizeof head) || std::memcmp(head, kMagic, 4) != 0) return false;
    std::uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= std::uint32_t(head[4 + i]) << (8 * i);
    if (count > kMaxEntries) return false;
    std::vector<std::uint8_t> body(std::size_t(count) * kSideStoreEntryBytes);
    if (!body.empty() && !file.ReadExact(body.data(), body.size())) return false;
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint8_t* entry = body.data() + std::size_t(e) * kSideStoreEntryBytes;
        if (entry[0] == 0) continue;
        names.push_back(CopyTrimmedText(std::string_view(
            reinterpret_cast<const char*>(entry + 1), kSideStoreNameWidth)));
    }
    return true;
}

int OpenVolumeTableStores(CQuorvelDoc& doc, int, int) {
    const int header = OpenOrCreateStore(doc.WorkFilePath(kVolumeTableHeaderStore));
    // The data store holds the tables' values; an empty file is a valid one.
    const std::string data = doc.WorkFilePath(kVolumeTableDataStore);
    bool dataOk = CFile::Exists(data);
    if (!dataOk) {
        CFile file;
        dataOk = file.Open(data, CFile::modeCreate | CFile::modeWrite) && file.Close();
    }
    return header && dataOk ? 1 : 0;
}

int OpenVolumeEquationStore(CQuorvelDoc& doc, int, int) {
    return OpenOrCreateStore(doc.WorkFilePath(kVolumeEquationStore));
}

int OpenVolumeRatioEquationStore(CQuorvelDoc& doc, int, int) {
    return OpenOrCreateStore(doc.WorkFilePath(kVolumeRatioEquationStore));
}

int OpenVolumeTariffStore(CQuorvelDoc& doc, int, int) {
    return OpenOrCreateStore(doc.WorkFilePath(kVolumeTariffStore));
}

int ScanVolumeEquationNames(CQuorvelDoc& doc) {
    return ScanInto(doc.WorkFilePath(kVolumeEquationStore), VolumeEquationNames);
}

int ScanVolumeTableNames(CQuorvelDoc& doc) {
    return ScanInto(doc.WorkFilePath(kVolumeTableHeaderStore), VolumeTableNames);
}

int ScanVolumeRatioEquationNames(CQuorvelDoc& doc) {
    return ScanInto(doc.WorkFilePath(kVolumeRatioEquationStore), VolumeRatioEquationNames);
}

int ScanVolumeTariffNames(CQuorvelDoc& doc) {
    return ScanInto(doc.WorkFilePath(kVolumeTariffStore), VolumeTariffNames);
}

int LoadProfileStore(CQuorvelDoc&) {
    ImportedProfileCount = 0;
    const std::string path = SharedSideStorePath(kProfileImportStore);
    if (!CFile::Exists(path)) return 0;
    // Another instance may be copying the store back; wait for it, but go
    // ahead after the time-out as the other store users do.
    CNamedMutex mutex(kSideStoreMutexName);
    mutex.Lock(kSideStoreMutexWaitMs);
    CFile file;
    std::uint8_t raw[4];
    if (!file.Open(path, CFile::modeRead) || !file.ReadExact(raw, sizeof raw)) return -1;
    const std::int32_t count = std::int32_t(std::uint32_t(raw[0]) | std::uint32_t(raw[1]) << 8 |
                                            std::uint32_t(raw[2]) << 16 | std::uint32_t(raw[3]) << 24);
    if (count < 0) return -1;
    // The profile records themselves are read by the profile-store work.
    ImportedProfileCount = count;
    return count;
}

int CopySharedTablesToWork(CQuorvelDoc& doc) {
    static const char* const kNames[] = {kVolumeTableHeaderStore, kVolumeTableDataStore,
                                         kVolumeRatioEquationStore, kVolumeEquationStore,
                                         kVolumeTariffStore, kProfileImportStore};
    CNamedMutex mutex(kSideStoreMutexName);
    mutex.Lock(kSideStoreMutexWaitMs);  // after the time-out, go ahead as the other store users do
    int copied = 0;
    for (const char* name : kNames) {
        const std::string from = SharedSideStorePath(name);
        if (!CFile::Exists(from)) continue;
        const std::string to = doc.WorkFilePath(name);
        // Copy to a temporary name first, so a failed copy never leaves a
        // truncated store behind.
        const std::string temp = to + ".part";
        CFile in;
        CFile out;
        bool ok = in.Open(from, CFile::modeRead) && out.Open(temp, CFile::modeCreate | CFile::modeWrite);
        std::vector<std::uint8_t> buffer(64 * 1024);
        while (ok) {
            const std::size_t n = in.Read(buffer.data(), buffer.size());
            if (n == 0) break;
            ok = out.Write(buffer.data(), n);
        }
        ok = ok && !in.HasError();
        ok = out.Close() && ok;
        in.Close();
        if (ok && CFile::Rename(temp, to)) {
            ++copied;
        } else {
            CFile::Remove(temp);
        }
    }
    return copied;
}
