#pragma once
// Inside the ASCII cruise reader: the state of one read and its record
// handlers, shared by the reader's source files only.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "document/SmallRecords.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/ImportErrors.h"

class CQuorvelDoc;

namespace qvr {

inline constexpr int kLineBufferSize = 1512;  // 1511 characters and a zero
// Points of one polygon ring; more than this is refused as bad data.
inline constexpr std::int64_t kMaxPolygonPoints = 1000000;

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
    Reader(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount);
    int Run();
    AsciiCruiseReadInfo Info() const;

private:
    // ---- lines and fields (AsciiCruiseReader.cpp) ----
    bool ReadLine(std::FILE* file);
    void SplitLine();
    int Fields() const { return fieldCount_; }
    // Field k (1-based) without blanks, trimmed; empty beyond the line.
    std::string Field(int k) const;
    // Field k with its inner blanks, trimmed.
    std::string FieldText(int k) const;
    double Number(int k) const;
    std::int64_t Integer(int k) const;

    // ---- errors ----
    void Report(const std::string& text);
    void ReportId(unsigned id);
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
    bool TreeExtension();
    bool TreeCustomValues();
    bool GradeRecords();
    bool ReadGradeRecords(int segments);
    bool Directive();
    bool StratumParameterBlock();
    void ResetRows();

    // ---- parameter records (AsciiParameterRecords.cpp) ----
    bool ParameterRecord(bool previous);
    bool CurrentParameter(int number, const std::string& value);
    bool PreviousParameter(int number, const std::string& value);
    bool ProductCodes(const std::string& value, const std::string& raw);
    bool TractCustomValue(const std::string& value, bool previous);

    // ---- strata, locations, descriptor, polygon (AsciiStratumRecords.cpp) ----
    bool StratumBlockLine(bool previous);
    bool PlotLocation(bool previous);
    bool PlotCustomValues(bool previous);
    bool DescriptorBlock();
    bool PolygonBlock();

    CQuorvelDoc& doc_;
    ImportErrorLog log_;
    std::int32_t* errorCount_;
    std::int32_t ownCount_ = 0;

    char line_[kLineBufferSize] = {};
    int length_ = 0;
    std::array<int, kLineBufferSize + 4> starts_{};
    int fieldCount_ = 0;

    bool headerSeen_ = false;
    bool plotSeen_ = false;
    bool treeSeen_ = false;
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

    // The product codes that tree records may use, reset for every file.
    std::array<std::string, 6> productCodes_{"AA", "PW", "CT", "PL", "SL", "CL"};
    std::uint16_t selectedStratum_ = 0;
    std::array<std::string, 4> descriptorLists_;
};

// Stores one custom value entry (field index already checked) by its type code.
void StoreCustomEntry(int type, const std::string& value, const std::string& choiceList, std::string& text,
                      double& number, std::uint8_t& code);

}  // namespace qvr
