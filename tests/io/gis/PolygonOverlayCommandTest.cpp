// The overlay command: its settings, the selection checks, the help text and
// the command's flow through a scripted user interface.
#include <gtest/gtest.h>

#include <memory>

#include "document/model/QuorvelDoc.h"
#include "io/gis/PolygonOverlayCommand.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

class OverlaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { store.DeleteSection(kOverlaySettingsSection); }
    CSettingsStore store{SettingsScope::User, "Overlay test profile"};
};

TEST_F(OverlaySettingsTest, DefaultsFollowTheDatabasePath) {
    struct Case {
        const char* path;
        int source;
    } cases[] = {{"C:\\data\\stands.mdb", 1}, {"/data/stands.gdb", 2}, {"/data/stands.GDB", 0}, {"DSN=Reports", 0}};
    for (const auto& c : cases) {
        const OverlaySelections s = LoadOverlaySettings(store, c.path);
        EXPECT_EQ(s.databasePath, c.path);
        EXPECT_EQ(s.source, c.source) << c.path;
        EXPECT_EQ(s.tableName, "Stands");
        EXPECT_EQ(s.standIdColumn, "StandId");
        EXPECT_EQ(s.landAreaColumn, "Acres");
        EXPECT_EQ(s.areaUnit, 0);
        EXPECT_EQ(s.calculateAreas, 0);
        EXPECT_EQ(s.shapeColumn, "Shape");
        EXPECT_EQ(s.searchString, "");
    }
}

TEST_F(OverlaySettingsTest, RoundTripAndStoredTexts) {
    OverlaySelections s;
    s.databasePath = "/data/stands.gdb";
    s.source = 2;
    s.tableName = "Units";
    s.standIdColumn = "Unit";
    s.landAreaColumn = "Ha";
    s.areaUnit = 3;
    s.calculateAreas = 1;
    s.shapeColumn = "Geom";
    s.searchString = "%North% OR 'x'";
    ASSERT_TRUE(SaveOverlaySettings(store, s));
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "PLOYGON_SOURCE"), "FILEGEODB");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_AREA_UNITS"), "Sq.meters");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_AREA_CALCULATE"), "YES");
    const OverlaySelections back = LoadOverlaySettings(store, "");
    EXPECT_EQ(back.source, 2);
    EXPECT_EQ(back.areaUnit, 3);
    EXPECT_EQ(back.calculateAreas, 1);
    EXPECT_EQ(back.searchString, s.searchString);
    EXPECT_EQ(back.shapeColumn, "Geom");

    // Stored names compare without regard to case; unknown ones give the first entry.
    store.WriteString(kOverlaySettingsSection, "PLOYGON_SOURCE", "personalgeodb");
    store.WriteString(kOverlaySettingsSection, "GEO_AREA_UNITS", "Furlongs");
    store.WriteString(kOverlaySettingsSection, "GEO_AREA_CALCULATE", "no");
    const OverlaySelections odd = LoadOverlaySettings(store, "");
    EXPECT_EQ(odd.source, 1);
    EXPECT_EQ(odd.areaUnit, 0);
    EXPECT_EQ(odd.calculateAreas, 0);
}

TEST(OverlaySelectionsCheck, RefusalsAndTrimming) {
    const std::string areaMessage =
        "You should specify the land area column name and unit of measure unless you have selected to obtain land "
        "area from the polygon.Enter a land area column name and unit?";
    struct Case {
        const char* what;
        int source;
        const char* table;
        const char* path;
        const char* stand;
        const char* area;
        int calculate;
        std::string message;
    } cases[] = {
        {"geodatabase without table", 2, " ", "/x.gdb", "Id", "Acres", 0, "Please enter a valid database table name."},
        {"geodatabase without path", 1, "T", "", "Id", "Acres", 0, "Please provide a databse pathname."},
        {"shapefile needs no table", 0, "", "", "Id", "Acres", 0, ""},
        {"no stand column", 0, "", "", "  ", "Acres", 0, "Please enter a valid database Stand Id column name."},
        {"no area column", 0, "", "", "Id", "", 0, areaMessage},
        {"areas computed", 0, "", "", "Id", "", 1, ""},
    };
    for (const auto& c : cases) {
        OverlaySelections s;
        s.source = c.source;
        s.tableName = c.table;
        s.databasePath = c.path;
        s.standIdColumn = c.stand;
        s.landAreaColumn = c.area;
        s.calculateAreas = c.calculate;
        s.areaUnit = 2;
        EXPECT_EQ(CheckOverlaySelections(s), c.message) << c.what;
        if (c.message.empty()) {
            EXPECT_EQ(s.areaUnit, c.calculate ? 0 : 2) << c.what;
        }
    }
    OverlaySelections t;
    t.standIdColumn = " StandId ";
    t.landAreaColumn = " Acres\t";
    EXPECT_EQ(CheckOverlaySelections(t), "");
    EXPECT_EQ(t.standIdColumn, "StandId");
    EXPECT_EQ(t.landAreaColumn, "Acres");
}

TEST(OverlayHelpText, ItemsOfTheResource) {
    const std::vector<std::string> items = OverlayHelpItems();
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0], "The polygon shape dbf, mdb, and gdb files must prescribe to the");
    EXPECT_EQ(items[2], "");
    EXPECT_EQ(items[5], "2. A numeric column containing the land area of the polyygon. The ");
    EXPECT_EQ(items[16], "polygon for the calculation of projected coordinates.");
}

class ScriptedUi : public PolygonOverlayUi {
public:
    bool ok = true;
    std::vector<std::string> files;
    OverlaySelections seen, answer;
    bool change = false;
    int dialogs = 0, choosers = 0;
    bool RunSelections(OverlaySelections& s) override {
        ++dialogs;
        seen = s;
        if (change) s = answer;
        return ok;
    }
    std::vector<std::string> ChooseShapeFiles() override {
        ++choosers;
        return files;
    }
};

class OverlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.DeleteSection(kOverlaySettingsSection);
        doc = std::make_unique<CQuorvelDoc>();
    }
    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    CSettingsStore store{SettingsScope::User, "Overlay command test profile"};
    std::unique_ptr<CQuorvelDoc> doc;
    std::vector<std::string> opened;
    PolygonSourceOpener open = [this](const std::string& path) -> std::unique_ptr<PolygonOverlaySource> {
        opened.push_back(path);
        return nullptr;
    };
};

TEST_F(OverlayCommandTest, CancelSavesNothing) {
    ScriptedUi ui;
    ui.ok = false;
    ui.change = true;
    ui.answer.tableName = "Changed";
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "/db/report.mdb", open), 0);
    EXPECT_EQ(ui.seen.source, 1);  // the default followed the report database
    EXPECT_EQ(ui.choosers, 0);
    EXPECT_TRUE(store.ValueNames(kOverlaySettingsSection).empty());
}

TEST_F(OverlayCommandTest, OkSavesAndOverlaysTheChosenFiles) {
    ScriptedUi ui;
    ui.change = true;
    ui.answer.standIdColumn = "Unit";
    ui.answer.calculateAreas = 1;
    ui.files = {"/a/one.shp", "/a/two.shp"};
    presenter.QueueAnswer(IDYES);
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "", open), 0);
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_STANDID_COLUMN"), "Unit");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_AREA_CALCULATE"), "YES");
    EXPECT_EQ(opened, ui.files);
    EXPECT_EQ(presenter.LastText(), "Errors were detected in the shape file /a/two.shp, and it was not imported.");

    ScriptedUi none;
    EXPECT_EQ(OverlayPolygonShapes(*doc, none, store, "", open), 0);
    EXPECT_EQ(none.seen.standIdColumn, "Unit");
    EXPECT_EQ(none.choosers, 1);
}

TEST_F(OverlayCommandTest, GeodatabaseWithoutTheModule) {
    ScriptedUi ui;
    ui.change = true;
    ui.answer.source = 2;
    ui.answer.databasePath = "/db/stands.gdb";
    ui.answer.standIdColumn = "StandId";
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "", open), 0);
    EXPECT_EQ(presenter.LastText(), "Could not load required dll.");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "PLOYGON_SOURCE"), "FILEGEODB");
    EXPECT_EQ(ui.choosers, 0);
}

}  // namespace
