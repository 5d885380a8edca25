// The overlay's dialogs offscreen: enabled state by source, the refusals of
// OK, the column lists of the boundary table, and settings saved only on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "document/model/QuorvelDoc.h"
#include "io/gis/DbaseTable.h"
#include "platform/SettingsStore.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/gis/PolygonOverlayDialogs.h"

namespace {

using qvguitest::Later;

// Runs the next modal dialog through `user`, then clicks `button` unless the
// user step closed it.
template <class Dialog>
void WithNextDialog(std::function<void(Dialog&)> user, int button) {
    Later([user, button] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
        if (button != 0 && dialog->isVisible()) static_cast<QPushButton*>(dialog->GetDlgItem(button))->click();
    });
}

class OverlayDialogsTest : public ::testing::Test {
protected:
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
};

TEST_F(OverlayDialogsTest, SourceEnablesTheGeodatabaseControls) {
    CUserSelections d;
    d.m_selections.standIdColumn = "StandId";
    d.m_selections.landAreaColumn = "Acres";
    ASSERT_TRUE(d.Create());
    const std::vector<int> gdb = {CUserSelections::IDC_DATABASE, CUserSelections::IDC_SHAPE_COLUMN,
                                  CUserSelections::IDC_SEARCH, CUserSelections::IDC_BROWSE, CUserSelections::IDC_TABLE};
    for (int id : gdb) EXPECT_FALSE(d.IsItemEnabled(id)) << id;
    EXPECT_TRUE(d.IsItemEnabled(CUserSelections::IDC_STAND_COLUMN));
    static_cast<QRadioButton*>(d.GetDlgItem(CUserSelections::IDC_SOURCE_FILEGDB))->click();
    EXPECT_EQ(d.m_selections.source, 2);
    for (int id : gdb) EXPECT_TRUE(d.IsItemEnabled(id)) << id;
    static_cast<QRadioButton*>(d.GetDlgItem(CUserSelections::IDC_SOURCE_SHAPEFILE))->click();
    for (int id : gdb) EXPECT_FALSE(d.IsItemEnabled(id)) << id;
    auto* help = static_cast<QListWidget*>(d.GetDlgItem(CUserSelections::IDC_HELP_LIST));
    EXPECT_EQ(help->count(), 17);
    auto* units = static_cast<QComboBox*>(d.GetDlgItem(CUserSelections::IDC_AREA_UNIT));
    EXPECT_EQ(units->itemText(3), " Sq. meters");
}

TEST_F(OverlayDialogsTest, OkRefusesAndKeepsTheDialogOpen) {
    PolygonOverlayDialogs ui;
    OverlaySelections s;
    s.source = 1;
    s.standIdColumn = "StandId";
    s.landAreaColumn = "Acres";
    s.areaUnit = 1;
    WithNextDialog<CUserSelections>(
        [this](CUserSelections& d) {
            static_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(presenter.LastText(), "Please enter a valid database table name.");
            d.SetItemText(CUserSelections::IDC_TABLE, "  Stands ");
            d.SetItemText(CUserSelections::IDC_DATABASE, "/db/x.mdb");
            d.SetCheck(CUserSelections::IDC_CALCULATE, 1);
        },
        IDOK);
    ASSERT_TRUE(ui.RunSelections(s));
    EXPECT_EQ(s.tableName, "Stands");
    EXPECT_EQ(s.areaUnit, 0);  // computed areas are in acres
    EXPECT_EQ(s.calculateAreas, 1);

    OverlaySelections before = s;
    WithNextDialog<CUserSelections>([](CUserSelections& d) { d.SetItemText(CUserSelections::IDC_TABLE, "X"); },
                                    IDCANCEL);
    EXPECT_FALSE(ui.RunSelections(s));
    EXPECT_EQ(s.tableName, before.tableName);
}

TEST_F(OverlayDialogsTest, SettingsAreSavedOnlyOnOk) {
    qvtest::InstanceFolders folders;
    auto doc = std::make_unique<CQuorvelDoc>();
    CSettingsStore store(SettingsScope::User, "Overlay dialog test profile");
    store.DeleteSection(kOverlaySettingsSection);
    PolygonOverlayDialogs ui;
    auto open = [](const std::string&) { return std::unique_ptr<PolygonOverlaySource>(); };
    WithNextDialog<CUserSelections>([](CUserSelections& d) { d.SetItemText(CUserSelections::IDC_STAND_COLUMN, "U"); },
                                    IDCANCEL);
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "", open), 0);
    EXPECT_TRUE(store.ValueNames(kOverlaySettingsSection).empty());

    WithNextDialog<CUserSelections>(
        [](CUserSelections& d) {
            static_cast<QRadioButton*>(d.GetDlgItem(CUserSelections::IDC_SOURCE_PERSONAL))->click();
            d.SetItemText(CUserSelections::IDC_STAND_COLUMN, "Unit");
            d.SetItemText(CUserSelections::IDC_DATABASE, "/db/units.mdb");
        },
        IDOK);
    EXPECT_EQ(OverlayPolygonShapes(*doc, ui, store, "", open), 0);  // the module is not there
    EXPECT_EQ(presenter.LastText(), "Could not load required dll.");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_STANDID_COLUMN"), "Unit");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "PLOYGON_SOURCE"), "PERSONALGEODB");
    EXPECT_EQ(store.GetString(kOverlaySettingsSection, "GEO_DBC"), "/db/units.mdb");
}

TEST_F(OverlayDialogsTest, BoundaryColumnsByType) {
    const std::vector<CDbfStandIdLandArea::Column> columns = {
        {'C', "Name"}, {'n', "Acres"}, {'C', "StandId"}, {'F', "Hectares"}, {'D', "Date"}};
    int stand = 2, area = 3;
    WithNextDialog<CDbfStandIdLandArea>(
        [](CDbfStandIdLandArea& d) {
            auto* standBox = static_cast<QComboBox*>(d.GetDlgItem(CDbfStandIdLandArea::IDC_STAND_COLUMN));
            auto* areaBox = static_cast<QComboBox*>(d.GetDlgItem(CDbfStandIdLandArea::IDC_AREA_COLUMN));
            ASSERT_EQ(standBox->count(), 2);
            ASSERT_EQ(areaBox->count(), 3);
            EXPECT_EQ(areaBox->itemText(0), "Calculate Area From Polygon");
            EXPECT_EQ(standBox->currentText(), "StandId");
            EXPECT_EQ(areaBox->currentText(), "Hectares");
            areaBox->setCurrentIndex(1);
            d.SetCheck(CDbfStandIdLandArea::IDC_DO_NOT_SHOW, 1);
        },
        IDOK);
    EXPECT_EQ(RunDbfStandIdLandAreaDialog(columns, stand, area), 2);
    EXPECT_EQ(stand, 2);
    EXPECT_EQ(area, 1);

    WithNextDialog<CDbfStandIdLandArea>([](CDbfStandIdLandArea&) {}, IDOK);
    stand = 9, area = 9;  // not listed: the first entries
    EXPECT_EQ(RunDbfStandIdLandAreaDialog(columns, stand, area), 1);
    EXPECT_EQ(stand, 0);
    EXPECT_EQ(area, -1);

    WithNextDialog<CDbfStandIdLandArea>([](CDbfStandIdLandArea&) {}, IDCANCEL);
    EXPECT_EQ(RunDbfStandIdLandAreaDialog(columns, stand, area), 0);
    EXPECT_EQ(stand, 0);

    const std::vector<CDbfStandIdLandArea::Column> numbersOnly = {{'N', "Acres"}};
    EXPECT_EQ(RunDbfStandIdLandAreaDialog(numbersOnly, stand, area), 0);
    EXPECT_EQ(presenter.LastText(), "No suitable character columns were found for stand id input.");
}

TEST_F(OverlayDialogsTest, BoundaryColumnsOfAnOpenTable) {
    const std::string path = (qvtest::MakeTempDir("dbf") / "stands.dbf").string();
    CDBaseFile written;
    written.DefineFields({{"Name", 'C', 20, 0}, {"Acres", 'N', 12, 3}, {"StandId", 'C', 10, 0}, {"Seen", 'D', 8, 0}});
    ASSERT_EQ(written.Create(path, nullptr, 0, 0), 1);
    CDBaseFile table;
    ASSERT_EQ(table.Open(path, 1), 1);
    const std::vector<CDbfStandIdLandArea::Column> columns = DbfColumnList(table);
    std::string listed;
    for (const auto& c : columns) listed += std::string(1, c.type) + ":" + c.name + " ";
    EXPECT_EQ(listed, "C:Name N:Acres C:StandId D:Seen ");

    // The dialog takes the list as it comes: its indexes are the table's.
    int stand = 2, area = 1;
    WithNextDialog<CDbfStandIdLandArea>([](CDbfStandIdLandArea&) {}, IDOK);
    EXPECT_EQ(RunDbfStandIdLandAreaDialog(columns, stand, area), 1);
    EXPECT_EQ(stand, 2);
    EXPECT_EQ(area, 1);
}

}  // namespace
