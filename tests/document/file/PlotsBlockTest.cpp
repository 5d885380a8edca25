#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "core/ProgramGlobals.h"
#include "document/file/CustomByteBlocks.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "platform/Archive.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr int kRows = 3;
constexpr std::size_t kBlobPlotField = 2;
constexpr std::size_t kNumberPlotField = 7;
constexpr std::size_t kBlobTreeField = 1;
constexpr std::size_t kTextTreeField = 4;

// A type-5 reference to a block appended to the document's custom data file.
double MakeBlob(CQuorvelDoc& doc, const std::string& bytes) {
    std::string inlineForm(4, '\0');
    inlineForm[2] = static_cast<char>(bytes.size());
    inlineForm += bytes;
    double cell = 0.0;
    EncodeCustomDataRef(&cell, static_cast<std::uint16_t>(bytes.size()), 0, 0);
    CArchive in(inlineForm.data(), inlineForm.size());
    LoadCustomBlobField(doc, 5, cell, in);
    return cell;
}

std::string BlobBytes(CQuorvelDoc& doc, double cell) {
    std::string out;
    {
        CArchive ar(&out);
        StoreCustomBlobField(doc, 5, cell, ar);
        ar.Close();
    }
    return out.size() >= 4 ? out.substr(4) : std::string();
}

struct PlotSpec {
    const char* plotId;
    const char* stratum;
    const char* cruiser;
    std::uint8_t visit;
    std::vector<std::uint32_t> pages;  // first page slots; the rest are empty
};

class PlotsBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem = MeasurementSystem;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        Prepare();
    }
    void TearDown() override {
        MeasurementSystem = savedSystem;
        PlotSaveFilterMode = -1;
    }

    // The state the earlier blocks leave: the file's layout, levels and
    // custom field definitions.
    void Prepare() {
        doc->ResetDocumentDefaults(1);
        doc->SuppressMessages = 1;
        doc->DefaultSpecies = doc->SpeciesCodes[0];
        doc->RowsPerPage = kRows;
        doc->AlternateMeasurement = 1;
        doc->ComputeRecordSizes();
        doc->DataLevel = 10;
        doc->SettingsLevel = 3;
        doc->LoadedVersionTag = kTagQV08;
        doc->LoadedKindTag = kTagEZEN;
        doc->ConvertingUnits = 0;
        doc->CustomPlotFieldsDefined = 1;
        doc->CustomTreeFieldsDefined = 1;
        doc->CustomPlotFieldInUse[kBlobPlotField] = 1;
        doc->CustomPlotFieldTypes[kBlobPlotField] = 5;
        doc->CustomPlotFieldInUse[kNumberPlotField] = 1;
        doc->CustomTreeFieldInUse[kBlobTreeField] = 1;
        doc->CustomTreeFieldTypes[kBlobTreeField] = 5;
        doc->CustomTreeFieldInUse[kTextTreeField] = 1;
        doc->CustomTreeFieldTypes[kTextTreeField] = 1;
    }

    // Writes plots and their pages to the scratch files; the values differ
    // by plot, page and row so that a mixed-up record shows.
    void AddPlots(const std::vector<PlotSpec>& plots) {
        std::uint32_t index = 0;
        for (const auto& p : plots) {
            doc->InitNewPlotHeader(0);
            doc->PlotStatus = 1;
            doc->PlotKind = 1;
            doc->PlotDisplayGrid = 1;
            doc->PlotSize = 10.0 + index;
            doc->ReproPlotSize = 0.01f;
            doc->NestedSizeCount = 2;
            doc->NestedSizes[1] = 0.05 + index;
            doc->NestedSizeLimits[1] = 11.5f;
            doc->PlotDefaultSpecies = "WO";
            doc->PlotDefaultProduct = 3;
            doc->Latitude = 45.25 + index;
            doc->Longitude = -70.5;
            doc->PlotExtraWords[14] = static_cast<std::int16_t>(100 + index);
            doc->PlotExtraText1 = "x1-" + std::to_string(index);
            doc->PlotId = p.plotId;
            doc->PlotExtraText2 = "x2";
            doc->SubmerchPlotSize = 0.002;
            doc->SubmerchPlotKind = 1;
            doc->CruiserId = p.cruiser;
            doc->PlotExtraInt = 7000 + static_cast<std::int32_t>(index);
            doc->StratumId = p.stratum;
            doc->PlotExtraText3 = "x3";
            doc->PwPlotKind = 0;
            doc->PwPlotSize = 0.1;
            doc->CustomPlotValues[kBlobPlotField] = MakeBlob(*doc, "plot blob " + std::to_string(index));
            doc->CustomPlotValues[kNumberPlotField] = 3.5 + index;
            doc->CustomPlotTexts[kNumberPlotField] = "t";
            doc->CustomPlotBytes[kNumberPlotField] = 9;
            doc->LogsToFeetFactor = 120;
            doc->PlotExtraText4 = "x4";
            doc->LatitudeAlt = 1.5;
            doc->AltExtraText1 = "a1-" + std::to_string(index);
            doc->PlotIdAlt = "ALT";
            doc->CruiserIdAlt = "AUD";
            doc->AltExtraText2 = "a2";
            doc->AltExtraText3 = "a3";
            doc->AltExtraInt = -5 - static_cast<std::int32_t>(index);
            doc->StratumIdAlt = "SA";
            doc->AltExtraText4 = "a4";
            doc->CustomPlotValuesAlt[kNumberPlotField] = 8.25;
            doc->LocationValueAlt = 300.0;
            doc->MaxLogs = 6;
            doc->TimeOnPlot = 12;
            doc->GpsVisitType = p.visit;
            doc->HeightsAreAboveStump = 1;
            doc->PlotFrequency = 0;
            doc->LocationValue = 812.0;
            doc->BeginTime = 1700000000 + index;
            doc->EndTimeAlt = 1700003600;
            doc->CustomDataString = "cds";
            doc->FormClassOption = 2;
            doc->GrowthInterval = 5;
            doc->PlotSpecialConvention = 17;
            doc->DbhMeasurementPrecision = 1002;
            doc->PageList.fill(kNoPage);
            for (std::size_t j = 0; j < p.pages.size(); ++j) {
                doc->PageList[j] = p.pages[j];
                if (p.pages[j] == kNoPage) continue;
                FillPage(p.pages[j]);
                ASSERT_EQ(doc->WriteTreePage(p.pages[j], 0), 1);
                doc->KeepTreeRowExtras(p.pages[j], kRows);
            }
            ASSERT_EQ(doc->WritePlotHeader(index), 1);
            // Values the plot header record does not hold, as a load keeps them.
            CQuorvelDoc::PlotRecordExtras extras;
            extras.words = doc->PlotExtraWords;
            extras.text1 = doc->PlotExtraText1;
            extras.text2 = doc->PlotExtraText2;
            extras.text3 = doc->PlotExtraText3;
            extras.text4 = doc->PlotExtraText4;
            extras.extraInt = doc->PlotExtraInt;
            extras.altText1 = doc->AltExtraText1;
            extras.altText3 = doc->AltExtraText3;
            extras.altText4 = doc->AltExtraText4;
            extras.altExtraInt = doc->AltExtraInt;
            doc->PlotExtrasByPlot.resize(index + 1);
            doc->PlotExtrasByPlot[index] = extras;
            ++index;
        }
        doc->PlotCount = index;
    }

    void FillPage(std::uint32_t page) {
        doc->ResetTreeRows(kRows, -1, -1, "");
        for (int r = 0; r < kRows; ++r) {
            const float k = static_cast<float>(page * 10 + r);
            doc->TreeCount[r] = static_cast<std::int16_t>(r + 1);
            doc->TreeSpecies[r] = r == 0 ? "RM" : "WP";
            doc->TreeDbh[r] = 10.2f + k;
            doc->TreeMerchHeight[r] = 32.0f;
            doc->TreeHeight[r] = 70.0f + k;
            doc->TreeBarkThickness[r] = 0.45f;
            doc->TreeProduct[r] = 4;
            doc->TreeAge[r] = 55;
            doc->TreeRp[r] = 1;
            doc->TreeDefect[r] = 99;
            doc->TreeCategoryA[r] = 3;
            doc->TreeOp[r] = 1;
            doc->TreeRecordType[r] = 2;
            doc->TreeCategoryB[r] = 200;
            std::string seg = ExpandSegmentString(1.0f, 4, 10, 0.0f, 1);
            seg[0] = 1;
            PackFloatIntoString(15, 16.0f + r, seg);
            doc->TreeSegments[r] = seg;
            doc->TreeExtraByte1[r] = static_cast<std::uint8_t>(page + 1);
            doc->TreeExtraFloat1[r] = 2.5f;
            doc->TreeExtraFloat3[r] = k + 0.5f;
            doc->TreeExtraByte3[r] = static_cast<std::uint8_t>(40 + page);
            doc->TreeExtraBytes[r].bytes = {std::uint8_t(page), std::uint8_t(r)};
            doc->TreeExtraBytes[r].length = 2;
            doc->CustomTreeValues[kBlobTreeField][r] =
                r == 1 ? MakeBlob(*doc, "tree " + std::to_string(page)) : 0.0;
            doc->CustomTreeTexts[kTextTreeField][r] = "c" + std::to_string(page);
            doc->CustomTreeBytes2[kTextTreeField][r] = 1;
        }
    }

    std::string Store(std::uint32_t announced) {
        std::string bytes;
        CArchive ar(&bytes);
        doc->FileLayout.PlotCount = announced;
        doc->SerializePlotsBlock(ar);
        ar.Close();
        return bytes;
    }

    // Loads into a fresh state of the same document.
    void Load(const std::string& bytes, std::uint32_t plots) {
        Prepare();
        doc->FileLayout.PlotCount = plots;
        CArchive ar(bytes.data(), bytes.size());
        doc->SerializePlotsBlock(ar);
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    }

    std::vector<std::string> LoadedPlotIds() {
        std::vector<std::string> ids;
        for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
            EXPECT_EQ(doc->ReadPlotHeader(i), 1);
            ids.push_back(doc->PlotId);
        }
        return ids;
    }

    std::int32_t savedSystem = 0;
    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
};

// Storing the loaded document gives the same bytes: every plot and tree value,
// the values the scratch records do not hold (kept per plot and per tree), and
// the custom byte blocks, whose references were rewritten by the load.
TEST_F(PlotsBlockTest, LoadedPlotsStoreBackIdentically) {
    AddPlots({{"P1", "NORTH", "ann", 0, {0, kNoPage, 1}}, {"P2", "SOUTH", "bob", 0, {2}}});
    const std::string first = Store(2);

    Load(first, 2);
    EXPECT_EQ(doc->PlotCount, 2u);
    EXPECT_EQ(doc->NextPageNumber, 3u);
    EXPECT_EQ(doc->RecordTypesInUse, 1);
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "NORTH", "SOUTH"}));
    EXPECT_EQ(doc->PlotTallies[0], 2);
    EXPECT_EQ(doc->PlotTallies[2], 2);

    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotFrequency, 0);
    EXPECT_EQ(doc->PageList[0], 0u);
    EXPECT_EQ(doc->PageList[1], kNoPage);
    EXPECT_EQ(doc->PageList[2], 1u);
    EXPECT_EQ(BlobBytes(*doc, doc->CustomPlotValues[kBlobPlotField]), "plot blob 0");
    ASSERT_EQ(doc->ReadTreePage(2, 0), 1);
    EXPECT_EQ(BlobBytes(*doc, doc->CustomTreeValues[kBlobTreeField][1]), "tree 2");
    EXPECT_FLOAT_EQ(doc->TreeDbh[1], 10.2f + 21);
    EXPECT_EQ(doc->TreeDefect[0], 99);
    EXPECT_EQ(doc->TreeCategoryB[0], 200);

    const std::string second = Store(2);
    EXPECT_NE(second.find("x1-0"), std::string::npos);
    EXPECT_NE(second.find("x1-1"), std::string::npos);
    EXPECT_NE(second.find("a1-1"), std::string::npos);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);

    // Each tree kept its own values that the tree pages do not hold.
    Load(second, 2);
    ASSERT_EQ(doc->TreeExtrasByPage.size(), 3u);
    for (std::uint32_t page = 0; page < 3; ++page) {
        for (int r = 0; r < kRows; ++r) {
            const auto& e = doc->TreeExtrasByPage[page][r];
            EXPECT_EQ(e.extraByte1, page + 1) << page;
            EXPECT_EQ(e.extraByte3, 40 + page) << page;
            EXPECT_EQ(e.extraFloat3, static_cast<float>(page * 10 + r) + 0.5f) << page;
            EXPECT_EQ(e.bytes.bytes, (std::vector<std::uint8_t>{std::uint8_t(page), std::uint8_t(r)}));
        }
    }
}

TEST_F(PlotsBlockTest, SaveFiltersChooseThePlots) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {0}},
              {"P2", "SOUTH", "", 0x80, {1}},
              {"P3", "NORTH", "unknown", 0, {}},
              {"P4", "", "bob", 0, {}}});
    struct Case {
        const char* name;
        int filter;
        int kind;
        int person;
        const char* value;
        std::vector<std::uint8_t> selection;
        int visitedOnly;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"no filter", 0, 0, 0, "", {}, 0, {"P1", "P2", "P3", "P4"}},
        {"stratum", 1, 0, 0, "NORTH", {}, 0, {"P1", "P3"}},
        {"stratum Unknown keeps empty ones", 1, 0, 0, "Unknown", {}, 0, {"P4"}},
        {"plot id", 1, 1, 0, "P2", {}, 0, {"P2"}},
        {"cruiser ignoring case", 1, 0, 1, "ANN", {}, 0, {"P1"}},
        {"cruiser Unknown", 1, 0, 1, "Unknown", {}, 0, {"P2", "P3"}},
        {"subset", 2, 0, 0, "", {1, 0, 1}, 0, {"P1", "P3"}},
        {"visited only", 0, 0, 0, "", {}, 1, {"P1", "P3", "P4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->SaveFilter = c.filter;
        doc->SplitKind = c.kind;
        doc->SplitByPerson = c.person;
        doc->SplitValue = c.value;
        doc->PlotSelection = c.selection;
        PlotSaveFilterMode = c.visitedOnly ? 3 : -1;
        doc->VisitedOnlySave = c.visitedOnly;
        const auto n = static_cast<std::uint32_t>(c.want.size());
        const std::string bytes = Store(n);
        // A count that differs from the plots written is refused.
        EXPECT_THROW(Store(n + 1), CArchiveException);
        // Loading rewrites the scratch files, so the plots are made again after.
        Load(bytes, n);
        EXPECT_EQ(LoadedPlotIds(), c.want);
        AddPlots({{"P1", "NORTH", "Ann", 0, {0}},
                  {"P2", "SOUTH", "", 0x80, {1}},
                  {"P3", "NORTH", "unknown", 0, {}},
                  {"P4", "", "bob", 0, {}}});
    }
}

TEST_F(PlotsBlockTest, AuditFilterWritesTheAuditorAndNoTrees) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {0}}, {"P2", "SOUTH", "bob", 0, {1}}});
    doc->SaveFilter = 3;
    doc->PlotSelection = {0, 1};
    doc->AuditorName = "";
    const std::string bytes = Store(1);
    Load(bytes, 1);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PlotId, "P2");
    EXPECT_EQ(doc->CruiserId, "Auditor");
    EXPECT_TRUE(CQuorvelDoc::IsVisitNotVisited(doc->GpsVisitType));
    for (auto page : doc->PageList) EXPECT_EQ(page, kNoPage);
    EXPECT_EQ(doc->NextPageNumber, 0u);
}

// An old file: version QV02, data level 0, settings level 0. Each plot is
// elements 1 to 4 and the page list; each row elements 1 to 17.
TEST_F(PlotsBlockTest, ReadsTheShortRecordsOfAnOldFile) {
    doc->LoadedVersionTag = MakeDocumentTag("QV02");
    doc->DataLevel = 0;
    doc->SettingsLevel = 0;
    doc->PagesPerPlot = 3;
    std::string file;
    {
        CArchive ar(&file);
        ar << std::uint16_t{1} << std::uint16_t{0x0100} << 0.2 << 0.01f;
        for (std::uint32_t slot : {3u, kNoPage, 7u}) {
            ar << slot;
            if (slot == kNoPage) continue;
            for (int r = 0; r < kRows; ++r) {
                ar << std::uint16_t{1} << std::string("RM");
                for (int k = 0; k < 7; ++k) ar << float(12 + k);  // dbh .. form class
                ar << std::uint16_t{2} << std::uint16_t{40} << 80.0f << 0.3f << 0.1f;
                ar << std::uint16_t{0x0301} << std::uint16_t{0x0009};
                ar << std::string();
            }
        }
        ar.Close();
    }
    EXPECT_EQ(file.size(), 16u + 12 + 2 * kRows * (2 + 3 + 7 * 4 + 4 + 12 + 4 + 1));

    const std::string defaultSpecies = doc->SpeciesCodes[0];
    const double defaultSubmerch = doc->DefaultSubmerchPlotSize;
    doc->FileLayout.PlotCount = 1;
    doc->NextPageNumber = 0;
    CArchive in(file.data(), file.size());
    doc->SerializePlotsBlock(in);
    ASSERT_EQ(in.RemainingBytes(), 0u);

    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->PageList[0], 0u);
    EXPECT_EQ(doc->PageList[1], kNoPage);
    EXPECT_EQ(doc->PageList[2], 1u);
    EXPECT_EQ(doc->PlotDisplayGrid, 1);
    EXPECT_EQ(doc->SubmerchPlotKind, 0);
    EXPECT_EQ(doc->SubmerchPlotSize, defaultSubmerch);
    EXPECT_EQ(doc->PwPlotKind, 2);  // no separate pulpwood plot
    EXPECT_EQ(doc->PwPlotSize, 0.2);
    ASSERT_EQ(doc->ReadTreePage(1, 0), 1);
    EXPECT_EQ(doc->TreeHeight[2], 80.0f);
    EXPECT_EQ(doc->TreeRp[2], 1);
    EXPECT_EQ(doc->TreeCategoryA[2], 3);
    EXPECT_EQ(doc->TreeOp[2], 1);
    EXPECT_EQ(doc->TreeRecordType[2], 2);
    EXPECT_EQ(doc->PlotTallies[2], 0);  // no visit byte in the file: no tally
    (void)defaultSpecies;
}

TEST_F(PlotsBlockTest, MetricProgramReroundsAnEnglishFile) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {0}}, {"P2", "NORTH", "Ann", 0, {}}});
    doc->ReadPlotHeader(1);
    doc->ReproPlotSize = 10.0f;  // a basal-area factor
    doc->WritePlotHeader(1);
    // An 8 ft log of sort code 5 is 24.384 dm, shown as 24 dm (7.87 ft).
    ASSERT_EQ(doc->ReadTreePage(0, 0), 1);
    PackFloatIntoString(15, 8.0f + 1024.0f * 5, doc->TreeSegments[1]);
    ASSERT_EQ(doc->WriteTreePage(0, 0), 1);
    const std::string bytes = Store(2);

    MeasurementSystem = 1;
    Prepare();
    doc->ConvertingUnits = 1;
    doc->SourceUnitSystem = 0;
    doc->FileLayout.PlotCount = 2;
    CArchive ar(bytes.data(), bytes.size());
    doc->SerializePlotsBlock(ar);

    EXPECT_EQ(doc->ReproSizeIsBaf, 1);  // decided by the last plot's size
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    // A point plot's size is a basal-area factor: 10 ft2/ac = 2.2956841 m2/ha,
    // shown as 2.2957 (1 ft2/ac = 0.09290304 / 0.40468564224 m2/ha exactly).
    EXPECT_NEAR(doc->PlotSize, 2.2957 / (0.09290304 / 0.40468564224), 1e-5);
    ASSERT_EQ(doc->ReadTreePage(0, 0), 1);
    // 10.2 in = 25.908 cm, shown as 25.9 cm and kept as its English value.
    EXPECT_NEAR(doc->TreeDbh[0], 25.9 / 2.54, 1e-4);
    // 70 ft = 213.36 dm, shown as 213 dm.
    EXPECT_NEAR(doc->TreeHeight[0], 21.3 / 0.3048, 1e-3);
    // Segment lengths are whole feet: the 8 ft log stays 8 ft (not cut to 7),
    // the 16 ft one (48.768 dm, shown as 49 dm = 16.08 ft) 16 ft.
    float length = 0.0f;
    UnpackFloatFromString(15, &length, doc->TreeSegments[1]);
    EXPECT_EQ(length, 8.0f + 1024.0f * 5);
    UnpackFloatFromString(15, &length, doc->TreeSegments[0]);
    EXPECT_EQ(length, 16.0f);
}

TEST_F(PlotsBlockTest, EveryCutFileFailsCleanly) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {0}}, {"P2", "SOUTH", "bob", 0, {1}}});
    const std::string bytes = Store(2);
    std::set<std::size_t> cuts;
    for (std::size_t n = 0; n < bytes.size(); n += 1 + n / 40) cuts.insert(n);
    cuts.insert(bytes.size() - 1);
    for (std::size_t n : cuts) {
        doc->CustomDataWritePos = 0;
        doc->FileLayout.PlotCount = 2;
        CArchive ar(bytes.data(), n);
        EXPECT_THROW(doc->SerializePlotsBlock(ar), CArchiveException) << n;
    }
}

TEST_F(PlotsBlockTest, PageLayoutBeyondTheCapacitiesIsCorrupt) {
    const std::string nothing(64, '\0');
    for (auto [pages, rows] : {std::pair{51, 3}, std::pair{3, 501}}) {
        doc->PagesPerPlot = static_cast<std::uint16_t>(pages);
        doc->RowsPerPage = static_cast<std::uint16_t>(rows);
        doc->FileLayout.PlotCount = 1;
        CArchive ar(nothing.data(), nothing.size());
        EXPECT_THROW(doc->SerializePlotsBlock(ar), CArchiveException) << pages << "/" << rows;
    }
}

TEST_F(PlotsBlockTest, SettingsOnlyStoresAndLoadsNoPlots) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {0}}});
    doc->StoreSettingsOnly = 1;
    EXPECT_TRUE(Store(0).empty());
    doc->LoadSettingsOnly = 1;
    const std::string junk = "junk";
    CArchive ar(junk.data(), junk.size());
    doc->SerializePlotsBlock(ar);
    EXPECT_EQ(ar.RemainingBytes(), 4u);
}

// A plot stored without a stratum is read back into the Unknown stratum that
// the list gains for it, not left with an empty name that no stratum has.
TEST_F(PlotsBlockTest, PlotWithoutStratumReadsBackInTheUnknownStratum) {
    AddPlots({{"P1", "", "Ann", 0, {0}}, {"P2", "NORTH", "Ann", 0, {}}});
    Load(Store(2), 2);
    EXPECT_EQ(doc->StratumNames, (std::vector<std::string>{"Unknown", "NORTH"}));
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    EXPECT_EQ(doc->StratumId, "Unknown");
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    EXPECT_EQ(doc->StratumId, "NORTH");
}

// A plot that stored no maximum of logs of its own (0) works with the
// program's maximum once loaded, and stores its 0 again, so that the next
// load gives it the program's maximum of that day; a plot that stored its
// own keeps it (the program's value too), and so does one changed after the
// load.
TEST_F(PlotsBlockTest, AStoredZeroMaximumOfLogsTakesTheProgramsAndStaysZero) {
    MainFrameDocumentSettings program;
    const struct Installed {
        MainFrameDocumentSettings* saved = MainFrameSettings;
        ~Installed() { MainFrameSettings = saved; }
    } installed;
    MainFrameSettings = &program;
    AddPlots({{"P1", "N", "Ann", 0, {}}, {"P2", "N", "Ann", 0, {}}, {"P3", "N", "Ann", 0, {}}});
    const std::int16_t stored[] = {0, program.MaxLogs, 0};
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(doc->ReadPlotHeader(i), 1);
        doc->MaxLogs = stored[i];
        ASSERT_EQ(doc->WritePlotHeader(i), 1);
    }
    const auto maxima = [&] {
        std::vector<int> out;
        for (std::uint32_t i = 0; i < doc->PlotCount; ++i) {
            EXPECT_EQ(doc->ReadPlotHeader(i), 1);
            out.push_back(doc->MaxLogs);
        }
        return out;
    };

    Load(Store(3), 3);
    EXPECT_EQ(maxima(), (std::vector<int>{8, 8, 8}));
    ASSERT_EQ(doc->ReadPlotHeader(2), 1);
    doc->MaxLogs = 12;
    ASSERT_EQ(doc->WritePlotHeader(2), 1);
    const std::string again = Store(3);

    program.MaxLogs = 20;
    Load(again, 3);
    EXPECT_EQ(maxima(), (std::vector<int>{20, 8, 12}));
}

// The default species is looked up exactly, as the new-plot command does: a
// code that differs by a blank warns on opening, since no plot could be made.
TEST_F(PlotsBlockTest, DefaultSpeciesIsCheckedExactlyAfterTheLoad) {
    AddPlots({{"P1", "NORTH", "Ann", 0, {}}});
    const std::string bytes = Store(1);
    const std::string warning =
        "Default species code is not in the code list. Edit the params and correct before creating a plot.";
    const std::string listed = doc->SpeciesCodes[0];
    struct Case {
        std::string defaultSpecies;
        bool warned;
    };
    for (const Case& c : {Case{listed, false}, Case{listed + " ", true}, Case{"ZZ", true}, Case{"", true}}) {
        SCOPED_TRACE("default species '" + c.defaultSpecies + "'");
        qvtest::RecordingPresenter presenter;
        Prepare();
        doc->DefaultSpecies = c.defaultSpecies;
        doc->FileLayout.PlotCount = 1;
        CArchive ar(bytes.data(), bytes.size());
        doc->SerializePlotsBlock(ar);
        EXPECT_EQ(presenter.Count(), c.warned ? 1u : 0u);
        if (c.warned) EXPECT_EQ(presenter.LastText(), warning);
        EXPECT_EQ(doc->IsDefaultSpeciesListed(), !c.warned);
    }
}

}  // namespace
