// The custom tract, plot and stratum information form offscreen: value
// checks, required fields, list indexes, the outside editors and the custom
// dialog module's data written to the document's custom data file.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/QuietMessageBox.h"
#include "document/file/CustomDataItems.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SmallRecords.h"
#include "engine/ModuleBindings.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"

namespace {

using qvguitest::Later;
constexpr int kFields = 6;

struct CustomInfo : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    std::array<std::string, kFields> labels{"Count", "Owner", "Soil", "", "Tag", "Data"};
    std::array<std::int16_t, kFields> types{0, 1, 2, 7, 7, 5};
    std::array<std::string, kFields> lists{"", "", "Loam\tClay\tSand", "", "", ""};
    std::array<double, kFields> minimums{0, 0, 0, 0, 0, 0}, maximums{100, 0, 0, 0, 0, 0}, defaults{0, 0, 0, 0, 0, 7};
    std::array<std::uint8_t, kFields> decimals{2, 0, 0, 0, 0, 0}, maxLengths{0, 20, 20, 0, 0, 0}, used{1, 1, 1, 1, 1, 1};
    std::array<std::uint16_t, kFields> flags{};
    std::array<std::string, kFields> strings;
    std::array<double, kFields> numbers{};
    std::array<std::uint8_t, kFields> indexes{255, 255, 255, 255, 255, 255};

    void Bind(CGetCustomTractPlotInfo& dlg) {
        dlg.FieldCount = kFields;
        dlg.FieldLabels = labels.data();
        dlg.FieldTypes = types.data();
        dlg.FieldLists = lists.data();
        dlg.FieldMinimums = minimums.data();
        dlg.FieldMaximums = maximums.data();
        dlg.FieldDefaults = defaults.data();
        dlg.FieldDecimals = decimals.data();
        dlg.FieldFlags = flags.data();
        dlg.FieldMaxLengths = maxLengths.data();
        dlg.FieldUsed = used.data();
        dlg.FieldStrings = strings.data();
        dlg.FieldNumbers = numbers.data();
        dlg.FieldListIndexes = indexes.data();
    }
    static void Put(CGetCustomTractPlotInfo& dlg, int row, const std::string& text) {
        dlg.Grid().SetCol(2);
        dlg.Grid().SetRow(row);
        dlg.Grid().SetText(text);
    }
    static std::string Get(CGetCustomTractPlotInfo& dlg, int col, int row) {
        dlg.Grid().SetCol(col);
        dlg.Grid().SetRow(row);
        return dlg.Grid().GetText();
    }
};

TEST_F(CustomInfo, NumericRangeAndListIndexes) {
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(Get(dlg, 2, 3), "Loam") << "a list without a choice opens on its first item";
        Put(dlg, 1, "100.5");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Please enter a number between 0.00 and 100.00.");
        Put(dlg, 1, "42.25");
        Put(dlg, 2, "Jo, Smith");
        Put(dlg, 3, "Clay");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(numbers[0], 42.25);
    EXPECT_EQ(strings[1], "Jo Smith");
    EXPECT_EQ(indexes[2], 1);
    EXPECT_EQ(strings[2], "Clay");
}

TEST_F(CustomInfo, EmptyListChoiceMayStayEmptyAsIndex255) {
    flags[2] = 4;
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(Get(dlg, 2, 3), "");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(indexes[2], 255);
}

TEST_F(CustomInfo, CancelLeavesAnUnchosenListIndexAsItWas) {
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(Get(dlg, 2, 3), "Loam");
        dlg.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
    EXPECT_EQ(indexes[2], 255) << "the first item is only shown; the caller's index changes on OK";
}

// OK with nothing changed keeps what is stored: a list that repeats a text
// keeps the stored item of that text, a number shown to six decimals keeps
// its bits; a text chosen anew takes its first item.
TEST_F(CustomInfo, AnOkWithNothingChangedKeepsTheStoredItemAndNumber) {
    lists[2] = "North\tSouthEast\tNorth\tSouthEast";
    indexes[2] = 2;
    strings[2] = "North";
    numbers[0] = 12.3456789012;
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(Get(dlg, 2, 3), "North");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(indexes[2], 2) << "the third item, not the first of the same text";
    EXPECT_EQ(numbers[0], 12.3456789012);

    CGetCustomTractPlotInfo again;
    Bind(again);
    Later([&] {
        Put(again, 3, "SouthEast");
        Put(again, 1, "12.5");
        again.OnCommand(IDOK);
    });
    ASSERT_EQ(again.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(indexes[2], 1);
    EXPECT_EQ(numbers[0], 12.5);
}

TEST_F(CustomInfo, RequiredFieldsNeedThreeCancels) {
    flags[1] = 2;       // required
    flags[0] = 1 | 2;   // required but read only: no star, does not count
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(Get(dlg, 1, 1), "Count");
        EXPECT_EQ(Get(dlg, 1, 2), "Owner*");
        dlg.OnCommand(IDCANCEL);
        dlg.OnCommand(IDCANCEL);
        EXPECT_EQ(presenter.Count(), 2u);
        EXPECT_EQ(presenter.LastText(), "Required fields are present. Please exit via the OK button.");
        dlg.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
}

TEST_F(CustomInfo, RowsFollowTheShownFieldsToTheirEditors) {
    int barcodeRuns = 0;
    CustomInfoEditors editors;
    editors.barcode = [&](std::string& text, int, int row, bool) {
        ++barcodeRuns;
        EXPECT_EQ(row, 4);
        text = "ABC123";
        return 1;
    };
    SetCustomInfoEditors(&editors);
    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    Later([&] {
        EXPECT_EQ(dlg.FieldOfRow(4), 4) << "field 3 has no label, so field 4 is row 4";
        dlg.EditValue(4);
        EXPECT_EQ(Get(dlg, 2, 4), "+bc");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    SetCustomInfoEditors(nullptr);
    EXPECT_EQ(barcodeRuns, 1);
    EXPECT_EQ(strings[4], "ABC123");
}

// A custom dialog module of the test's own: it fills the data with a fill
// byte and reports a changed result.
int g_returnLength = 0;
// What the module was handed on its last run.
int g_seenLength = -1;
std::uint8_t g_seenFirst = 0;
int SetupEntry(void* record) {
    static_cast<CustomDialogSetupRecord*>(record)->capacity = 16;
    return 1;
}
int RunEntry(void* record, void* buffer) {
    auto* run = static_cast<CustomDialogRunRecord*>(record);
    g_seenLength = run->dataLength;
    g_seenFirst = run->bufferSize > 0 ? *static_cast<std::uint8_t*>(buffer) : 0;
    std::fill_n(static_cast<std::uint8_t*>(buffer), run->bufferSize, std::uint8_t(0xAB));
    run->dataLength = g_returnLength;
    run->result = 1;
    return 1;
}

struct CustomInfoData : CustomInfo {
    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        CustomDialogModule.QVCustomDialogProcedureSetup = &SetupEntry;
        CustomDialogModule.QVCustomDialogProcedureRun = &RunEntry;
    }
    void TearDown() override {
        CustomDialogModule.QVCustomDialogProcedureSetup = nullptr;
        CustomDialogModule.QVCustomDialogProcedureRun = nullptr;
    }
    void EditData() {
        CGetCustomTractPlotInfo dlg;
        Bind(dlg);
        dlg.Document = doc.get();
        Later([&] {
            dlg.EditValue(5);
            dlg.OnCommand(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    }
};

TEST_F(CustomInfoData, LongerDataIsAppendedShorterOverwritesInPlace) {
    const std::vector<std::uint8_t> old(8, 1);
    doc->CustomDataWritePos = 100;
    ASSERT_EQ(AppendCustomDataItem(*doc, old), 100);
    EncodeCustomDataRef(&numbers[5], 8, 100, 0);

    g_returnLength = 5;  // the module's whole 16-byte buffer is kept
    EditData();
    std::uint16_t length = 0;
    std::uint32_t offset = 0;
    std::uint8_t deleted = 0;
    DecodeCustomDataRef(numbers[5], &length, &offset, &deleted);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(offset, 112u) << "longer than the old item: appended";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadCustomDataItem(*doc, offset, 0xFFFF, bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(16, 0xAB));

    EditData();
    DecodeCustomDataRef(numbers[5], &length, &offset, &deleted);
    EXPECT_EQ(offset, 112u) << "the same length overwrites in place";
    EXPECT_EQ(doc->CustomDataWritePos, 132);
}

TEST_F(CustomInfoData, AnEditThatLeftNoDataHandsTheStoredItemAgain) {
    const std::vector<std::uint8_t> old(8, 1);
    doc->CustomDataWritePos = 100;
    ASSERT_EQ(AppendCustomDataItem(*doc, old), 100);
    EncodeCustomDataRef(&numbers[5], 8, 100, 0);

    CGetCustomTractPlotInfo dlg;
    Bind(dlg);
    dlg.Document = doc.get();
    Later([&] {
        g_returnLength = 0;  // a change without data: OK keeps the stored item
        dlg.EditValue(5);
        EXPECT_EQ(Get(dlg, 2, 5), "-cd");
        g_returnLength = 4;
        dlg.EditValue(5);
        EXPECT_EQ(g_seenLength, 8);
        EXPECT_EQ(g_seenFirst, 1) << "the stored item, read from the custom data file";
        dlg.OnCommand(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDCANCEL));
}

}  // namespace
