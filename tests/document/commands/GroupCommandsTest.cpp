// Group editor, grade parameters, group name list, species code editor and
// the function list positions, with scripted dialogs.
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentDialogs.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/FunctionListPositions.h"
#include "document/model/GroupMerchDataSet.h"
#include "document/stores/ProfileStore.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/SettingsStore.h"
#include "tests/document/CommandTestSupport.h"

namespace {

using qvtest::CommandTest;
using qvtest::ScriptedFactory;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

class GroupCommandsTest : public CommandTest {};

// The group editor's OK takes its names and what its sub-editors committed;
// its Cancel drops both, and the mark a sub-editor's OK made with them.
TEST_F(GroupCommandsTest, TheGroupEditorsCancelDropsWhatItsSubEditorsCommitted) {
    for (const int answer : {kOk, kCancel}) {
        SCOPED_TRACE(answer);
        const bool ok = answer == kOk;
        doc->GroupNames[4] = "Oaks";
        doc->SawlogPrice[3] = 1.0f;
        doc->GroupCodes1[7] = 0;
        doc->SetModifiedFlag(false);
        ScriptedFactory<IGroupCodeSS> editor(DialogFactories().CGroupCodeSS, [&](IGroupCodeSS& d) {
            EXPECT_EQ(d.groupNames[4], "Oaks");
            EXPECT_EQ(d.data->SawlogPrice[3], 1.0f);
            d.groupNames[4].clear();
            // A sub-editor's OK commits into the copy and marks the document.
            d.data->SawlogPrice[3] = 42.0f;
            d.data->GroupCodes1[7] = 9;
            d.document->SetModifiedFlag();
            return answer;
        });
        EXPECT_EQ(doc->EditGroupMerchSpecs(), answer);
        EXPECT_EQ(doc->GroupNames[4], ok ? "Group 5" : "Oaks");
        EXPECT_EQ(doc->SawlogPrice[3], ok ? 42.0f : 1.0f);
        EXPECT_EQ(doc->GroupCodes1[7], ok ? 9 : 0);
        EXPECT_EQ(doc->IsModified(), ok);
    }
}

TEST_F(GroupCommandsTest, GradeParametersKeepTheQuickGradeFlagsAndLengths) {
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    store.WriteString("Options", "QuickGrade", "1~0~0~000~00~0~0~0~0~");
    doc->DefaultLogLengthFeet = 16.0f;
    ScriptedFactory<IGradeOptions> dialog(DialogFactories().CGradeOptions, [](IGradeOptions& d) {
        EXPECT_EQ(d.useQuickGrade, 1);
        EXPECT_EQ(d.autoGrade, 0);
        EXPECT_EQ(d.quickGradeLengthEnglish, 16);
        EXPECT_EQ(d.defaultOptions, 0);
        d.useQuickGrade = 0;
        d.autoGrade = 1;
        d.quickGradeLengthEnglish = 12;
        d.gradeReportsByDbh = 1;
        return kOk;
    });
    doc->EditGradeParameters();
    EXPECT_EQ(store.GetString("Options", "QuickGrade"), "0~1~0~000~00~0~0~0~0~");
    EXPECT_EQ(doc->DefaultLogLengthFeet, 12.0f);
    EXPECT_EQ(QuickGradeLogLengthFeet, 12.0f);
    EXPECT_EQ(doc->VolumeWord2, 1);

    // Cancel copies nothing back and, keeping nothing, marks nothing.
    doc->SetModifiedFlag(false);
    dialog.script = [](IGradeOptions& d) {
        d.quickGradeLengthEnglish = 30;
        return kCancel;
    };
    doc->EditGradeParameters();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->DefaultLogLengthFeet, 12.0f);
}

TEST_F(GroupCommandsTest, GradeParametersSetTheNewTreesSegmentTypeAndStopper) {
    doc->DefaultSegmentGrade = 0;
    doc->DefaultSegmentByte = 0;
    doc->DefaultSegmentFormat = 0;
    ScriptedFactory<IGradeOptions> dialog(DialogFactories().CGradeOptions, [](IGradeOptions& d) {
        EXPECT_EQ(d.defaultStopperHeight, 1);
        d.defaultSegmentType = 5;   // LG_2
        d.defaultStopperHeight = 3;  // BR
        return kOk;
    });
    doc->DefaultSegmentFormat = 1;
    doc->EditGradeParameters();
    EXPECT_EQ(doc->DefaultSegmentGrade, 5);
    EXPECT_EQ(doc->DefaultSegmentFormat, 3);
    EXPECT_EQ(doc->DefaultSegmentByte, 0) << "the stopper is no segment defect";
    const std::string segments = doc->MakeDefaultSegmentString();
    EXPECT_EQ(segments[1], 3);    // stopper
    EXPECT_EQ(segments[14], 5);   // first segment's code
    EXPECT_EQ(segments[19], 0);   // first segment's defect
}

TEST_F(GroupCommandsTest, GroupNameListCopiesBackOnlyOnOk) {
    for (const int answer : {kCancel, kOk}) {
        doc->GroupNames[0] = "Pines";
        doc->GroupingOfGroupC[5] = 1;
        ScriptedFactory<IGroupNamesSS> list(DialogFactories().CGroupNamesSS, [&](IGroupNamesSS& d) {
            EXPECT_EQ(d.assignments[2][5], 1);
            d.groupNames[0].clear();
            d.assignments[2][5] = 3;
            d.titles = "All\tA";
            return answer;
        });
        doc->EditSpeciesGroups();
        EXPECT_EQ(doc->GroupNames[0], answer == kOk ? "Group 1" : "Pines");
        EXPECT_EQ(doc->GroupingOfGroupC[5], answer == kOk ? 3 : 1);
        EXPECT_EQ(doc->IsModified(), answer == kOk);
    }
}

struct FunctionCase {
    const char* what;
    FunctionListCounts counts;
    std::uint32_t code;
    int secondary;
    int position;
    int invalidKind;  // 0: valid
};

TEST(FunctionListPositionTest, CodesAndPositionsOfEveryBlock) {
    FunctionListCounts none;
    FunctionListCounts tables = none;
    tables.volumeTables = 1;
    FunctionListCounts all{3, 2, 1, 2, 4, 5, 6};
    const FunctionCase cases[] = {
        {"built-in 0", none, 0, 0, 0, 0},
        {"built-in 247", none, 247, 0, 247, 0},
        {"secondary built-in 5", none, 5, 1, 6, 0},
        {"248 without a plug-in", none, 248, 0, 3, 1},
        {"plug-in profile 250", all, 250, 0, 250, 0},
        {"volume table 1, P=U=R=0", tables, 4000, 0, 248, 0},
        {"volume table 1 on the secondary list", tables, 4000, 1, 249, 0},
        {"secondary none", none, kNoSecondaryFunction, 1, -1, 0},
        {"user profile one past U", all, 1002, 0, 3, 2},
        {"user profile 1001", all, 1001, 0, 248 + 3 + 1, 0},
        {"plug-in volume equation 3000", all, 3000, 0, 248 + 3 + 2, 0},
        {"volume table 4001", all, 4001, 0, 248 + 3 + 2 + 1 + 1, 0},
        {"volume equation 2003", all, 2003, 0, 248 + 3 + 2 + 1 + 2 + 3, 0},
        {"ratio equation 5004", all, 5004, 0, 248 + 3 + 2 + 1 + 2 + 4 + 4, 0},
        {"tariff 6005", all, 6005, 0, 248 + 3 + 2 + 1 + 2 + 4 + 5 + 5, 0},
        {"tariff past the count", all, 6006, 1, 4, 7},
        {"volume equation past the count", all, 2004, 0, 3, 3},
        {"plug-in volume equation past the count", all, 3001, 0, 3, 4},
        {"ratio equation without any", none, 5000, 0, 3, 6},
    };
    for (const FunctionCase& c : cases) {
        int kind = 0;
        EXPECT_EQ(FunctionCodeToListIndex(c.code, c.counts, &kind, c.secondary), c.position) << c.what;
        EXPECT_EQ(kind, c.invalidKind) << c.what;
        if (c.invalidKind == 0 && c.position >= 0) {
            EXPECT_EQ(ListIndexToFunctionCode(c.position, c.counts, c.secondary), c.code) << c.what;
        }
    }
    EXPECT_EQ(ListIndexToFunctionCode(0, none, 1), kNoSecondaryFunction);
    // Every position of the full list comes back to itself.
    const int length = 248 + 3 + 2 + 1 + 2 + 4 + 5 + 6;
    for (int p = 0; p < length; ++p) {
        int kind = 0;
        EXPECT_EQ(FunctionCodeToListIndex(ListIndexToFunctionCode(p, all, 0), all, &kind, 0), p);
        EXPECT_EQ(kind, 0) << p;
    }
}

class SpeciesEditorTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        savedCounts_ = {VolumeEquationCount, VolumeTableCount, VolumeRatioEquationCount, VolumeTariffCount,
                        ImportedProfileCount, ProfilePluginFunctionCount, ProfilePluginVolumeEquationCount};
        VolumeEquationCount = VolumeTableCount = VolumeRatioEquationCount = VolumeTariffCount = 0;
        ImportedProfileCount = ProfilePluginFunctionCount = ProfilePluginVolumeEquationCount = 0;
    }
    void TearDown() override {
        VolumeEquationCount = savedCounts_[0];
        VolumeTableCount = savedCounts_[1];
        VolumeRatioEquationCount = savedCounts_[2];
        VolumeTariffCount = savedCounts_[3];
        ImportedProfileCount = savedCounts_[4];
        ProfilePluginFunctionCount = savedCounts_[5];
        ProfilePluginVolumeEquationCount = savedCounts_[6];
        CommandTest::TearDown();
    }
    std::array<std::int32_t, 7> savedCounts_{};
};

TEST_F(SpeciesEditorTest, CodesAreCleanedEvenOnCancelAndStoreCountsRaisedFirst) {
    doc->SpeciesCodes[0] = "A B";
    doc->SpeciesCodes[1] = "L/P*";
    doc->SpeciesFunction[0] = 2002;  // volume equation 3, beyond the store's count of 0
    doc->SpeciesVolumeFunctions[0] = -1;
    doc->GroupNames[2] = "Gums";
    ScriptedFactory<ISpcCodeSS> editor(DialogFactories().CSpcCodeSS, [](ISpcCodeSS& d) {
        EXPECT_EQ(d.codes[0], "AB");
        EXPECT_EQ(d.primaryInvalidKind[0], 0);
        EXPECT_EQ(d.primaryPosition[0], 248 + 2);
        EXPECT_EQ(d.secondaryPosition[0], -1);
        d.codes[0] = "ZZ";
        d.groupNames[2] = "Sweetgums";  // through the editor's own group editor
        return kCancel;
    });
    doc->AssignSpeciesVolumeFunctions();
    EXPECT_EQ(editor.opened, 1);
    EXPECT_EQ(VolumeEquationCount, 3);
    EXPECT_EQ(doc->SpeciesCodes[0], "AB");
    EXPECT_EQ(doc->SpeciesCodes[1], "LP");
    // What the editor's own group editor took goes with the editor's Cancel.
    EXPECT_EQ(doc->GroupNames[2], "Gums");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SpeciesEditorTest, OkWritesCodesBackAndAnInvalidFunctionBecomesBuiltInThree) {
    ImportedProfileCount = 1;
    doc->SpeciesFunction[0] = 1001;  // one past the imported profiles
    doc->SpeciesFunction[1] = 7;
    doc->SpeciesVolumeFunctions[1] = 12;
    ScriptedFactory<ISpcCodeSS> editor(DialogFactories().CSpcCodeSS, [](ISpcCodeSS& d) {
        EXPECT_EQ(d.primaryInvalidKind[0], 2);
        EXPECT_EQ(d.primaryPosition[0], 3);
        EXPECT_EQ(d.secondaryPosition[1], 13);
        d.secondaryPosition[1] = 0;  // none
        d.primaryPosition[1] = 248;  // the imported profile
        d.codes[1] = "W O";
        d.minTopPulpwoodPieceLength = 4.5f;
        d.groupNames[2] = "Sweetgums";  // through the editor's own group editor
        return kOk;
    });
    doc->AssignSpeciesVolumeFunctions();
    EXPECT_EQ(doc->GroupNames[2], "Sweetgums");
    EXPECT_EQ(doc->SpeciesFunction[0], 3);
    EXPECT_EQ(doc->SpeciesFunction[1], 1000);
    EXPECT_EQ(static_cast<std::uint16_t>(doc->SpeciesVolumeFunctions[1]), kNoSecondaryFunction);
    EXPECT_EQ(doc->SpeciesCodes[1], "WO");
    EXPECT_EQ(doc->LengthSetting, 4.5f);
    EXPECT_TRUE(doc->IsModified());
}

}  // namespace
