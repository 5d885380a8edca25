#include "io/database/ExternalCruiseImport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "core/CruiseCodes.h"
#include "core/FileDialogs.h"
#include "core/OdbcConnectString.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/SqliteBinding.h"
#include "core/StringHelpers.h"
#include "document/commands/ImportRollback.h"
#include "document/file/DocumentFile.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "io/database/CruiseRowSource.h"
#include "io/database/ExternalCruiseRows.h"
#include "io/database/LidarTreeImport.h"
#include "io/database/TerrainNavigatorImport.h"
#include "io/devices/DevicePackage.h"
#include "platform/NumericLocale.h"
#include "platform/UserFile.h"

namespace fs = std::filesystem;

namespace {

CruiseImportHooks& Hooks() {
    static CruiseImportHooks hooks;
    return hooks;
}

std::function<bool()>& CancelHook() {
    static std::function<bool()> cancelled;
    return cancelled;
}

// The codes that differ by source kind: CSV, SQLite, ODBC (workbooks read as ODBC).
struct KindCodes {
    int csv, sqlite, odbc;
    int For(CruiseSourceKind kind) const {
        switch (kind) {
        case CruiseSourceKind::Csv: return csv;
        case CruiseSourceKind::Sqlite: return sqlite;
        default: return odbc;
        }
    }
};

// The temporary files of a template kept in a SQLite database; removed on
// every way out.
struct TemplateFiles {
    std::string folder, document, package;
    bool unpacked = false;
    ~TemplateFiles() { Remove(); }
    void Remove() {
        std::error_code ec;
        if (!document.empty()) fs::remove(document, ec);
        if (!package.empty()) fs::remove(package, ec);
        if (!folder.empty()) fs::remove_all(folder, ec);
        document.clear();
        package.clear();
        folder.clear();
    }
};

// One slot of a level's custom-field definitions, member by member.
auto SlotOf(const CustomFieldDefinition& f, long i) {
    return std::tie(f.DEFINED[i], f.LABEL[i], f.TYPE[i], f.COMBOBOX_DATA[i], f.STRING_DEF_VALUE[i],
                    f.DOUBLE_DEF_VALUE[i], f.BYTE_DEF_VALUE[i], f.DOUBLE_MIN_VALUE[i], f.DOUBLE_MAX_VALUE[i],
                    f.DOUBLE_PRECISION[i], f.CHAR_LENGTH[i], f.INFO_FLAGS[i], f.COLUMN_WIDTH[i], f.COMBOBOX_INDEX[i]);
}
using CustomFieldSlot = std::tuple<std::uint8_t, std::string, std::int16_t, std::string, std::string, double,
                                   std::uint8_t, double, double, std::uint8_t, std::uint8_t, std::int16_t,
                                   std::int16_t, std::uint8_t>;

class Import {
public:
    Import(CQuorvelDoc& doc, std::string path) : doc_(doc), path_(std::move(path)) {}
    int Run();

private:
    int OpenSource();
    int CheckMeta();
    int TemplateFromDatabase();
    int TemplateFromMeta();
    int ReadTables();
    void CruiseTypeFromSet();
    int CheckTables();
    int SettingsFromSet();
    int CustomFieldsFromSet();
    void PutBackFieldDefinitions();
    int ImportRows();
    int Code(const KindCodes& codes) const { return codes.For(kind_); }
    bool Sql() const { return kind_ != CruiseSourceKind::Csv; }

    CQuorvelDoc& doc_;
    std::string path_;
    // Why a table of the source was refused, when the source itself has no
    // word for it (a table or a column that is not there).
    std::string why_;
    int Refuse(int code, const std::string& why) {
        why_ = path_ + ": " + why;
        return code;
    }
    CruiseSourceKind kind_ = CruiseSourceKind::Csv;
    std::unique_ptr<CruiseRowSource> source_;
    long cruiseNumber_ = 0;
    long tractNumber_ = 0;
    std::string docPath_, templatePath_;
    // A template, a document or the user's own document gave the settings;
    // otherwise the set gives what its rows need (SettingsFromSet), and its
    // cruise type (-1: none) is the one the rows are checked against.
    bool settingsChosen_ = false;
    int setCruiseType_ = -1;
    bool metric_ = false;
    TemplateFiles temp_;

    CruiseTable tract_, strata_, plots_, trees_;
    bool hasStrata_ = false;
    std::vector<int> tractKinds_, strataKinds_, plotKinds_, treeKinds_;
    std::size_t plotFileNoColumn_ = 0, plotNoColumn_ = 0;
    std::size_t treeFileNoColumn_ = 0, treePlotNoColumn_ = 0, treeNoColumn_ = 0;
    // The definition slots the set filled, each as it was before, and the
    // levels it showed.
    std::vector<std::tuple<int, long, CustomFieldSlot>> filledSlots_;
    std::vector<int> shownLevels_;
    // The tree rows of each plot, in the order they are applied.
    std::map<std::pair<long, long>, std::vector<std::size_t>> treesByPlot_;
};

long Atol(const std::string& text) { return std::atol(text.c_str()); }

// 0 an original cruise, 1 a remeasurement, 2 an audit, as the Tract rows write it.
long DocumentMeasurementType(const CQuorvelDoc& doc) {
    const int alternate = doc.AlternateMeasurement;
    return alternate == 0 ? 0 : (alternate == 1 || alternate == -1 ? 1 : 2);
}

int CountKinds(const std::vector<int>& kinds, int low, int high) {
    int n = 0;
    for (int k : kinds) n += (k >= low && k <= high) ? 1 : 0;
    return n;
}

constexpr const char* kMetaColumnNames = "FILENO, GUID, DOCPATH, TEMPLATEPATH and TEMPLATEID";

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined.empty() ? std::string("none") : joined;
}

std::size_t ColumnOfKind(const std::vector<int>& kinds, int kind) {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind) return i;
    return std::string::npos;
}

int Import::OpenSource() {
    const int kind = CruiseSourceKindOfPath(path_);
    if (kind < 0) {
        QuietMessageBox(kIllegalCruiseFileTypeMessage, MB_OK);
        return 101;
    }
    kind_ = static_cast<CruiseSourceKind>(kind);
    switch (kind_) {
    case CruiseSourceKind::Csv: {
        CsvSetNames names;
        int code = 0;
        if (!SplitCsvSetName(path_, names, code)) return code;
        source_ = MakeCsvRowSource(names);
        break;
    }
    case CruiseSourceKind::Sqlite: source_ = MakeSqliteRowSource(path_); break;
    case CruiseSourceKind::Odbc:
        // Drivers on Linux (mdbtools among them) may name the file by Database rather than DBQ.
        source_ = MakeOdbcRowSource(BuildOdbcConnectString(kOdbcAccess, path_, "", "", "", "", "", 0, 0) +
                                    ";Database=" + OdbcValue(path_));
        break;
    case CruiseSourceKind::Workbook: source_ = MakeWorkbookRowSource(path_); break;
    }
    source_->SetCancel(CancelHook());
    if (!source_->Open()) {
        if (kind_ == CruiseSourceKind::Sqlite && source_->Error().find("library") != std::string::npos) return 102;
        return 103;
    }
    return 0;
}

// The code of a table that was refused for its text or as a whole; 0 otherwise.
int Refusal(TableRead read) {
    if (read == TableRead::BadText) return kCruiseTextRefusedCode;
    if (read == TableRead::Refused) return kCruiseSourceRefusedCode;
    return 0;
}

int Import::CheckMeta() {
    CruiseTable meta;
    const TableRead read = source_->ReadTable("Meta", meta);
    if (const int refused = Refusal(read)) return refused;
    if (kind_ == CruiseSourceKind::Csv) {
        if (read == TableRead::NotThere) return 6;
        if (read == TableRead::NoHeader) return 7;
        if (read == TableRead::EmptyHeader) return 8;
        if (meta.names.size() < 5) return 9;
    } else {
        if (read != TableRead::Read) return Refuse(104, "the source has no table Meta with a header row");
        if (meta.names.size() < 5)
            return Refuse(105, "the table Meta has " + std::to_string(meta.names.size()) +
                                   " columns, where it needs the five " + kMetaColumnNames);
    }
    std::vector<int> kinds;
    BuildImportColumnMap(ExchangeTable::Meta, meta.names, kinds);
    const int matched = CountKinds(kinds, 0, 4);
    if (kind_ == CruiseSourceKind::Csv) {
        if (matched != 5) return 10;
        if (meta.badRow == 0) return 12;
        if (meta.rows.empty()) return 11;
    } else {
        if (matched != 5)
            return Refuse(107, "the table Meta needs each of the columns " + std::string(kMetaColumnNames) +
                                   " once; its columns are " + JoinedNames(meta.names));
        if (meta.rows.empty()) return 11;  // no cruise number to compare against
    }
    SortRowsByColumn(meta, ColumnOfKind(kinds, importkind::MetaFileNo));
    const std::vector<std::string>& row = meta.rows.front();
    for (std::size_t c = 0; c < kinds.size() && c < row.size(); ++c) {
        switch (kinds[c]) {
        case importkind::MetaFileNo: cruiseNumber_ = Atol(row[c]); break;
        case importkind::MetaGuid:
            if (UpperAscii(TrimWhiteSpace(row[c])) != kExchangeFormatId) return Sql() ? 106 : 98;
            break;
        case importkind::MetaDocPath: docPath_ = row[c]; break;
        case importkind::MetaTemplatePath: templatePath_ = row[c]; break;
        default: break;
        }
    }
    return 0;
}

int Import::TemplateFromDatabase() {
    if (!doc_.TemplatePath.empty() || !doc_.GetPathName().empty()) {
        if (QuietMessageBox(kUseLocalTemplateQuestion, MB_YESNO) == static_cast<int>(IDYES)) {
            settingsChosen_ = true;
            return 0;
        }
    }
    std::string blob;
    if (!source_->ReadBlob("QVT", blob)) return 0;
    const std::string work = AppDataProgramFolder + "/Work/";
    const std::string name = "Z_" + NewUuidString() + "_";
    temp_.folder = work + name;
    CreateDirectoryPath(temp_.folder);
    temp_.document = work + name + ".qvd";
    // The settings are the import's scratch files, written by the one writer.
    auto writeFile = [](const std::string& path, const std::string& bytes) {
        return WriteUserFileBytes(UserFileWriter::ImportScratch, path, bytes).Ok();
    };
    const bool isPackage = blob.size() >= kPackageSignatureBytes &&
                           blob.compare(0, kPackageSignatureBytes, kPackageSignature) == 0;
    if (!isPackage) {
        if (!writeFile(temp_.document, blob)) return 104;
    } else {
        temp_.package = work + name + ".qvp";
        DeleteFilesByMask(temp_.folder, "*.*", 2);
        CreateDirectoryPath(temp_.folder);
        if (!writeFile(temp_.package, blob)) return 104;
        // The package reader keeps every member inside the folder.
        if (ReadPackageBundle(temp_.package, temp_.folder) != 1) return 104;
        if (!CopyToUserFile(UserFileWriter::ImportScratch, temp_.folder + "/Package.qvd", temp_.document).Ok())
            return 104;
        SetPackageStoreFolder(temp_.folder);
        temp_.unpacked = true;
    }
    const int loaded = doc_.LoadDocumentChecked(temp_.document, 0);
    std::error_code ec;
    fs::remove(temp_.document, ec);
    settingsChosen_ = loaded == 1;
    return loaded == 1 ? 0 : 104;
}

int Import::TemplateFromMeta() {
    // Only a file this program reads as a document or template, and only
    // one beside the exchange file, is offered: the Meta row is the
    // stranger's text and may name any document of the user's.
    std::error_code ec;
    const fs::path sourceFolder = fs::weakly_canonical(fs::absolute(path_, ec).parent_path(), ec);
    auto usable = [&](const std::string& path) {
        if (path.empty()) return false;
        std::error_code pathError;
        const fs::path folder = fs::weakly_canonical(fs::absolute(path, pathError).parent_path(), pathError);
        return !pathError && folder == sourceFolder && CheckDocumentFileHeader(doc_, path, 0) == 1;
    };
    const bool docUsable = usable(docPath_);
    const bool templateUsable = usable(templatePath_);
    if (!docUsable && !templateUsable) return 0;
    // Nobody to answer (a server run): no document is loaded.
    if (QuietMessageBox(kLoadEmbeddedTemplateQuestion, MB_YESNO, IDNO) != static_cast<int>(IDYES)) return 0;
    bool failed = false;
    if (docUsable) {
        if (doc_.LoadDocumentChecked(docPath_, 0) == 1)
            settingsChosen_ = true;
        else if (templateUsable)
            failed = doc_.LoadDocumentChecked(templatePath_, 0) != 1;
    } else {
        failed = doc_.LoadDocumentChecked(templatePath_, 0) != 1;
    }
    if (!failed) {
        // A document that did not load, with no template beside it, leaves the settings open.
        settingsChosen_ = settingsChosen_ || templateUsable;
        return 0;
    }
    if (QuietMessageBox(kBrowseTemplateQuestion, MB_YESNO, IDNO) != static_cast<int>(IDYES)) return 0;
    const std::string chosen = PromptForFileName(templatePath_, "Template path",
                                                 "Templates(*.qvt;*.qvd)\0*.qvt;*.qvd\0\0", 1, nullptr, 0);
    if (chosen.empty()) return 13;
    if (doc_.LoadDocumentChecked(chosen, 0) != 1) {
        QuietMessageBox(kTemplateNotLoadedMessage, MB_OK);
        return 14;
    }
    settingsChosen_ = true;
    return 0;
}

// A cruise whose settings no template gave takes the tract's cruise type,
// when the document holds no plots that another type would misread; the
// rows are checked against it, and it is the document's once the rows go in.
void Import::CruiseTypeFromSet() {
    if (settingsChosen_ || doc_.PlotCount > 0) return;
    const std::size_t c = ColumnOfKind(tractKinds_, importkind::TractCruiseType);
    const std::vector<std::string>& row = tract_.rows.front();
    if (c == std::string::npos || c >= row.size() || GetColumnFlag(static_cast<int>(c), tract_.missing.front()) != 0)
        return;
    const long type = Atol(row[c]);
    if (type >= CruiseTypePlot && type <= CruiseTypeStumpPlot) setCruiseType_ = static_cast<int>(type);
}

// A cruise whose settings no template gave takes from the set what its rows
// need to be compiled: the set's species list (codes, names and species
// groups, each in its place) into a document without plots, or else the
// species codes of the set that the document's list lacks (in the set's
// place when that one is free, else the first free one); and the dbh
// precision of the first plot when the document has none chosen.
int Import::SettingsFromSet() {
    if (const int code = CustomFieldsFromSet()) return code;
    if (settingsChosen_) return 0;
    if (setCruiseType_ >= 0) doc_.CruiseType = static_cast<std::uint16_t>(setCruiseType_);
    const std::size_t precision = ColumnOfKind(plotKinds_, importkind::PlotDbhPrecision);
    if (!CQuorvelDoc::IsDbhPrecisionChosen(doc_.DbhPrecision) && precision != std::string::npos &&
        !plots_.rows.empty() && GetColumnFlag(static_cast<int>(precision), plots_.missing.front()) == 0) {
        const long chosen = Atol(plots_.rows.front()[precision]);
        if (chosen >= 0 && chosen <= 2) doc_.DbhPrecision = static_cast<std::uint16_t>(1000 + chosen);
    }
    CruiseTable species;
    const TableRead read = source_->ReadTable("Species", species);
    if (const int refused = Refusal(read)) return refused;
    if (read != TableRead::Read) return 0;
    const std::size_t indexColumn = species.ColumnOf("SPECIES_INDEX"), codeColumn = species.ColumnOf("SPECIES_CODE"),
                      nameColumn = species.ColumnOf("SPECIES_NAME"), groupColumn = species.ColumnOf("GROUP_INDEX");
    if (codeColumn == std::string::npos) return 0;
    auto& codes = doc_.SpeciesCodes;
    const bool whole = doc_.PlotCount == 0 && indexColumn != std::string::npos;
    for (const std::vector<std::string>& row : species.rows) {
        const std::string code = TrimWhiteSpace(row[codeColumn]);
        const long wanted = indexColumn != std::string::npos ? Atol(row[indexColumn]) : -1;
        const bool inList = wanted >= 0 && static_cast<std::size_t>(wanted) < codes.size();
        std::size_t slot = codes.size();
        if (whole) {
            if (!inList) continue;
            slot = static_cast<std::size_t>(wanted);
        } else {
            if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
            if (inList && codes[static_cast<std::size_t>(wanted)].empty()) slot = static_cast<std::size_t>(wanted);
            if (slot == codes.size())
                slot = static_cast<std::size_t>(std::find(codes.begin(), codes.end(), "") - codes.begin());
            if (slot == codes.size()) break;  // the list is full
        }
        codes[slot] = code;
        if (nameColumn != std::string::npos) doc_.SpeciesLongNames[slot] = row[nameColumn];
        if (groupColumn != std::string::npos) {
            const long group = Atol(row[groupColumn]);
            doc_.SpeciesGroup[slot] = static_cast<std::uint16_t>(group >= 0 && group < 200 ? group : 0);
        }
    }
    return 0;
}

// The custom-field definitions of the set go into the slots the document
// leaves undefined, whatever gave the settings (a slot the document defines
// keeps its own, and with it the values its plots hold), so that the set's
// custom values have fields to land in; a level whose rows carry custom
// columns is shown.
int Import::CustomFieldsFromSet() {
    static const char* const kTables[4] = {"Tract_Cust", "Plot_Cust", "Tree_Cust", "Stratum_Cust"};
    const std::vector<int>* kinds[4] = {&tractKinds_, &plotKinds_, &treeKinds_, &strataKinds_};
    for (int level = 0; level < 4; ++level) {
        CruiseTable table;
        const TableRead read = source_->ReadTable(kTables[level], table);
        if (const int refused = Refusal(read)) return refused;
        const std::size_t indexColumn = table.ColumnOf("COLUMN_INDEX");
        if (read != TableRead::Read || indexColumn == std::string::npos) continue;
        const CustomFieldDefinition fields = CustomFieldDefinitionsOf(doc_, level);
        const auto text = [&](const std::vector<std::string>& row, const char* name) {
            const std::size_t c = table.ColumnOf(name);
            return c == std::string::npos ? std::string() : row[c];
        };
        const auto whole = [&](const std::vector<std::string>& row, const char* name) { return Atol(text(row, name)); };
        const auto number = [&](const std::vector<std::string>& row, const char* name) {
            return StrtodC(text(row, name).c_str(), nullptr);
        };
        bool taken = false;
        for (const std::vector<std::string>& row : table.rows) {
            const long i = Atol(row[indexColumn]);
            if (i < 0 || i >= fields.count || fields.DEFINED[i] != 0 || whole(row, "DEFINED") == 0) continue;
            filledSlots_.emplace_back(level, i, CustomFieldSlot(SlotOf(fields, i)));
            fields.DEFINED[i] = static_cast<std::uint8_t>(whole(row, "DEFINED"));
            fields.LABEL[i] = text(row, "LABEL");
            fields.TYPE[i] = static_cast<std::int16_t>(whole(row, "TYPE"));
            fields.COMBOBOX_DATA[i] = text(row, "COMBOBOX_DATA");
            std::replace(fields.COMBOBOX_DATA[i].begin(), fields.COMBOBOX_DATA[i].end(), '^', '\t');
            fields.STRING_DEF_VALUE[i] = text(row, "STRING_DEF_VALUE");
            fields.DOUBLE_DEF_VALUE[i] = number(row, "DOUBLE_DEF_VALUE");
            fields.BYTE_DEF_VALUE[i] = static_cast<std::uint8_t>(whole(row, "BYTE_DEF_VALUE"));
            fields.DOUBLE_MIN_VALUE[i] = number(row, "DOUBLE_MIN_VALUE");
            fields.DOUBLE_MAX_VALUE[i] = number(row, "DOUBLE_MAX_VALUE");
            fields.DOUBLE_PRECISION[i] = static_cast<std::uint8_t>(whole(row, "DOUBLE_PRECISION"));
            fields.CHAR_LENGTH[i] = static_cast<std::uint8_t>(whole(row, "CHAR_LENGTH"));
            fields.INFO_FLAGS[i] = static_cast<std::int16_t>(whole(row, "INFO_FLAGS"));
            fields.COLUMN_WIDTH[i] = static_cast<std::int16_t>(whole(row, "COLUMN_WIDTH"));
            fields.COMBOBOX_INDEX[i] = static_cast<std::uint8_t>(whole(row, "COMBOBOX_INDEX"));
            taken = true;
        }
        const std::vector<int>& columns = *kinds[level];
        const bool carried = std::any_of(columns.begin(), columns.end(),
                                         [](int kind) { return kind > kCustomColumnKindBase; });
        if (taken && carried && CustomLevelImplementFlag(doc_, level) == 0) {
            CustomLevelImplementFlag(doc_, level) = 1;
            shownLevels_.push_back(level);
        }
    }
    return 0;
}

void Import::PutBackFieldDefinitions() {
    for (const auto& [level, i, kept] : filledSlots_) SlotOf(CustomFieldDefinitionsOf(doc_, level), i) = kept;
    for (int level : shownLevels_) CustomLevelImplementFlag(doc_, level) = 0;
    filledSlots_.clear();
    shownLevels_.clear();
}

int Import::ReadTables() {
    const bool csv = kind_ == CruiseSourceKind::Csv;
    // Strata first, as the CSV set opens them: the file may be missing.
    const TableRead strata = source_->ReadTable("Strata", strata_);
    if (const int refused = Refusal(strata)) return refused;
    if (csv && strata == TableRead::NoHeader) return 151;
    if (csv && strata == TableRead::EmptyHeader) return 152;
    hasStrata_ = strata == TableRead::Read;

    const TableRead tract = source_->ReadTable("Tract", tract_);
    if (const int refused = Refusal(tract)) return refused;
    if (csv) {
        if (tract == TableRead::NotThere) return 15;
        if (tract == TableRead::NoHeader) return 16;
        if (tract == TableRead::EmptyHeader) return 17;
    } else if (tract != TableRead::Read) {
        return Refuse(Code({15, 109, 104}), "the source has no table Tract with a header row");
    }
    if (!BuildImportColumnMap(ExchangeTable::Tract, tract_.names, tractKinds_)) return Code({18, 114, 114});
    if (const int fileNumbers = CountKinds(tractKinds_, importkind::FileNo, importkind::FileNo); fileNumbers != 1)
        return Refuse(Code({19, 115, 107}), "the table Tract needs one FILENO column; it has " +
                                                std::to_string(fileNumbers));
    if (csv && tract_.badRow == 0) return 21;
    if (tract_.rows.empty()) return 20;
    const std::size_t tractFileNo = ColumnOfKind(tractKinds_, importkind::FileNo);
    if (Sql()) SortRowsByColumn(tract_, tractFileNo);
    const std::vector<std::string>& first = tract_.rows.front();
    tractNumber_ = Atol(first[tractFileNo]);
    if (tractNumber_ != cruiseNumber_) return Code({22, 112, 112});
    for (std::size_t c = 0; c < tractKinds_.size(); ++c)
        if (tractKinds_[c] == importkind::TractMeasureSys) metric_ = UpperAscii(TrimWhiteSpace(first[c])) != "ENGLISH";

    const TableRead plots = source_->ReadTable("Plots", plots_);
    if (const int refused = Refusal(plots)) return refused;
    if (csv) {
        if (plots == TableRead::NotThere) return 27;
        if (plots == TableRead::NoHeader) return 28;
    } else if (plots != TableRead::Read) {
        return Refuse(119, "the source has no table Plots with a header row");
    }
    if (plots_.names.size() < 2) return Code({29, 120, 120});
    const TableRead trees = source_->ReadTable("Trees", trees_);
    if (const int refused = Refusal(trees)) return refused;
    if (csv) {
        if (trees == TableRead::NotThere) return 32;
        if (trees == TableRead::NoHeader) return 33;
    } else if (trees != TableRead::Read) {
        return Refuse(120, "the source has no table Trees with a header row");
    }
    if (trees_.names.size() < 3) return Code({34, 121, 120});
    return 0;
}

int Import::CheckTables() {
    const bool csv = kind_ == CruiseSourceKind::Csv;
    for (std::size_t c = 0; c < tractKinds_.size(); ++c) {
        const long value = Atol(tract_.rows.front()[c]);
        const long cruiseType = setCruiseType_ >= 0 ? setCruiseType_ : doc_.CruiseType;
        if (tractKinds_[c] == importkind::TractCruiseType && value >= 2 && value != cruiseType) return 23;
        if (tractKinds_[c] == importkind::TractMeasureType && value != DocumentMeasurementType(doc_)) return 24;
    }
    if (hasStrata_) {
        if (strata_.names.empty()) return 136;
        if (csv && strata_.badRow == 0) return 133;
        const std::size_t fileNo = strata_.ColumnOf("FILENO");
        if (csv && !strata_.rows.empty() && fileNo != std::string::npos &&
            Atol(strata_.rows.front()[fileNo]) != cruiseNumber_)
            return 134;
        if (!BuildImportColumnMap(ExchangeTable::Strata, strata_.names, strataKinds_)) return 130;
        if (CountKinds(strataKinds_, importkind::FileNo, importkind::FileNo) != 1) return 133;
        // Every Strata row is checked now, so that the rows are never half applied.
        if (csv && strata_.badRow >= 0) return 140;
        if (Sql()) SortRowsByColumn(strata_, ColumnOfKind(strataKinds_, importkind::FileNo));
    }

    if (!BuildImportColumnMap(ExchangeTable::Plots, plots_.names, plotKinds_)) return 30;
    if (CountKinds(plotKinds_, importkind::PlotNo, importkind::FileNo) != 2) return 31;
    if (!BuildImportColumnMap(ExchangeTable::Trees, trees_.names, treeKinds_)) return 35;
    if (CountKinds(treeKinds_, importkind::TreeNo, importkind::FileNo) != 3) return 36;
    plotFileNoColumn_ = ColumnOfKind(plotKinds_, importkind::FileNo);
    plotNoColumn_ = ColumnOfKind(plotKinds_, importkind::PlotNo);
    treeFileNoColumn_ = ColumnOfKind(treeKinds_, importkind::FileNo);
    treePlotNoColumn_ = ColumnOfKind(treeKinds_, importkind::PlotNo);
    treeNoColumn_ = ColumnOfKind(treeKinds_, importkind::TreeNo);
    if (Sql()) {
        SortRowsByColumn(plots_, plotNoColumn_);
        SortRowsByColumn(trees_, treeNoColumn_);
    }

    // The trees of every plot, grouped in one pass over the Trees rows.
    int treeProblem = 0;
    for (std::size_t t = 0; t < trees_.rows.size(); ++t) {
        const std::vector<std::string>& row = trees_.rows[t];
        const long fileNo = Atol(row[treeFileNoColumn_]);
        if (csv && fileNo != tractNumber_) {
            treeProblem = 43;
            break;
        }
        treesByPlot_[{fileNo, Atol(row[treePlotNoColumn_])}].push_back(t);
    }
    if (csv && treeProblem == 0 && trees_.badRow >= 0) treeProblem = 42;

    const bool hasSt = ColumnOfKind(plotKinds_, importkind::PlotStSize) != std::string::npos;
    const bool hasStType = ColumnOfKind(plotKinds_, importkind::PlotStType) != std::string::npos;
    const bool hasPw = ColumnOfKind(plotKinds_, importkind::PlotPwSize) != std::string::npos;
    const bool hasPwType = ColumnOfKind(plotKinds_, importkind::PlotPwType) != std::string::npos;
    const std::size_t rows = std::min<std::size_t>(doc_.RowsPerPage, kTreeRowCapacity);
    const std::size_t pageLimit = std::min<std::size_t>(doc_.PagesPerPlot, kPageListCapacity);
    for (std::size_t p = 0; p < plots_.rows.size() || (csv && static_cast<int>(p) == plots_.badRow); ++p) {
        if (csv && static_cast<int>(p) == plots_.badRow) return 37;
        const std::vector<std::string>& row = plots_.rows[p];
        const long fileNo = Atol(row[plotFileNoColumn_]);
        if (fileNo != tractNumber_) return 38;
        if (hasSt != hasStType) return 39;
        if (hasPw != hasPwType) return 40;
        if (treeProblem != 0) return treeProblem;
        const auto found = treesByPlot_.find({fileNo, Atol(row[plotNoColumn_])});
        const std::size_t count = found == treesByPlot_.end() ? 0 : found->second.size();
        if (rows == 0 && count > 0) return 99;
        if (rows > 0 && (count + rows - 1) / rows > pageLimit) return 99;
    }
    return 0;
}

int Import::ImportRows() {
    ImportRowContext context(doc_, metric_);
    const std::vector<std::uint8_t> none;
    ApplyTractRow(context, {tract_.rows.front(), tract_.missing.front(), tractKinds_});
    if (hasStrata_)
        for (std::size_t s = 0; s < strata_.rows.size(); ++s)
            ApplyStratumRow(context, {strata_.rows[s], strata_.missing[s], strataKinds_});

    const int rows = static_cast<int>(std::min<std::size_t>(doc_.RowsPerPage, kTreeRowCapacity));
    for (std::size_t p = 0; p < plots_.rows.size(); ++p) {
        const std::vector<std::string>& row = plots_.rows[p];
        ApplyPlotRow(context, {row, plots_.missing[p], plotKinds_});
        doc_.PageList.fill(0xFFFFFFFFu);
        doc_.CurrentPageSlot = 0;
        doc_.PagesInUse = 0;
        doc_.ResetTreeRows(rows, doc_.PlotFrequency, doc_.PlotDefaultProduct, doc_.PlotDefaultSpecies);
        int pageIndex = 0, rowIndex = 0;
        auto writePage = [&] {
            doc_.PageList[static_cast<std::size_t>(pageIndex)] = doc_.NextPageNumber;
            if (doc_.WriteTreePage(doc_.NextPageNumber, 0) != 1) return false;
            ++doc_.NextPageNumber;
            doc_.PagesInUse = static_cast<std::int16_t>(pageIndex + 1);
            doc_.ResetTreeRows(rows, doc_.PlotFrequency, doc_.PlotDefaultProduct, doc_.PlotDefaultSpecies);
            return true;
        };
        const auto found = treesByPlot_.find({Atol(row[plotFileNoColumn_]), Atol(row[plotNoColumn_])});
        if (found != treesByPlot_.end()) {
            for (std::size_t t : found->second) {
                ApplyTreeRow(context, {trees_.rows[t], trees_.missing[t], treeKinds_}, rowIndex);
                if (++rowIndex == rows) {
                    if (!writePage()) return 99;
                    rowIndex = 0;
                    ++pageIndex;
                }
            }
        }
        if (rowIndex > 0 && !writePage()) return 99;
        doc_.CurrentPlot = static_cast<std::int32_t>(doc_.PlotCount);
        if (doc_.WritePlotHeader(doc_.PlotCount) != 1) return 99;
        ++doc_.PlotCount;
    }
    doc_.SetModifiedFlag(true);
    return 0;
}

int Import::Run() {
    metric_ = MeasurementSystem == 1;
    int code = OpenSource();
    if (code == 0 && kind_ == CruiseSourceKind::Sqlite) code = TemplateFromDatabase();
    if (code == 0) code = CheckMeta();
    if (code == 0) code = TemplateFromMeta();
    if (code == 0) {
        if (Hooks().waitCursor) Hooks().waitCursor(true);
        code = ReadTables();
        if (code == 0) CruiseTypeFromSet();
        if (code == 0) code = CheckTables();
        if (code == 0) {
            // Only a failed scratch write (or a species table that cannot be
            // read) can stop the rows now: take the document back to where it
            // was rather than leave half a cruise.
            ImportRollback rollback(doc_);
            auto settings = std::tie(doc_.CruiseType, doc_.DbhPrecision, doc_.SpeciesCodes, doc_.SpeciesLongNames,
                                           doc_.SpeciesGroup);
            const auto keptSettings = std::make_tuple(doc_.CruiseType, doc_.DbhPrecision, doc_.SpeciesCodes,
                                                      doc_.SpeciesLongNames, doc_.SpeciesGroup);
            code = SettingsFromSet();
            if (code == 0) code = ImportRows();
            if (code != 0) {
                rollback.Restore();
                settings = keptSettings;
                PutBackFieldDefinitions();
            }
        }
        if (Hooks().waitCursor) Hooks().waitCursor(false);
    }
    if (code == kCruiseTextRefusedCode) {
        QuietMessageBox(std::string(kCruiseTextRefusedMessage) + source_->Error(), MB_OK);
    } else if (code == kCruiseSourceRefusedCode) {
        QuietMessageBox(std::string(kCruiseSourceRefusedMessage) + source_->Error(), MB_OK);
    } else if (code != 0) {
        char text[160];
        std::snprintf(text, sizeof text, kImportFailedMessageFormat, code);
        // The reader's own reason, when it gave one, follows the code; a
        // table or column that is not there is named by the import.
        const std::string reason = !why_.empty() ? why_ : source_ ? source_->Error() : std::string();
        QuietMessageBox(reason.empty() ? std::string(text) : std::string(text) + "\n" + reason, MB_OK);
    }
    SetPackageStoreFolder("");
    temp_.Remove();
    if (source_) source_->Close();
    if (kind_ == CruiseSourceKind::Sqlite) UnloadSqliteLibrary();
    return code;
}

// The end of every run of the command: the user saves the document under a
// name, and a document with a file is read back from it. A Save As the user
// cancelled saved nothing: the additions stay in the open document, which
// stays marked changed, rather than going with a reload of the earlier file.
int FinishWithSaveAs(CQuorvelDoc& doc, int code) {
    if (!Hooks().sendSaveAs) return code;
    Hooks().sendSaveAs(doc);
    const std::string path = doc.GetPathName();
    if (path.empty() || doc.IsModified()) return code;
    doc.LoadFailed = 999;  // no template is asked for
    doc.OnNewDocument();
    doc.LoadDocumentChecked(path, 1);
    doc.SetPathName(path);
    doc.SetModifiedFlag(false);
    return code;
}

}  // namespace

void SetCruiseImportHooks(CruiseImportHooks hooks) { Hooks() = std::move(hooks); }
void SetCruiseImportCancel(std::function<bool()> cancelled) { CancelHook() = std::move(cancelled); }
CruiseImportHooks& GetCruiseImportHooks() { return Hooks(); }

const std::string& PackageStoreFolder() { return StoreFolderOverride; }
void SetPackageStoreFolder(const std::string& folder) { StoreFolderOverride = folder; }

int CruiseSourceKindOfPath(const std::string& path) {
    const std::string extension = UpperAscii(GetExtensionPart(path));
    if (extension == ".CSV") return 0;
    if (extension == ".DB") return 1;
    if (extension == ".ACCDB" || extension == ".MDB") return 2;
    if (extension == ".XLSM" || extension == ".XLSX") return 3;
    return -1;
}

int ImportExternalCruiseFromPath(CQuorvelDoc& doc, const std::string& path) { return Import(doc, path).Run(); }

int ImportExternalCruiseFile(CQuorvelDoc& doc, int /*unused*/) {
    int code = 0;
    if (doc.CruiseType > CruiseTypeStumpPlot || doc.AlternateMeasurement != 0) {
        code = 1;
    } else if (doc.PlotCount > 0 && Hooks().requireSavedDocument && Hooks().requireSavedDocument(doc) != 1) {
        code = 2;
    } else {
        const std::string chosen =
            PromptForFileName(DocumentRoot + "/Import/", "Quorvel External Cruise File Import",
                              "Sqlite(*.db)\0*.db\0EXCEL(*.xlsx;*.xlsm)\0*.xlsx;*.xlsm\0CSV(*.csv)\0*.csv\0ACCESS(*.accdb)\0*.accdb\0\0",
                              1, nullptr, 1);
        // A cancelled file choice is no failure: nothing is said, saved or changed.
        if (chosen.empty()) return kImportFileNotChosen;
        const std::uint32_t plotsBefore = doc.PlotCount;
        const int imported = ImportExternalCruiseFromPath(doc, chosen);
        if (imported == 0 && doc.PlotCount > plotsBefore) QuietMessageBox(kExchangeLimitsNote, MB_OK);
        // Plots a failed pass left behind are changes too.
        if (doc.PlotCount != plotsBefore) doc.SetModifiedFlag(true);
        return FinishWithSaveAs(doc, imported);
    }
    char text[160];
    std::snprintf(text, sizeof text, kImportFailedMessageFormat, code);
    QuietMessageBox(text, MB_OK);
    return FinishWithSaveAs(doc, code);
}

int DispatchCruiseImport(CQuorvelDoc& doc, int kind) {
    if (kind == 0)
        ImportTerrainNavigatorFile(doc, 0);
    else if (kind == 1)
        ImportExternalCruiseFile(doc, 0);
    else
        return kind;
    SetPackageStoreFolder("");
    return kind;
}

bool IsCruiseImportCommand(int id) {
    return id == kImportTerrainNavigatorCommand || id == kImportPknCruiseCommand || id == kImportLidarTreesCommand;
}

bool RunCruiseImportCommand(CQuorvelDoc& doc, int id) {
    switch (id) {
    case kImportTerrainNavigatorCommand:
        RunImportGuarded(doc, [&] { return DispatchCruiseImport(doc, 0); }, -1);
        return true;
    case kImportPknCruiseCommand:
        RunImportGuarded(doc, [&] { return DispatchCruiseImport(doc, 1); }, -1);
        return true;
    case kImportLidarTreesCommand:
        // The view's checks first: a named document with a dbh precision.
        if (Hooks().requireSavedDocument && Hooks().requireSavedDocument(doc) != 1) return true;
        if (Hooks().requireDbhPrecision) Hooks().requireDbhPrecision(doc);
        RunImportGuarded(doc, [&] { return ImportLidarTrees(doc); }, -1);
        return true;
    default: return false;
    }
}
