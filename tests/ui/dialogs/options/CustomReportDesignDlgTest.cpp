// The custom executive summary designer offscreen through its document
// command: the lines and settings after OK and a save and reload, Cancel, a
// refused heading that writes no line, the multi-group cell checks, the
// group and database buttons and the variables offered while English
// volume units are suppressed.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>

#include "core/gui/GridWindowHelpers.h"
#include "document/model/CustomReportDesign.h"
#include "document/commands/DocumentCommandTable.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/options/CustomReportDesignDlg.h"

namespace {

using qvguitest::Later;
using C = CCustomReportDesign;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct ReportDesignTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        const char* names[] = {"Pine", "Red Oak", "Gum", "Mixed Hardwood", "Cypress"};
        for (std::size_t g = 0; g < 5; ++g) doc->GroupNames[g] = names[g];
        doc->SetModifiedFlag(false);
        SuppressEnglishVUs = 0;
        InstallCustomReportDesign(true);
    }
    void TearDown() override { InstallCustomReportDesign(false); }

    static C* Active() { return dynamic_cast<C*>(QApplication::activeModalWidget()); }
    static std::string Cell(C& d, int col, int row) { return qvtest::Cell(d.Grid(), col, row); }
    static void Put(C& d, int col, int row, const std::string& text) { qvtest::SetCell(d.Grid(), col, row, text); }
    // Types into a cell and leaves it, as the grid reports a move.
    static int PutAndLeave(C& d, int col, int row, const std::string& text) {
        Put(d, col, row, text);
        return d.OnGridLeaveCell(col, row, col, row + 1);
    }
    static std::vector<std::string> ComboItems(C& d, int col, int row) {
        SS_CELLTYPE type;
        GridGetCellType(d.Grid().AttachedControl(), col, row, &type);
        std::vector<std::string> items;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = type.Text.find('\t', start);
            items.push_back(type.Text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        return items;
    }
    // Runs the designer through the document's command table.
    bool Run(std::function<void(C&)> script) {
        Later([script] {
            C* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        return RunDocumentCommand(*doc, 32842);
    }
    // Runs through the command body itself, for its result.
    int RunBody(std::function<void(C&)> script) {
        Later([script] {
            C* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        return doc->OnCustomReportDesign();
    }
};

// The document's lines as one comparable record.
struct LineSnapshot {
    std::vector<std::string> texts;
    std::vector<int> numbers;
    bool operator==(const LineSnapshot&) const = default;
};
LineSnapshot Snapshot(CQuorvelDoc& doc) {
    const CustomReportLines l = CustomReportLinesOf(doc);
    LineSnapshot s;
    for (int i = 0; i < kCustomReportLineCount; ++i) {
        s.texts.insert(s.texts.end(), {l.title[i], l.groupRanges[i], l.destination[i], l.fieldList[i]});
        s.numbers.insert(s.numbers.end(), {l.group[i], l.variable[i], l.aggregation[i], l.dbhClass[i]});
    }
    return s;
}

TEST_F(ReportDesignTest, OkWritesLinesAndSettingsThatSurviveSaveAndReload) {
    doc->ProductNames[1] = "Pulp";
    doc->ProductCodes[1] = "PW";
    doc->CustomTractFieldNames[0] = "Owner";
    doc->CustomTractFieldInUse[0] = 1;
    doc->CustomTractFieldsDefined = 1;
    CustomReportLinesOf(*doc).fieldList[5] = "val|t1|t2|i1|i2|dc|dt|dd|K1|K2|K3|K4";
    CustomReportLinesOf(*doc).destination[5] = "C:/db/report.accdb|Summary";

    ASSERT_EQ(RunBody([](C& d) {
                  EXPECT_EQ(d.windowTitle().toStdString(), "Custom executive summary report designer");
                  EXPECT_EQ(Cell(d, C::kGroup, 1), "  1. Pine");
                  EXPECT_EQ(Cell(d, C::kDatabase, 6), "C:/db/report.accdb");
                  EXPECT_EQ(Cell(d, C::kTable, 6), "Summary");
                  EXPECT_EQ(Cell(d, C::kFirstField + 8, 6), "K1");
                  d.Grid().SetCol(C::kFirstField + 8);
                  EXPECT_NE(d.Grid().GetColHidden(), 0) << "the key columns are hidden";
                  EXPECT_EQ(d.AggregationNames()[0], "Pulp (PW)");
                  EXPECT_EQ(d.AggregationNames()[36], "Owner (Cust01)-Enabled");
                  EXPECT_EQ(d.AggregationNames()[37], " (Cust02)-Disabled");
                  EXPECT_EQ(ComboItems(d, C::kAggregation, 1).size(), 111u);
                  EXPECT_EQ(ComboItems(d, C::kGroup, 1).size(), 200u);

                  // Line 1: a long title, group 4 by its name, Scribner, dbh class lines.
                  Put(d, C::kTitle, 1, "  Sawtimber volume of the mixed hardwoods  ");
                  PutAndLeave(d, C::kGroup, 1, "  4. Mixed Hardwood");
                  Put(d, C::kVariable, 1, "Scribner");
                  Put(d, C::kAggregation, 1, "Cull(CL)");
                  Put(d, C::kDbhClass, 1, "1");
                  // Line 2: group ranges replace the group; a blank line keeps no dbh switch.
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 2, " 3-5,7 "), 0);
                  EXPECT_EQ(Cell(d, C::kGroup, 2), "") << "a legal selection empties the group cell";
                  Put(d, C::kTitle, 2, "Blank line");
                  Put(d, C::kDbhClass, 2, "1");
                  // Line 3: mean tree dbh keeps no dbh switch; an unknown group name is group 1.
                  Put(d, C::kTitle, 3, "Mean dbh");
                  Put(d, C::kVariable, 3, "Mean tree dbh");
                  Put(d, C::kDbhClass, 3, "1");
                  PutAndLeave(d, C::kGroup, 3, "  9. Walnut");
                  EXPECT_EQ(Cell(d, C::kGroup, 3), "  1. Pine");
                  // Line 4: a database column, fields left empty in between.
                  Put(d, C::kTitle, 4, "Db line");
                  Put(d, C::kDatabase, 4, "Driver=x;Server=y");
                  Put(d, C::kTable, 4, "Stands");
                  Put(d, C::kFirstField, 4, "Volume");
                  Put(d, C::kFirstField + 11, 4, "IntKey2");

                  d.SetItemText(C::kHeader1Id, "North tract");
                  d.SetItemText(C::kFooter2Id, "Prepared by the cruiser");
                  d.SetCheck(C::kPrintReportId, 1);
                  d.SetCheck(C::kValuesId, 1);
                  d.SetCheck(C::kDbhClassLinesId, 1);
                  d.SetCheck(C::kTractOnlyId, 1);
                  d.grab().save(QString::fromStdString(qvguitest::RenderPath("CustomReportDesign.png")));
                  d.OnCommand(IDOK);
                  EXPECT_TRUE(d.isVisible()) << "Enter does not save";
                  d.OnCommand(C::kOkId);
              }),
              kOk);

    auto check = [](CQuorvelDoc& document) {
        const CustomReportLines l = CustomReportLinesOf(document);
        EXPECT_EQ(l.title[0], "Sawtimber volume of the m");
        EXPECT_EQ(l.group[0], 3);
        EXPECT_EQ(l.variable[0], 13);
        EXPECT_EQ(l.aggregation[0], 6);
        EXPECT_EQ(l.dbhClass[0], 1);
        EXPECT_EQ(l.groupRanges[1], "3-5,7");
        EXPECT_EQ(l.dbhClass[1], 0) << "a layout line is not printed by dbh class";
        EXPECT_EQ(l.variable[2], 2);
        EXPECT_EQ(l.dbhClass[2], 0) << "mean tree dbh is not printed by dbh class";
        EXPECT_EQ(l.group[2], 0);
        EXPECT_EQ(l.destination[3], "Driver=x;Server=y|Stands");
        EXPECT_EQ(l.fieldList[3], "Volume|||||||||||IntKey2");
        EXPECT_EQ(l.fieldList[5], "val|t1|t2|i1|i2|dc|dt|dd|K1|K2|K3|K4") << "hidden key values are kept";
        EXPECT_EQ(l.destination[5], "C:/db/report.accdb|Summary");
        EXPECT_EQ(l.title[6], "");
        // A line left as shown keeps its empty destination and field list.
        EXPECT_EQ(l.destination[6], "");
        EXPECT_EQ(l.fieldList[6], "");
        EXPECT_EQ(CustomReportPrintFlag(document), 1);
        EXPECT_EQ(CustomReportErrorTableFlag(document), 0);
        EXPECT_EQ(CustomReportValueFlag(document), 1);
        EXPECT_EQ(CustomReportAreaBasis(document), 1);
        EXPECT_EQ(CustomReportDbhClassLines(document), 1);
        EXPECT_EQ(CustomReportHeaderLines(document)[0], "North tract");
        EXPECT_EQ(CustomReportFooterLines(document)[1], "Prepared by the cruiser");
    };
    check(*doc);
    EXPECT_EQ(doc->CustomReportsWord, 1) << "the stored word takes the switch too";
    EXPECT_TRUE(doc->IsModified());

    const std::string path = (std::filesystem::path(folders.appData) / "summary.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    auto fresh = std::make_unique<CQuorvelDoc>();
    fresh->ResetDocumentDefaults(0);
    ASSERT_EQ(fresh->LoadDocumentChecked(path, 1), 1);
    check(*fresh);
}

TEST_F(ReportDesignTest, CancelLeavesTheDocumentAsItWas) {
    CustomReportHeaderLines(*doc)[0] = "Kept";
    const LineSnapshot before = Snapshot(*doc);
    ASSERT_EQ(RunBody([](C& d) {
                  Put(d, C::kTitle, 1, "Changed");
                  PutAndLeave(d, C::kGroupRanges, 1, "1-*");
                  d.SetItemText(C::kHeader1Id, "Other");
                  d.SetCheck(C::kPrintReportId, 1);
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
    EXPECT_TRUE(Snapshot(*doc) == before);
    EXPECT_EQ(CustomReportHeaderLines(*doc)[0], "Kept");
    EXPECT_EQ(CustomReportPrintFlag(*doc), 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ReportDesignTest, ARefusedHeadingWritesNoLineAndCancelKeepsThem) {
    const LineSnapshot before = Snapshot(*doc);
    for (int id : {C::kHeader1Id, C::kFooter2Id}) {
        presenter.Clear();
        ASSERT_EQ(RunBody([&](C& d) {
                      Put(d, C::kTitle, 1, "Would be written");
                      Put(d, C::kVariable, 1, "Doyle");
                      // A stored heading longer than the field, as an older file may hold.
                      auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(id));
                      edit->setMaxLength(200);
                      edit->setText(QString(70, QChar('x')));
                      d.OnCommand(C::kOkId);
                      EXPECT_EQ(presenter.LastText(), "Please enter no more than 65 characters.");
                      EXPECT_TRUE(d.isVisible());
                      d.OnCommand(IDCANCEL);
                  }),
                  kCancel);
        EXPECT_TRUE(Snapshot(*doc) == before) << "control " << id;
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(ReportDesignTest, AnIllegalSelectionHoldsTheCellAndBlocksSaving) {
    ASSERT_EQ(RunBody([&](C& d) {
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 2, "5-2"), 1);
                  EXPECT_EQ(presenter.Count(), 1u);
                  EXPECT_EQ(presenter.LastText(), C::kIllegalSelection);
                  EXPECT_EQ(d.OnGridLeaveCell(C::kGroupRanges, 2, 1, 2), 1);
                  EXPECT_EQ(presenter.Count(), 1u) << "later refusals only beep";
                  d.OnCommand(C::kOkId);
                  EXPECT_TRUE(d.isVisible()) << "no saving while the selection is illegal";
                  EXPECT_EQ(Cell(d, C::kGroup, 2), "  1. Pine");

                  // Corrected: the group cell empties; deleted: it takes the row's group again.
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 2, "5-7"), 0);
                  EXPECT_EQ(Cell(d, C::kGroup, 2), "");
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 2, "  "), 0);
                  EXPECT_EQ(Cell(d, C::kGroup, 2), "  1. Pine");
                  // A new illegal text after a good leave is told again.
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 3, "0"), 1);
                  EXPECT_EQ(presenter.Count(), 2u);
                  EXPECT_EQ(PutAndLeave(d, C::kGroupRanges, 3, ""), 0);

                  // OK on an illegal cell that was never left refuses too.
                  presenter.Clear();
                  Put(d, C::kGroupRanges, 4, "1,,2");
                  d.Grid().GoToCell(C::kGroupRanges, 4);
                  d.OnCommand(C::kOkId);
                  EXPECT_TRUE(d.isVisible());
                  EXPECT_EQ(presenter.LastText(), C::kIllegalSelection);
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
    EXPECT_EQ(CustomReportLinesOf(*doc).groupRanges[3], "");
}

TEST_F(ReportDesignTest, TheGridAsksBeforeTheCursorLeavesAnIllegalCell) {
    ASSERT_EQ(RunBody([&](C& d) {
                  auto* grid = d.Grid().AttachedControl();
                  Put(d, C::kGroupRanges, 1, "201");
                  d.Grid().GoToCell(C::kGroupRanges, 1);
                  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                  QApplication::sendEvent(grid, &down);
                  EXPECT_EQ(presenter.LastText(), C::kIllegalSelection);
                  EXPECT_EQ(d.Grid().GetActiveRow(), 1) << "the cursor stays in the cell";
                  Put(d, C::kGroupRanges, 1, "2");
                  QApplication::sendEvent(grid, &down);
                  EXPECT_EQ(d.Grid().GetActiveRow(), 2);
                  EXPECT_EQ(Cell(d, C::kGroup, 1), "");
                  d.OnCommand(C::kOkId);
              }),
              kOk);
    EXPECT_EQ(CustomReportLinesOf(*doc).groupRanges[0], "2");
}

TEST_F(ReportDesignTest, GroupAndDatabaseButtons) {
    ASSERT_EQ(RunBody([&](C& d) {
                  std::string seen;
                  d.runGroupSelector = [&](std::string& selection) {
                      seen = selection;
                      selection = "1-3";
                      return kOk;
                  };
                  Put(d, C::kGroupRanges, 1, " 7 ");
                  d.OnGridButton(C::kGroupButton, 1);
                  EXPECT_EQ(seen, "7");
                  EXPECT_EQ(Cell(d, C::kGroupRanges, 1), "1-3");
                  EXPECT_EQ(Cell(d, C::kGroup, 1), "");
                  d.runGroupSelector = [](std::string& selection) {
                      selection.clear();
                      return kOk;
                  };
                  d.OnGridButton(C::kGroupButton, 1);
                  EXPECT_EQ(Cell(d, C::kGroup, 1), "  1. Pine") << "an empty selection brings the group back";
                  d.runGroupSelector = [](std::string& selection) {
                      selection = "4";
                      return kCancel;
                  };
                  d.OnGridButton(C::kGroupButton, 1);
                  EXPECT_EQ(Cell(d, C::kGroupRanges, 1), "");

                  int maxLength = 0;
                  d.runStringEditor = [&](std::string& text, int length) {
                      maxLength = length;
                      text = "DSN=Reports";
                      return kOk;
                  };
                  d.OnGridButton(C::kDatabaseButton, 2);
                  EXPECT_EQ(maxLength, 512);
                  EXPECT_EQ(Cell(d, C::kDatabase, 2), "DSN=Reports");
                  int connections = 0;
                  d.runDatabaseConnection = [&] { ++connections; };
                  d.OnCommand(C::kDatabaseId);
                  EXPECT_EQ(connections, 1);
                  d.OnCommand(C::kOkId);
              }),
              kOk);
    EXPECT_EQ(CustomReportLinesOf(*doc).destination[1], "DSN=Reports|");
}

TEST_F(ReportDesignTest, EnglishVariablesAreOfferedOnlyWhileUsed) {
    SuppressEnglishVUs = 1;
    CustomReportLinesOf(*doc).variable[0] = 7;  // SawWood(CVob)
    ASSERT_EQ(RunBody([](C& d) {
                  EXPECT_TRUE(d.EnglishUnitsHidden());
                  const std::vector<std::string> items = ComboItems(d, C::kVariable, 1);
                  EXPECT_EQ(items.size(), 15u);
                  EXPECT_EQ(std::count(items.begin(), items.end(), "Scribner"), 0);
                  EXPECT_EQ(Cell(d, C::kVariable, 1), "SawWood(CVob)");
                  d.OnCommand(C::kOkId);
              }),
              kOk);
    EXPECT_EQ(CustomReportLinesOf(*doc).variable[0], 7);

    CustomReportLinesOf(*doc).variable[9] = 12;  // Doyle
    ASSERT_EQ(RunBody([](C& d) {
                  EXPECT_FALSE(d.EnglishUnitsHidden());
                  EXPECT_EQ(ComboItems(d, C::kVariable, 1).size(), 21u);
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
}

TEST_F(ReportDesignTest, CommandIsInTheTableUnderTheLockRule) {
    const DocumentCommand* command = FindDocumentCommand(32842);
    ASSERT_NE(command, nullptr);
    EXPECT_STREQ(command->menuText, "Custom Report Design");
    EXPECT_EQ(command->rule, UpdateRule::Lock);
    EXPECT_TRUE(Run([](C& d) { d.OnCommand(C::kOkId); }));
    EXPECT_TRUE(doc->IsModified()) << "the table runs the designer";
}

}  // namespace
