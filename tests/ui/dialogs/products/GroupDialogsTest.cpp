// The group name list and the group names/specifications/prices grid
// offscreen, through their grid cells: name and grouping checks on leaving a
// cell and again on OK, grouping sizes, titles, and the transfer of one
// group's prices to a price dialog (a stand-in here) and back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <string>

#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/GroupMerchDataSet.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/GroupCodeDlg.h"
#include "ui/dialogs/products/GroupNamesDlg.h"

namespace {

using qvguitest::Later;
using N = CGroupNamesSS;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

std::string Cell(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}
void SetCell(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}
int Selected(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetValueInt();
}

struct GroupNamesTest : qvtest::DocumentDialogTest {
    // Five names in grouping A; group g sits at name g % 5 of A.
    static void Fill(N& dlg) {
        for (std::size_t g = 0; g < kGroupCapacity; ++g) {
            dlg.m_groupNames[g] = "G" + std::to_string(g + 1);
            dlg.m_assignments[0][g] = static_cast<std::int16_t>(g % 5);
        }
        for (std::size_t n = 0; n < 5; ++n) dlg.m_groupingNames[0][n] = "A" + std::to_string(n + 1);
        dlg.m_groupingNames[3][0] = "kept D";
        dlg.m_sizes = {5, 2, 0, 7, 0};
        dlg.m_groupingNames[1][0] = "B1";
        dlg.m_groupingNames[1][1] = "B2";
        dlg.m_titlesList =
            "All Groups\tGrouping A\tGrouping B\tGrouping C\tGrouping D\tGrouping E\tGrouping F\tGrouping G\t"
            "Grouping H\tGrouping I\tGrouping J\tGrouping K\tGrouping L\t";
    }
};

TEST_F(GroupNamesTest, GroupNameCellsRefuseBlankAndTakenNamesOnLeavingAndOnOk) {
    struct Case {
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* stored;
    };
    const Case cases[] = {
        {"   ", "Blank group codes are not allowed.", "G3"},
        {"G7", "Group code G7 is already in use.", "G3"},
        {"g7", nullptr, "g7"},
        {"  Red oak  ", nullptr, "Red oak"},
    };
    for (const bool throughOk : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (throughOk ? " OK" : " leave"));
            presenter.Clear();
            N dlg;
            Fill(dlg);
            bool kept = false;
            std::string shown;
            Later([&] {
                SSSetActiveCell(dlg.GroupGrid().GridWindow(), 1, 3);
                SetCell(dlg.GroupGrid(), 1, 3, c.typed);
                if (!throughOk) kept = dlg.OnGridLeaveCell(dlg.GroupGrid().GridWindow(), 1, 3);
                dlg.OnCommand(N::kOkId);
                if (dlg.isVisible()) {
                    shown = Cell(dlg.GroupGrid(), 1, 3);
                    dlg.OnCommand(N::kCancelId);
                }
            });
            const int result = dlg.DoModal();
            if (c.message && !throughOk) {
                // Refused on leaving: the old name is back, so OK keeps it.
                EXPECT_TRUE(kept);
                EXPECT_EQ(presenter.LastText(), c.message);
                EXPECT_EQ(result, kOk);
                EXPECT_EQ(dlg.m_groupNames[2], c.stored);
            } else if (c.message) {
                EXPECT_EQ(result, kCancel);
                EXPECT_EQ(presenter.LastText(), c.message);
                EXPECT_EQ(shown, c.stored);
            } else {
                EXPECT_EQ(result, kOk);
                EXPECT_EQ(presenter.Count(), 0u);
                EXPECT_EQ(dlg.m_groupNames[2], c.stored);
            }
        }
    }
}

TEST_F(GroupNamesTest, NamesTheDocumentHeldBlankOrTwiceAreRefusedOnLeavingButNotByOk) {
    // An older file may hold an empty group name and a repeated grouping name.
    N dlg;
    Fill(dlg);
    dlg.m_groupNames[3] = "";
    dlg.m_groupingNames[1][1] = "B1";
    bool groupKept = false, groupingKept = false;
    std::string groupMessage, groupingMessage;
    bool horizontalBar = true, verticalBar = false;
    Later([&] {
        horizontalBar = SSGetBool(dlg.GroupGrid().GridWindow(), SSB_HORZSCROLLBAR) != 0;
        verticalBar = SSGetBool(dlg.GroupGrid().GridWindow(), SSB_VERTSCROLLBAR) != 0;
        groupKept = dlg.OnGridLeaveCell(dlg.GroupGrid().GridWindow(), 1, 4);
        groupMessage = presenter.LastText();
        groupingKept = dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 2, 2);
        groupingMessage = presenter.LastText();
        // A place chosen in the group list, its cell not left yet, survives
        // leaving a grouping name that stayed as it was.
        dlg.GroupGrid().SetCol(2);
        dlg.GroupGrid().SetRow(6);
        dlg.GroupGrid().SetValueInt(4);
        EXPECT_FALSE(dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 1, 1));
        EXPECT_EQ(Selected(dlg.GroupGrid(), 2, 6), 4);
        presenter.Clear();
        SSSetActiveCell(dlg.GroupGrid().GridWindow(), 1, 4);
        dlg.OnCommand(N::kOkId);
        if (dlg.isVisible()) dlg.OnCommand(N::kCancelId);
    });
    EXPECT_EQ(dlg.DoModal(), kOk) << "OK checks no name left as it was: " << presenter.LastText();
    EXPECT_FALSE(horizontalBar) << "the group list scrolls vertically only";
    EXPECT_TRUE(verticalBar);
    EXPECT_TRUE(groupKept);
    EXPECT_EQ(groupMessage, "Blank group codes are not allowed.");
    EXPECT_TRUE(groupingKept);
    EXPECT_EQ(groupingMessage, "By Group Nams B1 is already in use.");
}

TEST_F(GroupNamesTest, ReducingAGroupingMovesItsGroupsToTheNewLastNameAndLocksPlaceholders) {
    N dlg;
    Fill(dlg);
    presenter.QueueAnswer(IDYES);
    Later([&] {
        EXPECT_EQ(Selected(dlg.GroupGrid(), 2, 5), 4);  // group 5 at A5
        EXPECT_EQ(Cell(dlg.NamesGrid(), 1, 7), "TBA_7");
        SetCell(dlg.SizesGrid(), 1, 1, "3");
        EXPECT_FALSE(dlg.OnGridLeaveCell(dlg.SizesGrid().GridWindow(), 1, 1));
        EXPECT_EQ(Selected(dlg.GroupGrid(), 2, 5), 2);
        EXPECT_EQ(Selected(dlg.GroupGrid(), 2, 2), 1);
        EXPECT_EQ(Cell(dlg.NamesGrid(), 1, 4), "TBA_4");
        EXPECT_EQ(SSGetLock(dlg.NamesGrid().GridWindow(), 1, 4), 1);
        EXPECT_EQ(SSGetLock(dlg.NamesGrid().GridWindow(), 1, 3), 0);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("GroupNamesSS.png")));
        dlg.OnCommand(N::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(presenter.LastText(), "Reducing the size will truncate your group list. Continue?");
    EXPECT_EQ(dlg.m_sizes[0], 3);
    EXPECT_EQ(dlg.m_assignments[0][4], 2);
    EXPECT_EQ(dlg.m_groupingNames[0][2], "A3");
    EXPECT_EQ(dlg.m_groupingNames[0][3], "TBA_4");
    EXPECT_EQ(dlg.m_groupingNames[0][19], "TBA_20");
    // Groupings D and E and the titles beyond C travel through.
    EXPECT_EQ(dlg.m_groupingNames[3][0], "kept D");
    EXPECT_EQ(dlg.m_sizes[3], 7);
    EXPECT_NE(dlg.m_titlesList.find("\tGrouping D\t"), std::string::npos);
    EXPECT_EQ(dlg.m_titlesList.back(), '\t');
}

// Titles left as shown keep their list as it came (a new document's titles
// are joined without a closing tab, and an unchanged OK must not add one);
// an edited title rebuilds the list, each title followed by a tab.
TEST_F(GroupNamesTest, TitlesLeftAsShownKeepTheirListAndAnEditedOneRebuildsIt) {
    const std::string given = "All Groups\tGrouping A\tGrouping B\tGrouping C\tGrouping D";
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        N dlg;
        Fill(dlg);
        dlg.m_titlesList = given;
        Later([&] {
            if (edit) static_cast<QLineEdit*>(dlg.GetDlgItem(N::kTitleBId))->setText("Pines");
            dlg.OnCommand(N::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_titlesList, edit ? "All Groups\tGrouping A\tPines\tGrouping C\tGrouping D\t" : given);
    }
}

TEST_F(GroupNamesTest, SizesBeyondTheTwentyNamesAreRefusedAndStoredOnesClamped) {
    for (const char* typed : {"25", "-3"}) {
        SCOPED_TRACE(typed);
        presenter.Clear();
        N dlg;
        Fill(dlg);
        Later([&] {
            SetCell(dlg.SizesGrid(), 2, 1, typed);
            dlg.OnGridLeaveCell(dlg.SizesGrid().GridWindow(), 2, 1);
            EXPECT_EQ(Cell(dlg.SizesGrid(), 2, 1), "2");
            dlg.OnCommand(N::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(presenter.LastText(), "Please enter an integer between 0 and 20.");
        EXPECT_EQ(dlg.m_sizes[1], 2);
    }
    N dlg;
    Fill(dlg);
    dlg.m_sizes[1] = 40;
    dlg.m_sizes[2] = -6;
    dlg.m_assignments[2][0] = 4;
    Later([&] { dlg.OnCommand(N::kOkId); });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_sizes[1], 20);
    EXPECT_EQ(dlg.m_sizes[2], 0);
    // An empty grouping has no name to point at: every group's place in it is -1.
    EXPECT_EQ(dlg.m_assignments[2][0], -1);
    EXPECT_EQ(dlg.m_assignments[2][199], -1);
}

TEST_F(GroupNamesTest, GroupingNamesRefuseBlanksAndRepeatsAndRenamesReachTheLists) {
    N dlg;
    Fill(dlg);
    Later([&] {
        SetCell(dlg.NamesGrid(), 1, 2, "A1");
        EXPECT_TRUE(dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 1, 2));
        EXPECT_EQ(presenter.LastText(), "By Group Nams A1 is already in use.");
        EXPECT_EQ(Cell(dlg.NamesGrid(), 1, 2), "A2");
        SetCell(dlg.NamesGrid(), 1, 2, "");
        EXPECT_TRUE(dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 1, 2));
        EXPECT_EQ(presenter.LastText(), "Blank By Group Names are not allowed.");
        // Rows beyond the size leave freely.
        SetCell(dlg.NamesGrid(), 1, 9, "");
        EXPECT_FALSE(dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 1, 9));
        SetCell(dlg.NamesGrid(), 1, 2, " Pines ");
        EXPECT_FALSE(dlg.OnGridLeaveCell(dlg.NamesGrid().GridWindow(), 1, 2));
        dlg.GroupGrid().SetCol(2);
        dlg.GroupGrid().SetRow(2);
        EXPECT_NE(dlg.GroupGrid().GetComboListText().find("Pines"), std::string::npos);
        EXPECT_EQ(dlg.GroupGrid().GetText(), "Pines");
        dlg.OnCommand(N::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_groupingNames[0][1], "Pines");
}

struct GroupCommandsTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        InstallGroupNamesDialog();
        InstallGroupCodeDialog();
    }
    void TearDown() override {
        ProductDialogs().CGroupNamesSS = nullptr;
        ProductDialogs().CGroupCodeSS = nullptr;
        GroupPriceDialog() = nullptr;
        GroupSpecsDialog() = nullptr;
    }
    // Both saves go to one path: the file records the name it was saved under.
    const std::string path = (qvtest::MakeTempDir("groupdlg") / "groups.qvd").string();
    std::string Saved() {
        EXPECT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        return qvtest::ReadFileBytes(path);
    }
    template <typename D>
    static D* Active() {
        return dynamic_cast<D*>(QApplication::activeModalWidget());
    }
};

TEST_F(GroupCommandsTest, CancelledGroupEditorsLeaveTheSavedDocumentByteIdentical) {
    Saved();  // the first save of a new document settles what saving records
    const std::string before = Saved();
    Later([] {
        auto* dlg = Active<CGroupNamesSS>();
        ASSERT_NE(dlg, nullptr);
        SetCell(dlg->GroupGrid(), 1, 1, "Changed");
        qvguitest::PressKey(dlg, Qt::Key_Escape);  // Escape does nothing here
        ASSERT_TRUE(dlg->isVisible());
        dlg->OnCommand(N::kCancelId);
    });
    EXPECT_EQ(doc->EditSpeciesGroups(), kCancel);
    Later([] {
        auto* dlg = Active<CGroupCodeSS>();
        ASSERT_NE(dlg, nullptr);
        SetCell(dlg->Grid(), 1, 1, "Changed");
        qvguitest::PressKey(dlg, Qt::Key_Return);
        ASSERT_TRUE(dlg->isVisible());
        dlg->OnCommand(CGroupCodeSS::kCancelId);
    });
    EXPECT_EQ(doc->EditGroupMerchSpecs(), kCancel);
    EXPECT_TRUE(Saved() == before);
}

TEST_F(GroupCommandsTest, APriceDialogGetsPulpwoodUnitsShiftedByThreeAndOneTopsPriceForAllProducts) {
    struct Case {
        int layout;
        std::int16_t pulpwoodUnit, topsUnit;
        int expectedPulpwoodPosition, expectedTopsPosition;
        int answeredPulpwoodPosition, answeredTopsPosition;
        std::int16_t storedPulpwood, storedTops;
    };
    const Case cases[] = {
        {0, 3, 5, 0, 2, 4, 1, 7, 4},
        {1, 7, 3, 4, 0, -1, 2, 7, 5},
        // Codes in no list reach the dialog as -1 and stay unless the user picks.
        {1, 9, 1, -1, -1, -1, -1, 9, 1},
        {0, 2, 0, -1, -1, 0, 3, 3, 6},
    };
    for (const Case& c : cases) {
        doc->OutputOption3 = static_cast<std::int16_t>(c.layout);
        doc->PulpwoodPriceUnit[6] = c.pulpwoodUnit;
        doc->ProductPriceUnits2 = {};
        doc->ProductPriceUnits2[3][6] = c.topsUnit;
        doc->ProductPrices2[3][6] = 11.0f;
        doc->ProductPrices2[0][6] = 99.0f;
        doc->PriceTableA[2][6] = 5.0f;   // common grade 3
        doc->PriceTableB[12][6] = 8.0f;  // sawlog grade 3
        doc->SetModifiedFlag(false);
        GroupPriceRequest seen;
        GroupPriceDialog() = [&](GroupPriceRequest& r) {
            seen = r;
            r.averageUnits[3] = c.answeredPulpwoodPosition;
            r.topsUnit = c.answeredTopsPosition;
            r.topsPrice = 12.5f;
            return kOk;
        };
        Later([] {
            auto* dlg = Active<CGroupCodeSS>();
            ASSERT_NE(dlg, nullptr);
            dlg->OnGridButton(1, 7);  // a name cell opens nothing
            dlg->OnGridButton(3, 7);
            dlg->OnCommand(CGroupCodeSS::kOkId);
        });
        EXPECT_EQ(doc->EditGroupMerchSpecs(), kOk);
        EXPECT_EQ(seen.group, 6);
        EXPECT_EQ(seen.byProduct, c.layout);
        EXPECT_EQ(seen.averageUnits[3], c.expectedPulpwoodPosition);
        EXPECT_EQ(seen.topsUnit, c.expectedTopsPosition);
        EXPECT_EQ(seen.topsPrice, 11.0f);
        EXPECT_EQ(seen.gradePrices[c.layout == 1 ? 2 : 0][2], c.layout == 1 ? 8.0f : 5.0f);
        // Confirmed prices come back with the group list's OK, and mark the document.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->PulpwoodPriceUnit[6], c.storedPulpwood);
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_EQ(doc->ProductPrices2[p][6], 12.5f);
            const std::int16_t unpicked = p == 3 ? c.topsUnit : 0;
            EXPECT_EQ(doc->ProductPriceUnits2[p][6], c.answeredTopsPosition >= 0 ? c.storedTops : unpicked);
        }
    }
}

TEST_F(GroupCommandsTest, NamesComeBackAsTypedOnlyAfterOkAndEmptyOnesAsGroupNumbers) {
    GroupSpecsDialog() = [](CQuorvelDoc*, GroupMerchDataSet& t, int group) {
        t.SawlogPrice[static_cast<std::size_t>(group)] = 42.0f;
        return kOk;
    };
    bool horizontalBar = true, verticalBar = false;
    Later([&] {
        auto* dlg = Active<CGroupCodeSS>();
        ASSERT_NE(dlg, nullptr);
        horizontalBar = SSGetBool(dlg->Grid().GridWindow(), SSB_HORZSCROLLBAR) != 0;
        verticalBar = SSGetBool(dlg->Grid().GridWindow(), SSB_VERTSCROLLBAR) != 0;
        dlg->OnGridButton(2, 12);
        SetCell(dlg->Grid(), 1, 1, "  Oaks ");
        SetCell(dlg->Grid(), 1, 2, "");
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("GroupCodeSS.png")));
        dlg->OnCommand(CGroupCodeSS::kOkId);
    });
    ASSERT_EQ(doc->EditGroupMerchSpecs(), kOk);
    EXPECT_FALSE(horizontalBar) << "the group list scrolls down only; its box holds the three columns";
    EXPECT_TRUE(verticalBar);
    EXPECT_EQ(doc->GroupNames[0], "  Oaks ");
    EXPECT_EQ(doc->GroupNames[1], "Group 2");
    EXPECT_EQ(doc->SawlogPrice[11], 42.0f);
}

}  // namespace
