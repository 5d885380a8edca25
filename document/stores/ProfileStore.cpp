#include "document/stores/ProfileStore.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "core/TextFields.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/SideStoreInternal.h"
#include "platform/File.h"

std::array<ImportedProfileRecord, kImportedProfileCapacity> ImportedProfiles;
void (*ProfileStoreLoadedHook)() = nullptr;
std::array<std::string, kImportedProfileCapacity> ImportedProfileNames;
std::int32_t ImportedProfileCount = 0;

namespace {

constexpr unsigned kErrorReadingAsciiFile = 33123;  // "Error reading ASCII file"
constexpr const char* kProfileLimitMessage = "The Maximum number of profiles allowed has been exceeded.";

// Whitespace-separated numbers in the C locale.
class NumberReader {
public:
    NumberReader(const std::string& text, std::size_t from) : text_(text), pos_(from) {}
    bool Next(std::string_view& token) {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
        token = std::string_view(text_).substr(start, pos_ - start);
        if (token.size() > 1 && token[0] == '+') token.remove_prefix(1);
        return true;
    }
    bool Int(std::int32_t& v) {
        std::string_view t;
        if (!Next(t)) return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        return r.ec == std::errc() && r.ptr == t.data() + t.size();
    }
    bool Real(double& v) {
        std::string_view t;
        if (!Next(t)) return false;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
    const std::string& text_;
    std::size_t pos_;
};

std::int32_t ReadCount(CFile& file) {
    unsigned char raw[4];
    if (!file.SeekToBegin() || !file.ReadExact(raw, 4)) return -1;
    return std::int32_t(StoreGetU32(raw));
}

bool WriteCount(CFile& file, std::int32_t count) {
    unsigned char raw[4];
    StorePutU32(raw, std::uint32_t(count));
    return file.SeekToBegin() && file.Write(raw, 4) && file.Flush();
}

bool ReadSlot(CFile& file, int slot, unsigned char* bytes) {
    std::memset(bytes, 0, kProfileSlotBytes);
    // The last slot may end after the record's used bytes.
    return file.Seek(std::int64_t(slot) * kProfileSlotBytes) &&
           file.Read(bytes, kProfileSlotBytes) >= std::size_t(kProfileRecordBytes);
}

bool WriteSlot(CFile& file, int slot, const unsigned char* bytes) {
    return file.Seek(std::int64_t(slot) * kProfileSlotBytes) && file.Write(bytes, kProfileSlotBytes) &&
           file.Flush();
}

bool CountIsSound(std::int32_t count) { return count >= 0 && count <= kImportedProfileCapacity; }

}  // namespace

void EncodeImportedProfileRecord(const ImportedProfileRecord& r, unsigned char* slot) {
    std::memset(slot, 0, kProfileSlotBytes);
    const std::string padded = PadStringToWidth(r.name, 64);
    std::memcpy(slot, padded.data(), 64);
    StorePutU32(slot + 66, std::uint32_t(r.formNumber));
    StorePutU32(slot + 70, r.options);
    for (int i = 0; i < kImportedProfileCoefficients; ++i) {
        StorePutF64(slot + 74 + 8 * i, r.outsideBark[i]);
        StorePutF64(slot + 154 + 8 * i, r.insideBark[i]);
    }
    for (int i = 0; i < 2; ++i) {
        StorePutF64(slot + 234 + 8 * i, r.dbhPair[i]);
        StorePutF64(slot + 250 + 8 * i, r.secondPair[i]);
        StorePutF64(slot + 266 + 8 * i, r.formClassPair[i]);
    }
}

void DecodeImportedProfileRecord(const unsigned char* slot, ImportedProfileRecord& r) {
    r.name = StoreGetName(slot);
    r.formNumber = std::int32_t(StoreGetU32(slot + 66));
    r.options = StoreGetU32(slot + 70);
    for (int i = 0; i < kImportedProfileCoefficients; ++i) {
        r.outsideBark[i] = StoreGetF64(slot + 74 + 8 * i);
        r.insideBark[i] = StoreGetF64(slot + 154 + 8 * i);
    }
    for (int i = 0; i < 2; ++i) {
        r.dbhPair[i] = StoreGetF64(slot + 234 + 8 * i);
        r.secondPair[i] = StoreGetF64(slot + 250 + 8 * i);
        r.formClassPair[i] = StoreGetF64(slot + 266 + 8 * i);
    }
}

int ParseProfileText(const std::string& text, ImportedProfileRecord& record) {
    const std::size_t lineEnd = text.find('\n');
    const std::string rawName = text.substr(0, std::min<std::size_t>(lineEnd, text.size()));
    record = ImportedProfileRecord{};
    record.name = rawName.substr(0, 64);
    NumberReader in(text, lineEnd == std::string::npos ? text.size() : lineEnd + 1);

    std::int32_t count = 0;
    if (!in.Int(record.formNumber) || !in.Int(count)) return 1;
    double formClassHeight = 0.0;
    std::int32_t code = 0, bit22 = 0, dbhFlag = 0;
    const bool options = count < 0;
    if (options) {
        count = -count;
        if (!in.Real(formClassHeight) || !in.Int(code) || !in.Int(bit22) || !in.Int(dbhFlag)) return 1;
    }
    // The parts share one word: each must fit its bits.
    const float height = static_cast<float>(formClassHeight);
    const long heightField = static_cast<long>(std::floor(double(height) * 100.0 + 0.5));
    if (count > kImportedProfileCoefficients || heightField < 0 || heightField > 0x7FFF || code < 0 || code > 3 ||
        (bit22 != 0 && bit22 != 1) || (dbhFlag != 0 && dbhFlag != 1))
        return 1;
    for (int i = 0; i < count; ++i)
        if (!in.Real(record.outsideBark[i])) return 1;
    for (int i = 0; i < count; ++i)
        if (!in.Real(record.insideBark[i])) return 1;
    for (auto* pair : {&record.dbhPair, &record.secondPair, &record.formClassPair})
        if (!in.Real((*pair)[0]) || !in.Real((*pair)[1])) return 1;

    record.options = std::uint32_t(count);
    if (options)
        record.options |= std::uint32_t(heightField) << 5 | std::uint32_t(code) << 20 |
                          std::uint32_t(bit22) << 22 | std::uint32_t(dbhFlag) << 23;
    return 0;
}

int ReadProfileTextFile(const std::string& path, ImportedProfileRecord& record) {
    CFile text;
    if (!text.Open(path, CFile::modeRead)) {
        QuietMessageBox("Unable to open the profile function file " + path, MB_OK);
        return 1;
    }
    std::string content;
    char buffer[4096];
    for (std::size_t n; (n = text.Read(buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    text.Close();
    if (ParseProfileText(content, record) != 0) {
        QuietMessageBoxId(kErrorReadingAsciiFile, MB_OK);
        return 1;
    }
    return 0;
}

int ImportProfileFile(CQuorvelDoc& doc, const std::string& path) {
    ImportedProfileRecord record;
    if (ReadProfileTextFile(path, record) != 0) return 1;

    SideStoreLock lock;
    if (!lock.Wait()) return 1;
    const std::string storePath = SharedSideStorePath(kProfileImportStore);
    CFile store;
    std::int32_t count = 0;
    if (!CFile::Exists(storePath)) {
        unsigned char header[kProfileSlotBytes] = {};
        if (!WriteStoreFileAtomically(storePath, header, sizeof header)) return 1;
    }
    if (!store.Open(storePath, CFile::modeReadWrite)) return 1;
    count = ReadCount(store);
    if (!CountIsSound(count)) return 1;
    if (count >= kMaxImportedProfiles) {
        QuietMessageBox(kProfileLimitMessage, MB_OK);
        return 1;
    }
    // The record first, then the count: a failed write never counts a
    // profile that is not there.
    unsigned char slot[kProfileSlotBytes];
    EncodeImportedProfileRecord(record, slot);
    if (!WriteSlot(store, count + 1, slot) || !WriteCount(store, count + 1)) return 1;
    if (!store.Close()) return 1;
    lock.Release();
    LoadProfileStore(doc);
    return 0;
}

bool ChooseProfileTextFile(CQuorvelDoc& doc, const std::string& title, std::string* path) {
    FileDialogRequest request;
    request.title = title;
    request.filters = ParseFileDialogFilter("Lofteq(*.lfq)\0*.lfq\0All Files(*.*)\0*.*\0Text(*.txt)\0*.txt\0\0");
    request.initialFileName = "Lofteq.lfq";
    request.initialFolder = InforceSubDirs ? DocumentRoot + "/Lfq_Lofteqs" : DocumentRoot;
    request.openDialog = true;
    request.fileMustExist = true;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (!provider || !provider->ChooseFile(request, path)) return false;
    doc.SetModifiedFlag(true);
    return true;
}

int ReadProfileFunctionFile(CQuorvelDoc& doc, const std::string& title) {
    std::string chosen;
    if (!ChooseProfileTextFile(doc, title, &chosen)) return -1;
    return ImportProfileFile(doc, chosen);
}

int LoadProfileStore(CQuorvelDoc&) {
    SideStoreLock lock;
    if (!lock.Wait()) return -1;
    ImportedProfileCount = 0;
    CFile store;
    if (!store.Open(SharedSideStorePath(kProfileImportStore), CFile::modeRead)) return 0;
    std::int32_t count = ReadCount(store);
    int result = count;
    if (!CountIsSound(count)) count = 0, result = -1;
    unsigned char slot[kProfileSlotBytes];
    for (int i = 0; i < count; ++i) {
        if (!ReadSlot(store, i + 1, slot)) {
            result = -1;
            break;
        }
        DecodeImportedProfileRecord(slot, ImportedProfiles[i]);
        ImportedProfileNames[i] = TrimCopyString(ImportedProfiles[i].name);
        ImportedProfileCount = i + 1;
    }
    store.Close();
    lock.Release();
    if (ProfileStoreLoadedHook) ProfileStoreLoadedHook();
    return result;
}

bool ReadStoredProfileNames(std::vector<std::string>& names) {
    names.clear();
    SideStoreLock lock;
    if (!lock.Wait()) return false;
    CFile store;
    if (!store.Open(SharedSideStorePath(kProfileImportStore), CFile::modeRead)) return false;
    const std::int32_t count = ReadCount(store);
    if (!CountIsSound(count)) return false;
    unsigned char slot[kProfileSlotBytes];
    for (int i = 0; i < count; ++i) {
        if (!ReadSlot(store, i + 1, slot)) return false;
        names.push_back(TrimCopyString(StoreGetName(slot)));
    }
    return true;
}

bool DeleteStoredProfile(int index) {
    SideStoreLock lock;
    if (!lock.Wait()) return false;
    CFile store;
    if (!store.Open(SharedSideStorePath(kProfileImportStore), CFile::modeReadWrite)) return false;
    const std::int32_t count = ReadCount(store);
    if (!CountIsSound(count) || index < 0 || index >= count) return false;
    unsigned char slot[kProfileSlotBytes];
    for (int s = index + 1; s < count; ++s)
        if (!ReadSlot(store, s + 1, slot) || !WriteSlot(store, s, slot)) return false;
    return WriteCount(store, count - 1) && store.Close();
}

bool ReplaceStoredProfile(int index, const ImportedProfileRecord& record) {
    SideStoreLock lock;
    if (!lock.Wait()) return false;
    CFile store;
    if (!store.Open(SharedSideStorePath(kProfileImportStore), CFile::modeReadWrite)) return false;
    const std::int32_t count = ReadCount(store);
    if (!CountIsSound(count) || index < 0 || index >= count) return false;
    unsigned char slot[kProfileSlotBytes];
    EncodeImportedProfileRecord(record, slot);
    return WriteSlot(store, index + 1, slot) && store.Close();
}
