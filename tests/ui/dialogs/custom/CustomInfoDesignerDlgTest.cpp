// The custom information designer offscreen through its document command:
// cleaned labels, drop-list defaults, type rules, the checks of OK (which
// write nothing when they refuse), the tree masks, the tract values and the
// definitions after a save and reload.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "document/commands/CustomDesignCommands.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/CustomFieldDefinition.h"
#include "document/commands/DocumentCommandTable.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/custom/CustomInfoDesignerDlg.h"

namespace {

using qvguitest::Later;
using C = CCustomInfoDesigner;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct DesignerTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        doc->SetModifiedFlag(false);
        InstallCustomInfoDesigner(true);
    }
    void TearDown() override { InstallCustomInfoDesigner(false); }

    static C* Active() { return dynamic_cast<C*>(QApplication::activeModalWidget()); }
    static std::string Cell(C& dlg, int col, int row) {
        std::string text;
        GridWndGetValue(dlg.Grid().AttachedControl(), col, row, text);
        return text;
    }
    static void Put(C& dlg, int col, int row, const std::string& text) {
        GridWndSetValue(dlg.Grid().AttachedControl(), col, row, text);
        dlg.OnCellChanged(col, row);
    }
    static bool Locked(C& dlg, int col, int row) { return GridGetLock(dlg.Grid().AttachedControl(), col, row) != 0; }
    // Runs the level's designer; script edits the open dialog and ends it.
    int Run(int level, std::function<void(C&)> script) {
        Later([script] {
            C* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        return RunCustomInfoDesigner(*doc, level);
    }
};

TEST_F(DesignerTest, LabelsAreCleanedAndAnEmptyLabelTakesTheFieldOutOfUse) {
    ASSERT_EQ(Run(1, [](C& d) {
                  EXPECT_EQ(d.windowTitle().toStdString(), "Custom Plot Level Information Defintion");
                  d.SetCheck(C::kImplementId, 1);
                  Put(d, C::kUse, 1, "1");
                  Put(d, C::kLabel, 1, " Soil %type ");
                  Put(d, C::kUse, 2, "1");
                  Put(d, C::kLabel, 2, "  ");
                  d.grab().save(QString::fromStdString(qvguitest::RenderPath("CustomInfoDesigner.png")));
                  d.OnCommand(IDOK);
              }),
              kOk);
    const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 1);
    EXPECT_EQ(f.LABEL[0], "Soiltype");
    EXPECT_EQ(f.DEFINED[0], 1);
    EXPECT_EQ(f.DEFINED[1], 0);
    EXPECT_EQ(doc->CustomPlotFieldsDefined, 1);
    EXPECT_TRUE(doc->IsModified());

    // The definitions come back from the file.
    const std::string path = (std::filesystem::path(folders.appData) / "designer.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    auto fresh = std::make_unique<CQuorvelDoc>();
    fresh->ResetDocumentDefaults(0);
    ASSERT_EQ(fresh->LoadDocumentChecked(path, 1), 1);
    const CustomFieldDefinition g = CustomFieldDefinitionsOf(*fresh, 1);
    EXPECT_EQ(g.LABEL[0], "Soiltype");
    EXPECT_EQ(g.DEFINED[0], 1);
    EXPECT_EQ(fresh->CustomPlotFieldsDefined, 1);
}

TEST_F(DesignerTest, DropListDefaultsWithAndWithoutNoSelection) {
    struct Case {
        const char* items;
        const char* typed;
        const char* ns;
        std::uint8_t index;
        const char* stored;
    };
    const Case cases[] = {{"A\tB\tC", "B", "0", 1, "B"},  {"A\tB\tC", "X", "0", 0, "A"},
                          {"A\tB\tC", "X", "1", 255, ""}, {"", "X", "0", 255, ""},
                          {"", "X", "1", 255, ""},        {"A\tB\tC", "C", "1", 2, "C"}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(3, [&](C& d) {
                      Put(d, C::kLabel, 1, "Kind");
                      Put(d, C::kType, 1, "2");
                      Put(d, C::kMaxLength, 1, "8");
                      d.runListEditor = [&](std::string& list, int maxLength) {
                          EXPECT_EQ(maxLength, 8);
                          list = c.items;
                          return kOk;
                      };
                      d.EditListItems(C::kViewList, 1, 0);
                      Put(d, C::kDefaultString, 1, c.typed);
                      Put(d, C::kNoSelection, 1, c.ns);
                      d.OnCommand(IDOK);
                  }),
                  kOk);
        const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 3);
        EXPECT_EQ(f.COMBOBOX_INDEX[0], c.index) << c.items << "/" << c.typed << "/" << c.ns;
        EXPECT_EQ(f.STRING_DEF_VALUE[0], c.stored) << c.items << "/" << c.typed << "/" << c.ns;
        EXPECT_EQ(f.COMBOBOX_DATA[0], c.items);
        EXPECT_EQ((f.INFO_FLAGS[0] & 0x4) != 0, c.ns[0] == '1');
    }
}

TEST_F(DesignerTest, TypeRulesOpenAndLockTheRowsCells) {
    struct Case {
        const char* type;
        bool minOpen, defaultOpen, listOpen, stringOpen, nsOpen;
    };
    const Case cases[] = {{"0", true, true, false, false, false}, {"1", false, false, false, true, false},
                          {"2", false, false, true, true, true},   {"3", false, false, true, true, false},
                          {"4", false, false, false, false, false}, {"5", false, true, false, false, false},
                          {"", true, true, false, false, false}};
    ASSERT_EQ(Run(0, [&](C& d) {
                  for (const Case& c : cases) {
                      Put(d, C::kType, 2, "2");
                      Put(d, C::kNoSelection, 2, "1");
                      Put(d, C::kType, 2, c.type);
                      EXPECT_EQ(!Locked(d, C::kMin, 2), c.minOpen) << c.type;
                      EXPECT_EQ(!Locked(d, C::kDefault, 2), c.defaultOpen) << c.type;
                      EXPECT_EQ(!Locked(d, C::kViewList, 2), c.listOpen) << c.type;
                      EXPECT_EQ(!Locked(d, C::kDefaultString, 2), c.stringOpen) << c.type;
                      EXPECT_EQ(!Locked(d, C::kNoSelection, 2), c.nsOpen) << c.type;
                      if (!c.nsOpen) {
                          EXPECT_EQ(Cell(d, C::kNoSelection, 2), "0") << "a locked NS box is cleared";
                      }
                  }
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
}

TEST_F(DesignerTest, RefusedRowsWriteNothingAndCancelLeavesTheDocument) {
    struct Case {
        int col;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {C::kRequired, "1", "Read only fields cannot be required fileds. Please correect."},
        {C::kMaxLength, "256", "Max str len must be a whole number from 0 to 255."},
        {C::kMaxLength, "-1", "Max str len must be a whole number from 0 to 255."},
        {C::kWidth, "70000", "Col width must be a whole number from 0 to 65535."},
        {C::kDecimals, "300", "Decimals must be a whole number from 0 to 255."},
    };
    for (const Case& c : cases) {
        presenter.Clear();
        doc->SetModifiedFlag(false);
        ASSERT_EQ(Run(1, [&](C& d) {
                      Put(d, C::kUse, 1, "1");
                      Put(d, C::kLabel, 1, "First");
                      Put(d, C::kType, 3, "1");
                      Put(d, C::kReadOnly0, 3, "1");
                      Put(d, c.col, 3, c.value);
                      d.OnCommand(IDOK);
                      EXPECT_EQ(presenter.LastText(), c.message);
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_EQ(d.Grid().GetActiveCol(), c.col);
                      EXPECT_EQ(d.Grid().GetActiveRow(), 3);
                      d.OnCommand(IDCANCEL);
                  }),
                  kCancel);
        const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 1);
        EXPECT_EQ(f.LABEL[0], "") << "the rows before the refused one are not written";
        EXPECT_EQ(f.DEFINED[0], 0);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST_F(DesignerTest, NormalisationByType) {
    ASSERT_EQ(Run(2, [](C& d) {
                  Put(d, C::kLabel, 1, "Dlg");
                  Put(d, C::kType, 1, "5");
                  Put(d, C::kDefault, 1, "2.5");
                  Put(d, C::kLabel, 2, "Chr");
                  Put(d, C::kType, 2, "0");
                  Put(d, C::kMin, 2, "5");
                  Put(d, C::kMax, 2, "7");
                  Put(d, C::kDecimals, 2, "2");
                  Put(d, C::kType, 2, "1");
                  Put(d, C::kLabel, 3, "Num");
                  Put(d, C::kMin, 3, "50");
                  Put(d, C::kMax, 3, "20");
                  d.OnCommand(IDOK);
              }),
              kOk);
    const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 2);
    EXPECT_EQ(f.DOUBLE_DEF_VALUE[0], 3.0);
    EXPECT_EQ(f.DOUBLE_MIN_VALUE[1], 0.0);
    EXPECT_EQ(f.DOUBLE_MAX_VALUE[1], 99.0);
    EXPECT_EQ(f.DOUBLE_PRECISION[1], 0);
    EXPECT_EQ(f.DOUBLE_MIN_VALUE[2], 20.0) << "a minimum above the maximum is lowered";
    EXPECT_EQ(f.CHAR_LENGTH[2], 0) << "a row keeping its type keeps the length it does not use";
}

// Definitions as a template may hold them, out of the form the designer
// would give them: a numeric field without a text length and with limits
// finer than the grid shows, a character field and a drop list without a
// default item, a drop list default that is no item, read-only bits that
// the tree grid's masks do not repeat.
void PutDefinitionsOutOfForm(CQuorvelDoc& doc, int level) {
    const CustomFieldDefinition f = CustomFieldDefinitionsOf(doc, level);
    const struct {
        std::int16_t type;
        const char* label;
        double minimum, maximum, defaultValue;
        std::uint8_t charLength, comboIndex;
        const char* list;
        const char* stringDefault;
        std::int16_t flags;
    } rows[] = {{0, "Site", 0.1234567, 120.0000004, 0.5000001, 0, 255, "", "", 0x6},
                {1, "Canopy", 3, 50, 7, 20, 255, "", "Open", 0x4},
                {2, "Aspect", 0, 99, 0, 20, 255, "North\tSouth", "East", 0x1},
                {5, "Form", 0, 99, 2.5, 3, 0, "", "", 0x5}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        f.DEFINED[i] = 1;
        f.TYPE[i] = rows[i].type;
        f.LABEL[i] = rows[i].label;
        f.DOUBLE_MIN_VALUE[i] = rows[i].minimum;
        f.DOUBLE_MAX_VALUE[i] = rows[i].maximum;
        f.DOUBLE_DEF_VALUE[i] = rows[i].defaultValue;
        f.CHAR_LENGTH[i] = rows[i].charLength;
        f.COMBOBOX_INDEX[i] = rows[i].comboIndex;
        f.COMBOBOX_DATA[i] = rows[i].list;
        f.STRING_DEF_VALUE[i] = rows[i].stringDefault;
        f.INFO_FLAGS[i] = rows[i].flags;
    }
    CustomLevelImplementFlag(doc, level) = 1;
    if (level == 0) {
        doc.CustomTractTexts[1] = "Closed";
        doc.CustomTractValues[0] = 42.0;
    }
}

// OK with nothing changed keeps every stored bit, at every level, whatever
// form the stored definitions are in.
TEST_F(DesignerTest, UnchangedOkKeepsEveryStoredBit) {
    const std::string path = (std::filesystem::path(folders.appData) / "kept.qvd").string();
    for (int level : {0, 1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        doc->ResetDocumentDefaults(0);
        PutDefinitionsOutOfForm(*doc, level);
        doc->TreeFieldDesignerOptions = {0x1FF, 1 << 21, 0};
        // The first save settles what saving itself brings into line.
        ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        const std::string before = qvtest::ReadFileBytes(path);
        doc->SetModifiedFlag(false);
        ASSERT_EQ(Run(level, [](C& d) { d.OnCommand(IDOK); }), kOk);
        EXPECT_FALSE(doc->IsModified());
        ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
        const std::string after = qvtest::ReadFileBytes(path);
        std::size_t at = 0;
        while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
        EXPECT_TRUE(after == before) << "the saved document changed from offset " << at << " of " << before.size();
    }
}

// A changed cell writes its own value; the row's other values, and its
// type's unused ones, stay as stored until its type is changed.
TEST_F(DesignerTest, AChangedCellLeavesTheRowsOtherValues) {
    PutDefinitionsOutOfForm(*doc, 3);
    ASSERT_EQ(Run(3, [](C& d) {
                  Put(d, C::kLabel, 1, "SiteIndex");
                  Put(d, C::kLabel, 2, "Cover");
                  Put(d, C::kType, 4, "1");
                  d.OnCommand(IDOK);
              }),
              kOk);
    const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 3);
    EXPECT_EQ(f.LABEL[0], "SiteIndex");
    EXPECT_EQ(f.DOUBLE_MIN_VALUE[0], 0.1234567);
    EXPECT_EQ(f.DOUBLE_MAX_VALUE[0], 120.0000004);
    EXPECT_EQ(f.DOUBLE_DEF_VALUE[0], 0.5000001);
    EXPECT_EQ(f.CHAR_LENGTH[0], 0);
    EXPECT_EQ(f.COMBOBOX_INDEX[0], 255);
    EXPECT_EQ(f.INFO_FLAGS[0], 0x6) << "a locked NS box left alone keeps its bit";
    EXPECT_EQ(f.LABEL[1], "Cover");
    EXPECT_EQ(f.COMBOBOX_INDEX[1], 255);
    EXPECT_EQ(f.DOUBLE_MIN_VALUE[1], 3.0);
    EXPECT_EQ(f.STRING_DEF_VALUE[2], "East") << "an untouched drop list keeps its default";
    // The Dialog row made Character drops what a character field does not use.
    EXPECT_EQ(f.TYPE[3], 1);
    EXPECT_EQ(f.DOUBLE_DEF_VALUE[3], 0.0);
    EXPECT_EQ(f.INFO_FLAGS[3], 0x1) << "its NS box, locked by the new type, is cleared";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DesignerTest, TreeMasksOnlyForTheFirstTwelveFields) {
    doc->TreeFieldDesignerOptions = {0x1FF, 0, 0};  // bits 0-8 belong to the grid's standard columns
    ASSERT_EQ(Run(2, [](C& d) {
                  EXPECT_TRUE(d.IsItemVisible(1711)) << "the tree designer shows all three read-only texts";
                  Put(d, C::kReadOnly0, 1, "1");    // field 0: bit 20
                  Put(d, C::kReadOnly2, 12, "1");   // field 11: bit 31
                  Put(d, C::kReadOnly1, 13, "1");   // field 12: no mask bit
                  Put(d, C::kReadOnly0, 22, "1");   // field 21: no mask bit
                  d.OnCommand(IDOK);
              }),
              kOk);
    EXPECT_EQ(static_cast<std::uint32_t>(doc->TreeFieldDesignerOptions[0]), 0x1FFu | (1u << 20));
    EXPECT_EQ(static_cast<std::uint32_t>(doc->TreeFieldDesignerOptions[1]), 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(doc->TreeFieldDesignerOptions[2]), 1u << 31);
    const CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 2);
    EXPECT_EQ(f.INFO_FLAGS[12] & 0x7, 0x2);
    EXPECT_EQ(f.INFO_FLAGS[21] & 0x7, 0x1);
}

TEST_F(DesignerTest, OnlyChangedTractFieldsResetTheirValues) {
    CustomFieldDefinition f = CustomFieldDefinitionsOf(*doc, 0);
    for (int i = 0; i < 2; ++i) {
        f.LABEL[i] = i == 0 ? "Owner" : "Acres";
        f.DEFINED[i] = 1;
        f.TYPE[i] = static_cast<std::int16_t>(i == 0 ? 1 : 0);
    }
    f.CHAR_LENGTH[0] = 20;
    doc->CustomTractTexts[0] = "Smith";
    doc->CustomTractValues[1] = 42.0;
    doc->SetModifiedFlag(false);
    ASSERT_EQ(Run(0, [](C& d) { d.OnCommand(IDOK); }), kOk);
    EXPECT_EQ(doc->CustomTractTexts[0], "Smith");
    EXPECT_EQ(doc->CustomTractValues[1], 42.0);
    EXPECT_FALSE(doc->IsModified()) << "an unchanged OK changes nothing";

    ASSERT_EQ(Run(0, [](C& d) {
                  Put(d, C::kDefault, 2, "7");
                  d.OnCommand(IDOK);
              }),
              kOk);
    EXPECT_EQ(doc->CustomTractTexts[0], "Smith");
    EXPECT_EQ(doc->CustomTractValues[1], 7.0);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DesignerTest, CommandRules) {
    EXPECT_EQ(FindDocumentCommand(32876)->rule, UpdateRule::UnlockedWithoutPlots);
    EXPECT_EQ(FindDocumentCommand(32878)->rule, UpdateRule::UnlockedWithoutPlots);
    EXPECT_EQ(FindDocumentCommand(32931)->rule, UpdateRule::Lock);
}

}  // namespace
