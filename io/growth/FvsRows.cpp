#include "io/growth/FvsRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/StringHelpers.h"
#include "document/model/FvsGySettings.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"
#include "platform/NumericLocale.h"
#include "platform/Odbc.h"
#include "platform/TextEncoding.h"

CDatabase* FvsDatabase = nullptr;
FvsGySettings* FvsStandRecord = nullptr;
unsigned char FvsTreeRowKind = 0;
std::vector<int> FvsPlotPositions;
std::vector<unsigned char> FvsPlotTreeFlags;
std::vector<unsigned char> FvsPlotRowFlags;
int FvsNonStockedPlots = 0;
int FvsStockedPlots = 0;
int FvsRefusedRows = 0;
std::string FvsFirstRefusal;
int FvsUnmappedSpecies = -1;

namespace {

constexpr int kNoTreeRow = 8;
const char* const kFuelClasses[9] = {"0_25", "25_1", "1_3", "3_6", "6_12", "12_20", "20_35", "35_50", "gt_50"};

// The prepared INSERTs of the running build, one per table and column set:
// a build writes its rows with a handful of statements, each prepared once.
std::map<std::string, std::unique_ptr<CDbStatement>>& PreparedInserts() {
    static std::map<std::string, std::unique_ptr<CDbStatement>> inserts;
    return inserts;
}

// One INSERT: the columns that are set and their bound values.
class RowStatement {
public:
    explicit RowStatement(const char* table) : table_(table) {}

    // The database's texts are UTF-8.
    void Text(const char* column, const std::string& value) {
        OdbcParam p;
        p.kind = OdbcParam::Text;
        p.bytes = Windows1252ToUtf8(value);
        Add(column, p);
    }
    void Int(const char* column, std::int64_t value) {
        OdbcParam p;
        p.kind = OdbcParam::Integer;
        p.integer = value;
        Add(column, p);
    }
    // Reals are kept to the six decimals the database layout takes.
    void Real(const char* column, double value) {
        OdbcParam p;
        p.kind = OdbcParam::Real;
        p.real = std::round(value * 1e6) / 1e6;
        Add(column, p);
    }

    void Execute() {
        if (FvsDatabase == nullptr) return;
        std::string sql = std::string("INSERT INTO ") + table_ + " (";
        std::string marks;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            sql += (i ? "," : "") + columns_[i];
            marks += i ? ",?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        try {
            std::unique_ptr<CDbStatement>& insert = PreparedInserts()[sql];
            if (!insert) insert = std::make_unique<CDbStatement>(*FvsDatabase, sql);
            insert->Execute(values_);
        } catch (const CDBException& e) {
            if (FvsRefusedRows++ == 0) FvsFirstRefusal = std::string(table_) + ": " + e.m_strError;
        }
    }

private:
    void Add(const char* column, const OdbcParam& value) {
        columns_.emplace_back(column);
        values_.push_back(value);
    }
    const char* table_;
    std::vector<std::string> columns_;
    std::vector<OdbcParam> values_;
};

std::string Flattened(std::string text) {
    CollapseLineBreaksToTabs(text);
    return text;
}

bool VariantIs(const FvsGySettings& s, const char* code) {
    return EqualsNoCase(s.variant, code) || EqualsNoCase(s.variant, std::string("FVS") + code);
}

// Region to Elevation, ElevFt, Basal_Area_Factor, Inv_Plot_Size and
// Brk_DBH: the same in the stand and the plot rows.
void AddSiteColumns(RowStatement& r, const FvsGySettings& s) {
    if (s.region > 0) r.Int("Region", s.region);
    if (s.forest > 0) r.Int("Forest", s.forest);
    if (s.district > 0) r.Int("District", s.district);
    if (s.compartment > 0) r.Int("Compartment", s.compartment);
    if (s.location > 0) r.Int("Location", s.location);
    if (!s.ecoRegion.empty()) r.Text("EcoRegion", s.ecoRegion);
    if (!s.pvCode.empty()) r.Text("PV_Code", s.pvCode);
    if (s.pvRefCode > 0) r.Int("PV_Ref_Code", s.pvRefCode);
    if (s.age > 0) r.Int("Age", s.age);
    if (s.aspect != 0.0f) r.Real("Aspect", s.aspect);
    if (s.slope != 0.0f) r.Real("Slope", s.slope);
    if (s.elevation != 0.0f) {
        // Alaska's variant takes tens of feet, every other hundreds.
        r.Real("Elevation", s.elevation / (VariantIs(s, "AK") ? 10.0 : 100.0));
        r.Real("ElevFt", s.elevation);
    }
    r.Real("Basal_Area_Factor", -1.0);
    r.Real("Inv_Plot_Size", -1.0);
    if (s.brkDbh > 0) r.Real("Brk_DBH", s.brkDbh / 10.0);
}

// MAX_BA to County, then the fuel columns.
void AddLimitAndFuelColumns(RowStatement& r, const FvsGySettings& s) {
    if (s.maxBa > 0) r.Real("MAX_BA", s.maxBa / 10.0);
    if (s.maxSdi > 0) r.Real("MAX_SDI", s.maxSdi / 10.0);
    if (!s.siteSpecies.empty()) r.Text("Site_Species", s.siteSpecies);
    if (s.siteIndex != 0.0f) r.Real("Site_Index", s.siteIndex);
    if (VariantIs(s, "CR") && s.modelType > 0) r.Int("Model_Type", s.modelType);
    if (s.physioRegion > 0) r.Int("Physio_Region", s.physioRegion);
    if (s.forestType > 0) r.Int("Forest_Type", s.forestType);
    if (s.state > 0) r.Int("State", s.state);
    if (s.county > 0) r.Int("County", s.county);

    unsigned fuelModel = 0, photoRef = 0;
    std::string photoCode;
    double litter = 0, duff = 0, hard[9], soft[9];
    if (!ParseFvsFuelSettings(s.fuelData, fuelModel, photoRef, photoCode, litter, duff, hard, soft)) return;
    r.Int("Fuel_Model", fuelModel);
    static std::string names[2][9];
    if (names[0][0].empty())
        for (int i = 0; i < 9; ++i) {
            names[0][i] = std::string("Fuel_") + kFuelClasses[i] + "_H";
            names[1][i] = std::string("Fuel_") + kFuelClasses[i] + "_S";
        }
    for (int i = 0; i < 9; ++i)
        if (hard[i] > 0.0) r.Real(names[0][i].c_str(), hard[i]);
    for (int i = 0; i < 9; ++i)
        if (soft[i] > 0.0) r.Real(names[1][i].c_str(), soft[i]);
    r.Real("Fuel_Litter", litter);
    r.Real("Fuel_Duff", duff);
    r.Int("Photo_Ref", photoRef);
    r.Text("Photo_code", photoCode);
}

void AddTexts(RowStatement& r, const std::string& groups, const std::string& addFiles, const std::string& keywords) {
    if (!groups.empty()) r.Text("Groups", Flattened(groups));
    if (!addFiles.empty()) r.Text("AddFiles", Flattened(addFiles));
    if (!keywords.empty()) r.Text("FVSKeywords", Flattened(keywords));
}

}  // namespace

namespace {

// The keys of a plot or tree row: the stand and the plot in the stand.
void AddPlotKeys(RowStatement& r, const std::string& standId, int position) {
    const std::string plotId = FvsStandPlotId(standId, position);
    r.Text("Stand_ID", standId);
    r.Int("Plot_ID", position);
    r.Text("StandPlot_ID", plotId);
    r.Text("Stand_CN", standId);
    r.Text("StandPlot_CN", plotId);
}

}  // namespace

std::string FvsStandId(int standNumber, const std::string& stratumName) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d-", standNumber);
    return number + stratumName;
}

std::string FvsStandPlotId(const std::string& standId, int plotPosition) {
    char number[16];
    std::snprintf(number, sizeof number, "-%05d", plotPosition);
    return standId + number;
}

int FvsPlotPosition(const CCruiseCalc& calc) {
    const std::size_t index = calc.CurrentPlotNumber - 1u;
    return calc.CurrentPlotNumber > 0 && index < FvsPlotPositions.size() ? FvsPlotPositions[index] : 0;
}

double FvsHeightToTopKill(const CCruiseCalc& calc) {
    // A tree bucked along a broken-top pattern: the segments' lengths, as the
    // bucking read them (without their sort codes).
    if (calc.SegmentPatternUsed == 1)
        return calc.PatternBrokenTopDiameter > 0.0f ? calc.PatternSegmentLengthSum : 0.0;
    return calc.PatternBrokenTopDiameter > 0.0f ? calc.MerchHeight : 0.0;
}

void ReleaseFvsStatements() { PreparedInserts().clear(); }

int CruiseYear(const std::string& cruiseDate) {
    if (IsMonthDayYearDate(cruiseDate) != 1) return 0;
    const std::string t = TrimWhiteSpace(cruiseDate);
    const std::string year = TrimWhiteSpace(t.substr(t.rfind('/') + 1));
    // A two-digit year names no century: the year is unknown.
    const int value = year.size() == 4 ? std::atoi(year.c_str()) : 0;
    return value >= 1800 && value <= 2200 ? value : 0;
}

int WriteFvsStandInit(CCruiseCalc&, const FvsGySettings& s) {
    RowStatement r("FVS_StandInit");
    r.Text("Stand_ID", s.standId);
    r.Text("Stand_CN", s.standId);
    r.Text("Variant", s.variant);
    // FVS takes a 0 as a year: an unknown year stays NULL.
    if (s.invYear > 0) r.Int("Inv_Year", s.invYear);
    AddTexts(r, s.standGroups, s.addFiles, s.fvsKeywords);
    if (s.latitude != 0.0 || s.longitude != 0.0) {
        r.Real("Latitude", s.latitude);
        r.Real("Longitude", s.longitude);
    }
    AddSiteColumns(r, s);
    r.Int("Num_Plots", FvsNonStockedPlots + FvsStockedPlots);
    r.Int("NonStk_Plots", FvsNonStockedPlots);
    r.Real("Sam_Wt", s.samWt / 10.0);
    AddLimitAndFuelColumns(r, s);
    r.Execute();
    return 1;
}

int WriteFvsPlotInit(CCruiseCalc& calc, const FvsGySettings& s) {
    const int position = FvsPlotPosition(calc);
    if (position <= 0 || static_cast<std::size_t>(position) > FvsPlotRowFlags.size()) return 1;
    unsigned char& written = FvsPlotRowFlags[static_cast<std::size_t>(position - 1)];
    if (written == 1) return 1;
    written = 1;
    RowStatement r("FVS_PlotInit");
    AddPlotKeys(r, s.standId, position);
    r.Text("Variant", s.variant);
    if (s.invYear > 0) r.Int("Inv_Year", s.invYear);
    AddTexts(r, s.plotGroups, s.plotAddFiles, s.plotKeywords);
    double latitude = s.latitude, longitude = s.longitude;
    if (calc.PlotLatitude != 0.0 && calc.PlotLongitude != 0.0) {
        latitude = calc.PlotLatitude;
        longitude = calc.PlotLongitude;
    }
    if (latitude != 0.0 || longitude != 0.0) {
        r.Real("Latitude", latitude);
        r.Real("Longitude", longitude);
    }
    AddSiteColumns(r, s);
    if (s.samWt > 0) r.Real("Sam_Wt", s.samWt / 10.0);
    AddLimitAndFuelColumns(r, s);
    r.Execute();
    return 1;
}

int WriteFvsTreeInit(CCruiseCalc& calc, const FvsGySettings& s) {
    const bool noTree = FvsTreeRowKind == kNoTreeRow;
    // A tree whose grade pattern could not be read gets no row.
    if (!noTree && calc.SegmentPatternUsed < 0) return 1;
    const int position = FvsPlotPosition(calc);
    if (position <= 0) return 1;
    if (static_cast<std::size_t>(position) <= FvsPlotTreeFlags.size())
        FvsPlotTreeFlags[static_cast<std::size_t>(position - 1)] = 1;
    RowStatement r("FVS_TreeInit");
    AddPlotKeys(r, s.standId, position);
    if (noTree) {
        r.Int("Tree_ID", 0);
        r.Real("Tree_Count", 0.0);
        if (!TrimWhiteSpace(s.groupTexts[0]).empty()) r.Text("Species", s.groupTexts[0]);
        r.Real("DBH", 1.0);
        r.Real("Ht", 10.0);
        r.Int("TreeValue", 8);
    } else {
        const int category = calc.ProductCategory;
        r.Int("Tree_ID", calc.TreeSequenceInPlot);
        r.Real("Tree_Count", calc.TreeExpansionFactor(category, category > 5 ? 1 : 0));
        const int species = calc.TreeSpeciesIndex;
        const std::size_t entry =
            species >= 0 && species < FvsGySettings::GroupCount ? static_cast<std::size_t>(species) : 0u;
        // A tree whose species has no FVS code would reach FVS without one:
        // the build is told and stops.
        if (TrimWhiteSpace(s.groupTexts[entry]).empty()) {
            if (FvsUnmappedSpecies < 0) FvsUnmappedSpecies = static_cast<int>(entry);
            return 1;
        }
        r.Text("Species", s.groupTexts[entry]);
        r.Real("DBH", calc.Dbh);
        r.Real("Ht", calc.RecordedTotalHeight > 0.0f ? calc.RecordedTotalHeight
                                                     : std::max(calc.TotalHeight, calc.MerchHeight));
        const double topKill = FvsHeightToTopKill(calc);
        if (topKill > 0.0) r.Real("HtTopK", topKill);
        r.Int("TreeValue", category == 5 ? 3 : 2);
    }
    r.Execute();
    return 1;
}

int BuildFvsFuelSettings(std::string& text, int fuelModel, int photoRef, const std::string& photoCode,
                         double litter, double duff, const double hard[9], const double soft[9]) {
    text.clear();
    double sum = litter + duff;
    for (int i = 0; i < 9; ++i) sum += hard[i] + soft[i];
    if (sum <= 0.0) return 0;
    // Every figure of the text has one decimal.
    auto number = [](double value) {
        CNumericLocaleScope c;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
        return std::string(buffer);
    };
    // A TAB or line break in the code would add fields and make the text unreadable.
    std::string code;
    for (char c : photoCode)
        if (c != '\t' && c != '\r' && c != '\n') code.push_back(c);
    text = std::to_string(fuelModel) + "\t" + std::to_string(photoRef) + "\t" + code;
    text += "\t" + number(litter) + "\t" + number(duff);
    for (int i = 0; i < 9; ++i) text += "\t" + number(hard[i]);
    for (int i = 0; i < 9; ++i) text += "\t" + number(soft[i]);
    return 1;
}
