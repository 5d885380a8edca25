#include "io/gis/DbaseTable.h"

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "io/gis/WaypointPaths.h"
#include "platform/File.h"
#include "platform/NumericLocale.h"
#include "platform/TextEncoding.h"
#include "platform/UserFile.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

void Put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t Get16(const unsigned char* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

std::uint32_t Get32(const unsigned char* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsTextType(char type) { return type == 'C' || type == 'D' || type == 'L' || type == 'M'; }

std::string ColumnKey(const std::string& name) { return UpperAscii(TrimWhiteSpace(name)); }

}  // namespace

CDBaseFile::CDBaseFile() { Reset(); }

CDBaseFile::~CDBaseFile() {
    if (file_.IsOpen()) Close(recordCount_);
}

void CDBaseFile::Reset() {
    version_ = 3;
    year_ = month_ = day_ = 0;
    recordCount_ = 0;
    headerLength_ = recordLength_ = 0;
    transaction_ = encryption_ = indexFlag_ = 0;
    languageDriver_ = 3;
    fields_.clear();
    columnIndex_.clear();
    path_.clear();
    readOnly_ = 0;
    currentRecord_ = -1;
    deletionFlag_ = ' ';
    currentText_.clear();
    values_.clear();
    hasNullFlags_ = false;
    nullableCount_ = 0;
    cutNumberColumn_.clear();
    writeFailed_ = false;
    utf8Texts_ = false;
    textRefusal_.clear();
}

void CDBaseFile::CloseQuietly() {
    if (file_.IsOpen()) file_.Close();
}

bool CDBaseFile::Fail() {
    CloseQuietly();
    Reset();
    return false;
}

void CDBaseFile::DefineFields(const std::vector<DbaseColumn>& columns) {
    fields_.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year_ = static_cast<std::uint8_t>(local.tm_year % 256);
    month_ = static_cast<std::uint8_t>(local.tm_mon + 1);
    day_ = static_cast<std::uint8_t>(local.tm_mday);
    recordCount_ = 0;
    std::uint32_t displacement = 1;
    for (const DbaseColumn& c : columns) {
        CDBaseFieldDescritptor f;
        std::strncpy(f.name, c.name, 11);
        f.type = c.type;
        f.length = static_cast<std::uint8_t>(c.length);
        f.decimals = static_cast<std::uint8_t>(c.decimals);
        f.displacement = displacement;
        displacement += f.length;
        fields_.push_back(f);
    }
    recordLength_ = static_cast<std::uint16_t>(displacement);
    headerLength_ = static_cast<std::uint16_t>(kDescriptorSize * fields_.size() + 33);
    values_.assign(fields_.size(), std::string());
    IndexColumns();
}

void CDBaseFile::DefineFieldsWide(const std::vector<DbaseColumn>& columns) {
    DefineFields(columns);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year_ = static_cast<std::uint8_t>(((local.tm_year + 1900 - 2000) % 256 + 256) % 256);
    headerLength_ = static_cast<std::uint16_t>(kDescriptorSize * fields_.size() + 296);
}

int CDBaseFile::Create(const std::string& path, const std::vector<std::string>* records, int keepOpen,
                       int rememberPath) {
    if (file_.IsOpen()) Close(recordCount_);
    const std::string target = path.empty() ? path_ : path;
    if (!path.empty() && rememberPath != 0) path_ = path;
    // A table of its own is written whole by the one writer: it takes the
    // target's place when it is complete (at once, or when it is closed).
    auto own = std::make_unique<UserFile>(UserFileWriter::DbaseTable, target, UserFile::Whole, UserFile::kReadBack);
    if (!own->Open()) return 0;
    if (Write(*own, records, keepOpen) != 1) return 0;
    if (keepOpen == 1) {
        own_ = std::move(own);
        return 1;
    }
    return own->Commit() ? 1 : 0;
}

int CDBaseFile::CreateIn(UserFile& file) {
    if (file_.IsOpen()) Close(recordCount_);
    path_ = file.Target();
    return Write(file, nullptr, 1);
}

int CDBaseFile::Write(UserFile& file, const std::vector<std::string>* records, int keepOpen) {
    readOnly_ = 0;
    const std::uint32_t count = records ? static_cast<std::uint32_t>(records->size()) : 0;

    unsigned char header[32] = {};
    header[0] = 3;
    header[1] = static_cast<unsigned char>(year_ < 100 ? year_ + 100 : year_);
    header[2] = month_;
    header[3] = day_;
    Put32(header + 4, count);
    const std::uint16_t headerLength = static_cast<std::uint16_t>(kDescriptorSize * fields_.size() + 33);
    Put16(header + 8, headerLength);
    Put16(header + 10, recordLength_);
    header[14] = transaction_;
    header[15] = encryption_;
    header[28] = indexFlag_;
    header[29] = kWindows1252LanguageDriver;

    if (!file_.Attach(file)) return 0;
    bool ok = file_.Write(header, sizeof header);
    std::uint32_t displacement = 1;
    for (CDBaseFieldDescritptor& f : fields_) {
        f.displacement = displacement;
        displacement += f.length;
        unsigned char d[kDescriptorSize] = {};
        std::memcpy(d, f.name, 11);
        d[11] = static_cast<unsigned char>(f.type);
        Put32(d + 12, f.displacement);
        d[16] = f.length;
        d[17] = f.decimals;
        d[18] = 0;
        d[19] = f.reserved;
        d[20] = f.workArea;
        std::memcpy(d + 21, f.reservedBlock, 10);
        d[31] = f.indexFlag;
        ok = ok && file_.Write(d, sizeof d);
    }
    const unsigned char terminator = kHeaderTerminator;
    ok = ok && file_.Write(&terminator, 1);
    if (records) {
        for (const std::string& r : *records) {
            if (r.size() + 1 != recordLength_) ok = false;
            const char flag = ' ';
            ok = ok && file_.Write(&flag, 1) && file_.Write(r.data(), r.size());
        }
    }
    if (keepOpen != 1) {
        const unsigned char eof = kEndOfFile;
        ok = ok && file_.Write(&eof, 1);
    }
    ok = (keepOpen == 1 ? file_.Flush() : file_.Close()) && ok;
    if (!ok) {
        file_.Close();
        file.Fail();
        return 0;
    }
    recordCount_ = count;
    if (keepOpen == 1) {
        // Open for appending, as a table opened for update is.
        headerLength_ = headerLength;
        languageDriver_ = kWindows1252LanguageDriver;
        writeFailed_ = false;
        values_.assign(fields_.size(), std::string());
        IndexColumns();
        PositionForAppend(1);
    }
    return 1;
}

int CDBaseFile::Open(const std::string& path, int readOnly) {
    if (file_.IsOpen()) Close(recordCount_);
    Reset();
    path_ = path;
    readOnly_ = readOnly;
    if (!file_.Open(path, readOnly == 1 ? CFile::modeRead : CFile::modeReadWrite)) return Fail();
    // A code page file beside the table names the encoding of its texts.
    std::string codePage;
    if (ReadWholeFile(FindFileAnyCase(BasePathOf(path), ".cpg"), codePage)) {
        codePage = UpperAscii(TrimWhiteSpace(codePage));
        utf8Texts_ = codePage == "UTF-8" || codePage == "UTF8" || codePage == "65001";
    }
    const std::uint64_t size = file_.GetLength();
    unsigned char h[32];
    if (size < 32 || !file_.ReadExact(h, sizeof h)) return Fail();
    version_ = h[0];
    year_ = h[1];
    month_ = h[2];
    day_ = h[3];
    recordCount_ = Get32(h + 4);
    headerLength_ = static_cast<std::uint16_t>(Get16(h + 8));
    recordLength_ = static_cast<std::uint16_t>(Get16(h + 10));
    transaction_ = h[14];
    encryption_ = h[15];
    indexFlag_ = h[28];
    languageDriver_ = h[29];
    if (recordLength_ == 0 || headerLength_ == 0) return Fail();
    if (size < headerLength_) return Fail();
    std::uint64_t data = size - headerLength_;
    if (data == 0 && recordCount_ == 0) data = 1;
    const std::uint64_t expected = static_cast<std::uint64_t>(recordCount_) * recordLength_;
    if (data >= 1 && (data - 1) % recordLength_ == 0) {
        if ((data - 1) / recordLength_ != recordCount_) return Fail();
    } else if (data % recordLength_ == 0) {
        if (data / recordLength_ != recordCount_) return Fail();
    } else if (data < expected) {
        return Fail();
    }
    if (headerLength_ < 33 || (headerLength_ - 33) % kDescriptorSize != 0) return Fail();
    if ((version_ & 0x07) != 3) return Fail();
    const int columns = (headerLength_ - 33) / kDescriptorSize;
    std::uint32_t displacement = 1;
    for (int i = 0; i < columns; ++i) {
        unsigned char d[kDescriptorSize];
        if (!file_.ReadExact(d, sizeof d)) return Fail();
        CDBaseFieldDescritptor f;
        std::memcpy(f.name, d, 11);
        f.name[11] = 0;
        f.type = static_cast<char>(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        f.flags = d[18];
        f.reserved = d[19];
        f.workArea = d[20];
        std::memcpy(f.reservedBlock, d + 21, 10);
        f.indexFlag = d[31];
        f.system = (f.flags & 1) != 0;
        f.nullable = (f.flags & 2) != 0;
        f.binary = (f.flags & 4) != 0;
        f.displacement = displacement;
        displacement += f.length;
        if (f.nullable) {
            hasNullFlags_ = true;
            ++nullableCount_;
        }
        if (EqualsNoCase(f.Name(), "_NullFlags")) hasNullFlags_ = true;
        fields_.push_back(f);
    }
    unsigned char terminator = 0;
    if (!file_.ReadExact(&terminator, 1) || terminator != kHeaderTerminator) return Fail();
    values_.assign(fields_.size(), std::string());
    IndexColumns();
    ReadRecord(0);
    return 1;
}

int CDBaseFile::Close(std::uint32_t recordCount) {
    if (!file_.IsOpen()) return 0;
    if (readOnly_ == 1) {
        file_.Close();
        return 1;
    }
    unsigned char count[4];
    Put32(count, recordCount);
    bool ok = file_.Seek(4) && file_.Write(count, 4);
    unsigned char last = 0;
    const std::uint64_t length = file_.GetLength();
    ok = ok && length > 0 && file_.Seek(static_cast<std::int64_t>(length) - 1) && file_.ReadExact(&last, 1);
    if (ok && last != kEndOfFile) {
        const unsigned char eof = kEndOfFile;
        ok = file_.SeekToEnd() && file_.Write(&eof, 1);
    }
    ok = file_.Close() && ok;
    if (!ok) writeFailed_ = true;
    if (own_) {
        // A table of its own takes its place now, complete or not at all.
        if (!ok || writeFailed_) own_->Fail();
        if (!own_->Commit()) writeFailed_ = true;
        own_.reset();
    }
    return ok && !writeFailed_ ? 1 : 0;
}

void CDBaseFile::SplitRecord(const std::string& bytes, std::int32_t number) {
    // The record is text: a NUL byte ends it early.
    const std::string text(bytes.c_str());
    deletionFlag_ = text.empty() ? ' ' : text[0];
    currentText_ = text.empty() ? std::string() : text.substr(1);
    values_.assign(fields_.size(), std::string());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::size_t at = fields_[i].displacement;
        if (fields_[i].length == 0 || at >= text.size()) continue;
        values_[i] = text.substr(at, fields_[i].length);
        if (!utf8Texts_ || fields_[i].type != 'C') continue;
        std::string converted;
        TextRefusal refusal;
        if (Utf8ToWindows1252(values_[i], converted, &refusal)) {
            values_[i].swap(converted);
        } else if (textRefusal_.empty()) {
            textRefusal_ = "record " + std::to_string(number + 1) + ", column " + fields_[i].Name() +
                           ", character " + std::to_string(refusal.column) + ": " + refusal.Reason();
        }
    }
}

int CDBaseFile::ReadRecord(std::int32_t number) {
    values_.assign(fields_.size(), std::string());
    deletionFlag_ = ' ';
    auto fail = [this] {
        currentRecord_ = -1;
        currentText_.clear();
        return 0;
    };
    if (!file_.IsOpen() || number < 0 || static_cast<std::uint32_t>(number) >= recordCount_) return fail();
    std::string bytes(recordLength_, '\0');
    if (!file_.Seek(static_cast<std::int64_t>(headerLength_) + static_cast<std::int64_t>(number) * recordLength_) ||
        !file_.ReadExact(bytes.data(), bytes.size()))
        return fail();
    SplitRecord(bytes, number);
    currentRecord_ = number;
    return 1;
}

int CDBaseFile::ReadNextRecord() {
    values_.assign(fields_.size(), std::string());
    deletionFlag_ = ' ';
    if (!file_.IsOpen() || currentRecord_ < 0 || static_cast<std::uint32_t>(currentRecord_) + 1 >= recordCount_)
        return 0;
    std::string bytes(recordLength_, '\0');
    if (!file_.ReadExact(bytes.data(), bytes.size())) {
        currentRecord_ = -1;
        return 0;
    }
    SplitRecord(bytes, currentRecord_ + 1);
    ++currentRecord_;
    return 1;
}

int CDBaseFile::PositionForAppend(int mode) {
    values_.assign(fields_.size(), std::string());
    currentRecord_ = -1;
    currentText_.clear();
    if (!file_.IsOpen()) return 0;
    if (mode == 1) return file_.SeekToEnd() ? 1 : 0;
    const std::uint64_t length = file_.GetLength();
    return length > 0 && file_.Seek(static_cast<std::int64_t>(length) - 1) ? 1 : 0;
}

void CDBaseFile::BlankValues() {
    BlankFieldValues(fields_, values_);
    cutNumberColumn_.clear();
}

std::string CDBaseFile::FormatNumber(const CDBaseFieldDescritptor& f, double value, bool exponent) const {
    // "%<length>.<decimals>lf" (or E) with the column's numbers.
    char buffer[512];
    {
        CNumericLocaleScope cLocale;
        if (exponent)
            std::snprintf(buffer, sizeof buffer, "%*.*E", f.length, f.decimals, value);
        else
            std::snprintf(buffer, sizeof buffer, "%*.*f", f.length, f.decimals, value);
    }
    return buffer;
}

std::string* CDBaseFile::ValueOf(const std::string& column, const CDBaseFieldDescritptor** field) {
    const int i = FindField(column);
    if (i < 0 || values_.size() != fields_.size()) return nullptr;
    *field = &fields_[static_cast<std::size_t>(i)];
    std::string* value = &values_[static_cast<std::size_t>(i)];
    if ((*field)->length == 0) {
        value->clear();
        return nullptr;
    }
    return value;
}

void CDBaseFile::StoreNumber(const CDBaseFieldDescritptor& f, std::string formatted, std::string& value) {
    if (formatted.size() > f.length) {
        // Cutting the text keeps its first digits: another number. The
        // caller refuses a row with such a column.
        if (cutNumberColumn_.empty()) cutNumberColumn_ = f.Name();
        formatted.resize(f.length);
    }
    value = formatted;
}

void CDBaseFile::SetFieldText(const std::string& column, const std::string& text) {
    const CDBaseFieldDescritptor* f = nullptr;
    std::string* value = ValueOf(column, &f);
    if (value == nullptr) return;
    if (IsTextType(f->type)) {
        *value = TrimWhiteSpace(text);
        value->resize(f->length, ' ');
        return;
    }
    StoreNumber(*f, FormatNumber(*f, StrtodC(text.c_str(), nullptr), false), *value);
}

void CDBaseFile::SetFieldNumber(const std::string& column, double number, int exponent) {
    const CDBaseFieldDescritptor* f = nullptr;
    std::string* value = ValueOf(column, &f);
    if (value == nullptr) return;
    if (IsTextType(f->type)) {
        value->assign(f->length, ' ');
        return;
    }
    StoreNumber(*f, FormatNumber(*f, number, exponent != 0), *value);
}

std::string CDBaseFile::BuildRecord(int mode) {
    std::string record;
    record.reserve(recordLength_);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        std::string v = i < values_.size() ? values_[i] : std::string();
        const std::size_t n = fields_[i].length;
        if (v.size() > n)
            v.resize(n);
        else if (fields_[i].type == 'C')
            v.append(n - v.size(), ' ');
        else
            v.insert(0, n - v.size(), ' ');
        record += v;
    }
    if (mode >= 1) currentText_ = record;
    if (mode >= 2 && AppendRecord(record, ' ') != 1) writeFailed_ = true;
    return record;
}

int CDBaseFile::AppendRecord(const std::string& text, char flag) {
    if (!file_.IsOpen() || recordLength_ < 1 || text.size() + 1 != recordLength_) return 0;
    readOnly_ = 0;
    const bool ok = file_.Write(&flag, 1) && file_.Write(text.data(), text.size());
    currentRecord_ = -1;
    if (!ok) {
        writeFailed_ = true;
        return 0;
    }
    ++recordCount_;
    return 1;
}

std::string CDBaseFile::GetFieldValue(unsigned column) const {
    return column < values_.size() ? values_[column] : std::string();
}

std::string CDBaseFile::GetFieldText(const std::string& column) const {
    const int i = FindField(column);
    return i < 0 ? std::string() : GetFieldValue(static_cast<unsigned>(i));
}

double CDBaseFile::GetFieldNumber(const std::string& column) const {
    const int i = FindField(column);
    if (i < 0) return 0.0;
    return StrtodC(GetFieldValue(static_cast<unsigned>(i)).c_str(), nullptr);
}

void CDBaseFile::IndexColumns() {
    columnIndex_.clear();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        columnIndex_.emplace(ColumnKey(fields_[i].Name()), static_cast<int>(i));
}

int CDBaseFile::FindField(const std::string& column) const {
    const auto it = columnIndex_.find(ColumnKey(column));
    return it == columnIndex_.end() ? -1 : it->second;
}

int FindFieldDescriptorByName(const std::string& name, const std::vector<CDBaseFieldDescritptor>& columns) {
    const std::string key = ColumnKey(name);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (ColumnKey(columns[i].Name()) == key) return static_cast<int>(i);
    return -1;
}

int SameFieldLayout(const std::vector<CDBaseFieldDescritptor>& a, const std::vector<CDBaseFieldDescritptor>& b) {
    if (a.size() != b.size()) return 0;
    for (const CDBaseFieldDescritptor& column : a) {
        const int j = FindFieldDescriptorByName(column.Name(), b);
        if (j < 0) return 0;
        const CDBaseFieldDescritptor& other = b[static_cast<std::size_t>(j)];
        if (other.type != column.type || other.length != column.length || other.decimals != column.decimals)
            return 0;
    }
    return 1;
}

int MergeFieldLists(int capacity, const std::vector<CDBaseFieldDescritptor>& a,
                    const std::vector<CDBaseFieldDescritptor>& b, std::vector<CDBaseFieldDescritptor>& out, int tell) {
    const std::size_t total = a.size() + b.size();
    if (capacity < 0 || static_cast<std::size_t>(capacity) < total) return 0;
    out = a;
    std::string renamed;
    for (const CDBaseFieldDescritptor& column : b) {
        const int j = FindFieldDescriptorByName(column.Name(), a);
        if (j >= 0) {
            const std::string original = a[static_cast<std::size_t>(j)].Name();
            std::string name = "Z" + original;
            if (name.size() > 11) name.erase(10, 1);
            CDBaseFieldDescritptor& target = out[static_cast<std::size_t>(j)];
            std::memset(target.name, 0, sizeof target.name);
            std::memcpy(target.name, name.data(), name.size());
            renamed += (renamed.empty() ? "" : ", ") + original;
        }
        out.push_back(column);
    }
    if (!renamed.empty() && tell == 1) QuietMessageBox(kRenamedDuplicateColumns + renamed, MB_OK);
    return static_cast<int>(total);
}

void BlankFieldValues(const std::vector<CDBaseFieldDescritptor>& columns, std::vector<std::string>& values) {
    values.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) values[i].assign(columns[i].length, ' ');
}
