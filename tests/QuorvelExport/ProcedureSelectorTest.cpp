// The report options dialog, driven offscreen through its control ids.
#include "QuorvelExport/ProcedureSelector.h"

#include "QuorvelExport/ModuleHooks.h"
#include "QuorvelExport/ModuleState.h"

#include "tests/core/gui/DialogLayoutCheck.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qx;

const int kReportBoxes[25] = {1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1032, 1019, 1041, 1037, 1038,
                              1039, 1042, 1040, 1052, 1054, 1055, 1056, 1058, 1059, 1062, 1064, 1063};
const int kDualBoxes[6] = {1052, 1054, 1055, 1056, 1058, 1059};

class Selector : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_unique<ModuleState>();
        Hooks().ShowMessage = [this](const std::string& text, unsigned) {
            questions.push_back(text);
            return answer;
        };
    }
    void TearDown() override { ResetHooks(); }
    // A dialog on the given options, started as the run start starts it.
    std::unique_ptr<CProcedureSelector> Open(const ReportOptions& options = ReportOptions{}) {
        auto dialog = std::make_unique<CProcedureSelector>(*state, &names);
        dialog->FromOptions(options);
        dialog->Create();
        return dialog;
    }
    static void Click(CDialog& d, int id) { static_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); }
    static QComboBox* Combo(CDialog& d, int id) { return static_cast<QComboBox*>(d.GetDlgItem(id)); }

    qvguitest::AppGuard app;
    std::unique_ptr<ModuleState> state;
    std::vector<std::string> names = {"Species", "Grouping A", "Grouping B", "Grouping C"};
    std::vector<std::string> questions;
    int answer = static_cast<int>(IDNO);
};

// "Standard Reports Options" opens on every run: its nine choices must read
// cleanly, each combo box closed on its value, nothing covering another.
TEST_F(Selector, ReadsCleanlyWithEveryChoiceShowingItsValue) {
    auto dialog = Open();
    QApplication::processEvents();
    const std::filesystem::path dir = std::filesystem::path(QV_SCREENSHOT_DIR) / "dialogs";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString((dir / "CProcedureSelector.png").string())));
    for (const std::string& fault : qvguitest::LayoutFaults(dialog.get())) ADD_FAILURE() << fault;
    int combos = 0;
    for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(dialog.get())) continue;
        ++combos;
        EXPECT_FALSE(combo->currentText().isEmpty()) << dialog->GetDlgCtrlID(combo);
    }
    EXPECT_GE(combos, 9);
}

TEST_F(Selector, SelectAllChecksEveryReportAndAsksAboutThePivotTable) {
    ReportOptions options;
    options.PrimaryReportGroup = 1;  // the six dual-grouping boxes are disabled but still checked
    auto dialog = Open(options);
    for (int id : kDualBoxes) EXPECT_FALSE(dialog->IsItemEnabled(id)) << id;
    Click(*dialog, 1045);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("The pivot table requres about a GB of free memory. If you have a tablet", 0), 0u);
    for (int id : kReportBoxes) EXPECT_EQ(dialog->GetCheck(id), 1) << id;

    answer = static_cast<int>(IDYES);
    Click(*dialog, 1045);
    EXPECT_EQ(dialog->GetCheck(1040), 0);
    EXPECT_EQ(dialog->m_PivotTableData, 0);
    EXPECT_EQ(dialog->GetCheck(1011), 1);

    Click(*dialog, 1046);
    for (int id : kReportBoxes) EXPECT_EQ(dialog->GetCheck(id), 0) << id;
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(Selector, PivotQuestionOnlyWhenChecking) {
    auto dialog = Open();
    Click(*dialog, 1040);  // now checked
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(dialog->GetCheck(1040), 1);
    Click(*dialog, 1040);  // unchecked
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(Selector, PrimaryGroupingDisablesTheDualGroupingBoxes) {
    auto dialog = Open();
    dialog->SetCheck(1052, 1);
    Combo(*dialog, 1024)->setCurrentIndex(1);
    for (int id : kDualBoxes) EXPECT_FALSE(dialog->IsItemEnabled(id)) << id;
    EXPECT_EQ(dialog->GetCheck(1052), 1);
    Combo(*dialog, 1024)->setCurrentIndex(0);
    for (int id : kDualBoxes) EXPECT_TRUE(dialog->IsItemEnabled(id)) << id;
    EXPECT_EQ(Combo(*dialog, 1024)->itemText(1).toStdString(), "Grouping A");
    EXPECT_EQ(Combo(*dialog, 1051)->count(), 3);
}

TEST_F(Selector, DualGroupRoundTripAndMasksStartCleared) {
    ReportOptions options;
    options.DualReportGroup = 3;
    for (int i = 0; i < 10; ++i) state->Options.StratumMaskChange[i] = state->Options.StratumMaskTo[i] = 5;
    auto dialog = Open(options);
    EXPECT_EQ(Combo(*dialog, 1051)->currentIndex(), 2);
    for (int id : {1027, 1028, 1029, 1030, 1033, 1034, 1035, 1036})
        EXPECT_EQ(Combo(*dialog, id)->currentText().toStdString(), "NC") << id;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(state->Options.StratumMaskChange[i], 0);
    Combo(*dialog, 1029)->setCurrentIndex(2);  // Change 2: "$"
    Combo(*dialog, 1030)->setCurrentIndex(1);  // To 2: a space
    dialog->OnCommand(1);
    EXPECT_EQ(dialog->result(), static_cast<int>(IDOK));
    ReportOptions out;
    dialog->ToOptions(out);
    EXPECT_EQ(out.DualReportGroup, 3);
    EXPECT_EQ(state->Options.StratumMaskChange[1], 2);
    EXPECT_EQ(state->Options.StratumMaskTo[1], 1);
    EXPECT_EQ(state->Options.StratumMaskChange[0], 0);
}

TEST_F(Selector, OutOfRangeConfidenceKeepsTheDialogOpen) {
    qvtest::RecordingPresenter prompts;
    for (const char* confidence : {"99.95", "49"}) {
        auto dialog = Open();
        static_cast<QLineEdit*>(dialog->GetDlgItem(1043))->setText(confidence);
        dialog->OnCommand(1);
        EXPECT_TRUE(dialog->isVisible()) << confidence;
        EXPECT_EQ(prompts.LastText(), "Please enter a number between 50 and 99.9.") << confidence;
        EXPECT_EQ(dialog->m_ConfidencePercent, 95.0);
    }
}

TEST_F(Selector, TabOrderFollowsTheTemplate) {
    const std::vector<int> expected = {
        1024, 1051, 1025, 1008, 1009, 1023, 1010, 1043, 1044, 1045, 1046, 1011, 1039, 1038, 1012,
        1013, 1015, 1014, 1016, 1017, 1032, 1018, 1019, 1041, 1037, 1042, 1040, 1049, 1050, 1047,
        1048, 1020, 1021, 1022, 1031, 1026, 1027, 1029, 1033, 1035, 1028, 1030, 1034, 1036, 1,
        2,    1052, 1054, 1055, 1056, 1058, 1059, 1057, 1060, 1061, 1062, 1063, 1064};
    auto dialog = Open();
    // The controls the tab key reaches, in the order of the focus chain.
    std::vector<int> chain;
    QWidget* first = dialog->GetDlgItem(1024);
    QWidget* w = first;
    do {
        const int id = dialog->GetDlgCtrlID(w);
        if (id != 0 && (w->focusPolicy() & Qt::TabFocus) && dialog->GetDlgItem(id) == w) chain.push_back(id);
        w = w->nextInFocusChain();
    } while (w != first && chain.size() <= expected.size());
    EXPECT_EQ(chain, expected);
}

}  // namespace
