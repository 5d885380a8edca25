// "Edit Volume Tables" offscreen on the Work copies of a fresh store pair:
// the table setup (defaults, axis squaring, refusals, emptying, a change of
// title) and the grid (fill, store, text files through the file chooser).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <filesystem>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "document/model/MainFrameLink.h"
#include "document/stores/SideStoreFiles.h"
#include "document/stores/VolumeTableText.h"
#include "platform/File.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/platform/grid/CellUnderPoint.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/volumes/VolumeTableDlgs.h"

namespace {

using qvguitest::Later;

using qvtest::FixedFileChooser;

struct VolumeTableDlgTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        MeasurementSystem = 0;
        SuppressEnglishVUs = 0;
        ASSERT_EQ(OpenVolumeTableStores(*doc, 1, 0), 1);
    }
    void TearDown() override { CloseVolumeStoreFiles(*doc); }

    VolumeTableHeaderRecord Record(int t) {
        VolumeTableHeaderRecord r;
        EXPECT_TRUE(ReadVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, t, r));
        return r;
    }
    void Prepare(CVolumeTableSetup& dlg, int t = 0) {
        dlg.headerFile = &doc->VolumeTableHeaderFile;
        dlg.dataFile = &doc->VolumeTableDataFile;
        dlg.tableNumber = t;
    }
    void Prepare(CVolumeTableSS& dlg, int t, const VolumeTableHeaderRecord& r) {
        dlg.headerFile = &doc->VolumeTableHeaderFile;
        dlg.dataFile = &doc->VolumeTableDataFile;
        dlg.tableNumber = t;
        dlg.record = r;
    }
    static void Type(CDialog& dlg, int id, const std::string& text) {
        static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
    }
    // Runs the setup with `script` while it is open; returns its result.
    int RunSetup(CVolumeTableSetup& dlg, std::function<void()> script) {
        Later([&dlg, script] {
            script();
            if (dlg.isVisible()) dlg.OnCommand(2);
        });
        return dlg.DoModal();
    }
};

TEST_F(VolumeTableDlgTest, SetupShowsTheDefaultsAndSavesTheAxesSquaredToWholeWidths) {
    CVolumeTableSetup dlg;
    Prepare(dlg, 3);
    const int result = RunSetup(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Volume table ranges - English setup.");
        EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kFirstDbhId), "5");
        EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kLastHeightId), "120");
        EXPECT_EQ(static_cast<QComboBox*>(dlg.GetDlgItem(CVolumeTableSetup::kTitleListId))->currentIndex(), 3);
        EXPECT_FALSE(dlg.IsItemEnabled(CVolumeTableSetup::kMetricId));
        EXPECT_TRUE(dlg.IsItemEnabled(CVolumeTableSetup::kFirstDbhId));
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeTableSetup.png")));
        Type(dlg, CVolumeTableSetup::kTitleId, "  Red pine  ");
        Type(dlg, CVolumeTableSetup::kDbhWidthId, "2");
        Type(dlg, CVolumeTableSetup::kFirstHeightId, "120");
        Type(dlg, CVolumeTableSetup::kLastHeightId, "120");
        dlg.OnCommand(1);
    });
    EXPECT_EQ(result, static_cast<int>(IDOK));
    EXPECT_TRUE(dlg.wrote);
    const VolumeTableHeaderRecord r = Record(3);
    EXPECT_EQ(r.name, "Red pine");
    EXPECT_EQ(VolumeTableNames[3], "Red pine");
    EXPECT_EQ(r.lastDbh, 41);      // 5 + trunc(17.5 + 0.5) x 2
    EXPECT_EQ(r.lastHeight, 130);  // an axis of one class gets a second
    EXPECT_EQ(r.columnFlags[9], 0);
    EXPECT_EQ(r.definedFlag, 0);
    EXPECT_EQ(dlg.record.lastDbh, 41);
}

TEST_F(VolumeTableDlgTest, SetupRefusesOutOfRangeValuesAndTablesOverTheCellLimit) {
    struct Case {
        const char* what;
        int metric;
        std::vector<std::pair<int, std::string>> typed;
        bool formClassAxis;
        const char* message;  // "" when saved
    };
    using S = CVolumeTableSetup;
    const Case cases[] = {
        {"English first dbh below 3", 0, {{S::kFirstDbhId, "2"}}, false, "Please enter an integer between 3 and 25."},
        {"ratio above 1.25", 0, {{S::kRatioId, "1.3"}}, false, "Please enter a number between 1.025 and 1.25."},
        {"metric 642,600 cells", 1,
         {{S::kFirstDbhId, "6"}, {S::kLastDbhId, "260"}, {S::kDbhWidthId, "1"}, {S::kFirstHeightId, "15"},
          {S::kLastHeightId, "610"}, {S::kHeightWidthId, "5"}, {S::kFirstFormClassId, "50"},
          {S::kLastFormClassId, "70"}, {S::kFormClassWidthId, "1"}},
         true, ""},
        {"metric 703,800 cells", 1,
         {{S::kFirstDbhId, "6"}, {S::kLastDbhId, "260"}, {S::kDbhWidthId, "1"}, {S::kFirstHeightId, "15"},
          {S::kLastHeightId, "610"}, {S::kHeightWidthId, "5"}, {S::kFirstFormClassId, "50"},
          {S::kLastFormClassId, "72"}, {S::kFormClassWidthId, "1"}},
         true, "The defined table is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasurementSystem = c.metric;
        presenter.Clear();
        const VolumeTableHeaderRecord before = Record(5);
        CVolumeTableSetup dlg;
        Prepare(dlg, 5);
        const int result = RunSetup(dlg, [&] {
            for (const auto& [id, text] : c.typed) Type(dlg, id, text);
            dlg.SetCheck(S::kFormClassAxisId, c.formClassAxis ? 1 : 0);
            dlg.OnCommand(1);
        });
        const bool saved = std::string(c.message).empty();
        EXPECT_EQ(result, static_cast<int>(saved ? IDOK : IDCANCEL));
        if (!saved) {
            EXPECT_EQ(presenter.LastText(), c.message);
            EXPECT_EQ(Record(5).lastFormClass, before.lastFormClass);
            EXPECT_FALSE(dlg.wrote);
        }
    }
}

TEST_F(VolumeTableDlgTest, EmptyingATableZeroesItsPagesAndFreesTheirBlocksForItself) {
    // A defined table with pages in blocks 7 (stored) and 3 (freed before).
    VolumeTableHeaderRecord r = Record(1);
    r.definedFlag = 1, r.definedCopy = 1;
    r.lastDbh = 30;
    r.pageTable[0] = 7, r.pageTable[1] = 0, r.pageTable[2] = -3;
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 1, r));
    std::vector<unsigned char> page(kVolumeTableDataRecordSize, 0x11);
    ASSERT_TRUE(WriteStoreBlock(doc->VolumeTableDataFile, 7, kVolumeTableDataRecordSize, page.data()));

    CVolumeTableSetup dlg;
    Prepare(dlg, 1);
    presenter.QueueAnswer(static_cast<int>(IDYES));
    RunSetup(dlg, [&] {
        EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kLastDbhId), "30");  // a defined table keeps its axes
        EXPECT_FALSE(dlg.IsItemEnabled(CVolumeTableSetup::kLastDbhId));
        dlg.OnEmptyTable();
        EXPECT_TRUE(dlg.IsItemEnabled(CVolumeTableSetup::kLastDbhId));
        EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kLastDbhId), "40");
    });
    EXPECT_EQ(presenter.Boxes()[0].text, "Are you sure? The volume table will be destroyed.");
    const VolumeTableHeaderRecord after = Record(1);
    EXPECT_EQ(after.pageTable[0], -7);
    EXPECT_EQ(after.pageTable[1], 0);
    EXPECT_EQ(after.pageTable[2], -3);
    EXPECT_EQ(after.definedFlag, 0);
    EXPECT_TRUE(dlg.wrote);
    ASSERT_TRUE(ReadStoreBlock(doc->VolumeTableDataFile, 7, kVolumeTableDataRecordSize, page.data()));
    EXPECT_EQ(std::count(page.begin(), page.end(), 0), kVolumeTableDataRecordSize);
}

TEST_F(VolumeTableDlgTest, AChangeOfTitleAsksToApplyTheEditsOfThePreviousTable) {
    for (const int answer : {static_cast<int>(IDYES), static_cast<int>(IDNO)}) {
        SCOPED_TRACE(answer);
        const std::string before = Record(0).name;
        CVolumeTableSetup dlg;
        Prepare(dlg, 0);
        presenter.Clear();
        presenter.QueueAnswer(answer);
        RunSetup(dlg, [&] {
            Type(dlg, CVolumeTableSetup::kTitleId, "Edited");
            dlg.OnTitleChange(2);
            EXPECT_EQ(dlg.tableNumber, 2);
            EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kTitleId), Record(2).name);
        });
        EXPECT_EQ(presenter.Boxes().at(0).text, "Apply edits?");
        EXPECT_EQ(Record(0).name, answer == static_cast<int>(IDYES) ? "Edited" : before);
    }
}

TEST_F(VolumeTableDlgTest, BoardFootBoxesHideForANewMetricTableWhenEnglishUnitsAreSuppressed) {
    MeasurementSystem = 1;
    SuppressEnglishVUs = 1;
    CVolumeTableSetup dlg;
    Prepare(dlg, 6);
    RunSetup(dlg, [&] {
        EXPECT_FALSE(dlg.IsItemVisible(CVolumeTableSetup::kFirstColumnId + 7));
        EXPECT_TRUE(dlg.IsItemVisible(CVolumeTableSetup::kFirstColumnId + 5));
        EXPECT_EQ(dlg.GetItemText(CVolumeTableSetup::kFirstDbhId), "12");
    });
}

TEST_F(VolumeTableDlgTest, AChangeOfTitleJudgesTheBoardFootBoxesByTheChosenTablesStoredColumns) {
    // Table 0 is defined with its board-foot columns; table 3 was never
    // stored and its record, made in English, holds all nine columns.
    VolumeTableHeaderRecord defined = Record(0);
    defined.definedFlag = 1;
    defined.definedCopy = 1;
    ASSERT_TRUE(WriteVolumeTableHeaderRecord(doc->VolumeTableHeaderFile, 0, defined));
    ASSERT_EQ(Record(3).columnFlags[7], 1);
    MeasurementSystem = 1;
    SuppressEnglishVUs = 1;
    CVolumeTableSetup dlg;
    Prepare(dlg, 0);
    presenter.QueueAnswer(static_cast<int>(IDNO));
    RunSetup(dlg, [&] {
        EXPECT_TRUE(dlg.IsItemVisible(CVolumeTableSetup::kFirstColumnId + 7));
        dlg.OnTitleChange(3);
        ASSERT_EQ(dlg.tableNumber, 3);
        // The metric defaults leave the board-foot columns off, but the boxes stay to be ticked.
        EXPECT_EQ(dlg.GetCheck(CVolumeTableSetup::kFirstColumnId + 7), 0);
        EXPECT_TRUE(dlg.IsItemVisible(CVolumeTableSetup::kFirstColumnId + 7));
    });
}

TEST_F(VolumeTableDlgTest, TheGridShowsTheTableStoresItAndReadsTextFiles) {
    VolumeTableHeaderRecord r = Record(0);  // dbh 5-40 by 1, height 30-120 by 10
    r.columnFlags[7] = 0;
    {
        CVolumeTableSS dlg;
        Prepare(dlg, 0, r);
        ASSERT_TRUE(dlg.FillGrid());
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Volume table entry - Editing in English volume units.");
        EXPECT_EQ(dlg.Grid().GetMaxRows(), 360);
        EXPECT_EQ(dlg.Cells().CellText(1, 360), "40");
        EXPECT_EQ(dlg.Cells().CellText(2, 360), "120");
        dlg.Grid().SetCol(3);
        EXPECT_NE(dlg.Grid().GetColHidden(), 0);  // no form-class axis
        dlg.Grid().SetCol(11);
        EXPECT_NE(dlg.Grid().GetColHidden(), 0);  // Doyle not valid
        dlg.Cells().SetCellText(4, 360, "25.5");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeTableSS.png")));

        // Export, then an import of a hand-written file over it.
        FixedFileChooser chooser;
        const std::string exported = (folders.appData / "out.vtb").string();
        chooser.path = exported;
        dlg.runFormat = [](CVolumeTableImportFormat& f) {
            EXPECT_EQ(f.exportMode, 1);
            return static_cast<int>(IDOK);
        };
        // With sub-folders enforced the chooser starts in the document root's volume-table folder.
        const std::string savedRoot = DocumentRoot;
        const std::int32_t savedSubDirs = InforceSubDirs;
        DocumentRoot = folders.appData.string();
        InforceSubDirs = 1;
        EXPECT_EQ(dlg.ImportOrExportTextFile(1), 1);
        DocumentRoot = savedRoot;
        InforceSubDirs = savedSubDirs;
        ASSERT_EQ(chooser.requests.size(), 1u);
        EXPECT_EQ(chooser.requests[0].title, "Ostrand Solutions Quorvel Volume Table Export");
        EXPECT_EQ(chooser.requests[0].initialFileName, "QuorvelVTable.vtb");
        EXPECT_EQ(chooser.requests[0].initialFolder, (folders.appData / "Vtb_VolumeTables").string());
        const std::string text = qvtest::ReadFileBytes(exported);
        EXPECT_EQ(text.substr(0, 21), "COLUMNS DBH HM PWCVOB");
        EXPECT_NE(text.find("\r\n 40 120    25.50     0.00"), std::string::npos);

        const std::string handWritten = (folders.appData / "in.vtb").string();
        qvtest::WriteFileBytes(handWritten, "BEGINTABLE PWCVIB\r\n\r\nD/H 30 40\r\n  6 1.5 2.5\r\n\r\nENDTABLE\r\n");
        chooser.path = handWritten;
        dlg.runFormat = [](CVolumeTableImportFormat& f) {
            EXPECT_EQ(f.format, 1);  // an import starts with the published table
            return static_cast<int>(IDOK);
        };
        EXPECT_EQ(dlg.ImportOrExportTextFile(0), 1);
        EXPECT_EQ(dlg.Cells().CellText(5, 11), "1.50");
        EXPECT_EQ(dlg.Cells().CellText(5, 12), "2.50");
        ASSERT_TRUE(dlg.StoreGrid());
    }
    EXPECT_GT(Record(0).pageTable[0], 0);
    CVolumeTableSS again;
    Prepare(again, 0, r);
    ASSERT_TRUE(again.FillGrid());
    EXPECT_EQ(again.Cells().CellText(4, 360), "25.50");
    EXPECT_EQ(again.Cells().CellText(5, 12), "2.50");
}

// The dbh and height columns stay put while the volumes scroll: each row's
// frozen cells are drawn beside that row's volumes, read under the mouse.
TEST_F(VolumeTableDlgTest, EachRowsDbhAndHeightStandBesideItsVolumes) {
    CVolumeTableSS dlg;
    Prepare(dlg, 0, Record(0));  // dbh 5-40 by 1, height 30-120 by 10
    dlg.Create();
    QApplication::processEvents();
    auto* grid = qobject_cast<QTableView*>(dlg.GetDlgItem(CVolumeTableSS::kGridId));
    ASSERT_NE(grid, nullptr);
    const int dbhX = grid->viewport()->mapTo(grid, QPoint(grid->columnWidth(0) / 2, 0)).x();
    const int heightX = grid->viewport()->mapTo(grid, QPoint(grid->columnWidth(0) + grid->columnWidth(1) / 2, 0)).x();
    for (int row : {1, 2, 3, 11}) {
        const QPoint volume = qvtest::CellMiddle(grid, 4, row);
        ASSERT_EQ(qvtest::CellUnder(grid, volume), std::make_pair(4, row));
        EXPECT_EQ(qvtest::CellUnder(grid, QPoint(dbhX, volume.y())), std::make_pair(1, row)) << "row " << row;
        EXPECT_EQ(qvtest::CellUnder(grid, QPoint(heightX, volume.y())), std::make_pair(2, row)) << "row " << row;
    }
    EXPECT_EQ(dlg.Cells().CellText(2, 2), "40");  // row 2 is dbh 5, height 40
    dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeTableSSFrozen.png")));
    dlg.hide();
}

TEST_F(VolumeTableDlgTest, TextFileFailuresAndCancelledChoices) {
    const VolumeTableHeaderRecord r = Record(0);
    CVolumeTableSS dlg;
    Prepare(dlg, 0, r);
    ASSERT_TRUE(dlg.FillGrid());
    FixedFileChooser chooser;
    dlg.runFormat = [](CVolumeTableImportFormat&) { return static_cast<int>(IDOK); };
    struct Case {
        const char* what;
        int direction;
        std::string path;
        int result;
        const char* message;
    };
    const std::string malformed = (folders.appData / "bad.vtb").string();
    qvtest::WriteFileBytes(malformed, "COLUMNS DBH HM PWCVOB\n5 30 1 2\n");
    const Case cases[] = {
        {"chooser cancelled", 0, "", 1, ""},
        {"missing import file", 0, (folders.appData / "none.vtb").string(), 0, "Could not open import file."},
        {"export below a file", 1, malformed + "/x.vtb", 0, "Could not open export file."},
        {"export to a full device", 1, "/dev/full", 0, "Could not write export file."},
        {"malformed import", 0, malformed, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        chooser.path = c.path;
        if (c.result == -1) dlg.runFormat = [](CVolumeTableImportFormat& f) {
            f.format = 0;
            return static_cast<int>(IDOK);
        };
        EXPECT_EQ(dlg.ImportOrExportTextFile(c.direction), c.result);
        EXPECT_EQ(presenter.LastText(), c.message);
    }
    dlg.runFormat = [](CVolumeTableImportFormat&) { return static_cast<int>(IDCANCEL); };
    chooser.requests.clear();
    EXPECT_EQ(dlg.ImportOrExportTextFile(0), 1);
    EXPECT_TRUE(chooser.requests.empty());
}

TEST_F(VolumeTableDlgTest, TheFormatDialogStartsByDirection) {
    for (const int direction : {0, 1}) {
        CVolumeTableImportFormat dlg;
        dlg.exportMode = direction;
        Later([&] {
            EXPECT_EQ(dlg.GetCheck(direction == 1 ? CVolumeTableImportFormat::kStatisticalId
                                                  : CVolumeTableImportFormat::kPublishedId),
                      1);
            EXPECT_EQ(dlg.windowTitle().toStdString(), direction == 1 ? "Export format" : "Import format");
            if (direction == 1) dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumeTableFormat.png")));
            dlg.OnCommand(1);
        });
        EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(dlg.format, direction == 1 ? 0 : 1);
    }
}

}  // namespace
