#pragma once
// Growth-projection settings: the program's own growth and yield models and
// the stand values handed to the Forest Vegetation Simulator (FVS), per
// document and per stratum; and the in-memory management regime record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CArchive;

class FvsGySettings {
public:
    static constexpr int GroupCount = 200;     // one row per species group
    static constexpr int GroupCodeCount = 6;   // model species codes per group
    static constexpr int GyExtraIntCount = 4;
    static constexpr int GyExtraDoubleCount = 8;

    FvsGySettings();

    // Clears every number, text, the codes and the keyword list, then sets
    // the defaults (metric spacings when MeasurementSystem is 1).
    void SetDefaults();
    // Stores or loads the record. formatWord and extraInt are the caller's
    // values: written from and read into the caller's variables.
    void Serialize(CArchive& ar, std::uint16_t& formatWord, std::int32_t& extraInt, bool withCodes,
                   bool withGroupTexts);

    std::uint8_t headerByte0 = 0;
    std::uint8_t headerByte1 = 0;
    std::array<std::array<std::int16_t, GroupCodeCount>, GroupCount> groupCodes{};
    // The FVS species code of each entry of the document's species-code list.
    std::array<std::string, GroupCount> groupTexts;

    // Growth-and-yield block: 17 integers, then 18 doubles, in archive order.
    std::int32_t gyModel = 0;
    std::int32_t fillInGyModel = 0;
    std::int32_t survivalModel = 0;
    std::int32_t siHdModel = 0;
    std::array<std::int32_t, GyExtraIntCount> gyExtraInts{};
    std::int32_t applyThinnedModel = 0;
    std::int32_t switchToNoThinModel = 0;
    std::int32_t calcSurvivalProbability = 0;
    std::int32_t fillMissingDbhGrowth = 0;
    std::int32_t fillMissingHm = 0;
    std::int32_t useCurrentStandAfterThin = 0;
    std::int32_t defaultCurrentAge = 0;
    std::int32_t ageOfLastThin = 0;
    std::int32_t yearsAfterThinningAge = 0;
    double defaultPercentHardwood = 0.0;
    double defaultSiteIndex = 0.0;           // feet
    double plantedRowSpacing = 8.0;          // feet
    double plantedTreeSpacing = 7.0;         // feet
    double baBeforeThin = 0.0;               // ft²/acre
    double treesBeforeThin = 0.0;            // per acre
    double baAfterThin = 0.0;
    double treesAfterThin = 0.0;
    double meanDbhBeforeThin = 0.0;          // inches
    double meanDbhAfterThin = 0.0;
    std::array<double, GyExtraDoubleCount> gyExtraDoubles{};

    // FVS stand values.
    std::string text0;
    std::string siteSpecies;
    std::string plotKeywords, plotAddFiles, text4, text5, text6;
    std::string ecoRegion;
    // No variant until the user chooses one: a default would send every
    // stand to one region's model without anyone having said so.
    std::string variant;
    std::string standGroups = "All_Stands";
    std::string plotGroups = "All_Plots";
    std::string standId;
    std::string fuelData;      // 23 TAB-separated fuel fields, or empty
    std::int32_t invYear = 0;
    std::int32_t region = 0;
    std::int32_t age = 0;
    std::int32_t variantIndex = -1;  // row of the FVS variant table; -1 none chosen
    std::int32_t intValue4 = 0;
    float siteIndex = 0.0f;
    float slope = 0.0f;
    float aspect = 0.0f;
    float elevation = 0.0f;
    double latitude = 0.0;    // degrees
    double longitude = 0.0;   // degrees
    std::vector<std::string> keywordLines;
    std::string addFiles;      // stand add-files text
    std::string pvCode;
    std::string fvsKeywords;   // stand keywords
    std::string text13, text14, text15, text16, text17, text18, text19;
    std::int32_t pvRefCode = 0;
    std::int32_t modelType = 0;
    std::int32_t physioRegion = 0;
    std::int32_t state = 0;
    std::int32_t county = 0;
    std::int32_t compartment = 0;
    std::int32_t district = 0;
    std::int32_t forestType = 0;
    std::int32_t forest = 0;
    std::int32_t location = 0;
    std::int32_t samWt = 0;        // tenths
    std::int32_t maxBa = 0;        // tenths
    std::int32_t maxSdi = 0;       // tenths
    std::int32_t intValue16 = 0;
    std::int32_t brkDbh = 110;     // tenths of an inch
    std::int32_t intValue18 = 0;

private:
    // The member initialisers alone (the English defaults); used by SetDefaults.
    explicit FvsGySettings(std::nullptr_t) {}
};

// One stratum's growth-simulator data: its name and its own settings.
class FvsGyStratumData {
public:
    FvsGyStratumData();

    void Reset();
    void Serialize(CArchive& ar);

    std::uint8_t stratumFlag = 0;
    std::uint8_t settingsFlag = 0;
    std::string stratumName;
    FvsGySettings settings;
};

// One growth-and-yield management operation (a thinning); kept in memory
// only, never archived.
struct GyMgtRegime {
    GyMgtRegime() { Init(); }
    void Init();

    std::uint16_t reserved1;
    std::uint16_t apply;            // 1: the operation is applied
    std::uint16_t hardwoodRemoval;
    std::uint16_t age;              // stand age in years; 0 not given
    std::uint16_t kind;             // kind of thinning, 0 to 5
    std::uint16_t reserved2;
    std::uint16_t reserved3;
    float otherDiameter;            // inches
    float diameterLimit;            // inches
    float rowRemoval;               // percent of rows
    float residualBasalArea;        // ft²/acre
    float treesPerAcre;
    float reserved4;
    float reserved5;
};
