// The advanced computation settings offscreen through the command's dialog
// interface: the maximum number of logs shown one lower and limited, the
// bolt length in decimetres that does not drift on an unchanged OK, the
// log-count factor kept in tenths, the guarded special convention, and the
// command that copies the values into the document, the main window and
// the profile.
#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/commands/dialogs/OptionDialogs.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/OptionDialogCommands.h"
#include "platform/SettingsStore.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/options/AdvancedComputationsDlg.h"

namespace {

using qvguitest::Later;
using C = CAdavncedComputations;

struct AdvancedComputations : qvtest::DocumentDialogTest {
    // Runs the real dialog behind the command interface with body.
    int Run(IAdavncedComputations& d, const std::function<void(C&)>& body) {
        Later([&] {
            auto* dlg = static_cast<C*>(QApplication::activeModalWidget());
            body(*dlg);
            if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
        });
        return d.DoModal();
    }
    static void Choose(C& dlg, int id, int index) {
        qobject_cast<QComboBox*>(dlg.GetDlgItem(id))->setCurrentIndex(index);
    }
};

TEST_F(AdvancedComputations, MaximumLogsShownOneLowerAndLimited) {
    struct Case {
        const char* typed;
        bool accepted;
        int stored;
    };
    for (const Case c : {Case{"350", true, 351}, Case{"1", true, 2}, Case{"0", false, 8}, Case{"351", false, 8}}) {
        presenter.Clear();
        auto d = MakeAdavncedComputations();
        d->maxLogs = 8;
        const int result = Run(*d, [&](C& dlg) {
            EXPECT_EQ(dlg.GetItemText(C::IDC_MAX_LOGS), "7");
            dlg.SetItemText(C::IDC_MAX_LOGS, c.typed);
            dlg.OnCommand(IDOK);
        });
        EXPECT_EQ(result, c.accepted ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL)) << c.typed;
        EXPECT_EQ(d->maxLogs, c.stored) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(presenter.LastText(), "Please enter an integer between 1 and 350.");
        }
    }
}

TEST_F(AdvancedComputations, MetricBoltLengthKeepsItsFeetWhenUntouched) {
    MeasurementSystem = 1;
    struct Case {
        const char* typed;  // null: left as shown
        float feet;
    };
    for (const Case c : {Case{nullptr, 4.0f}, Case{"15", 15.0f * 0.32808399f}}) {
        auto d = MakeAdavncedComputations();
        d->boltLength = 4.0f;
        ASSERT_EQ(Run(*d,
                      [&](C& dlg) {
                          EXPECT_EQ(dlg.GetItemText(C::IDC_BOLT_LENGTH), "12.2");
                          EXPECT_FALSE(dlg.IsItemEnabled(C::IDC_LOGS_TO_FEET)) << "the factor is English only";
                          if (c.typed) dlg.SetItemText(C::IDC_BOLT_LENGTH, c.typed);
                          dlg.OnCommand(IDOK);
                      }),
                  static_cast<int>(IDOK));
        EXPECT_FLOAT_EQ(d->boltLength, c.feet);
        if (!c.typed) {
            EXPECT_EQ(d->boltLength, 4.0f) << "exactly the stored value";
        }
    }
    auto d = MakeAdavncedComputations();
    Run(*d, [&](C& dlg) {
        dlg.SetItemText(C::IDC_BOLT_LENGTH, "0.2");
        dlg.OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(), "Please enter a number between 0.3 and 100.");
    });
}

TEST_F(AdvancedComputations, FactorInTenthsConventionsAndCancel) {
    auto d = MakeAdavncedComputations();
    d->logsToFeet = 16.0;
    d->plotCount = 3;
    d->specialConvention = 2;
    d->oddDbhClassLowerBound = 4;
    ASSERT_EQ(Run(*d,
                  [&](C& dlg) {
                      EXPECT_EQ(dlg.GetItemText(C::IDC_LOGS_TO_FEET), "16");
                      EXPECT_FALSE(dlg.IsItemEnabled(C::IDC_ODD_BOUND));
                      EXPECT_FALSE(dlg.IsItemEnabled(C::IDC_USE_NEW_INTERFACE));
                      auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(C::IDC_SPECIAL_CONVENTION));
                      ASSERT_EQ(combo->count(), 30);
                      EXPECT_EQ(combo->itemText(18).toStdString(), "Batch Interface");
                      dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("AdvancedComputations.png")));
                      presenter.QueueAnswer(IDNO);
                      combo->setCurrentIndex(4);
                      EXPECT_EQ(presenter.LastText(), "Changing the Special convention of a document is dangerous. Contine.");
                      EXPECT_EQ(combo->currentIndex(), 2) << "declined: the previous convention comes back";
                      presenter.QueueAnswer(IDYES);
                      combo->setCurrentIndex(8);
                      dlg.SetItemText(C::IDC_LOGS_TO_FEET, "16.3");
                      Choose(dlg, C::IDC_TRIM, 3);
                      dlg.OnCommand(IDOK);
                  }),
              static_cast<int>(IDOK));
    EXPECT_EQ(d->specialConvention, 8);
    EXPECT_EQ(static_cast<float>(d->logsToFeet), 16.3f) << "the factor as typed; the command keeps its whole part";
    EXPECT_EQ(d->trimDisposition, 3);
    EXPECT_EQ(d->oddDbhClassLowerBound, 4) << "passes through";
    EXPECT_EQ(presenter.LastText().rfind("Warning. Keeping trim cubic volume", 0), 0u);

    // Without plots nothing is asked; Cancel gives nothing back.
    presenter.Clear();
    auto again = MakeAdavncedComputations();
    again->specialConvention = 2;
    EXPECT_EQ(Run(*again,
                  [&](C& dlg) {
                      Choose(dlg, C::IDC_SPECIAL_CONVENTION, 5);
                      dlg.SetItemText(C::IDC_MAX_LOGS, "20");
                      dlg.OnCommand(IDCANCEL);
                  }),
              static_cast<int>(IDCANCEL));
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(again->specialConvention, 2);
    EXPECT_EQ(again->maxLogs, 8);
}

TEST_F(AdvancedComputations, SuppressedEnglishUnitsHideButPassThrough) {
    SuppressEnglishVUs = 1;
    auto d = MakeAdavncedComputations();
    d->boardFootRule = 2;
    d->scribnerApproximation = 1;
    d->useSouthernDoyle = 0;
    d->logsToFeet = 12.0;
    ASSERT_EQ(Run(*d,
                  [&](C& dlg) {
                      for (int id : {C::IDC_BOARD_FOOT_RULE, C::IDC_SCRIBNER, C::IDC_SOUTHERN_DOYLE,
                                     C::IDC_LOGS_TO_FEET})
                          EXPECT_FALSE(dlg.IsItemVisible(id)) << id;
                      dlg.OnCommand(IDOK);
                  }),
              static_cast<int>(IDOK));
    EXPECT_EQ(d->boardFootRule, 2);
    EXPECT_EQ(d->scribnerApproximation, 1);
    EXPECT_EQ(d->useSouthernDoyle, 0);
    EXPECT_EQ(d->logsToFeet, 12.0);
}

// The command with a scripted dialog that changes what the test says.
struct ScriptedAdvanced : IAdavncedComputations {
    std::function<void(IAdavncedComputations&)> edit;
    int result = IDOK;
    int DoModal() override {
        if (edit) edit(*this);
        return result;
    }
};

TEST_F(AdvancedComputations, CommandCopiesBackAndWritesTheProfile) {
    MainFrameDocumentSettings frame;
    MainFrameSettings = &frame;
    doc->CubicBoltLength = 4.0f;
    doc->LogsToFeetEnabled = 1;
    doc->SpecialConvention = 4;
    doc->SetModifiedFlag(false);
    ScriptedAdvanced seen;
    OptionDialogs().CAdavncedComputations = [&] {
        auto s = std::make_unique<ScriptedAdvanced>();
        s->edit = [&](IAdavncedComputations& d) {
            static_cast<IAdavncedComputations&>(seen) = d;
            d.maxLogs = 351;
            d.logsToFeet = 16.5;
            d.boltLength = 5.0f;
            d.stratumCase = 1;
        };
        return s;
    };
    EXPECT_EQ(EditMiscComputationOptions(*doc), static_cast<int>(IDOK));
    OptionDialogs().CAdavncedComputations = nullptr;
    MainFrameSettings = nullptr;
    EXPECT_EQ(seen.maxLogs, 8);
    EXPECT_EQ(seen.logsToFeet, 16.0);
    EXPECT_EQ(seen.specialConvention, 4);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(presenter.LastText(), kMsgRestartForCaseRules);
    EXPECT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(doc->StratumIdCase, 1);
    EXPECT_EQ(doc->CubicBoltLength, 5.0f);
    EXPECT_EQ(doc->LogsToFeetEnabled, 0) << "convention 4 clears it even when it was already 4";
    EXPECT_EQ(frame.MaxLogs, 351);
    EXPECT_EQ(frame.LogsToFeet, 165) << "16.5 in tenths";
    CSettingsStore store(SettingsScope::User);
    EXPECT_EQ(store.GetInt("Options", "MaxLogs", 0), 351);
    EXPECT_EQ(store.GetInt("Options", "LogsToFeet", 0), 165);
}

TEST_F(AdvancedComputations, CommandCancelChangesNothing) {
    doc->SetModifiedFlag(false);
    OptionDialogs().CAdavncedComputations = [] {
        auto s = std::make_unique<ScriptedAdvanced>();
        s->result = IDCANCEL;
        s->edit = [](IAdavncedComputations& d) { d.cubicRule = 4; };
        return s;
    };
    EXPECT_EQ(EditMiscComputationOptions(*doc), static_cast<int>(IDCANCEL));
    OptionDialogs().CAdavncedComputations = nullptr;
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->CubicVolumeRule, 0);
}

}  // namespace
