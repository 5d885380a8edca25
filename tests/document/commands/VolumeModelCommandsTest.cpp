// The defect tables by species group, the volume calculation settings and
// the height calculation options, over scripted dialogs.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/commands/CmdUI.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/commands/VolumeModelCommands.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class VolumeModelCommandTest : public qvtest::CommandTest {};

// The manager edits copies of the tables: its OK puts them and its options
// in the document and marks it changed; its Cancel leaves the document as it
// was, unmarked, whatever was edited through it.
TEST_F(VolumeModelCommandTest, TheDefectManagerKeepsItsTableEditsAndOptionsOnlyOnOk) {
    doc->DefectOptions = 1;
    const std::vector<std::uint16_t> general = doc->BySpeciesGroupList;
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        doc->SetModifiedFlag(false);
        ScriptedFactory<IVolumeDefectEditMgr> manager(
            DialogFactories().CVolumeDefectEditMgr, [&](IVolumeDefectEditMgr& d) {
                EXPECT_EQ(d.groupNames[3], doc->GroupNames[3]);
                EXPECT_NE(d.defaultTable, &doc->BySpeciesGroupList);
                EXPECT_EQ(*d.defaultTable, doc->BySpeciesGroupList);
                EXPECT_EQ(d.options, 1);
                d.groupTables[3].assign(125, 0);
                d.groupTables[3][45] = 10000;
                (*d.defaultTable)[46] = 1234;
                d.options = 3;
                return answer;
            });
        ASSERT_TRUE(RunDocumentCommand(*doc, 32921));
        const bool ok = answer == kOk;
        EXPECT_EQ(doc->GroupWordLists[3].size(), ok ? 125u : 0u);
        EXPECT_EQ(doc->BySpeciesGroupList[46], ok ? 1234 : general[46]);
        EXPECT_EQ(doc->DefectOptions, ok ? 3 : 1);
        EXPECT_EQ(doc->IsModified(), ok);
        doc->DefectOptions = 1;
    }
}

TEST_F(VolumeModelCommandTest, TheDefectTablesAndOptionsTravelWithTheDocumentFile) {
    doc->DefectOptions = 2;
    doc->GroupWordLists[7].assign(125, 0);
    doc->GroupWordLists[7][46] = 5600;
    doc->BySpeciesGroupList[45] = 9000;
    const std::vector<std::uint16_t> group = doc->GroupWordLists[7];
    const std::vector<std::uint16_t> general = doc->BySpeciesGroupList;
    const std::string path = (qvtest::MakeTempDir("defects") / "defects.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    doc->ResetDocumentDefaults(1);
    EXPECT_EQ(doc->DefectOptions, 0);
    ASSERT_EQ(doc->OnOpenDocument(path), 1) << presenter.LastText();
    EXPECT_EQ(doc->DefectOptions, 2);
    EXPECT_EQ(doc->GroupWordLists[7], group);
    EXPECT_TRUE(doc->GroupWordLists[6].empty());
    EXPECT_EQ(doc->BySpeciesGroupList, general);
}

TEST_F(VolumeModelCommandTest, VolumeCalculationSettingsCopyBackOnlyOnOk) {
    doc->CubicBoltLength = 4.0f;
    doc->SouthernDoyle = 1;
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        ScriptedFactory<IVolumeCalcSettings> dialog(DialogFactories().CVolumeCalcSettings,
                                                    [&](IVolumeCalcSettings& d) {
                                                        EXPECT_FLOAT_EQ(d.boltLength, 4.0f);
                                                        EXPECT_EQ(d.southernDoyle, 1);
                                                        d.boltLength = 6.5f;
                                                        d.cubicFormula = 4;
                                                        d.boardFootRule = 2;
                                                        d.scribnerApproximation = 1;
                                                        d.southernDoyle = 0;
                                                        return answer;
                                                    });
        ASSERT_TRUE(RunDocumentCommand(*doc, 32935));
        const bool ok = answer == kOk;
        EXPECT_EQ(doc->IsModified(), ok);
        EXPECT_FLOAT_EQ(doc->CubicBoltLength, ok ? 6.5f : 4.0f);
        EXPECT_EQ(doc->CubicVolumeRule, ok ? 4 : 0);
        EXPECT_EQ(doc->BoardFootRule, ok ? 2 : 0);
        EXPECT_EQ(doc->ScribnerApproximation, ok ? 1 : 0);
        EXPECT_EQ(doc->SouthernDoyle, ok ? 0 : 1);
        if (ok) break;
    }
}

TEST_F(VolumeModelCommandTest, HeightCalculationOptionsStoreTheDefaultsOnOkOnly) {
    doc->MissingHeightProcedure = 0;
    doc->MerchHeightAdjustment = 1;
    for (const int answer : {kCancel, kOk}) {
        SCOPED_TRACE(answer);
        doc->SetModifiedFlag(false);
        ScriptedFactory<IHeightCalcOptions> dialog(DialogFactories().CHeightCalcOptions, [&](IHeightCalcOptions& d) {
            EXPECT_EQ(d.defaultHm, 0);
            EXPECT_EQ(d.defaultAdjustment, 1);
            EXPECT_EQ(d.hmProcedures, doc->GroupMissingHeightProcedure.data());
            EXPECT_EQ(d.groupNames, doc->GroupNames.data());
            d.defaultHm = 1;
            d.defaultAdjustment = -1;  // no choice: the stored default stays
            return answer;
        });
        SettingsLocked = 1;  // enabled whatever the lock
        CCmdUI ui(40000);
        EXPECT_TRUE(UpdateDocumentCommand(*doc, ui));
        EXPECT_TRUE(ui.IsEnabled());
        SettingsLocked = 0;
        ASSERT_TRUE(RunDocumentCommand(*doc, 40000));
        EXPECT_EQ(doc->MissingHeightProcedure, answer == kOk ? 1 : 0);
        EXPECT_EQ(doc->MerchHeightAdjustment, 1);
        EXPECT_EQ(doc->IsModified(), answer == kOk);
    }
}

}  // namespace
