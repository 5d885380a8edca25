#pragma once
// dBASE III tables (.dbf), the attribute tables beside shapefiles: a fixed
// header, one 32-byte descriptor per column, fixed-length text records.
// One table object per file operation; only the current record is held.
// Integers in the file are little-endian. Results are 1 success, 0 failure.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/File.h"
#include "platform/UserFile.h"

// One column (the class name is the format's own spelling).
struct CDBaseFieldDescritptor {
    char name[12] = {};  // up to 11 characters, zero-terminated here
    char type = 'C';     // C, N, F, D, L, M; any other letter is handled like N
    std::uint32_t displacement = 0;
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::uint8_t flags = 0;
    std::uint8_t reserved = 0;
    std::uint8_t workArea = 0;
    std::uint8_t reservedBlock[10] = {};
    std::uint8_t indexFlag = 0;
    bool system = false, nullable = false, binary = false;

    std::string Name() const { return name; }
};

// One column of a new table.
struct DbaseColumn {
    const char* name;
    char type;
    int length;
    int decimals;
};

class CDBaseFile {
public:
    static constexpr std::uint8_t kHeaderTerminator = 0x0D;
    static constexpr std::uint8_t kEndOfFile = 0x1A;
    static constexpr int kDescriptorSize = 32;
    // Texts are written in the program's Windows-1252: new tables say so in
    // their header's language driver byte (0x03, Windows ANSI), and a set
    // says so again in its code page file (.cpg) holding "1252".
    static constexpr std::uint8_t kWindows1252LanguageDriver = 0x03;
    static constexpr const char* kCodePageFileText = "1252";

    CDBaseFile();
    ~CDBaseFile();
    CDBaseFile(const CDBaseFile&) = delete;
    CDBaseFile& operator=(const CDBaseFile&) = delete;

    // The column set of a new table; the header date becomes today.
    void DefineFields(const std::vector<DbaseColumn>& columns);
    // The same for the larger table layout: its header is 32 bytes a column
    // plus 296, and its year byte counts from 2000 ((year - 2000) mod 256).
    void DefineFieldsWide(const std::vector<DbaseColumn>& columns);
    // Writes a new table from the column set and pre-built record texts
    // (each record length - 1 characters), by the one writer (UserFile.h): a
    // link or a file the user may not write is refused, and the table takes
    // the path's place only when complete, at once or (keepOpen 1: left open
    // for appending) when it is closed. rememberPath keeps the path as the
    // table's.
    int Create(const std::string& path, const std::vector<std::string>* records, int keepOpen, int rememberPath);
    // Writes a new table from the column set into an open user file (read
    // and write: UserFile::kReadBack) that belongs to a set of files, and
    // leaves it open for appending; Close completes it, and the set's owner
    // puts it in place.
    int CreateIn(UserFile& file);
    // Opens an existing table (read-only with readOnly 1), checks its header
    // against the file and reads record 0.
    int Open(const std::string& path, int readOnly);
    // Ends the work on the table; in update mode stores the count and the
    // end-of-file marker. 0 on a write error.
    int Close(std::uint32_t recordCount);
    int ReadRecord(std::int32_t number);
    int ReadNextRecord();
    int PositionForAppend(int mode);
    void BlankValues();
    void SetFieldText(const std::string& column, const std::string& text);
    void SetFieldNumber(const std::string& column, double number, int exponent);
    // The record text from the current values; mode 1 keeps it as current,
    // mode 2 or more also appends it (see AppendFailed).
    std::string BuildRecord(int mode);
    int AppendRecord(const std::string& text, char flag);
    std::string GetFieldValue(unsigned column) const;
    std::string GetFieldText(const std::string& column) const;
    double GetFieldNumber(const std::string& column) const;
    int FindField(const std::string& column) const;

    // The first N column whose number did not fit its width since the last
    // BlankValues (the stored text is then another number); empty when none.
    const std::string& CutNumberColumn() const { return cutNumberColumn_; }
    // True once an append or header write of the open table failed.
    bool WriteFailed() const { return writeFailed_; }
    // Whether the open table's texts are UTF-8, as a code page file (.cpg)
    // beside it says ("UTF-8", "UTF8" or "65001"); they are then read as the
    // program's Windows-1252. The first text that cannot be taken is named
    // here ("record 3, column PlotId: ..."); empty while there is none.
    bool TextsAreUtf8() const { return utf8Texts_; }
    const std::string& RefusedText() const { return textRefusal_; }

    std::uint32_t RecordCount() const { return recordCount_; }
    std::uint16_t HeaderLength() const { return headerLength_; }
    std::uint16_t RecordLength() const { return recordLength_; }
    // The header image's date of last update: the year byte as kept, month, day.
    std::uint8_t HeaderYear() const { return year_; }
    std::uint8_t HeaderMonth() const { return month_; }
    std::uint8_t HeaderDay() const { return day_; }
    int ColumnCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<CDBaseFieldDescritptor>& Fields() const { return fields_; }
    std::int32_t CurrentRecord() const { return currentRecord_; }
    char DeletionFlag() const { return deletionFlag_; }
    bool IsReadOnly() const { return readOnly_ != 0; }

private:
    int Write(UserFile& file, const std::vector<std::string>* records, int keepOpen);
    void Reset();
    void IndexColumns();
    void CloseQuietly();
    bool Fail();
    void SplitRecord(const std::string& bytes, std::int32_t number);
    // The current value of a known column of non-zero length (a column of
    // length 0 gets the empty text); null otherwise.
    std::string* ValueOf(const std::string& column, const CDBaseFieldDescritptor** field);
    void StoreNumber(const CDBaseFieldDescritptor& f, std::string formatted, std::string& value);
    std::string FormatNumber(const CDBaseFieldDescritptor& f, double value, bool exponent) const;

    // Header image.
    std::uint8_t version_ = 3;
    std::uint8_t year_ = 0, month_ = 0, day_ = 0;
    std::uint32_t recordCount_ = 0;
    std::uint16_t headerLength_ = 0;
    std::uint16_t recordLength_ = 0;
    std::uint8_t transaction_ = 0, encryption_ = 0, indexFlag_ = 0, languageDriver_ = 3;

    std::vector<CDBaseFieldDescritptor> fields_;
    std::unordered_map<std::string, int> columnIndex_;  // first column of each upper-case name
    std::string path_;
    CFile file_;
    std::unique_ptr<UserFile> own_;  // the file of a table made by Create, until it is closed
    int readOnly_ = 0;
    std::int32_t currentRecord_ = -1;
    char deletionFlag_ = ' ';
    std::string currentText_;
    std::vector<std::string> values_;
    bool hasNullFlags_ = false;
    int nullableCount_ = 0;
    std::string cutNumberColumn_;
    bool writeFailed_ = false;
    bool utf8Texts_ = false;
    std::string textRefusal_;
};

// Helpers on column lists. Names compare trimmed and in upper case.
// Index of the first column of the name, -1 when none.
int FindFieldDescriptorByName(const std::string& name, const std::vector<CDBaseFieldDescritptor>& columns);
// 1 when both lists have as many columns and every column of a has one in b
// of the same name, type, length and decimal count; else 0.
int SameFieldLayout(const std::vector<CDBaseFieldDescritptor>& a, const std::vector<CDBaseFieldDescritptor>& b);
// The columns of a, then those of b. A column of a whose name b repeats
// becomes "Z" + its name (cut to 11 characters by dropping the 11th), and
// b's column keeps its name and place; with tell 1 the renamed columns are
// listed in a message. The number of merged columns, or 0 (out untouched)
// when they would be more than capacity.
int MergeFieldLists(int capacity, const std::vector<CDBaseFieldDescritptor>& a,
                    const std::vector<CDBaseFieldDescritptor>& b, std::vector<CDBaseFieldDescritptor>& out, int tell);
// One text of spaces per column, as long as the column.
void BlankFieldValues(const std::vector<CDBaseFieldDescritptor>& columns, std::vector<std::string>& values);

inline constexpr const char* kRenamedDuplicateColumns = "The listed duplicate columns have been renamed: ";
