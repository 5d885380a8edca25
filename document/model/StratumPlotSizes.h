#pragma once
// The plot parameters of one stratum or one way point: plot kinds and sizes,
// the switched plot-size sets with their dbh limits, the plot-size
// assignment, defaults for new tree rows, identifiers and a position.
// Sizes, limits and elevation are held in English units.
#include <array>
#include <cstdint>
#include <string>

class CArchive;

class StratumPlotSizes {
public:
    static constexpr int MainSlotCount = 4;       // standard, pulpwood, submerch, reproduction
    static constexpr int SwitchedSlotCount = 8;   // slots of the nested / dbh-limit / enhanced sets
    static constexpr int OptionIntCount = 6;
    static constexpr int AuxTextCount = 4;
    static constexpr int CodeTextCount = 4;
    static constexpr std::uint8_t CurrentVersion = 3;

    StratumPlotSizes();

    // The defaults of the program's measurement system (metric defaults are
    // round metric numbers stored converted to English units).
    void SetDefaults();
    // Stores or loads the record; the archive's direction decides.
    void Serialize(CArchive& ar);
    // Gives sizes, limits and elevation the precision of the display of the
    // given system (see RoundTripUnitPrecision); nothing when apply is 0.
    void ConvertUnits(int metricFlag, int roundFlag, int apply);
    // logsToFeet as the layouts of whole feet hold it: the nearest whole
    // foot (-1, unset, stays -1).
    std::int32_t WholeLogsToFeet() const;

    std::uint8_t version = CurrentVersion;
    std::uint8_t unarchivedByte1 = 0;
    std::uint8_t unarchivedByte2 = 0;
    std::uint8_t optionByte3 = 0;
    std::uint8_t optionByte4 = 20;
    std::uint8_t cruiseType = 0;
    std::uint8_t plotType = 0;
    // Slot kinds: 0 plot, 1 point. The cruise parameters write 0 into the main
    // slot of every cruise, points included (stored documents hold it), so a
    // reader applying the record takes a point cruise's main kind from cruiseType.
    std::array<std::uint8_t, MainSlotCount> mainSlotKind{};
    std::uint8_t useSeparatePwPlot = 0;
    std::array<std::uint8_t, SwitchedSlotCount> nestedSlotKind{};
    std::array<std::uint8_t, SwitchedSlotCount> dbhLimitSlotKind{};
    std::array<std::uint8_t, SwitchedSlotCount> enhancedSlotKind{};
    std::uint8_t assignmentType = 0;
    std::uint8_t defaultProduct = 0;
    std::int32_t plotFrequency = 1;
    // Feet per log (a plot's logs-to-feet factor over ten); negative: unset.
    // A tenth of a foot is kept here; the document file and the text
    // layouts that hold a whole number take WholeLogsToFeet.
    double logsToFeet = -1.0;
    std::array<std::int32_t, OptionIntCount> optionInts{};
    std::array<double, MainSlotCount> mainSlotSize{};
    std::array<double, SwitchedSlotCount> nestedSlotSize{};
    std::array<double, SwitchedSlotCount> dbhLimitSlotSize{};
    std::array<double, SwitchedSlotCount> enhancedSlotSize{};
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = 0.0;
    std::array<float, SwitchedSlotCount> nestedDbhLimit{};
    std::array<float, SwitchedSlotCount> dbhLimitSlotLimit{};
    float optionFloatA = 4.0f;
    float optionFloatB = 1.0f;
    std::string stratumName;
    std::string plotId;
    std::string cruiserId;
    std::string icon;
    std::string plotIdSolo;
    std::string cruiserIdSolo;
    std::string stratumIdSolo;
    std::string defaultSpecies;
    std::array<std::string, AuxTextCount> auxTexts;
    std::uint8_t optionByte488 = 0;
    std::array<std::string, CodeTextCount> codeTexts;
    std::int32_t codeA = 65535;
    std::int32_t codeB = 4071;
    std::int32_t codeC = 0;
    std::int32_t codeD = 0;
    std::int32_t codeE = 65535;
    std::int32_t codeF = 65535;
    std::int32_t codeG = 0;
    std::int32_t codeH = 0;
    std::int32_t codeI = 65538;
    std::int32_t codeJ = 65540;
    std::int32_t codeK = 0;
    std::int32_t codeL = 0;
    std::int32_t codeM = 0;
    std::int32_t codeN = 0;
};
