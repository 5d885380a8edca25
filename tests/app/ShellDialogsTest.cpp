// The menu stream, the menu selector and the lock dialogs.
#include "app/MenuSerialization.h"
#include "app/QuorvelView.h"
#include "app/ShellDialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

using qvguitest::Later;

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

void AppendText(std::vector<std::uint8_t>& bytes, const std::string& text) {
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The "&File" popup with "&New\tCtrl+N" (57600) and a separator.
std::vector<std::uint8_t> FileMenuBytes(std::uint32_t popupState, std::uint32_t itemState) {
    auto bytes = Bytes({2, int(popupState & 0xFF), int((popupState >> 8) & 0xFF), 0, 0});
    AppendText(bytes, "&File");
    auto item = Bytes({1, int(itemState), 0, 0, 0, 0x00, 0xE1, 0x00, 0x00});  // 57600 = 0xE100
    bytes.insert(bytes.end(), item.begin(), item.end());
    AppendText(bytes, "&New\tCtrl+N");
    bytes.push_back(0);
    bytes.push_back(3);
    return bytes;
}

TEST(MenuStream, FileMenuExample) {
    MenuItemData file;
    file.kind = MenuItemData::Popup;
    file.text = "&File";
    file.state = (2u << 16) | MF_POPUP;  // the item count is dropped
    MenuItemData item;
    item.id = 57600;
    item.text = "&New\tCtrl+N";
    item.state = MF_CHECKED;
    MenuItemData separator;
    separator.kind = MenuItemData::Separator;
    file.items = {item, separator};
    EXPECT_EQ(SerializeMenu({file}), FileMenuBytes(MF_POPUP, MF_CHECKED));
    EXPECT_TRUE(SerializeMenu({}).empty());
}

TEST(MenuStream, ReadsAQtMenuBar) {
    qvguitest::AppGuard app;
    QMenuBar bar;
    QMenu* file = bar.addMenu("&File");
    QAction* open = file->addAction("&New");
    open->setShortcut(QKeySequence("Ctrl+N"));
    open->setData(57600);
    file->addSeparator();
    EXPECT_EQ(SerializeMenu(ReadMenuItems(&bar)), FileMenuBytes(MF_POPUP, 0));
    open->setEnabled(false);
    EXPECT_EQ(SerializeMenu(ReadMenuItems(&bar)), FileMenuBytes(MF_POPUP, MF_GRAYED | MF_DISABLED));
}

TEST(MenuStream, LongTextIsCutTo255Bytes) {
    MenuItemData item;
    item.id = 7;
    item.text = std::string(300, 'a');
    const auto bytes = SerializeMenu({item});
    ASSERT_EQ(bytes.size(), 1u + 4 + 4 + 1 + 255);
    EXPECT_EQ(bytes[9], 255);
}

// ---- the selector ----

class MenuSelectorTest : public ::testing::Test {
protected:
    qvguitest::AppGuard app;
    CSettingsStore store{SettingsScope::User, "SelectorTest" + std::to_string(counter++)};
    MenuBarChoices choices;
    static inline int counter = 0;

    MenuSelectorOutcome Run(std::function<void(CMenuSelectorX&)> user, int button) {
        Later([user, button] {
            auto* dialog = dynamic_cast<CMenuSelectorX*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
            static_cast<QPushButton*>(dialog->GetDlgItem(button))->click();
        });
        return RunMenuSelector(choices, store);
    }
};

TEST_F(MenuSelectorTest, OkStoresTheToolbarsAndAlwaysTheDialogBars) {
    choices.DialogbarSelected = 4;
    const auto outcome = Run([](CMenuSelectorX& d) {
        EXPECT_EQ(d.GetCheck(CMenuSelectorX::IDC_BARS_ENHANCED), 1);
        EXPECT_FALSE(d.IsItemVisible(CMenuSelectorX::IDC_BARS_ORIGINAL));
        d.SetCheck(CMenuSelectorX::IDC_TOP_TOOLBAR, 0);
        d.SetCheck(CMenuSelectorX::IDC_LEFT_TOOLBAR, 1);
    }, IDOK);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.menuChanged);
    EXPECT_TRUE(outcome.rebuildDialogBars);
    EXPECT_TRUE(outcome.toolbarsChanged);
    EXPECT_EQ(choices.ToolbarsSelected, 2);
    EXPECT_EQ(store.GetInt("Options", "ToolbarsSelected", -1), 2);
    EXPECT_EQ(store.GetInt("Options", "DialogbarSelected", -1), 4);
    EXPECT_EQ(store.GetInt("Options", "MenuSelection", -1), -1);  // the same menu is not written
}

TEST_F(MenuSelectorTest, LegacyMenuAndNoBars) {
    const auto outcome = Run([](CMenuSelectorX& d) {
        d.SetCheck(CMenuSelectorX::IDC_MENU_LEGACY, 1);
        d.SetCheck(CMenuSelectorX::IDC_BARS_NONE, 1);
    }, IDOK);
    EXPECT_TRUE(outcome.menuChanged);
    EXPECT_EQ(choices.MenuSelection, 1);
    EXPECT_EQ(choices.Menu, 1);
    EXPECT_EQ(choices.DialogbarSelected, 0);
    EXPECT_EQ(store.GetInt("Options", "Menu", -1), 1);
}

TEST_F(MenuSelectorTest, CancelChangesNothing) {
    const MenuBarChoices before = choices;
    const auto outcome = Run([](CMenuSelectorX& d) { d.SetCheck(CMenuSelectorX::IDC_MENU_LEGACY, 1); }, IDCANCEL);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(choices.MenuSelection, before.MenuSelection);
    EXPECT_EQ(choices.ToolbarsSelected, before.ToolbarsSelected);
    EXPECT_EQ(store.GetInt("Options", "DialogbarSelected", -1), -1);
}

// ---- the lock dialogs ----

class LockDialogsTest : public ::testing::Test {
protected:
    qvguitest::AppGuard app;
    CMainFrameSettings settings{CSettingsStore(SettingsScope::User, "LockTest" + std::to_string(counter++))};
    static inline int counter = 0;
    void SetUp() override {
        InstallMainFrameSettings(&settings);
        SettingsLocked = 0;
    }
    void TearDown() override {
        InstallMainFrameSettings(nullptr);
        SettingsLocked = 0;
    }

    // Types into the open modal dialog and presses a button.
    static void Answer(std::function<void(CDialog&)> user, int button = IDOK) {
        Later([user, button] {
            auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            user(*dialog);
            static_cast<QPushButton*>(dialog->GetDlgItem(button))->click();
        });
    }
};

TEST_F(LockDialogsTest, PasswordTakesTwelveCharactersAndCaseCounts) {
    qvtest::RecordingPresenter presenter;
    CQuorvelView view;
    Answer([](CDialog& d) {
        auto* edit = static_cast<QLineEdit*>(d.GetDlgItem(CSetLockPassword::IDC_PASSWORD));
        EXPECT_EQ(edit->maxLength(), 12);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        d.SetItemText(CSetLockPassword::IDC_PASSWORD, "Secret");
        d.SetItemText(CSetLockPassword::IDC_VERIFY, "secret");
        static_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
        // Still open, both entries emptied; now they match.
        EXPECT_EQ(d.GetItemText(CSetLockPassword::IDC_PASSWORD), "");
        d.SetItemText(CSetLockPassword::IDC_PASSWORD, "Secret");
        d.SetItemText(CSetLockPassword::IDC_VERIFY, "Secret");
    });
    view.OnViewCommand(ID_SET_LOCK_PW);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(), "Passwords do not match");
    EXPECT_TRUE(settings.CheckLockPassword("Secret"));
    EXPECT_FALSE(settings.CheckLockPassword("secret"));

    // The lock opens only for the same text, case and all.
    Answer([](CDialog& d) {
        d.SetItemText(CLockUnlock::IDC_PASSWORD, "SECRET");
        d.SetCheck(CLockUnlock::IDC_APPLY_LOCK, 1);
    });
    view.OnViewCommand(ID_LOCK_UNLOCK);
    EXPECT_EQ(SettingsLocked, 0);
    Answer([](CDialog& d) {
        d.SetItemText(CLockUnlock::IDC_PASSWORD, "Secret");
        d.SetCheck(CLockUnlock::IDC_APPLY_LOCK, 1);
        static_cast<QComboBox*>(d.GetDlgItem(CLockUnlock::IDC_LEVEL))->setCurrentIndex(2);
    });
    view.OnViewCommand(ID_LOCK_UNLOCK);
    EXPECT_EQ(SettingsLocked, 1);
    EXPECT_EQ(settings.LockLevel, 2);
    EXPECT_EQ(settings.Store().GetInt("Window size", "IsLocked", -1), 1);
    EXPECT_EQ(settings.Store().GetInt("Window size", "LockLevel", -1), 2);
    EXPECT_TRUE(view.UpdateViewCommand(ID_LOCK_UNLOCK).checked);
    EXPECT_FALSE(view.UpdateViewCommand(ID_SET_LOCK_PW).enabled);

    // Opened again, it shows the level "High".
    Answer([](CDialog& d) {
        EXPECT_EQ(static_cast<QComboBox*>(d.GetDlgItem(CLockUnlock::IDC_LEVEL))->currentText(), "High");
    }, IDCANCEL);
    view.OnViewCommand(ID_LOCK_UNLOCK);
    EXPECT_EQ(SettingsLocked, 1);
}

TEST_F(LockDialogsTest, MeasurementSystemKeepsItsFactorInRange) {
    qvtest::RecordingPresenter presenter;
    CMeasurementsystemDlg dialog;
    dialog.m_metric = 1;
    dialog.m_metricSwitchEnabled = 0;
    Answer([](CDialog& d) {
        // Greyed but still showing the state.
        EXPECT_FALSE(d.IsItemEnabled(CMeasurementsystemDlg::IDC_METRIC));
        EXPECT_EQ(d.GetCheck(CMeasurementsystemDlg::IDC_METRIC), 1);
        d.SetItemText(CMeasurementsystemDlg::IDC_LOGS_TO_FEET, "101");
        static_cast<QPushButton*>(d.GetDlgItem(IDOK))->click();
        EXPECT_TRUE(d.isVisible());
        d.SetItemText(CMeasurementsystemDlg::IDC_LOGS_TO_FEET, "80");
    });
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dialog.m_logsToFeetMetric, 80u);
    EXPECT_EQ(presenter.Count(), 1u);
}

}  // namespace
