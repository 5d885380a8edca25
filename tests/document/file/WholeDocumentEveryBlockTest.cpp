// A cruise that uses every block of the document file: custom fields of every
// type (with byte blocks), way-point and stratum plot sizes, polygons,
// growth-simulator data, stratum records, the alternate measurement. It must
// come back whole in both measurement systems, through each save filter, as
// a template and as a settings-only file; a cut file must fail cleanly; and a
// document opened under the other system is re-rounded to that system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/file/CustomByteBlocks.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::FixedDialog;

const char kCorrupted[] = "The document is corrupted. Reinitializing document.";

// Appends a byte block to the document's custom data scratch file the way a
// load does, and returns the value cell that refers to it.
double MakeBlock(CQuorvelDoc& doc, const std::string& bytes) {
    std::string inline_;
    {
        CArchive ar(&inline_);
        ar << std::uint16_t{0} << static_cast<std::uint16_t>(bytes.size());
        ar.Write(bytes.data(), bytes.size());
        ar.Close();
    }
    double cell = 0.0;
    EncodeCustomDataRef(&cell, static_cast<std::uint16_t>(bytes.size()), 0, 0);
    CArchive in(inline_.data(), inline_.size());
    LoadCustomBlobField(doc, kCustomBlobFieldType, cell, in);
    return cell;
}

// The bytes of the block a value cell refers to ("" when none).
std::string BlockBytes(CQuorvelDoc& doc, double cell) {
    std::string out;
    CArchive ar(&out);
    StoreCustomBlobField(doc, kCustomBlobFieldType, cell, ar);
    ar.Close();
    return out.size() >= 4 ? out.substr(4) : std::string();
}

// Field types 0 to 7 in fields 0 to 7 of a custom set, all in use.
template <typename Types, typename InUse>
void DefineEveryType(Types& types, InUse& inUse) {
    for (int t = 0; t < 8; ++t) {
        types[t] = static_cast<std::int16_t>(t);
        inUse[t] = 1;
    }
}

// Rounds a value the way a display in the other system would keep it:
// to `decimals` in the target unit, then back (exact unit definitions).
double MetricRounded(double english, double factor, int decimals) {
    const double p = std::pow(10.0, decimals);
    return std::round(english * factor * p) / p / factor;
}

constexpr double kHectaresPerAcre = 0.40468564224;  // 1 acre = 4046.8564224 m² exactly
constexpr double kCmPerInch = 2.54;                 // exact

class ViewRecorder : public DocumentViewCallbacks {
public:
    ViewRecorder() { SetDocumentViewCallbacks(this); }
    ~ViewRecorder() override { SetDocumentViewCallbacks(nullptr); }
    void RequireDbhPrecision(CQuorvelDoc& doc) override {
        ++precisionPrompts;
        if (doc.DbhPrecision <= 999) doc.DbhPrecision = precisionAnswer;
    }
    void OnDocumentDataLoaded(CQuorvelDoc&) override { ++loadsSeen; }
    int precisionPrompts = 0;
    int loadsSeen = 0;
    std::uint16_t precisionAnswer = 1002;
};

struct PlotPlan {
    const char* stratum;
    const char* plotId;
    const char* cruiser;
    std::uint8_t visit;
};

// Four plots: strata UPLAND / BOTTOM, one plot not visited.
const PlotPlan kPlots[] = {
    {"UPLAND", "P1", "ANN", 0x00},
    {"BOTTOM", "P2", "BOB", 0x00},
    {"UPLAND", "P3", "ANN", 0x80},
    {"BOTTOM", "P4", "", 0x00},
};

class EveryBlockTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        savedRunMode_ = RunMode;
        RunMode = 1;
        MeasurementSystem = GetParam();
        dir = qvtest::MakeTempDir("everyblock");
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(1);
    }
    void TearDown() override {
        MeasurementSystem = savedSystem_;
        RunMode = savedRunMode_;
        SettingsLocked = 0;
    }

    std::string Path(const char* name) const { return (dir / name).string(); }

    // Fills every block of the document with values away from their defaults.
    void FillEveryBlock() {
        CQuorvelDoc& d = *doc;
        d.TemplatePath = "/templates/Base.qvt";
        d.TractArea = 150.25;
        d.TractId = "T-17";
        d.CruiseDate = "2026-05-04";
        d.Cruisers = "ANN BOB";
        d.DbhPrecision = 1002;  // kept as it is by either system
        // The settings copies keep this size with single precision.
        d.DefaultSubmerchPlotSize = 0.0625;
        d.TreeCategoryBNames[2] = "Cat B2";
        d.TreeCategoryANames[4] = "Cat A4";
        d.SpeciesCodes[5] = "LP";
        d.GroupNames[7] = "Loblolly";
        d.SpeciesModels[3][1].A = 1.25;
        d.GroupModels[9][5].C = -0.5;
        d.GroupRunNames[2] = "Pines";
        d.GroupRunSelections[2].assign(16, 0);
        d.GroupRunSelections[2][3] = 9;
        d.SpeciesRunSelections[2].assign(16, 0);
        d.ReportDefinitionNames[4] = "Custom 4";
        d.BySpeciesGroupList = {1, 2, 3};
        d.GroupWordLists[5] = {7, 8};
        d.LocalModelValues[11] = 3.5f;
        d.PairListA1[1] = "key";
        d.PairListB2[20] = "value";
        d.StringOid1 = "OID-1";
        d.DescriptorHeader = "H1\tH2\t";
        d.DescriptorRows[1] = "a\tb\t";
        d.DescriptorDataFormat = "FMTX";
        d.PlotSizeListName = "Sizes";
        d.PlotSizeNames = {"small", "large"};

        // Growth-simulator settings and stratum data, way-point and stratum plot sizes.
        d.FvsSettings.standId = "STAND-9";
        d.FvsSettings.groupCodes[4][2] = 31;
        d.FvsStrata.resize(2);
        d.FvsStrata[1].stratumName = "BOTTOM";
        d.FvsStrata[1].settings.region = 8;
        d.WaypointPlotSizeList.resize(2);
        d.WaypointPlotSizeList[1].optionByte3 = 4;
        d.StratumPlotSizeList.resize(3);
        d.StratumPlotSizeList[2].optionByte4 = 30;
        d.EnhancedProductPlotSizes.optionByte3 = 2;

        // Tract polygon: a ring and a hole.
        d.TractPolygon.resize(2);
        d.TractPolygon[0].kind = 0;
        d.TractPolygon[0].pointCount = 3;
        d.TractPolygon[0].x = {1.0, 2.0, 3.0};
        d.TractPolygon[0].y = {4.0, 5.0, 6.5};
        d.TractPolygon[1].kind = 1;
        d.TractPolygon[1].pointCount = 1;
        d.TractPolygon[1].x = {1.5};
        d.TractPolygon[1].y = {4.5};

        // Custom fields of every type in all four sets, byte blocks in type 5.
        d.CustomTractFieldsDefined = d.CustomPlotFieldsDefined = d.CustomTreeFieldsDefined = 1;
        d.CustomStratumFieldsDefined = 1;
        DefineEveryType(d.CustomTractFieldTypes, d.CustomTractFieldInUse);
        DefineEveryType(d.CustomPlotFieldTypes, d.CustomPlotFieldInUse);
        DefineEveryType(d.CustomTreeFieldTypes, d.CustomTreeFieldInUse);
        DefineEveryType(d.CustomStratumFieldTypes, d.CustomStratumFieldInUse);
        d.CustomTractFieldNames[1] = "Owner id";
        d.CustomTractTexts[1] = "OWN-3";
        d.CustomTractValues[0] = 12.5;
        d.CustomTractValues[5] = MakeBlock(d, "tract block");

        // The alternate measurement (a remeasurement cruise).
        d.AlternateMeasurement = 1;
        d.AuditorName = "AUD";
        d.TractAreaAlt = 149.5;
        d.CruisersAlt = "CAROL";
        d.CustomTractValuesAlt[5] = MakeBlock(d, "alt tract block");
        d.CustomTractTextsAlt[1] = "ALT-OWN";
        d.ComputeRecordSizes();

        // Stratum list and two stratum records with custom values.
        d.StratumNames = {"Unknown", "UPLAND", "BOTTOM"};
        d.StratumAreas = {1.0, 80.25, 70.0};
        for (std::uint16_t s = 0; s < 2; ++s) {
            d.ResetStratumRecord();
            d.StratumId = s == 0 ? "UPLAND" : "BOTTOM";
            d.StratumAcres = 80.25 - 10.25 * s;
            d.StratumStatus = 1;
            d.CustomStratumValues[0] = 7.0 + s;
            d.CustomStratumTexts[1] = "st" + std::to_string(s);
            d.CustomStratumValues[5] = MakeBlock(d, "stratum block " + std::to_string(s));
            d.StratumIdAlt = d.StratumId;
            d.StratumAcresAlt = 60.0;
            d.CustomStratumValuesAlt[5] = MakeBlock(d, "alt stratum " + std::to_string(s));
            ASSERT_EQ(d.WriteStratumRecord(s, 0), 1);
        }
        d.StratumRecordCount = 2;

        // Plots with two pages of trees; every tree keeps its own extra values.
        for (std::uint32_t plot = 0; plot < std::size(kPlots); ++plot) {
            d.CurrentPlot = static_cast<std::int32_t>(plot);
            d.InitNewPlotHeader(0);
            d.PlotStatus = 1;
            d.StratumId = kPlots[plot].stratum;
            d.PlotId = kPlots[plot].plotId;
            d.CruiserId = kPlots[plot].cruiser;
            d.GpsVisitType = kPlots[plot].visit;
            d.PlotFrequency = static_cast<std::int32_t>(plot);  // 0 travels as -1
            d.MaxLogs = 12;                                      // 0 would load as the default
            d.PlotExtraText1 = "x" + std::to_string(plot);
            d.PlotExtraWords[14] = static_cast<std::int16_t>(100 + plot);
            d.CustomPlotValues[0] = 1.5 * plot;
            d.CustomPlotTexts[1] = "pt" + std::to_string(plot);
            d.CustomPlotValues[5] = MakeBlock(d, "plot block " + std::to_string(plot));
            d.PlotIdAlt = d.PlotId;
            d.StratumIdAlt = d.StratumId;
            d.CruiserIdAlt = "CAROL";
            d.LatitudeAlt = 45.5;
            d.CustomPlotValuesAlt[5] = MakeBlock(d, "alt plot " + std::to_string(plot));
            d.PagesInUse = 0;
            for (std::uint32_t page = 0; page < 2; ++page) {
                d.ResetTreeRows(static_cast<int>(d.RowsPerPage), 1, 0, "1");
                for (int row = 0; row < 3; ++row) {
                    const int id = static_cast<int>(plot * 100 + page * 10) + row;
                    d.TreeSpecies[row] = row == 0 ? "LP" : "1";
                    d.TreeDbh[row] = 8.0f + static_cast<float>(id % 37);
                    d.TreeCount[row] = 1;
                    d.TreeExtraFloat3[row] = static_cast<float>(id);
                    d.TreeExtraByte1[row] = static_cast<std::uint8_t>(id);
                    d.CustomTreeValues[0][row] = id * 0.5;
                    d.CustomTreeTexts[1][row] = "tt" + std::to_string(id);
                    d.CustomTreeValues[5][row] = MakeBlock(d, "tree " + std::to_string(id));
                }
                const std::uint32_t number = d.NextPageNumber++;
                ASSERT_EQ(d.WriteTreePage(number), 1);
                d.KeepTreeRowExtras(number, 3);
                d.PageList[page] = static_cast<std::int32_t>(number);
                d.PagesInUse = static_cast<std::int16_t>(page + 1);
            }
            ASSERT_EQ(d.WritePlotHeader(plot), 1);
        }
        d.PlotCount = static_cast<std::uint32_t>(std::size(kPlots));
        // The file receives the document's settings copy: make it this state.
        d.SaveDocumentSettings(0);
        d.SaveSessionSettings(0);
    }

    // Checks one tree of the loaded document (plot, page slot, row).
    void ExpectTree(std::uint32_t plot, std::uint32_t slot, int row, int sourcePlot) {
        SCOPED_TRACE("plot " + std::to_string(plot) + " slot " + std::to_string(slot));
        ASSERT_EQ(doc->ReadPlotHeader(plot), 1);
        ASSERT_GE(doc->PageList[slot], 0);
        const auto page = static_cast<std::uint32_t>(doc->PageList[slot]);
        ASSERT_EQ(doc->ReadTreePage(page), 1);
        doc->RestoreTreeRowExtras(page, static_cast<std::size_t>(doc->RowsPerPage));
        const int id = sourcePlot * 100 + static_cast<int>(slot) * 10 + row;
        EXPECT_EQ(doc->TreeDbh[row], 8.0f + static_cast<float>(id % 37));
        EXPECT_EQ(doc->TreeExtraFloat3[row], static_cast<float>(id));
        EXPECT_EQ(doc->TreeExtraByte1[row], static_cast<std::uint8_t>(id));
        EXPECT_EQ(doc->CustomTreeValues[0][row], id * 0.5);
        EXPECT_EQ(doc->CustomTreeTexts[1][row], "tt" + std::to_string(id));
        EXPECT_EQ(BlockBytes(*doc, doc->CustomTreeValues[5][row]), "tree " + std::to_string(id));
    }

    std::string Save(const char* name) {
        const std::string path = Path(name);
        EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        return qvtest::ReadFileBytes(path);
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter;
    fs::path dir;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedSystem_ = 0;
    int savedRunMode_ = 0;
};

}  // namespace

TEST_P(EveryBlockTest, EveryBlockComesBackWholeAndStoresTheSameBytes) {
    FillEveryBlock();
    const std::string first = Save("every.qvd");

    doc->ResetDocumentDefaults(1);
    ViewRecorder view;
    ASSERT_EQ(doc->OnOpenDocument(Path("every.qvd")), 1) << presenter.LastText();
    EXPECT_EQ(view.loadsSeen, 1);
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();

    // Values of each block, read back.
    EXPECT_EQ(doc->TractArea, 150.25);
    EXPECT_EQ(doc->TemplatePath, "/templates/Base.qvt");
    EXPECT_EQ(doc->TreeCategoryBNames[2], "Cat B2");
    EXPECT_EQ(doc->TreeCategoryANames[4], "Cat A4");
    EXPECT_EQ(doc->SpeciesCodes[5], "LP");
    EXPECT_EQ(doc->GroupNames[7], "Loblolly");
    EXPECT_EQ(doc->SpeciesModels[3][1].A, 1.25);
    EXPECT_EQ(doc->GroupModels[9][5].C, -0.5);
    EXPECT_EQ(doc->GroupRunSelections[2][3], 9u);
    EXPECT_EQ(doc->GroupWordLists[5], (std::vector<std::uint16_t>{7, 8}));
    EXPECT_EQ(doc->LocalModelValues[11], 3.5f);
    EXPECT_EQ(doc->PairListB2[20], "value");
    EXPECT_EQ(doc->DescriptorDataFormat, "FMTX");
    EXPECT_EQ(doc->PlotSizeNames, (std::vector<std::string>{"small", "large"}));
    EXPECT_EQ(doc->FvsSettings.standId, "STAND-9");
    EXPECT_EQ(doc->FvsSettings.groupCodes[4][2], 31);
    ASSERT_EQ(doc->FvsStrata.size(), 2u);
    EXPECT_EQ(doc->FvsStrata[1].settings.region, 8);
    ASSERT_EQ(doc->WaypointPlotSizeList.size(), 2u);
    EXPECT_EQ(doc->WaypointPlotSizeList[1].optionByte3, 4);
    ASSERT_EQ(doc->StratumPlotSizeList.size(), 3u);
    EXPECT_EQ(doc->StratumPlotSizeList[2].optionByte4, 30);
    EXPECT_EQ(doc->EnhancedProductPlotSizes.optionByte3, 2);
    ASSERT_EQ(doc->TractPolygon.size(), 2u);
    EXPECT_EQ(doc->TractPolygon[0].y, (std::vector<double>{4.0, 5.0, 6.5}));
    EXPECT_EQ(doc->TractPolygon[1].kind, 1);

    // Custom values of every set, with their byte blocks at the right place.
    EXPECT_EQ(doc->CustomTractTexts[1], "OWN-3");
    EXPECT_EQ(doc->CustomTractValues[0], 12.5);
    EXPECT_EQ(BlockBytes(*doc, doc->CustomTractValues[5]), "tract block");
    EXPECT_EQ(doc->TractAreaAlt, 149.5);
    EXPECT_EQ(doc->CruisersAlt, "CAROL");
    EXPECT_EQ(BlockBytes(*doc, doc->CustomTractValuesAlt[5]), "alt tract block");
    ASSERT_EQ(doc->StratumRecordCount, 2);
    for (std::uint16_t s = 0; s < 2; ++s) {
        ASSERT_EQ(doc->ReadStratumRecord(s, 0), 1);
        EXPECT_EQ(doc->StratumAcres, 80.25 - 10.25 * s);
        EXPECT_EQ(doc->CustomStratumValues[0], 7.0 + s);
        EXPECT_EQ(doc->CustomStratumTexts[1], "st" + std::to_string(s));
        EXPECT_EQ(BlockBytes(*doc, doc->CustomStratumValues[5]), "stratum block " + std::to_string(s));
        EXPECT_EQ(BlockBytes(*doc, doc->CustomStratumValuesAlt[5]), "alt stratum " + std::to_string(s));
    }
    ASSERT_EQ(doc->PlotCount, std::size(kPlots));
    for (std::uint32_t plot = 0; plot < std::size(kPlots); ++plot) {
        ASSERT_EQ(doc->ReadPlotHeader(plot), 1);
        EXPECT_EQ(doc->PlotId, kPlots[plot].plotId);
        EXPECT_EQ(doc->PlotFrequency, static_cast<std::int32_t>(plot));
        EXPECT_EQ(doc->CustomPlotTexts[1], "pt" + std::to_string(plot));
        EXPECT_EQ(BlockBytes(*doc, doc->CustomPlotValues[5]), "plot block " + std::to_string(plot));
        EXPECT_EQ(BlockBytes(*doc, doc->CustomPlotValuesAlt[5]), "alt plot " + std::to_string(plot));
        EXPECT_EQ(doc->CruiserIdAlt, "CAROL");
        for (std::uint32_t slot = 0; slot < 2; ++slot)
            for (int row = 0; row < 3; ++row) ExpectTree(plot, slot, row, static_cast<int>(plot));
    }

    // Whatever a value the comparisons above do not name: the next store is
    // byte for byte the first one.
    const std::string second = Save("every2.qvd");
    ASSERT_EQ(first.size(), second.size());
    const auto at = std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
    EXPECT_TRUE(first == second) << "first difference at byte " << at << "\n"
                                 << testing::PrintToString(first.substr(at > 40 ? at - 40 : 0, 60)) << "\n"
                                 << testing::PrintToString(second.substr(at > 40 ? at - 40 : 0, 60));
}

TEST_P(EveryBlockTest, EachSaveFilterWritesTheDocumentItsCallerAsksFor) {
    FillEveryBlock();
    struct Case {
        const char* name;
        int filter;            // SaveFilter
        bool visitedOnly;      // the visited-only save
        std::vector<int> kept; // source plots expected in the file
    };
    const Case cases[] = {
        {"split by stratum", 1, false, {0, 2}},
        {"plot subset", 2, false, {1, 3}},
        {"audit subset", 3, false, {0, 3}},
        {"visited only", 0, true, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ResetDocumentDefaults(1);
        FillEveryBlock();
        doc->SaveFilter = c.filter;
        doc->SplitKind = 0;
        doc->SplitByPerson = 0;
        doc->SplitValue = "UPLAND";
        doc->SplitFraction = 0.5;
        doc->PlotSelection = {0, 1, 0, 1};
        if (c.filter == 3) doc->PlotSelection = {1, 0, 0, 1};
        doc->SplitPlotCount = static_cast<std::uint32_t>(c.kept.size());
        const std::string path = Path("filtered.qvd");
        if (c.visitedOnly) {
            doc->SetPathName(Path("whole.qvd"));
            doc->OnFileSaveVisitedOnly();
            fs::rename(Path("whole_VO.qvd"), path);
        } else {
            ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        }
        doc->SaveFilter = 0;

        ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
        ASSERT_EQ(doc->PlotCount, c.kept.size());
        for (std::uint32_t i = 0; i < c.kept.size(); ++i) {
            ASSERT_EQ(doc->ReadPlotHeader(i), 1);
            EXPECT_EQ(doc->PlotId, kPlots[c.kept[i]].plotId);
            if (c.filter == 3) {
                EXPECT_EQ(doc->CruiserId, "AUD");
                EXPECT_TRUE(CQuorvelDoc::IsVisitNotVisited(doc->GpsVisitType));
                EXPECT_EQ(doc->PagesInUse, 0);
            } else {
                ExpectTree(i, 1, 2, c.kept[i]);
            }
        }
    }
}

TEST_P(EveryBlockTest, SettingsOnlyFileAndTemplateCarrySettingsButNoPlots) {
    FillEveryBlock();
    // Save As Template is refused while the settings are locked.
    FixedDialog dialog(Path("base.qvt"));
    SettingsLocked = 1;
    EXPECT_FALSE(CQuorvelDoc::IsSaveAsTemplateEnabled());
    doc->OnFileSaveAsTemplate();
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_FALSE(fs::exists(Path("base.qvt")));
    SettingsLocked = 0;
    ASSERT_TRUE(CQuorvelDoc::IsSaveAsTemplateEnabled());
    doc->OnFileSaveAsTemplate();
    ASSERT_TRUE(fs::exists(Path("base.qvt"))) << presenter.LastText();
    EXPECT_EQ(doc->StoreSettingsOnly, 0);
    EXPECT_EQ(doc->TemplatePath, Path("base.qvt"));

    // A full open of the template: its settings, no plots, no error.
    ViewRecorder view;
    ASSERT_EQ(doc->OnOpenDocument(Path("base.qvt")), 1) << presenter.LastText();
    EXPECT_EQ(view.loadsSeen, 1);
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(doc->TractId, "T-17");
    EXPECT_EQ(BlockBytes(*doc, doc->CustomTractValues[5]), "tract block");

    // A new document from the template: settings and strata, no plots, no hook.
    FixedDialog chooser(Path("base.qvt"));
    doc->LoadFailed = 0;
    ASSERT_EQ(doc->OnNewDocument(), 1);
    EXPECT_EQ(view.loadsSeen, 1);
    EXPECT_EQ(doc->TemplatePath, Path("base.qvt"));
    EXPECT_EQ(doc->TractId, "T-17");
    EXPECT_EQ(doc->PlotCount, 0u);
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "UPLAND", "BOTTOM"}));
    EXPECT_EQ(doc->LoadSettingsOnly, 0);
}

TEST_P(EveryBlockTest, StoreAsksTheViewForADbhPrecisionUnlessMessagesAreSuppressed) {
    FillEveryBlock();
    doc->DbhPrecision = 0;
    doc->SaveDocumentSettings(0);
    ViewRecorder view;
    doc->SuppressMessages = 1;
    Save("quiet.qvd");
    EXPECT_EQ(view.precisionPrompts, 0);
    doc->SuppressMessages = 0;
    Save("asked.qvd");
    EXPECT_EQ(view.precisionPrompts, 1);
    ASSERT_EQ(doc->OnOpenDocument(Path("asked.qvd")), 1);
    EXPECT_EQ(doc->DbhPrecision, 1002);
    // Without a view installed the store goes on without asking.
    SetDocumentViewCallbacks(nullptr);
    doc->DbhPrecision = 0;
    doc->SaveDocumentSettings(0);
    Save("noview.qvd");
    SetDocumentViewCallbacks(&view);
}

// Stratum records carry custom values only for the definitions the settings
// block wrote: with the definitions switched off, fields still marked in use
// must not put values into the file that the load will not read.
TEST_P(EveryBlockTest, StratumValuesFollowTheDefinitionsInTheFile) {
    FillEveryBlock();
    doc->CustomStratumFieldsDefined = 0;
    Save("nostratumdefs.qvd");
    ASSERT_EQ(doc->OnOpenDocument(Path("nostratumdefs.qvd")), 1) << presenter.LastText();
    EXPECT_EQ(doc->CustomStratumFieldsDefined, 0);
    ASSERT_EQ(doc->StratumRecordCount, 2);
    ASSERT_EQ(doc->ReadStratumRecord(1, 0), 1);
    EXPECT_EQ(doc->StratumAcres, 70.0);
    ASSERT_EQ(doc->PlotCount, std::size(kPlots));
    ExpectTree(3, 1, 2, 3);
}

// Cuts of a whole document before its custom data stream fail cleanly: the
// corrupt-document message, LoadFailed, a new document, the previous
// document's file untouched and its path kept. A cut inside the stream (which
// repeats the inline blocks) still loads everything. Every offset of the
// header and preamble and of the tail (polygon, growth data, plots, stream)
// is cut; the large fixed tables between are cut at a prime stride, which
// lands in every kind of element they hold. The layout is the same in both
// systems, so the English file is cut.
class CutFileTest : public EveryBlockTest {};

TEST_P(CutFileTest, CutFilesFailCleanlyAndLoseNothing) {
    // A small cruise: one plot with one tree and a byte block in every set.
    CQuorvelDoc& d = *doc;
    d.CustomTractFieldsDefined = d.CustomPlotFieldsDefined = d.CustomTreeFieldsDefined = 1;
    d.CustomStratumFieldsDefined = 1;
    DefineEveryType(d.CustomTractFieldTypes, d.CustomTractFieldInUse);
    DefineEveryType(d.CustomPlotFieldTypes, d.CustomPlotFieldInUse);
    DefineEveryType(d.CustomTreeFieldTypes, d.CustomTreeFieldInUse);
    DefineEveryType(d.CustomStratumFieldTypes, d.CustomStratumFieldInUse);
    d.CustomTractValues[5] = MakeBlock(d, "T");
    d.StratumNames = {"Unknown", "A"};
    d.StratumAreas = {1.0, 2.0};
    d.ResetStratumRecord();
    d.StratumId = "A";
    d.CustomStratumValues[5] = MakeBlock(d, "S");
    ASSERT_EQ(d.WriteStratumRecord(0, 0), 1);
    d.StratumRecordCount = 1;
    d.TractPolygon.resize(1);
    d.TractPolygon[0].pointCount = 2;
    d.TractPolygon[0].x = {1.0, 2.0};
    d.TractPolygon[0].y = {3.0, 4.0};
    d.FvsStrata.resize(1);
    d.InitNewPlotHeader(0);
    d.StratumId = "A";
    d.PlotId = "1";
    d.CustomPlotValues[5] = MakeBlock(d, "P");
    d.ResetTreeRows(static_cast<int>(d.RowsPerPage), 1, 0, "1");
    d.TreeDbh[0] = 12.0f;
    d.CustomTreeValues[5][0] = MakeBlock(d, "TREE");
    ASSERT_EQ(d.WriteTreePage(0), 1);
    d.NextPageNumber = 1;
    d.PageList[0] = 0;
    d.PagesInUse = 1;
    ASSERT_EQ(d.WritePlotHeader(0), 1);
    d.PlotCount = 1;
    d.SaveDocumentSettings(0);
    const std::string whole = Save("small.qvd");
    const std::size_t streamStart = whole.size() - static_cast<std::size_t>(d.CustomDataWritePos);
    // The same document without plots ends where its growth data end.
    d.StoreSettingsOnly = 1;
    const std::size_t tablesEnd = Save("small.qvt").size();
    d.StoreSettingsOnly = 0;
    ASSERT_LT(tablesEnd, streamStart);

    // The open document the cuts are read over.
    ASSERT_EQ(doc->OnOpenDocument(Path("small.qvd")), 1);
    ASSERT_EQ(doc->OnSaveDocument(Path("open.qvd")), 1);
    ASSERT_EQ(doc->OnOpenDocument(Path("open.qvd")), 1);
    const std::string openBytes = qvtest::ReadFileBytes(Path("open.qvd"));

    std::vector<std::size_t> cuts;
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        if (cut < 2048 || cut + 512 >= tablesEnd || cut % 97 == 0) cuts.push_back(cut);

    ViewRecorder view;
    doc->SuppressMessages = 0;
    RunMode = 0;  // the messages show
    int loaded = 0;
    for (std::size_t cut : cuts) {
        presenter.Clear();
        CArchive ar(whole.data(), cut);
        doc->Serialize(ar);
        if (cut < streamStart) {
            ASSERT_EQ(doc->LoadFailed, 1) << "cut at " << cut << " of " << whole.size();
            ASSERT_EQ(doc->DocumentLoaded, 0) << "cut at " << cut;
            ASSERT_EQ(doc->PlotCount, 0u) << "cut at " << cut;
            ASSERT_EQ(presenter.LastText(), kCorrupted) << "cut at " << cut;
        } else {
            ++loaded;
            ASSERT_EQ(doc->DocumentLoaded, 1) << "cut at " << cut;
            ASSERT_EQ(doc->PlotCount, 1u);
            ASSERT_EQ(doc->ReadTreePage(0), 1);
            ASSERT_EQ(BlockBytes(*doc, doc->CustomTreeValues[5][0]), "TREE") << "cut at " << cut;
        }
    }
    EXPECT_EQ(view.loadsSeen, loaded);
    EXPECT_EQ(static_cast<std::size_t>(loaded), whole.size() - streamStart);

    // A failed load over an open cruise leaves the document that resetting it
    // with fresh scratch files and making it new leaves: stored, the two give
    // the same bytes, whether the header or the body failed.
    doc->SuppressMessages = 1;
    for (std::size_t cut : {std::size_t{0}, std::size_t{20}, tablesEnd - 1, streamStart - 1}) {
        std::string stored[2];
        for (int made = 0; made < 2; ++made) {
            ASSERT_EQ(doc->OnOpenDocument(Path("open.qvd")), 1);
            ASSERT_EQ(doc->PlotCount, 1u);
            CArchive ar(whole.data(), cut);
            doc->Serialize(ar);
            ASSERT_EQ(doc->LoadFailed, 1) << "cut at " << cut;
            EXPECT_EQ(doc->GetPathName(), std::string()) << "cut at " << cut;
            EXPECT_FALSE(doc->IsModified()) << "cut at " << cut;
            EXPECT_EQ(doc->PlotCount, 0u) << "cut at " << cut;
            EXPECT_EQ(doc->StratumRecordCount, 0) << "cut at " << cut;
            if (made == 1) {
                doc->ResetDocumentDefaults(1);
                doc->OnNewDocument();
                doc->LoadFailed = 1;
            }
            stored[made] = Save("failed.qvd");
        }
        const std::size_t differs = static_cast<std::size_t>(
            std::mismatch(stored[0].begin(), stored[0].end(), stored[1].begin(), stored[1].end()).first -
            stored[0].begin());
        EXPECT_TRUE(stored[0] == stored[1]) << "cut at " << cut << ": stored documents differ from byte " << differs
                                            << " (sizes " << stored[0].size() << ", " << stored[1].size() << ")";
    }
    doc->SuppressMessages = 0;

    // Through the Open command: the failure is reported, the cut file's path
    // is not adopted and no file on disk changes.
    doc->SetPathName(Path("open.qvd"));
    const std::string half = whole.substr(0, whole.size() / 2);
    qvtest::WriteFileBytes(Path("cut.qvd"), half);
    EXPECT_EQ(doc->OnOpenDocument(Path("cut.qvd")), 0);
    EXPECT_NE(doc->GetPathName(), Path("cut.qvd"));
    EXPECT_EQ(qvtest::ReadFileBytes(Path("open.qvd")), openBytes);
    EXPECT_EQ(qvtest::ReadFileBytes(Path("cut.qvd")), half);
}

INSTANTIATE_TEST_SUITE_P(BothSystems, EveryBlockTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "Metric"; });
INSTANTIATE_TEST_SUITE_P(English, CutFileTest, ::testing::Values(0));

// Opening a document kept in the other system re-rounds each value to that
// system's display precision; the values stay in English units.
TEST(OtherSystemOpenTest, ValuesAreRoundedToTheOpeningSystemsPrecision) {
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    const int savedSystem = MeasurementSystem;
    const auto dir = qvtest::MakeTempDir("othersystem");
    const std::string path = (dir / "tract.qvd").string();

    struct Case {
        const char* name;
        int storeSystem, openSystem;
        double area;      // tract area stored, acres
        float dbh;        // a tree's dbh stored, inches
        double areaOpened;
        float dbhOpened;
        const char* kindAfter;  // the kind the next store writes
        const char* kindReopened;  // opened again in the same system: its own kind
    };
    const Case cases[] = {
        {"English opened in metric", 0, 1, 123.456, 10.37f, MetricRounded(123.456, kHectaresPerAcre, 2),
         static_cast<float>(MetricRounded(10.37f, kCmPerInch, 1)), "EMVC", "EMZE"},
        {"metric opened in English", 1, 0, 50.0 / kHectaresPerAcre, static_cast<float>(26.0 / kCmPerInch), 123.55,
         10.2f, "NEVC", "NEZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementSystem = c.storeSystem;
        auto doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(1);
        doc->SuppressMessages = 1;
        doc->TractArea = c.area;
        doc->InitNewPlotHeader(0);
        doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "1");
        doc->TreeDbh[0] = c.dbh;
        ASSERT_EQ(doc->WriteTreePage(0), 1);
        doc->NextPageNumber = 1;
        doc->PageList[0] = 0;
        doc->PagesInUse = 1;
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        doc->PlotCount = 1;
        ASSERT_EQ(doc->OnSaveDocument(path), 1);

        MeasurementSystem = c.openSystem;
        doc->ResetDocumentDefaults(1);
        doc->SuppressMessages = 1;
        ASSERT_EQ(doc->OnOpenDocument(path), 1);
        EXPECT_EQ(doc->ConvertingUnits, 1);
        // The program's factors are ten-digit decimals, not the exact definitions.
        EXPECT_NEAR(doc->TractArea, c.areaOpened, 1e-6);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        ASSERT_EQ(doc->ReadTreePage(static_cast<std::uint32_t>(doc->PageList[0])), 1);
        EXPECT_NEAR(doc->TreeDbh[0], c.dbhOpened, 1e-5);
        ASSERT_EQ(doc->OnSaveDocument(path), 1);
        EXPECT_EQ(qvtest::ReadFileBytes(path).substr(0, 4), c.kindAfter);

        // The converted document opened again in the same system converts
        // nothing more and is written back with that system's own kind.
        doc->ResetDocumentDefaults(1);
        doc->SuppressMessages = 1;
        ASSERT_EQ(doc->OnOpenDocument(path), 1);
        EXPECT_EQ(doc->ConvertingUnits, 0);
        EXPECT_NEAR(doc->TractArea, c.areaOpened, 1e-6);
        ASSERT_EQ(doc->OnSaveDocument(path), 1);
        EXPECT_EQ(qvtest::ReadFileBytes(path).substr(0, 4), c.kindReopened);
    }
    MeasurementSystem = savedSystem;
}
