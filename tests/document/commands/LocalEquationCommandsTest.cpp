// The four local equation editors over scripted grids.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct Kind {
    const char* what;
    int (CQuorvelDoc::*body)(int, int);
    std::function<std::unique_ptr<ILocalEquationEditor>()> DocumentDialogFactories::*factory;
    std::size_t slot;
};
const Kind kKinds[] = {
    {"stump diameter to dbh", &CQuorvelDoc::EditLocalStumpToDbhEquations,
     &DocumentDialogFactories::CLocalStumpDiaToDbhSSDlg, 2},
    {"form class", &CQuorvelDoc::EditLocalFormClassEquations, &DocumentDialogFactories::CLocalStumpFormClassSSDlg, 5},
    {"growth", &CQuorvelDoc::EditLocalGrowthEquations, &DocumentDialogFactories::CLocalStumpGrowthSSDlg, 1},
    {"height", &CQuorvelDoc::EditLocalHeightEquations, &DocumentDialogFactories::CLocalStumpHeightSSDlg, 0},
};

class LocalEquationCommandsTest : public CommandTest {
protected:
    ModelSlot& Slot(int level, std::size_t row, std::size_t slot) {
        return level == 1 ? doc->GroupModels[row][slot] : doc->SpeciesModels[row][slot];
    }
};

TEST_F(LocalEquationCommandsTest, EachKindEditsOnlyItsLevelAfterItsWarning) {
    for (const Kind& k : kKinds) {
        for (const int level : {0, 1}) {
            doc->ResetDocumentDefaults(0);
            doc->SpeciesCodes[6] = "LP";
            doc->GroupNames[6] = "Pines";
            const ModelSlot otherBefore = Slot(1 - level, 6, k.slot);
            std::size_t boxesAtOpen = 0;
            ScriptedFactory<ILocalEquationEditor> editor(DialogFactories().*k.factory, [&](ILocalEquationEditor& d) {
                boxesAtOpen = presenter.Count();
                EXPECT_EQ(d.labels[6], level == 1 ? "Pines" : "LP") << k.what;
                EXPECT_EQ(d.level, level);
                EXPECT_EQ(d.mode, 1);
                d.coefficients[1][6] = 9.5;
                d.settings[0][6] = 1;
                return kOk;
            });
            presenter.Clear();
            EXPECT_EQ(((*doc).*k.body)(1, level), kOk);
            EXPECT_EQ(boxesAtOpen, 1u) << k.what;
            EXPECT_NE(presenter.Boxes()[0].text.find(k.what), std::string::npos) << k.what;
            EXPECT_EQ(Slot(level, 6, k.slot).B, 9.5) << k.what;
            EXPECT_EQ(Slot(level, 6, k.slot).ModelType, 1) << k.what;
            EXPECT_EQ(Slot(1 - level, 6, k.slot).B, otherBefore.B) << k.what;
            EXPECT_TRUE(doc->IsModified());
        }
    }
}

TEST_F(LocalEquationCommandsTest, CancelChangesNothingButTheWarningWasShown) {
    for (const Kind& k : kKinds) {
        doc->SetModifiedFlag(false);
        const double before = doc->GroupModels[0][k.slot].A;
        ScriptedFactory<ILocalEquationEditor> editor(DialogFactories().*k.factory, [](ILocalEquationEditor& d) {
            d.coefficients[0][0] = 123.0;
            return kCancel;
        });
        presenter.Clear();
        ((*doc).*k.body)(1, 1);
        EXPECT_EQ(presenter.Count(), 1u) << k.what;
        EXPECT_EQ(doc->GroupModels[0][k.slot].A, before) << k.what;
        EXPECT_FALSE(doc->IsModified()) << k.what;
    }
}

TEST_F(LocalEquationCommandsTest, SettingsWiderThanAByteKeepTheirLowByte) {
    doc->SpeciesModels[2][5].SlotByte1 = 4;
    doc->SpeciesModels[9][5].ModelType = 2;
    ScriptedFactory<ILocalEquationEditor> editor(DialogFactories().CLocalStumpFormClassSSDlg,
                                                 [](ILocalEquationEditor& d) {
                                                     d.settings[1][2] = 257;
                                                     d.settings[0][9] = -1;
                                                     d.settings[0][3] = 255;
                                                     return kOk;
                                                 });
    presenter.Clear();
    doc->EditLocalFormClassEquations(1, 0);
    EXPECT_EQ(doc->SpeciesModels[2][5].SlotByte1, 1);
    EXPECT_EQ(doc->SpeciesModels[9][5].ModelType, 255);
    EXPECT_EQ(doc->SpeciesModels[3][5].ModelType, 255);
    EXPECT_EQ(presenter.Count(), 1u);  // the warning alone
}

TEST_F(LocalEquationCommandsTest, StumpEditorLeavesItsSecondSettingAndHeightKeepsItsFloat) {
    doc->GroupModels[1][2].SlotByte1 = 7;
    ScriptedFactory<ILocalEquationEditor> stump(DialogFactories().CLocalStumpDiaToDbhSSDlg,
                                                [](ILocalEquationEditor& d) {
                                                    d.settings[1][1] = 3;
                                                    d.settings[2][1] = 5;
                                                    return kOk;
                                                });
    doc->EditLocalStumpToDbhEquations(1, 1);
    EXPECT_EQ(doc->GroupModels[1][2].SlotByte1, 7);
    EXPECT_EQ(doc->GroupModels[1][2].SlotByte2, 5);

    ScriptedFactory<ILocalEquationEditor> height(DialogFactories().CLocalStumpHeightSSDlg,
                                                 [](ILocalEquationEditor& d) {
                                                     d.floatSetting[1] = 4.5f;
                                                     d.settings[2][1] = 1;
                                                     return kOk;
                                                 });
    doc->EditLocalHeightEquations(1, 1);
    EXPECT_EQ(doc->GroupModels[1][0].SlotFloat, 4.5f);
    EXPECT_EQ(doc->GroupModels[1][0].SlotByte1, 1);
}

}  // namespace
