// The species code grid offscreen: rows keep their group and function by
// position, species codes are checked on leaving and at OK, Group Assign
// renames groups without moving rows, model sets travel untouched and the
// grid with 200 rows and a 1,000-entry function list opens within a second.
#include <gtest/gtest.h>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/GroupMerchDataSet.h"
#include "document/stores/SideStoreFiles.h"
#include "engine/profiles/ProfilePlugin.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/support/RunCost.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/products/ProductGradeDialogs.h"
#include "ui/dialogs/products/SpcCodeSSDlg.h"

namespace {

using qvguitest::Later;

using qvtest::Cell;
using qvtest::SetCell;
int Index(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetValueInt();
}

struct SpcCodeTest : qvtest::DocumentDialogTest {
    std::array<std::string, kFunctionCapacity> functionNames;
    std::int32_t savedEquations = VolumeEquationCount;
    std::int32_t savedTables = VolumeTableCount, savedRatios = VolumeRatioEquationCount, savedTariffs = VolumeTariffCount;
    std::int32_t savedPlugins = ProfilePluginFunctionCount, savedPluginEquations = ProfilePluginVolumeEquationCount;
    std::unique_ptr<ISpcCodeSS> values = MakeSpcCodeSS();

    void SetUp() override {
        MeasurementSystem = 0;
        VolumeEquationCount = VolumeTableCount = VolumeRatioEquationCount = VolumeTariffCount = 0;
        ProfilePluginFunctionCount = ProfilePluginVolumeEquationCount = 0;
        for (std::size_t k = 0; k < kFunctionCapacity; ++k)
            functionNames[k] = "Builtin (" + std::to_string(k + 1) + ")";
        values->functionNames = &functionNames;
        values->document = doc.get();
        for (std::size_t g = 0; g < kGroupCapacity; ++g) values->groupNames[g] = "G" + std::to_string(g + 1);
        values->codes[0] = "SP1";
        values->codes[1] = "SP2";
        values->primaryPosition[0] = 5;
        values->secondaryPosition[0] = -1;
        values->secondaryPosition[1] = 3;
    }
    void TearDown() override {
        VolumeEquationCount = savedEquations;
        VolumeTableCount = savedTables;
        VolumeRatioEquationCount = savedRatios;
        VolumeTariffCount = savedTariffs;
        ProfilePluginFunctionCount = savedPlugins;
        ProfilePluginVolumeEquationCount = savedPluginEquations;
    }
};

TEST_F(SpcCodeTest, GroupsOfOneNameKeepTheirRows) {
    values->groupNames[3] = "Oak";
    values->groupNames[5] = "Oak";
    values->groupIndex[0] = 5;
    values->groupIndex[1] = 3;
    values->coefficients[4][0] = 1.234567e-7;
    values->modelTypes[2][0] = 9;
    values->volumeParams[0][0] = 12.5f;
    CSpcCodeSS d(*values);
    Later([&] {
        EXPECT_EQ(Cell(d.Grid(), 5, 1), "Oak (6)") << "a shared name shows its group number";
        EXPECT_EQ(Index(d.Grid(), 5, 1), 5);
        EXPECT_EQ(Cell(d.Grid(), 4, 1), "6");
        EXPECT_EQ(Cell(d.Grid(), 3, 1), "Builtin (6)");
        EXPECT_EQ(Index(d.Grid(), 6, 1), 0) << "no secondary shows Not Assigned";
        EXPECT_EQ(Cell(d.Grid(), 6, 1), "Not Assigned (0)");
        EXPECT_EQ(Cell(d.Grid(), 7, 2), "3");
        EXPECT_EQ(Cell(d.Grid(), 8, 1), "12.50");
        EXPECT_EQ(Cell(d.Grid(), 8, 3), "") << "no percent bark shows empty";
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("SpcCodeSS.png")));
        d.OnOkButton();
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(values->groupIndex[0], 5);
    EXPECT_EQ(values->groupIndex[1], 3);
    EXPECT_EQ(values->primaryPosition[0], 5);
    EXPECT_EQ(values->secondaryPosition[0], 0);
    EXPECT_EQ(values->secondaryPosition[1], 3);
    EXPECT_EQ(values->coefficients[4][0], 1.234567e-7) << "model sets travel unchanged";
    EXPECT_EQ(values->modelTypes[2][0], 9);
    EXPECT_EQ(values->volumeParams[0][0], 12.5f);
}

TEST_F(SpcCodeTest, SpeciesCodesAreCheckedOnLeavingAndAtOk) {
    CSpcCodeSS d(*values);
    Later([&] {
        struct Case {
            const char* typed;
            int refused;
            const char* message;
            const char* shown;
        } cases[] = {
            {"A B", 1, "Illegal character in species code.", "AB"},
            {"SP2", 1, "Species code SP2 is already in use.", "SP1"},
            {"sp2", 0, "", "sp2"},  // codes compare with case
            {"", 0, "", ""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            presenter.Clear();
            SetCell(d.Grid(), 1, 1, c.typed);
            EXPECT_EQ(d.OnGridLeaveCell(1, 1, 2, 1), c.refused);
            EXPECT_EQ(presenter.LastText(), c.message);
            EXPECT_EQ(Cell(d.Grid(), 1, 1), c.shown);
        }
        // A duplicate typed into the active cell and never left.
        presenter.Clear();
        d.Grid().SetActiveCell(1, 3);
        SetCell(d.Grid(), 1, 3, "SP2");
        d.OnOkButton();
        EXPECT_EQ(presenter.LastText(), "Species code SP2 is already in use.");
        EXPECT_TRUE(d.isVisible());
        SetCell(d.Grid(), 1, 3, "SP3");
        d.OnOkButton();
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(values->codes[2], "SP3");
    EXPECT_EQ(values->codes[0], "");
}

TEST_F(SpcCodeTest, FunctionNumbersFollowTheListAndStayInRange) {
    CSpcCodeSS d(*values);
    Later([&] {
        const int count = static_cast<int>(d.Functions().size());
        EXPECT_EQ(count, 248);
        EXPECT_EQ(SSGetBool(d.Grid().GridWindow(), SSB_HORZSCROLLBAR), 0) << "the grid scrolls vertically only";
        EXPECT_NE(SSGetBool(d.Grid().GridWindow(), SSB_VERTSCROLLBAR), 0);
        struct Case {
            int col;
            const char* typed;
            const char* shown;
            int comboCol;
            int index;
        } cases[] = {{4, "0", "1", 3, 0}, {4, "9999", "248", 3, 247}, {4, "17", "17", 3, 16},
                     {7, "-3", "0", 6, 0}, {7, "300", "248", 6, 248}, {7, "4", "4", 6, 4}};
        for (const auto& c : cases) {
            SetCell(d.Grid(), c.col, 2, c.typed);
            d.OnGridEditModeOff(c.col, 2);
            EXPECT_EQ(Cell(d.Grid(), c.col, 2), c.shown) << c.typed;
            EXPECT_EQ(Index(d.Grid(), c.comboCol, 2), c.index) << c.typed;
        }
        d.Grid().SetCol(3);
        d.Grid().SetRow(2);
        d.Grid().SetValueInt(9);
        d.OnGridComboSelChange(3, 2);
        EXPECT_EQ(Cell(d.Grid(), 4, 2), "10");
        d.OnCancelButton();
    });
    EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(values->primaryPosition[1], 0) << "Cancel keeps the values";
}

// Choosing a built-in function that has no coefficients in this program, by
// the list or by its number, as primary or secondary function, says so at
// once; a function with coefficients (the Eastern Region's rows among them)
// says nothing.
TEST_F(SpcCodeTest, FunctionWithoutCoefficientsIsNamedWhenChosen) {
    CSpcCodeSS d(*values);
    Later([&] {
        struct Case {
            int col;            // the list column or the number column
            int value;          // list index or typed number
            const char* named;  // the function named, or nothing
        } cases[] = {
            {3, 150, "Builtin (151)"},  // the northern block
            {4, 33, "Builtin (33)"},    // all major pines combined
            {6, 54, "Builtin (54)"},    // water tupelo as secondary (list position 1 is function 1)
            {7, 148, "Builtin (148)"},
            {3, 199, nullptr},  // the Eastern Region's eastern white pine
            {4, 221, nullptr},  // the known row 96 (function 221)
            {4, 147, nullptr},  // the known row 58
            {3, 3, nullptr},
        };
        for (const auto& c : cases) {
            presenter.Clear();
            if (c.col == 3 || c.col == 6) {
                d.Grid().SetCol(c.col);
                d.Grid().SetRow(2);
                d.Grid().SetValueInt(c.value);
                d.OnGridComboSelChange(c.col, 2);
            } else {
                SetCell(d.Grid(), c.col, 2, std::to_string(c.value));
                d.OnGridEditModeOff(c.col, 2);
            }
            if (c.named == nullptr) {
                EXPECT_TRUE(presenter.Boxes().empty()) << c.col << " " << c.value << ": " << presenter.Boxes()[0].text;
                continue;
            }
            // No assertion stops the script here: the dialog must still be closed.
            EXPECT_EQ(presenter.Boxes().size(), 1u) << c.col << " " << c.value;
            if (presenter.Boxes().empty()) continue;
            const std::string& text = presenter.Boxes()[0].text;
            EXPECT_NE(text.find(std::string("\"") + c.named + "\" has no coefficients in this program"),
                      std::string::npos)
                << text;
        }
        d.OnCancelButton();
    });
    EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
}

TEST_F(SpcCodeTest, GroupAssignRenamesWithoutMovingRows) {
    values->groupIndex[0] = 11;
    values->data->SawlogPrice[11] = 1.0f;
    doc->SetModifiedFlag(false);
    qvtest::ScriptedFactory<IGroupCodeSS> editor(DialogFactories().CGroupCodeSS, [](IGroupCodeSS& e) {
        e.groupNames[11] = "";
        e.groupNames[2] = "G12";  // another group takes the old name
        e.data->SawlogPrice[11] = 99.0f;
        return static_cast<int>(IDOK);
    });
    CSpcCodeSS d(*values);
    Later([&] {
        d.OnGroupAssign();
        EXPECT_EQ(Cell(d.Grid(), 5, 1), "Group 12");
        EXPECT_EQ(Index(d.Grid(), 5, 1), 11);
        d.OnCancelButton();
    });
    EXPECT_EQ(d.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(values->groupNames[11], "Group 12");
    EXPECT_EQ(values->data->SawlogPrice[11], 99.0f);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(values->groupIndex[0], 11);
}

TEST_F(SpcCodeTest, MetricPieceLengthAndItsRange) {
    MeasurementSystem = 1;
    values->minTopPulpwoodPieceLength = 8.0f;
    CSpcCodeSS d(*values);
    Later([&] {
        EXPECT_EQ(d.GetItemText(CSpcCodeSS::kPieceLengthId), "24.4");
        d.SetItemText(CSpcCodeSS::kPieceLengthId, "98.6");
        d.OnOkButton();
        EXPECT_TRUE(d.isVisible()) << "98.6 dm is beyond 98.5";
        d.SetItemText(CSpcCodeSS::kPieceLengthId, "24.4");
        d.OnOkButton();
    });
    ASSERT_EQ(d.DoModal(), static_cast<int>(IDOK));
    EXPECT_NEAR(values->minTopPulpwoodPieceLength, 2.44 / 0.3048, 1e-4);
}

// The stand-in plug-in reports "Taper A" to "Taper C" and "Volume A" and
// "Volume B": numbers 249-251 and 252-253 after the 248 built-in functions.
TEST_F(SpcCodeTest, ABoundPlugInsFunctionsAreListedByNameAndKeptThroughLoading) {
    ASSERT_TRUE(BindStemProfilePlugIn(QV_TEST_PROFILE_PLUGIN));
    struct Unbind {
        ~Unbind() { UnbindStemProfilePlugIn(); }
    } unbind;
    doc->SpeciesCodes[0] = "WO";
    doc->SpeciesFunction[0] = 249;         // Taper B
    doc->SpeciesVolumeFunctions[0] = 3001;  // Volume B
    const std::string path = (qvtest::MakeTempDir("spcplugin") / "plugin.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    auto loaded = std::make_unique<CQuorvelDoc>();
    ASSERT_EQ(loaded->OnOpenDocument(path), 1) << presenter.LastText();
    EXPECT_EQ(loaded->SpeciesFunction[0], 249) << "a bound plug-in's function is not replaced on loading";
    EXPECT_EQ(loaded->SpeciesVolumeFunctions[0], 3001);
    EXPECT_EQ(loaded->PluginFunctionReplaced, 0);

    presenter.Clear();
    InstallProductGradeDialogs();
    Later([&] {
        auto* d = dynamic_cast<CSpcCodeSS*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Functions().size(), 248u + 3u + 2u);
        EXPECT_EQ(d->Functions()[248], "Taper A (249)");
        EXPECT_EQ(d->Functions()[252], "Volume B (253)-UVE");
        EXPECT_EQ(Cell(d->Grid(), 3, 1), "Taper B (250)");
        EXPECT_EQ(Cell(d->Grid(), 4, 1), "250");
        EXPECT_EQ(Cell(d->Grid(), 6, 1), "Volume B (253)-UVE");
        EXPECT_EQ(Cell(d->Grid(), 7, 1), "253");
        SetCell(d->Grid(), 4, 2, "251");
        d->OnGridEditModeOff(4, 2);
        EXPECT_EQ(Cell(d->Grid(), 3, 2), "Taper C (251)");
        d->OnOkButton();
    });
    ASSERT_EQ(loaded->AssignSpeciesVolumeFunctions(), static_cast<int>(IDOK));
    EXPECT_EQ(presenter.Count(), 0u) << "no invalid-assignment message: " << presenter.LastText();
    EXPECT_EQ(loaded->SpeciesFunction[0], 249);
    EXPECT_EQ(loaded->SpeciesVolumeFunctions[0], 3001);
    EXPECT_EQ(loaded->SpeciesFunction[1], 250);
}

TEST_F(SpcCodeTest, OpensWithinASecondWithAThousandFunctions) {
    // 248 built-in, 152 plug-in and 100 user profiles, 100 plug-in volume
    // equations and 100 of each store: 1,000 functions.
    const auto savedNames = VolumeEquationNames;
    ProfilePluginFunctionCount = 152;
    ProfilePluginVolumeEquationCount = 100;
    values->importedProfileCount = 100;
    VolumeTableCount = VolumeEquationCount = VolumeRatioEquationCount = VolumeTariffCount = 100;
    for (int k = 0; k < 100; ++k) VolumeEquationNames[static_cast<std::size_t>(k)] = "Equation " + std::to_string(k);
    for (std::size_t s = 0; s < kSpeciesCodeCapacity; ++s) {
        values->codes[s] = "S" + std::to_string(s);
        values->primaryPosition[s] = static_cast<int>(s * 4);
        values->secondaryPosition[s] = static_cast<int>(s * 5);
        values->groupIndex[s] = static_cast<std::uint16_t>(s);
    }
    // The processor time of the thread that opens it: a loaded machine
    // stretches the wall time, not this.
    double seconds = 0.0;
    const double start = qvtest::ThreadCpuSeconds();
    CSpcCodeSS d(*values);
    Later([&] {
        seconds = qvtest::ThreadCpuSeconds() - start;
        EXPECT_EQ(d.Functions().size(), 1000u);
        EXPECT_EQ(Cell(d.Grid(), 3, 200), "Equation 96 (797)-VE");
        d.OnCancelButton();
    });
    d.DoModal();
    VolumeEquationNames = savedNames;
    std::printf("species grid opened in %.3f s of processor time\n", seconds);
    EXPECT_LT(seconds, qvtest::CpuSecondsAllowed(1.0));
}

}  // namespace
