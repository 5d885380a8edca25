// The grids over all groups offscreen: grade names and codes, product names
// and codes by group and the copy of specifications and prices. After
// Cancel the saved document is byte for byte the one saved before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractButton>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/GroupMerchCopies.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/GroupTableDlgs.h"

namespace {

using qvguitest::Later;

using qvtest::Cell;
using qvtest::SetCell;

struct GroupTableTest : qvtest::DocumentDialogTest {
    std::string Saved() {
        // One path: the document keeps the name it was saved under.
        const std::string path = (folders.appData / "saved.qvd").string();
        EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(GroupTableTest, GradeNamesCancelLeavesTheDocumentAsItWas) {
    Saved();  // the first save names the document
    const std::string before = Saved();
    ASSERT_TRUE(Saved() == before) << "saving twice gives the same bytes";
    CGradeNamesCodes d;
    d.document = doc.get();
    Later([&] {
        SetCell(d.Grid(), 3, 2, "Changed");
        SetCell(d.Grid(), 3, 15, "GroupName");
        d.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_TRUE(Saved() == before) << "the saved document changed";
}

TEST_F(GroupTableTest, GradeNameCellRefusalsInARowSpeakEveryOtherTime) {
    struct Case {
        const char* what;
        int col;
        const char* text;
        const char* message;
        const char* shown;
    } cases[] = {
        {"pw is reserved", 5, "pw", "Default grade codes are not case sensitive and cannot be SW, PW, CULL, or TIP", "PW"},
        {"a code of another grade in another case", 5, "lg_1",
         "Default grade codes are not case sensitive and must be unique.", "LG_1"},
        {"an empty default name", 3, "  ", "Blank default grade names, or codes are not allowed.", ""},
        {"a new code", 5, " x 9", "", "X9"},
    };
    doc->GradeCodes[0] = "LG_1";
    CGradeNamesCodes d;
    d.document = doc.get();
    Later([&] {
        QWidget* grid = d.Grid().AttachedControl();
        auto down = [&] { qvguitest::PressKey(grid, Qt::Key_Down); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            presenter.Clear();
            SetCell(d.Grid(), c.col, 3, c.text);
            d.Grid().GoToCell(c.col, 3);
            down();
            EXPECT_EQ(presenter.Count(), *c.message ? 1u : 0u);
            EXPECT_EQ(presenter.LastText(), c.message);
            EXPECT_EQ(Cell(d.Grid(), c.col, 3), c.shown);
            if (!*c.message) continue;
            EXPECT_EQ(d.Grid().GetActiveRow(), 3) << "the cursor stays in the cell";
            down();
            EXPECT_EQ(presenter.Count(), 1u) << "the second refusal of a run passes silently";
            EXPECT_EQ(d.Grid().GetActiveRow(), 3);
        }
        EXPECT_EQ(Cell(d.Grid(), 4, 10 + 10 * 4 + 3), "X9") << "the new default shows beside every group";

        // The third refusal of a run speaks again; with OK held every one speaks.
        presenter.Clear();
        SetCell(d.Grid(), 5, 5, "tip");
        d.Grid().GoToCell(5, 5);
        for (unsigned expected : {1u, 1u, 2u, 2u}) {
            down();
            EXPECT_EQ(presenter.Count(), expected);
        }
        auto* ok = static_cast<QAbstractButton*>(d.GetDlgItem(CGradeNamesCodes::kOkId));
        ok->setDown(true);
        down();
        down();
        ok->setDown(false);
        EXPECT_EQ(presenter.Count(), 4u);
        d.OnCommand(IDCANCEL);
    });
    d.DoModal();
}

TEST_F(GroupTableTest, GradeNamesOkStoresDefaultsAndGroupLists) {
    doc->GroupTexts6[1] = "Short\t";  // a list with fewer than ten fields
    doc->GroupTexts8[1] = "0";
    CGradeNamesCodes d;
    d.document = doc.get();
    Later([&] {
        EXPECT_EQ(Cell(d.Grid(), 3, 21), "Short");
        EXPECT_EQ(Cell(d.Grid(), 3, 22), "") << "a missing field is empty";
        EXPECT_EQ(Cell(d.Grid(), 7, 21), "Saw wood");
        EXPECT_EQ(Cell(d.Grid(), 7, 22), "") << "a missing type is not saw wood";
        SetCell(d.Grid(), 3, 1, "Two words");
        SetCell(d.Grid(), 5, 2, "pw");
        d.OnOkButton();
        EXPECT_EQ(presenter.LastText(), "Default grade codes are not case sensitive and cannot be SW, PW, CULL, or TIP");
        SetCell(d.Grid(), 5, 2, "lg_1");
        d.OnOkButton();
        EXPECT_EQ(presenter.LastText(), "Default grade codes are not case sensitive and must be unique.");
        SetCell(d.Grid(), 5, 2, "B2");
        SetCell(d.Grid(), 7, 2, "");
        SetCell(d.Grid(), 5, 23, "any");
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("GradeNamesCodes.png")));
        d.OnOkButton();
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(doc->GradeNames[0], "Twowords") << "blanks go when stored";
    EXPECT_EQ(doc->GradeCodes[1], "B2");
    EXPECT_EQ(doc->GradeFlags[1], "1");
    EXPECT_EQ(doc->GroupTexts6[1], "Short" + std::string(18, '\t'));
    EXPECT_EQ(doc->GroupTexts7[1], "\t\tany" + std::string(16, '\t'));
    EXPECT_EQ(doc->GroupTexts8[1].size(), 18u);
    EXPECT_EQ(doc->GroupTexts8[1].substr(0, 2), "01");
}

TEST_F(GroupTableTest, ProductNamesByGroupChecksTheDefaults) {
    struct Case {
        const char* what;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {"a blank code", 3, " ", "Blank default product codes are not allowed and/or illegal characters in codes"},
        {"a comma in a description", 2, "Pulp,wood", "Illegal character in a default product description."},
        {"codes equal but for case", 5, "pw", "Default product codes must be unique, and are not case sensitive."},
        {"the auto-assign code", 3, "aa", "Default product codes must be unique, and are not case sensitive."},
        {"equal descriptions", 4, "Peeler", "Default product descriptions must be unique."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.Clear();
        CPrdNamesByGrpNames d;
        d.document = doc.get();
        d.defaultNames = {"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog"};
        d.defaultCodes = {"AA", "PW", "CT", "PL", "SL"};
        Later([&] {
            SetCell(d.Grid(), c.col, 1, c.text);
            d.OnCommand(IDOK);
            d.OnCommand(IDCANCEL);
        });
        EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
        EXPECT_EQ(presenter.LastText(), c.message);
    }
}

TEST_F(GroupTableTest, ProductNamesByGroupStoresCleanedDefaultsAndGroupsAsTyped) {
    Saved();
    const std::string before = Saved();
    {
        CPrdNamesByGrpNames cancelled;
        cancelled.document = doc.get();
        Later([&] {
            SetCell(cancelled.Grid(), 2, 5, "Changed");
            cancelled.OnCommand(IDCANCEL);
        });
        cancelled.DoModal();
        EXPECT_TRUE(Saved() == before) << "the saved document changed";
    }
    CPrdNamesByGrpNames d;
    d.document = doc.get();
    d.defaultNames = {"AutoAssign", "Pulpwood", "CSorTie", "Peeler", "Sawlog"};
    d.defaultCodes = {"AA", "PW", "CT", "PL", "SL"};
    Later([&] {
        SetCell(d.Grid(), 3, 1, " pw ");
        SetCell(d.Grid(), 5, 1, "s-l");
        SetCell(d.Grid(), 9, 1, "PWX1");
        SetCell(d.Grid(), 2, 1, "Pulp wood");
        SetCell(d.Grid(), 6, 4, "Veneer");
        SetCell(d.Grid(), 7, 4, "ve");
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("PrdNamesByGrpNames.png")));
        d.OnCommand(IDOK);
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK)) << presenter.LastText();
    EXPECT_EQ(d.defaultCodes[1], "PW");
    EXPECT_EQ(d.defaultCodes[2], "S-L");
    EXPECT_EQ(d.defaultCodes[4], "PWX");
    EXPECT_EQ(d.defaultNames[1], "Pulp wood");
    EXPECT_EQ(doc->GroupTexts3[2], "Veneer");
    EXPECT_EQ(doc->GroupTexts5[2], "\t\t\tve\t\t\t") << "group codes keep their case";
}

TEST_F(GroupTableTest, DuplicateCopiesToCheckedGroupsOnly) {
    doc->GroupNames[5] = "Target5";
    doc->PulpwoodThresholdDbh[2] = 7.5f;
    doc->SawlogPrice[2] = 300.0f;
    doc->ProductPrices2[3][2] = 12.0f;
    doc->ProductPrices2[0][4] = 1.0f;
    doc->PulpwoodThresholdDbh[3] = 4.0f;
    const std::uint8_t missing5 = doc->GroupMissingHeightProcedure[4];
    const std::uint8_t adjustment7 = doc->GroupMerchHeightAdjustment[6];
    doc->GroupMissingHeightProcedure[2] = static_cast<std::uint8_t>(missing5 ^ 1);
    doc->GroupMerchHeightAdjustment[2] = static_cast<std::uint8_t>(adjustment7 ^ 1);
    const float price7 = doc->SawlogPrice[6];
    CDupMerSpecs d;
    d.document = doc.get();
    Later([&] {
        SetCell(d.Grid(), 2, 5, "1");
        SetCell(d.Grid(), 2, 7, "1");
        SetCell(d.Grid(), 2, 3, "1");  // the source's own row
        d.DuplicateFromGroup(1, 3);
        EXPECT_EQ(d.copies, 2);
        d.SetCheck(CDupMerSpecs::kSpecsId, 0);
        d.DuplicateFromGroup(1, 3);
        EXPECT_EQ(presenter.LastText(), "You must request to duplicate specifications and/or prices");
        d.SetCheck(CDupMerSpecs::kPricesId, 1);
        d.OnClearCheckMarks();
        d.DuplicateFromGroup(1, 3);
        EXPECT_EQ(d.copies, 2) << "no group is checked after clearing";
        SetCell(d.Grid(), 2, 5, "1");
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("DupMerSpecs.png")));
        d.DuplicateFromGroup(1, 3);
        d.OnCommand(IDOK);
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(doc->PulpwoodThresholdDbh[4], 7.5f);
    EXPECT_EQ(doc->PulpwoodThresholdDbh[6], 7.5f);
    EXPECT_EQ(doc->PulpwoodThresholdDbh[2], 7.5f);
    EXPECT_EQ(doc->SawlogPrice[6], price7) << "group 7 got specifications only";
    EXPECT_EQ(doc->SawlogPrice[4], 300.0f);
    EXPECT_EQ(doc->ProductPrices2[3][4], 12.0f);
    EXPECT_EQ(doc->ProductPrices2[0][4], 1.0f) << "the other products' tops prices wait for the price dialog";
    EXPECT_EQ(doc->GroupNames[5], "Target5");
    EXPECT_EQ(doc->GroupMissingHeightProcedure[4], missing5) << "the target keeps its height calculation options";
    EXPECT_EQ(doc->GroupMerchHeightAdjustment[6], adjustment7);
}

TEST(GroupMerchCopiesTest, PricesRoundTripThroughTheDialogValues) {
    auto doc = std::make_unique<CQuorvelDoc>();
    StumpagePrices p;
    p.average = {1, 2, 3};
    p.averageUnit = {0, 1, 2};
    p.pulpwoodStanding = 4;
    p.pulpwoodStandingUnit = 4;
    p.pulpwoodTops = 5;
    p.pulpwoodTopsUnit = 1;
    for (int g = 0; g < 10; ++g) {
        p.graded[g] = 10.0f + g;
        p.gradedUnit[g] = g % 8;
        for (int k = 0; k < 3; ++k) {
            p.gradedByProduct[k][g] = 100.0f * (k + 1) + g;
            p.gradedByProductUnit[k][g] = (g + k) % 8;
        }
    }
    SetGroupStumpagePrices(*doc, 9, p);
    EXPECT_EQ(doc->PulpwoodPriceUnit[9], 7) << "pulpwood units are stored as codes 3 to 7";
    EXPECT_EQ(doc->ProductPriceUnits2[0][9], 4);
    EXPECT_EQ(doc->ProductPrices2[1][9], 5.0f) << "every product takes the tops price";
    const StumpagePrices back = GroupStumpagePrices(*doc, 9);
    EXPECT_EQ(back.average, p.average);
    EXPECT_EQ(back.averageUnit, p.averageUnit);
    EXPECT_EQ(back.pulpwoodStandingUnit, 4);
    EXPECT_EQ(back.pulpwoodTopsUnit, 1);
    EXPECT_EQ(back.graded, p.graded);
    EXPECT_EQ(back.gradedByProduct, p.gradedByProduct);
    EXPECT_EQ(back.gradedByProductUnit, p.gradedByProductUnit);
}

}  // namespace
