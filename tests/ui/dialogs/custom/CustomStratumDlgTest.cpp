// The custom stratum record editor offscreen through its document command:
// records found by their stored names, appended once, deleted, compacted in
// one press, and the document marked whenever a button wrote records.
#include <gtest/gtest.h>

#include "document/commands/CustomDesignCommands.h"
#include "document/model/CustomFieldDefinition.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/custom/CustomStratumDlg.h"

namespace {

using qvguitest::Later;
using S = CCustoStratumEdit;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

struct CustomStrataTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        InstallCustoStratumEdit(true);
        doc->CustomStratumDefaultTexts[0] = "def";
        doc->SetModifiedFlag(false);
    }
    void TearDown() override { InstallCustoStratumEdit(false); }

    void AddRecords(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            doc->ResetStratumRecord();
            doc->StratumId = name;
            doc->CustomStratumTexts[0] = std::string("v-") + name;
            ASSERT_EQ(doc->WriteStratumRecord(doc->StratumRecordCount, 0), 1);
            ++doc->StratumRecordCount;
        }
        doc->SetModifiedFlag(false);
    }
    std::vector<std::string> RecordNames() {
        std::vector<std::string> names;
        for (int i = 0; i < doc->StratumRecordCount; ++i) {
            EXPECT_EQ(doc->ReadStratumRecord(static_cast<std::uint32_t>(i), 0), 1);
            names.push_back(doc->StratumId);
        }
        return names;
    }
    static S* Active() { return dynamic_cast<S*>(QApplication::activeModalWidget()); }
    int Run(std::function<void(S&)> script) {
        Later([script] {
            S* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
        });
        return EditCustomStrata(*doc);
    }
    static void Choose(S& dlg, int index) {
        dlg.m_selected = index;
        dlg.UpdateData(false);
    }
};

TEST_F(CustomStrataTest, CompactingRemovesEveryUnlistedRecordAtOnce) {
    struct Case {
        std::vector<std::string> listed;
        int answer;  // to "destroy unused custom record data?"
        std::vector<std::string> kept;
        bool reported;  // "has been deleted" shown
        bool modified;
    };
    const int yes = static_cast<int>(IDYES), no = static_cast<int>(IDNO);
    const Case cases[] = {
        {{"A", "C", "North Ridge"}, yes, {"A", "C", "NorthRidge"}, true, true},
        {{"A"}, yes, {"A"}, true, true},
        // Nothing unused: no question, and the list is told as clean.
        {{"A", "B", "C", "North Ridge"}, yes, {"A", "B", "C", "NorthRidge"}, true, false},
        // Declined: the marks are written, nothing is removed, nothing is told as deleted.
        {{"A", "C"}, no, {"A", "B", "C", "NorthRidge"}, false, true},
    };
    for (const Case& c : cases) {
        doc->StratumRecordCount = 0;
        AddRecords({"A", "B", "C", "North Ridge"});
        doc->StratumNames = c.listed;
        presenter.Clear();
        presenter.QueueAnswer(c.answer);
        ASSERT_EQ(Run([](S& d) {
                      d.OnCompactList();
                      d.OnCommand(IDCANCEL);  // the close box
                  }),
                  kCancel);
        EXPECT_EQ(RecordNames(), c.kept);
        EXPECT_EQ(presenter.LastText() == "Unused custom strata data has been deleted.", c.reported);
        EXPECT_EQ(doc->IsModified(), c.modified) << "records written are a change, however the dialog ends";
    }
    // The kept records keep their values in order.
    ASSERT_EQ(doc->ReadStratumRecord(2, 0), 1);
    EXPECT_EQ(doc->CustomStratumTexts[0], "v-C");
}

TEST_F(CustomStrataTest, EditingFindsTheStoredNameAndAppendsOnlyNewStrata) {
    doc->StratumNames = {"North Ridge", "south"};
    AddRecords({"South"});
    int edits = 0;
    auto edit = [&](int index, int answer, const char* value) {
        return Run([&, index, answer, value](S& d) {
            d.runRecordEditor = [&, answer, value] {
                ++edits;
                EXPECT_EQ(doc->CustomStratumTexts[0].rfind(edits == 1 ? "def" : "", 0), 0u);
                doc->CustomStratumTexts[0] = value;
                return answer;
            };
            Choose(d, index);
            d.OnEditSelected();
            d.grab().save(QString::fromStdString(qvguitest::RenderPath("CustomStrata.png")));
            d.OnCommand(IDOK);
        });
    };
    ASSERT_EQ(edit(0, kCancel, "x"), kOk);
    EXPECT_EQ(doc->StratumRecordCount, 1) << "a cancelled editor appends nothing";
    ASSERT_EQ(Run([](S& d) {
                  d.runRecordEditor = [] { return kOk; };
                  Choose(d, 0);
                  d.OnEditSelected();
                  d.OnCommand(IDOK);
              }),
              kOk);
    EXPECT_EQ(doc->StratumRecordCount, 1) << "OK on the values as they came appends nothing";
    ASSERT_EQ(edit(0, kOk, "one"), kOk);
    ASSERT_EQ(edit(0, kOk, "two"), kOk);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"South", "NorthRidge"}));
    ASSERT_EQ(doc->ReadStratumRecord(1, 0), 1);
    EXPECT_EQ(doc->CustomStratumTexts[0], "two");
    // Letter case still tells names apart: "south" is not "South".
    ASSERT_EQ(edit(1, kOk, "lower"), kOk);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"South", "NorthRidge", "south"}));
}

TEST_F(CustomStrataTest, DeletingOneOrAllAndTheMessages) {
    doc->StratumNames = {"A", "B", "Z"};
    AddRecords({"A", "B"});
    presenter.QueueAnswer(static_cast<int>(IDNO));
    ASSERT_EQ(Run([](S& d) {
                  Choose(d, 0);
                  d.OnDeleteSelected();  // answered No: marked, kept
                  Choose(d, 2);
                  d.OnDeleteSelected();
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
    EXPECT_EQ(presenter.LastText(), "No record found for selected stratum.");
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(doc->IsModified());

    presenter.Clear();
    ASSERT_EQ(Run([](S& d) {
                  Choose(d, 1);
                  d.OnDeleteSelected();  // removes B and the A marked before
                  d.OnCommand(IDOK);
              }),
              kOk);
    EXPECT_EQ(doc->StratumRecordCount, 0);

    AddRecords({"A", "B"});
    presenter.QueueAnswer(static_cast<int>(IDYES));
    ASSERT_EQ(Run([this](S& d) {
                  d.OnDeleteAll();
                  d.runRecordEditor = [this] {
                      doc->CustomStratumTexts[0] = "b";
                      return kOk;
                  };
                  Choose(d, 1);
                  d.OnEditSelected();
                  d.SetCheck(S::kRemoveOnNewId, 1);
                  d.OnCommand(IDOK);
              }),
              kOk);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(doc->RemoveStrataListOnNew, 1);

    doc->StratumNames.clear();
    presenter.Clear();
    ASSERT_EQ(Run([](S& d) {
                  d.OnEditSelected();
                  d.OnCommand(IDCANCEL);
              }),
              kCancel);
    EXPECT_EQ(presenter.LastText(), "No custom strata to edit.");
    EXPECT_EQ(doc->RemoveStrataListOnNew, 1);
}

}  // namespace
