#pragma once
// Inside the ASCII cruise reader: the state of one read and its record
// handlers, shared by the reader's source files only.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/commands/ImportRollback.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/SmallRecords.h"
#include "document/model/StratumListIndex.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/ImportErrors.h"

class CQuorvelDoc;

namespace qvr {

inline constexpr int kLineBufferSize = 1512;  // 1511 characters and a zero
// Points of one polygon ring; more than this is refused as bad data.
inline constexpr std::int64_t kMaxPolygonPoints = 1000000;
// The parameter record of a tract custom value.
inline constexpr int kTractCustomRecord = 60;

// The tract and cruise parameters as the parameter records leave them.
struct PendingParameters {
    std::string cruiseDate, tractName, cruisers, location, owners, other;
    std::string cruiseDateAlt, tractNameAlt, cruisersAlt, locationAlt, ownersAlt, otherAlt;
    std::uint16_t cruiseType = 0;
    double tractArea = 0.0;
    double tractAreaAlt = 0.0;
    double mainSize = 0.0;
    float reproSize = 0.0f;
    std::uint16_t pwType = 0;
    std::uint16_t pwCode = 0;  // record 08 as the file gives it: 0 plot, 1 point, 2 the main plot's kind
    double pwSize = 0.0;
    std::int32_t separatePw = 0;
    double submerchSize = 0.0;
    std::uint16_t useHmForHt = 0;
    std::uint16_t formClassBark = 0;
    std::int32_t doubleSampling = 0;
    std::uint16_t dbhPrecision = 0;
    std::uint8_t specialConvention = 0;
    std::uint16_t growthInterval = 0;
    std::uint16_t plotCase = 0;
    std::uint16_t stratumCase = 0;
};

class Reader {
public:
    Reader(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
           const AsciiCruiseReadLimits& limits = AsciiCruiseReadLimits{});
    ~Reader();
    int Run();
    AsciiCruiseReadInfo Info() const;

private:
    // ---- lines and fields (AsciiCruiseReader.cpp) ----
    // The next line into line_; a line longer than the buffer is read whole,
    // keeps its first characters and sets tooLong_.
    bool ReadLine(std::FILE* file);
    bool FatalLongLine();
    void SplitLine();
    int Fields() const { return fieldCount_; }
    // Field k (1-based) without blanks, trimmed; empty beyond the line.
    std::string Field(int k) const;
    // Field k with its inner blanks, trimmed.
    std::string FieldText(int k) const;
    // The line from field k to its end, separators included, trimmed.
    std::string TextFrom(int k) const;
    double Number(int k) const;
    std::int64_t Integer(int k) const;

    // ---- errors ----
    void Report(const std::string& text);
    void ReportId(unsigned id);
    // A note that loses nothing: written as the others, but no error of a
    // batch line.
    void Remark(const std::string& text);
    void RemarkId(unsigned id);
    bool Fatal(const std::string& text);  // reports, returns false
    bool FatalId(unsigned id);

    // ---- driver ----
    bool HandleHeader();
    bool HandleRecord();
    bool FlushPage();
    bool FinishFile();
    bool WriteHeader();

    // ---- plots and trees (AsciiPlotRecords.cpp) ----
    bool PlotRecord();
    bool PlotExtension();
    bool PlotCustomString();
    bool TreeRecord();
    // False after an error line when a numeric field of the tree record
    // holds text that is not a number (an empty value is 0), or the record
    // is shorter than the file's first tree record and its last fields are
    // not those of a shorter record: such a tree is not read.
    bool TreeRecordIsSound();
    bool TreeExtension();
    // Notes a tree category name of the file (list 0 category A, 1 category
    // B) that differs from the name the document gives the number.
    void NoteCategoryName(int list, unsigned category, const std::string& name);
    std::set<std::string> renamedCategories_;  // each renaming is told once
    bool TreeCustomValues();
    bool GradeRecords();
    bool ReadGradeRecords(int segments);
    bool Directive();
    bool StratumParameterBlock();
    // Looks the stratum up in the document's list and adds it when missing;
    // fatal when the list cannot take another.
    bool FindOrAddStratum(const std::string& name, double area);
    // The index over the document's stratum list, made at its first use.
    StratumListIndex& Strata();
    void ResetRows();

    // ---- parameter records (AsciiParameterRecords.cpp) ----
    // The record number of a "/|" or "~|" line.
    int ParameterNumber() const;
    bool ParameterRecord(bool previous);
    bool CurrentParameter(int number, const std::string& value);
    bool PreviousParameter(int number, const std::string& value);
    bool ProductCodes(const std::string& value, const std::string& raw);
    bool TractCustomValue(const std::string& value, bool previous);

    // ---- strata, locations, descriptor, polygon (AsciiStratumRecords.cpp) ----
    bool StratumBlockLine(bool previous);
    // The document's stratum records by their names under the case rule, the
    // first of equal names; read from the records once per case rule.
    const std::unordered_map<std::string, std::uint16_t>& StratumRecordsByName();
    bool PlotLocation(bool previous);
    bool PlotCustomValues(bool previous);
    bool DescriptorBlock();
    bool PolygonBlock();

    // ---- custom values the document has no field for ----
    enum CustomLevel { kTractLevel, kStratumLevel, kPlotLevel, kTreeLevel, kCustomLevels };
    // Counts a value of the file stored against field f of a level that the
    // document does not define (a level switched off or a field not in use):
    // the document does not keep it. An empty value is not counted.
    void NoteCustomValue(CustomLevel level, std::size_t f, const std::string& value);
    // The one line that says how many values were not kept, and where.
    void ReportCustomValuesNotKept();
    int customValuesNotKept_ = 0;
    std::array<std::vector<bool>, kCustomLevels> customFieldsNotKept_;

    CQuorvelDoc& doc_;
    AsciiCruiseReadLimits limits_;
    std::unique_ptr<ImportRollback> rollback_;  // the document before the read
    ImportErrorLog log_;
    std::int32_t* errorCount_;
    std::int32_t ownCount_ = 0;

    char line_[kLineBufferSize] = {};
    int length_ = 0;
    bool tooLong_ = false;
    std::array<int, kLineBufferSize + 4> starts_{};
    int fieldCount_ = 0;

    bool headerSeen_ = false;
    bool plotSeen_ = false;
    bool treeSeen_ = false;
    bool treeSkipped_ = false;  // the last tree record was refused; its extensions go with it
    int treeFieldCount_ = 0;    // fields of the file's first tree record
    int row_ = -1;
    std::uint32_t plotsRead_ = 0;
    bool appending_ = false;
    int fileMetric_ = 0;
    int unitsDiffer_ = 0;
    int savedSourceUnits_ = 0;

    PendingParameters pending_;
    std::uint16_t effectiveCruiseType_ = 0;
    std::string firstStratumName_;
    bool haveStratumName_ = false;
    bool strataAllSame_ = true;
    std::unique_ptr<StratumListIndex> strata_;  // made at the first stratum
    std::vector<std::pair<std::string, double>> stratumAreas_;  // the areas the file gave
    std::unique_ptr<PlotLocationUpdater> locations_;  // made at the first way point

    // The product codes that tree records may use, reset for every file.
    std::array<std::string, 6> productCodes_{"AA", "PW", "CT", "PL", "SL", "CL"};
    std::uint16_t selectedStratum_ = 0;
    std::unordered_map<std::string, std::uint16_t> stratumRecords_;
    // The case rule stratumRecords_ was made under; a value no rule has when
    // it is not made.
    static constexpr int kStratumRecordsNotMade = -0x10000;
    int stratumRecordsCase_ = kStratumRecordsNotMade;
    std::array<std::string, 4> descriptorLists_;
};

// Stores one custom value entry (field index already checked) by its type code.
void StoreCustomEntry(int type, const std::string& value, const std::string& choiceList, std::string& text,
                      double& number, std::uint8_t& code);

}  // namespace qvr
