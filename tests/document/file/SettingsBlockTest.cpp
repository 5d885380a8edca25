// The settings block of the document file: round trips, layouts of the
// packed words, older levels, load clamps, store-side values and damaged input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

std::string Le16(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }

class SettingsBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override { MeasurementSystem = savedSystem_; }

    // A document with non-default values in every kind of element.
    static void Fill(CQuorvelDoc& d) {
        d.SouthernDoyle = 1;
        d.UseHmForHtIfTop0 = 1;
        d.TemplatePath = "C:/Cruises/base.qvt";
        d.TreeCategoryBNames.fill(std::string());
        d.TreeCategoryBNames[3] = "Snag";
        d.TreeCategoryBNames[19] = "Last";
        d.SawlogTrimDisposition = 3;
        d.CustomStratumFieldsDefined = 1;
        d.RemoveStrataListOnNew = 1;
        d.CustomStratumLabels[49] = "Aspect";
        d.CustomStratumNumbers2[7] = 12.5;
        d.CustomStratumDefaultBytes[0] = 9;
        d.LengthSetting = 33.3f;
        d.CubicVolumeRule = 5;
        d.BoardFootRule = 2;
        d.ScribnerApproximation = 1;
        d.CubicBoltLength = 8.5f;
        d.PlotIdCase = 2;
        d.StratumIdCase = 1;
        d.RequiredInputFields = 0x5A5A;
        d.TractFieldLabels[4] = "Other";
        d.PlotFieldLabels[0] = "Stand";
        d.DefaultLogLengthFeet = 12.0f;
        d.DefaultLogLengthDecimetres = 40.0f;
        d.ExportDbSettings.Server = "db.example";
        d.ReportDbSettings.MoreReservedTexts[3] = "more";
        d.ImportDbSettings.Port = 5432;
        d.SplitOptions = 3;
        d.EntryFormLayout = 2;
        d.TractArea = 123.45;
        d.CruiseDate = "06/01/2024";
        d.Cruisers = "JD";
        d.TractId = "T-7";
        d.DefaultPlotSize = 0.2;
        d.CruiseType = 0;
        d.DefaultSpecies = "LP";
        d.DefaultProduct = 7;
        d.DefaultReproPlotSize = 0.001f;
        d.SiteIndexC = -1.25f;
        d.ReproPlotCount = 4;
        d.NumberOfPoints = 9;
        d.PlotCount = 17;
        d.PagesInUse = 3;
        d.NextPageNumber = 40;
        d.DbhPrecision = 1002;
        d.DoValueAppraisal = 1;
        d.SheetStyleDbhTables = {1, 0, 1, 0};
        d.ClassicStyleDbhTables = {0, 1, 1, 0};
        d.PrintTable = {1, 1, 0, 0};
        d.TableSawVolumeUnit = {15, 2, 0, 7};
        d.TablePulpVolumeUnit = {3, 0, 15, 1};
        d.OptionFlagA = 1;
        d.PrintSiteIndexReport = 1;
        d.FvsSettings.variant = "SN";
        d.FvsSettings.groupCodes[199][5] = 321;
        d.FvsKeywordStore = 77;
        d.PlotEntryOption2 = 6;
        d.WaypointPlotSizeList.resize(2);
        d.WaypointPlotSizeList[1].cruiseType = 2;
        d.DefaultNestedSizeCount = 3;
        d.DefaultNestedSizeIsBaf[1] = 1;
        d.DefaultNestedSizes[1] = 10.0;
        d.DefaultNestedSizeLimits[7] = 4.5f;
        d.NestedSizeOption = 2;
        d.PreservedSettingsBlock.TextsB[1] = "kept";
        d.PreservedSettingsBlock.NumbersB[9] = -5;
        d.SessionSettingsCopy.Species = "SP";
        d.SessionSettingsCopy.QVDoDBLCYL = 1;
        d.SessionSettingsCopy.PlotSize = 0.1;
        d.PointSizeRule = 1;
        d.StratumPlotSizeList.resize(3);
        d.StratumPlotSizeList[2].optionByte4 = 44;
        d.EnhancedProductPlotSizes.cruiseType = 1;
        d.PlotSizeListName = "sizes";
        d.PlotSizeNames = {"a", "", "c"};
        d.ComputeOptionWords[4] = 11;
        d.GroupingNamesE[19] = "E20";
        d.GroupingOfGroupC[150] = 4;
        d.UseExpandedSiteIndex = 1;
        d.ExpandedSiteIndexForm = 3;
        d.ExpandedSiteIndexCoefficients[4] = 2.5f;
        d.ExpandedSiteIndexCoefficient6 = 0.75f;
        d.ExpandedSiteIndexFunctionNames[4] = "fifth";
    }

    static std::string Store(CQuorvelDoc& d, std::uint16_t dataLevel = 10, std::uint16_t settingsLevel = 3) {
        std::string bytes;
        CArchive ar(&bytes);
        d.DataLevel = dataLevel;
        d.SettingsLevel = settingsLevel;
        d.SerializeSettingsBlock(ar);
        ar.Flush();
        return bytes;
    }

    // Loads bytes as a file of the given kind and version; returns the bytes left over.
    static std::uint64_t Load(CQuorvelDoc& d, const std::string& bytes, std::uint32_t kind = kTagEZEN,
                              std::uint32_t version = kTagQV08) {
        d.LoadedKindTag = kind;
        d.LoadedVersionTag = version;
        CArchive ar(bytes.data(), bytes.size());
        d.SerializeSettingsBlock(ar);
        return ar.RemainingBytes();
    }

    std::unique_ptr<CQuorvelDoc> Fresh() {
        auto d = std::make_unique<CQuorvelDoc>();
        d->ResetDocumentDefaults(0);
        return d;
    }

    qvtest::InstanceFolders folders_;
    std::int32_t savedSystem_ = 0;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(SettingsBlockTest, FilledDocumentReadsBackIdenticalInBothSystems) {
    for (int system : {0, 1}) {
        SCOPED_TRACE(system);
        MeasurementSystem = system;
        Fill(*doc);
        const std::string bytes = Store(*doc);
        auto loaded = Fresh();
        EXPECT_EQ(Load(*loaded, bytes, system == 1 ? kTagEZME : kTagEZEN), 0u);
        EXPECT_EQ(loaded->DataLevel, 10);
        EXPECT_EQ(loaded->SettingsLevel, 3);
        EXPECT_EQ(loaded->TemplatePath, "C:/Cruises/base.qvt");
        EXPECT_EQ(loaded->CustomStratumLabels[49], "Aspect");
        EXPECT_EQ(loaded->FileLayout.CustomStratumCount, 50);
        EXPECT_EQ(loaded->CubicVolumeRule, 5);
        EXPECT_EQ(loaded->BoardFootRule, 2);
        EXPECT_EQ(loaded->ScribnerApproximation, 1);
        EXPECT_EQ(loaded->ReportDbSettings.MoreReservedTexts[3], "more");
        EXPECT_EQ(loaded->TractArea, 123.45);
        EXPECT_EQ(loaded->DefaultProduct, 7);
        EXPECT_EQ(loaded->PlotCount, 17u);
        EXPECT_EQ(loaded->FileLayout.PlotCount, 17u);
        EXPECT_EQ(loaded->TableSawVolumeUnit[0], 15);
        EXPECT_EQ(loaded->TablePulpVolumeUnit[2], 15);
        EXPECT_EQ(loaded->FvsSettings.groupCodes[199][5], 321);
        EXPECT_EQ(loaded->FvsKeywordStore, 77);
        EXPECT_EQ(loaded->WaypointPlotSizeList.size(), 2u);
        EXPECT_EQ(loaded->StratumPlotSizeList.at(2).optionByte4, 44);
        EXPECT_EQ(loaded->EnhancedProductPlotSizes.cruiseType, 1);
        EXPECT_EQ(loaded->PlotSizeNames, doc->PlotSizeNames);
        EXPECT_EQ(loaded->GroupingOfGroupC[150], 4);
        EXPECT_EQ(loaded->ExpandedSiteIndexCoefficients[4], 2.5f);
        EXPECT_EQ(loaded->ExpandedSiteIndexCoefficient6, 0.75f);
        EXPECT_EQ(loaded->SessionSettingsCopy.Species, "SP");
        EXPECT_EQ(QuickGradeLogLengthFeet, 12.0f);
        // The strongest check: the loaded document writes the same bytes.
        EXPECT_EQ(Store(*loaded), bytes);
    }
}

// Reads the stored bytes element by element in the file's own order and
// widths, independently of the block's code: a field at the wrong place or
// width shifts every later value.
class ByteWalker {
public:
    explicit ByteWalker(const std::string& bytes) : b_(bytes) {}
    template <class T>
    T Get() {
        T v{};
        if (pos_ + sizeof(T) > b_.size()) throw std::out_of_range("walked past the end");
        std::memcpy(&v, b_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::uint16_t W() { return Get<std::uint16_t>(); }
    std::uint32_t Dw() { return Get<std::uint32_t>(); }
    std::uint8_t B() { return Get<std::uint8_t>(); }
    float F() { return Get<float>(); }
    double D() { return Get<double>(); }
    std::string S() {
        std::size_t n = B();
        if (n == 0xFF) {
            n = W();
            if (n == 0xFFFF) n = Dw();
        }
        std::string t = b_.substr(pos_, n);
        pos_ += n;
        return t;
    }
    void Skip(std::size_t n) { pos_ += n; }
    // Moves to the next place where the bytes follow; false when none does.
    bool SkipTo(const std::string& bytes) {
        const std::size_t at = b_.find(bytes, pos_);
        if (at == std::string::npos) return false;
        pos_ = at;
        return true;
    }
    std::size_t Position() const { return pos_; }

private:
    const std::string& b_;
    std::size_t pos_ = 0;
};

TEST_F(SettingsBlockTest, StoredElementsFollowTheFileOrderWithTheirWidths) {
    Fill(*doc);
    doc->PrintHeightRegressionCoefficients = 1;
    doc->MissingHeightProcedure = 1;
    doc->MerchHeightAdjustment = 1;
    doc->DefaultHeightsAreAboveStump = 1;
    doc->DefaultSetCountToOne = 1;
    doc->RedirectShortSawlogToPulpwood = 1;
    doc->OtherTractInfo = "other";
    doc->TractLocation = "where";
    doc->TractOwners = "owners";
    doc->CruiseOptionWord = 0x0102;
    doc->ConfidencePercent = 90;
    doc->DefaultTreeCount = 2;
    doc->DefaultGrowthInterval = 10;
    doc->SiteIndexFunction = 4;
    doc->SiteIndexB = 1.5f;
    doc->SiteIndexD = 2.5f;
    doc->SiteIndexSpecies = "WO";
    doc->SiteIndexOption = 3;
    doc->SiteIndexAge = 50;
    const std::string bytes = Store(*doc);
    ByteWalker r(bytes);

    // The preamble.
    EXPECT_EQ(r.W(), 1);                          // Southern Doyle
    EXPECT_EQ(r.W(), 1);                          // height rule
    EXPECT_EQ(r.S(), "C:/Cruises/base.qvt");      // template path
    ASSERT_EQ(r.W(), 20);                         // text count
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r.S(), i == 3 ? "Snag" : i == 19 ? "Last" : "") << i;  // tree category B names
    EXPECT_EQ(r.W(), 3 | 1 << 4);                 // trim word
    EXPECT_EQ(r.W(), 3);                          // custom stratum word
    ASSERT_EQ(r.W(), 50);                         // custom stratum definitions
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.S(), i == 49 ? "Aspect" : doc->CustomStratumLabels[i]);
        EXPECT_EQ(static_cast<std::int16_t>(r.W()), doc->CustomStratumFieldTypes[i]);
        r.S();
        r.S();
        r.B();
        r.D();
        EXPECT_EQ(r.D(), i == 7 ? 12.5 : doc->CustomStratumNumbers2[i]);  // number 2
        r.D();
        r.B();
        r.B();
        r.B();
        r.W();
        r.W();
        EXPECT_EQ(r.B(), i == 0 ? 9 : doc->CustomStratumDefaultBytes[i]);  // default code byte
    }
    EXPECT_EQ(r.F(), 33.3f);                      // length setting
    EXPECT_EQ(r.W(), 1);                          // volume rule present
    EXPECT_EQ(r.W(), 5 | 2 << 8 | 1 << 14);       // volume rule word
    EXPECT_EQ(r.F(), 8.5f);                       // cubic bolt length
    EXPECT_EQ(r.Dw(), 0u);                        // no main window: no column settings
    EXPECT_EQ(r.W(), 1);                          // report option word
    EXPECT_EQ(r.B(), 1);                          // missing height procedure
    EXPECT_EQ(r.B(), 1);                          // merchantable height adjustment
    EXPECT_EQ(r.W(), 2);                          // plot identifier case
    EXPECT_EQ(r.W(), 1);                          // stratum name case
    EXPECT_EQ(r.Dw(), 0x5A5Au);                   // required fields
    EXPECT_EQ(r.W(), 1285);                       // label counts
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.S(), doc->TractFieldLabels[i]);  // tract field labels
    EXPECT_EQ(doc->TractFieldLabels[4], "Other");
    EXPECT_EQ(r.S(), "Stand");                    // plot labels
    for (int i = 1; i < 5; ++i) EXPECT_EQ(r.S(), doc->PlotFieldLabels[i]);
    EXPECT_EQ(r.B(), 1);                          // heights above stump
    EXPECT_EQ(r.B(), 1);                          // count of one
    EXPECT_EQ(r.Dw(), 0u);                        // two reserved WORDs
    EXPECT_EQ(r.F(), 12.0f);                      // log length, feet
    EXPECT_EQ(r.F(), 40.0f);                      // log length, decimetres
    EXPECT_EQ(r.W(), 1);                          // short sawlog redirect
    ASSERT_EQ(r.W(), 2);                          // report group count
    // The report groups' connection block: 4 DWORD, 4 DWORD, 11 CSTRING, 4 DWORD, 4 DWORD, 15 CSTRING.
    r.Skip(32);
    for (int i = 0; i < 11; ++i) {
        const std::string t = r.S();
        if (i == 3) EXPECT_EQ(t, "db.example");
    }
    r.Skip(32);
    for (int i = 0; i < 15; ++i) {
        const std::string t = r.S();
        if (i == 14) EXPECT_EQ(t, "more");
    }
    // The next connection block: 4 DWORD, 4 DWORD, 11 CSTRING.
    r.Skip(16);
    EXPECT_EQ(r.Dw(), 5432u);                     // the port, the first DWORD of the second four
    r.Skip(12);
    for (int i = 0; i < 11; ++i) r.S();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(r.W(), 0);  // reserved
    EXPECT_EQ(r.W(), 3);                          // split options

    // The document settings.
    EXPECT_EQ(r.W(), 2);                          // entry form layout
    EXPECT_EQ(r.W(), 200);                        // species-group dimension
    const std::uint16_t dims[10] = {200, 50, 50, 20, 248, doc->PlotRecordSize, 11, 6, 5, 0};
    for (std::uint16_t d : dims) EXPECT_EQ(r.W(), d);  // the table dimensions
    EXPECT_EQ(r.D(), 123.45);                     // tract area
    EXPECT_EQ(r.S(), "06/01/2024");               // cruise date
    EXPECT_EQ(r.S(), "JD");                       // cruisers
    EXPECT_EQ(r.S(), "other");                    // other tract information
    EXPECT_EQ(r.S(), "where");                    // tract location
    EXPECT_EQ(r.S(), "T-7");                      // tract id
    EXPECT_EQ(r.S(), "owners");                   // tract owners
    EXPECT_EQ(r.D(), 0.2);                        // main plot size
    EXPECT_EQ(r.W(), 0x0102);                     // cruise option word
    EXPECT_EQ(r.W(), 0);                          // cruise type
    EXPECT_EQ(r.W(), 90);                         // confidence
    EXPECT_EQ(r.S(), "LP");                       // default species
    EXPECT_EQ(r.W(), 2);                          // default tree count
    EXPECT_EQ(r.W(), 7);                          // default product
    EXPECT_EQ(r.F(), 0.001f);                     // reproduction plot size
    EXPECT_EQ(r.W(), 10);                         // growth interval
    EXPECT_EQ(r.W(), 4);                          // site index form
    EXPECT_EQ(r.F(), 1.5f);                       // site index coefficients
    EXPECT_EQ(r.F(), -1.25f);
    EXPECT_EQ(r.F(), 2.5f);
    EXPECT_EQ(r.S(), "WO");                       // site index species
    EXPECT_EQ(r.W(), 3);                          // site index option
    EXPECT_EQ(r.W(), 50);                         // site index age
    EXPECT_EQ(r.W(), 4);                          // reproduction plots
    EXPECT_EQ(r.W(), 9);                          // points
    EXPECT_EQ(r.Dw(), 17u);                       // plot count
    EXPECT_EQ(r.W(), 3);                          // page slots in use
    EXPECT_EQ(r.Dw(), 40u);                       // next page
    EXPECT_EQ(r.W(), 1002);                       // dbh precision
    EXPECT_EQ(r.W(), 1);                          // dbh option word
    r.Skip(8);                                    // plot-size words
    EXPECT_EQ(r.W(), 1 | 1 << 4 | 3 << 5 | 10 << 8);  // flags word

    // Data level 10: the growth-simulator record (its own layout), then
    // the 121 reserved words and the two plot entry options.
    const std::string reserved(242, '\0');
    ASSERT_TRUE(r.SkipTo(reserved + std::string(4, '\0') + "\x06" + std::string(3, '\0')));  // the growth-simulator record, up to the reserved words
    r.Skip(242);                                  // the 121 reserved words
    EXPECT_EQ(r.Dw(), 0u);                        // plot entry options
    EXPECT_EQ(r.Dw(), 6u);
    // A plot-size record is skipped by the length its own serialisation gives.
    auto skipRecord = [&r](StratumPlotSizes record) {
        std::string one;
        CArchive ar(&one);
        record.Serialize(ar);
        ar.Flush();
        r.Skip(one.size());
    };
    ASSERT_EQ(r.Dw(), 2u);                        // way-point plot sizes
    for (const StratumPlotSizes& record : doc->WaypointPlotSizeList) skipRecord(record);
    ASSERT_EQ(r.W(), 200);                        // group code table
    ASSERT_EQ(r.W(), 6);
    for (int i = 0; i < 200 * 6; ++i) {
        const std::uint16_t code = r.W();
        if (i == 199 * 6 + 5) EXPECT_EQ(code, 321);
    }
    // Settings level 1: the default nested plot sizes.
    EXPECT_EQ(r.B(), 3);                          // nested size count
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.B(), i == 1 ? 1 : doc->DefaultNestedSizeIsBaf[i]);  // whether each nested size is a basal area factor
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.D(), i == 1 ? 10.0 : doc->DefaultNestedSizes[i]);  // the nested sizes
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.F(), i == 7 ? 4.5f : doc->DefaultNestedSizeLimits[i]);  // their dbh limits

    // Settings level 2.
    for (std::uint16_t d : {5, 200, 75, 50, 50, 22, 5, 5}) EXPECT_EQ(r.W(), d);  // the eight list dimensions
    EXPECT_EQ(r.B(), 2);                          // settings byte
    r.W();                                        // carried settings
    r.S();
    r.S();
    r.Skip(16);
    r.S();
    EXPECT_EQ(r.S(), "kept");
    for (int i = 0; i < 12; ++i) {
        const std::uint32_t v = r.Dw();
        if (i == 9) EXPECT_EQ(static_cast<std::int32_t>(v), -5);
    }
    r.Skip(8 + 64 + 32 + 2 + 4);                  // the session's fixed fields before its plot sizes
    EXPECT_EQ(r.D(), 0.1);                        // the session's main plot size first
    r.Skip(24 + 8 + 4);                           // the other three sizes
    EXPECT_EQ(r.S(), "SP");                       // session texts
    r.S();
    r.S();
    r.Skip(16);                                   // four reserved DWORDs
    r.S();                                        // the session's closing texts
    r.S();
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t v = r.Dw();
        if (i == 7) EXPECT_EQ(v, 1u);             // QVDoDBLCYL last
    }
    EXPECT_EQ(r.W(), 1);                          // point size rule
    ASSERT_EQ(r.Dw(), 3u);                        // stratum plot sizes
    for (const StratumPlotSizes& record : doc->StratumPlotSizeList) skipRecord(record);
    ASSERT_GT(doc->DbhLimitPlotSizes.version, 0);
    skipRecord(doc->DbhLimitPlotSizes);           // dbh-limit plot sizes
    skipRecord(doc->EnhancedProductPlotSizes);    // enhanced-product plot sizes
    EXPECT_EQ(r.S(), "sizes");                    // list name
    ASSERT_EQ(r.Dw(), 3u);                        // name list
    EXPECT_EQ(r.S(), "a");
    EXPECT_EQ(r.S(), "");
    EXPECT_EQ(r.S(), "c");
    ASSERT_EQ(r.W(), 20);                         // list dimensions
    ASSERT_EQ(r.W(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.W(), i == 4 ? 11 : doc->ComputeOptionWords[i]);  // compute option words
    for (int i = 0; i < 100; ++i) {               // groupings A to E list after list
        const std::string name = r.S();
        if (i == 99) EXPECT_EQ(name, "E20");
    }
    for (int i = 0; i < 200 * 5; ++i) {           // group by group
        const std::uint16_t grouping = r.W();
        if (i == 150 * 5 + 2) EXPECT_EQ(grouping, 4);
    }
    for (int e = 0; e < 5; ++e) {                 // expanded site index functions
        SCOPED_TRACE(e);
        const std::string name = r.S();
        const std::uint16_t code1 = r.W(), code2 = r.W();
        float f[5];
        for (float& v : f) v = r.F();
        if (e == 0) {
            EXPECT_EQ(code1, 1);
            EXPECT_EQ(code2, 3);
            EXPECT_EQ(f[4], 2.5f);
        }
        if (e == 1) EXPECT_EQ(f[0], 0.75f);
        if (e == 4) EXPECT_EQ(name, "fifth");
    }
    EXPECT_EQ(r.Position(), bytes.size()) << "the block ends with the last site index function";
}

// The main window's grid column settings travel with the document only
// when they were stored with it: then they replace the user's on loading.
TEST_F(SettingsBlockTest, StoredGridColumnSettingsReplaceTheUsersOnlyWhenStored) {
    MainFrameDocumentSettings frame;
    MainFrameDocumentSettings* const savedFrame = MainFrameSettings;
    const std::uint32_t savedDisplayStore = DisplayStore;
    MainFrameSettings = &frame;
    for (std::uint32_t stored : {1u, 0u}) {
        SCOPED_TRACE(stored);
        DisplayStore = stored;
        frame.QVColumnOrder = "document order";
        frame.QVDoDBLCYL = 7;
        const std::string bytes = Store(*doc);
        frame.QVColumnOrder = "user order";
        frame.QVDoDBLCYL = 3;
        auto loaded = Fresh();
        EXPECT_EQ(Load(*loaded, bytes), 0u);
        EXPECT_EQ(frame.QVColumnOrder, stored == 1 ? "document order" : "user order");
        EXPECT_EQ(frame.QVDoDBLCYL, stored == 1 ? 7u : 3u);
    }
    MainFrameSettings = savedFrame;
    DisplayStore = savedDisplayStore;
}

TEST_F(SettingsBlockTest, PackedWordsAndLevelsHaveTheirBitPositions) {
    Fill(*doc);
    const std::string bytes = Store(*doc);
    // Elements 64 to 67: dbh precision, dbh option word, four plot-size words, flags word.
    std::string expected = Le16(1002) + Le16(1);
    expected += Le16(1 | 1 << 1 | 1 << 2 | 3 << 4 | 15 << 8);
    expected += Le16(0 | 0 << 1 | 1 << 2 | 0 << 4 | 2 << 8);
    expected += Le16(1 | 0 << 1 | 0 << 2 | 15 << 4 | 0 << 8);
    expected += Le16(0 | 1 << 1 | 0 << 2 | 1 << 4 | 7 << 8);
    expected += Le16(1 | 1 << 4 | 3 << 5 | 10 << 8);
    EXPECT_NE(bytes.find(expected), std::string::npos);
    // The preamble opens with the two words and the template path.
    EXPECT_EQ(bytes.substr(0, 5), Le16(1) + Le16(1) + char(19));
    // The trim word carries the growth-simulator stratum data flag in bits 4 to 7.
    const std::size_t trim = 5 + 19 + 2 + 18 + 5 + 5;  // path, count, texts ("Snag", "Last" + 18 empty)
    EXPECT_EQ(bytes.substr(trim, 2), Le16(3 | 1 << 4));
}

// The four output option words: word k holds the stumpage dbh-class options
// for k = 1 and 2 and the volume ones for k = 3 and 4, beside Table k's print
// option, its pulpwood unit in bits 4-7 and its saw-timber unit in bits 8-11.
TEST_F(SettingsBlockTest, OutputOptionWordsCarryTheirReportOptions) {
    // One option of each kind set, the others 0: the spreadsheet and classic
    // option by its index in the dialog's list (-1 none), and Table k's
    // print option and units, k being the word.
    struct Case {
        const char* name;
        std::size_t word;
        int sheetOption, classicOption, printTable, pulpUnit, sawUnit;
        unsigned stored;
    };
    const Case cases[] = {
        {"spreadsheet total tract stumpage, Table 1 in Wt cords and Scribner", 0, 2, -1, 1, 3, 6, 0x0635},
        {"classic per unit area stumpage", 1, -1, 3, 0, 0, 0, 0x0002},
        {"spreadsheet total tract volumes, Table 3 in Doyle", 2, 0, -1, 0, 0, 5, 0x0501},
        {"classic per unit area volumes, Table 4 in Cfv (i.b.) and Int-1/4", 3, -1, 1, 1, 1, 4, 0x0416},
    };
    for (const auto& c : cases) {
        auto d = Fresh();
        d->SheetStyleDbhTables = {};
        d->ClassicStyleDbhTables = {};
        d->PrintTable = {};
        d->TableSawVolumeUnit = {};
        d->TablePulpVolumeUnit = {};
        d->DoValueAppraisal = 0;
        if (c.sheetOption >= 0) d->SheetStyleDbhTables[static_cast<std::size_t>(c.sheetOption)] = 1;
        if (c.classicOption >= 0) d->ClassicStyleDbhTables[static_cast<std::size_t>(c.classicOption)] = 1;
        d->PrintTable[c.word] = c.printTable;
        d->TablePulpVolumeUnit[c.word] = static_cast<std::uint16_t>(c.pulpUnit);
        d->TableSawVolumeUnit[c.word] = static_cast<std::uint16_t>(c.sawUnit);
        std::string words;
        for (std::size_t k = 0; k < 4; ++k) words += Le16(k == c.word ? c.stored : 0);
        d->DbhPrecision = 1002;
        // Elements 64 to 66: the dbh precision, the dbh option word, the four words.
        const std::string bytes = Store(*d);
        ASSERT_NE(bytes.find(Le16(1002) + Le16(0) + words), std::string::npos) << c.name;

        auto back = Fresh();
        EXPECT_EQ(Load(*back, bytes), 0u) << c.name;
        EXPECT_EQ(back->SheetStyleDbhTables, d->SheetStyleDbhTables) << c.name;
        EXPECT_EQ(back->ClassicStyleDbhTables, d->ClassicStyleDbhTables) << c.name;
        EXPECT_EQ(back->PrintTable, d->PrintTable) << c.name;
        EXPECT_EQ(back->TableSawVolumeUnit, d->TableSawVolumeUnit) << c.name;
        EXPECT_EQ(back->TablePulpVolumeUnit, d->TablePulpVolumeUnit) << c.name;
    }
}

TEST_F(SettingsBlockTest, OlderLevelsOmitTheirElementsAndReadBack) {
    struct Case {
        std::uint16_t data, settings;
    };
    for (const Case c : {Case{0, 0}, Case{9, 0}, Case{9, 1}, Case{10, 1}, Case{9, 2}, Case{10, 3}}) {
        SCOPED_TRACE(testing::Message() << c.data << "/" << c.settings);
        Fill(*doc);
        const std::string bytes = Store(*doc, c.data, c.settings);
        auto loaded = Fresh();
        EXPECT_EQ(Load(*loaded, bytes), 0u);
        EXPECT_EQ(loaded->DataLevel, c.data);
        EXPECT_EQ(loaded->SettingsLevel, c.settings);
        const auto defaults = Fresh();
        EXPECT_EQ(loaded->FvsKeywordStore, c.data >= 10 ? 77 : defaults->FvsKeywordStore);
        EXPECT_EQ(loaded->DefaultNestedSizeCount, c.settings >= 1 ? 3 : defaults->DefaultNestedSizeCount);
        EXPECT_EQ(loaded->PlotSizeListName, c.settings >= 2 ? "sizes" : defaults->PlotSizeListName);
        // The tract's integer object ids come with the growth-simulator elements.
        EXPECT_EQ(loaded->PlotEntryOption2, c.data >= 10 ? 6 : defaults->PlotEntryOption2);
        EXPECT_EQ(Store(*loaded, c.data, c.settings), bytes);
    }
}

TEST_F(SettingsBlockTest, LegacyKindStartsAtTheEntryFormLayout) {
    Fill(*doc);
    doc->EntryFormLayout = 0x1234;
    const std::string bytes = Store(*doc);
    const std::size_t start = bytes.find(Le16(0x1234) + Le16(200) + Le16(200) + Le16(50));
    ASSERT_NE(start, std::string::npos);
    auto loaded = Fresh();
    EXPECT_EQ(Load(*loaded, bytes.substr(start), kTagEZQV), 0u);
    EXPECT_EQ(loaded->TractId, "T-7");
    EXPECT_EQ(loaded->TemplatePath, Fresh()->TemplatePath);  // preamble values keep their defaults
    EXPECT_EQ(loaded->RequiredInputFields, Fresh()->RequiredInputFields);
    EXPECT_EQ(loaded->SplitOptions, Fresh()->SplitOptions);
}

TEST_F(SettingsBlockTest, LoadClampsAndVersionRules) {
    struct Case {
        int system;
        std::uint16_t stored, loaded;
    };
    for (const Case c : {Case{0, 998, 999}, Case{0, 1003, 1001}, Case{0, 1010, 1002}, Case{1, 1010, 1010},
                         Case{1, 1003, 1003}, Case{0, 1002, 1002}}) {
        SCOPED_TRACE(c.stored);
        MeasurementSystem = c.system;
        doc->DbhPrecision = c.stored;
        auto loaded = Fresh();
        Load(*loaded, Store(*doc), c.system == 1 ? kTagEZME : kTagEZEN);
        EXPECT_EQ(loaded->DbhPrecision, c.loaded);
    }
    MeasurementSystem = 0;
    doc->DefaultLogLengthFeet = 1.5f;
    doc->DefaultLogLengthDecimetres = 5.0f;
    doc->DefaultProduct = 5;
    const std::string bytes = Store(*doc);
    auto qv08 = Fresh();
    Load(*qv08, bytes, kTagEZEN, kTagQV08);
    EXPECT_EQ(qv08->DefaultLogLengthFeet, 16.0f);
    EXPECT_EQ(qv08->DefaultLogLengthDecimetres, 50.0f);
    EXPECT_EQ(QuickGradeLogLengthDecimetres, 50.0f);
    EXPECT_EQ(qv08->DefaultProduct, 5);
    auto qv07 = Fresh();
    Load(*qv07, bytes, kTagEZEN, MakeDocumentTag("QV07"));
    EXPECT_EQ(qv07->DefaultProduct, 0);
}

TEST_F(SettingsBlockTest, StoreSideValuesOfFilteredAndTemplateStores) {
    doc->TractArea = 100.0;
    doc->ReproPlotCount = 10;
    doc->PlotCount = 30;
    doc->SplitPlotCount = 7;
    doc->SplitFraction = 0.25;
    doc->SaveFilter = 1;
    doc->SplitAreaRule = 1;
    auto split = Fresh();
    Load(*split, Store(*doc));
    EXPECT_EQ(split->TractArea, 25.0);
    EXPECT_EQ(split->ReproPlotCount, 3);  // 2.5 rounds half up
    EXPECT_EQ(split->PlotCount, 7u);

    // A split by stratum writes that stratum's area.
    doc->SplitAreaRule = 0;
    doc->SplitKind = 0;
    doc->StratumIdCase = 1;
    doc->StratumNames = {"Unknown", "north", "SOUTH"};
    doc->StratumAreas = {1.0, 40.0, 60.0};
    doc->SplitValue = "NORTH";
    auto stratum = Fresh();
    Load(*stratum, Store(*doc));
    EXPECT_EQ(stratum->TractArea, 40.0);

    doc->SaveFilter = 3;
    doc->AuditorName.clear();
    auto audit = Fresh();
    Load(*audit, Store(*doc));
    EXPECT_EQ(audit->Cruisers, "Auditor");

    doc->SaveFilter = 0;
    doc->StoreSettingsOnly = 1;
    doc->PagesInUse = 2;
    doc->NextPageNumber = 5;
    auto settingsOnly = Fresh();
    Load(*settingsOnly, Store(*doc));
    EXPECT_EQ(settingsOnly->PlotCount, 0u);
    EXPECT_EQ(settingsOnly->ReproPlotCount, 0);
    EXPECT_EQ(settingsOnly->NextPageNumber, 0u);

    doc->StoreSettingsOnly = 0;
    doc->TemplatePath.clear();
    doc->SetPathName("/data/Tract.qvd");
    auto withPath = Fresh();
    Load(*withPath, Store(*doc));
    EXPECT_EQ(withPath->TemplatePath, "/data/Tract.qvd");
}

TEST_F(SettingsBlockTest, EnglishDocumentOpenedInMetricIsRoundedToMetricPrecision) {
    doc->TractArea = 10.0;         // acres; 4.0468564224 ha rounds to 4.05 ha
    doc->DefaultPlotSize = 0.2;    // 0.080937 ha rounds to 0.08094 ha
    doc->CruiseType = 0;
    const std::string bytes = Store(*doc);
    MeasurementSystem = 1;
    auto loaded = Fresh();
    loaded->ConvertingUnits = 1;
    loaded->SourceUnitSystem = 0;
    Load(*loaded, bytes, kTagEZEN);
    constexpr double kHectaresPerAcre = 0.40468564224;
    EXPECT_NEAR(loaded->TractArea, 4.05 / kHectaresPerAcre, 1e-7);
    EXPECT_NEAR(loaded->DefaultPlotSize, 0.08094 / kHectaresPerAcre, 1e-7);
}

TEST_F(SettingsBlockTest, EveryTruncationIsAnArchiveError) {
    Fill(*doc);
    const std::string bytes = Store(*doc);
    for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < 600 ? 1 : 97)) {
        auto loaded = Fresh();
        EXPECT_THROW(Load(*loaded, bytes.substr(0, cut)), CArchiveException) << cut;
    }
}

TEST_F(SettingsBlockTest, CountsBeyondCapacityOrStreamAreCorrupt) {
    Fill(*doc);
    doc->EntryFormLayout = 0x1234;
    const std::string bytes = Store(*doc);
    const std::size_t textCount = 5 + 19;
    ASSERT_EQ(bytes.substr(textCount, 2), Le16(20));
    const std::size_t dims = bytes.find(Le16(0x1234) + Le16(200)) + 4;
    struct Case {
        const char* what;
        std::size_t at;
        std::string value;
    };
    const Case cases[] = {
        {"document texts", textCount, Le16(21)},
        {"species groups", dims - 2, Le16(201)},
        {"page slots above the page list", dims + 4, Le16(51)},
        {"rows per page", dims + 6, Le16(501)},
        {"products", dims + 12, Le16(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = bytes;
        bad.replace(c.at, c.value.size(), c.value);
        auto loaded = Fresh();
        try {
            Load(*loaded, bad);
            ADD_FAILURE() << "accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
    // A huge list count fails at once instead of allocating.
    doc->WaypointPlotSizeList.clear();
    doc->FvsKeywordStore = 0x13572468;
    std::string bad = Store(*doc);
    const std::size_t keyword = bad.find(std::string("\x68\x24\x57\x13", 4));
    ASSERT_NE(keyword, std::string::npos);
    // After the keyword store: the group texts, 121 reserved words, two options, then the count.
    const std::size_t count = bad.find(std::string(242, '\0') + std::string(4, '\0') + Le16(6) + Le16(0),
                                       keyword);
    ASSERT_NE(count, std::string::npos);
    bad.replace(count + 242 + 8, 4, std::string(4, '\xFF'));
    auto loaded = Fresh();
    EXPECT_THROW(Load(*loaded, bad), CArchiveException);
}

TEST_F(SettingsBlockTest, StoredPlotSizeRecordsKeepTheirLaterFieldsThroughALoad) {
    // A stratum's record and the dbh-limit set of version 3 carry their
    // dbh-limit and product sets and their plot type; read back and stored
    // again, the document must still hold them, not a version-1 record
    // without them.
    doc->StratumPlotSizeList.resize(1);
    StratumPlotSizes& stratum = doc->StratumPlotSizeList[0];
    stratum.dbhLimitSlotSize[3] = 0.25;
    stratum.dbhLimitSlotLimit[3] = 9.5f;
    stratum.enhancedSlotSize[6] = 20.0;
    stratum.plotType = 2;
    doc->DbhLimitPlotSizes.dbhLimitSlotSize[7] = 0.5;
    doc->DbhLimitPlotSizes.plotType = 1;
    ASSERT_EQ(stratum.version, 3);

    auto once = Fresh();
    ASSERT_EQ(Load(*once, Store(*doc)), 0u);
    auto twice = Fresh();
    ASSERT_EQ(Load(*twice, Store(*once)), 0u);
    for (const CQuorvelDoc* d : {once.get(), twice.get()}) {
        const StratumPlotSizes& r = d->StratumPlotSizeList.at(0);
        EXPECT_EQ(r.version, 3);
        EXPECT_EQ(r.dbhLimitSlotSize[3], 0.25);
        EXPECT_EQ(r.dbhLimitSlotLimit[3], 9.5f);
        EXPECT_EQ(r.enhancedSlotSize[6], 20.0);
        EXPECT_EQ(r.plotType, 2);
        EXPECT_EQ(d->DbhLimitPlotSizes.dbhLimitSlotSize[7], 0.5);
        EXPECT_EQ(d->DbhLimitPlotSizes.plotType, 1);
    }
}

}  // namespace
