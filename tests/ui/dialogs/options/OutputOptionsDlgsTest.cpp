// The output options and volumes-to-print dialogs offscreen: the dbh limit
// corrections and the OK refusals as tables, the convention question, the
// volumes mask through the grid, and the document after OK and Cancel of the
// document command.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "document/commands/dialogs/OptionDialogs.h"
#include "core/ProgramGlobals.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/MainFrameLink.h"
#include "platform/SettingsStore.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "tests/ui/dialogs/options/OutputOptionsTestSupport.h"
#include "ui/dialogs/options/OutputOptionsDlgs.h"

namespace {

using qvguitest::Later;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}
QComboBox* Combo(CDialog& dlg, int id) { return static_cast<QComboBox*>(dlg.GetDlgItem(id)); }

TEST(StandTableLimits, CorrectionsByMeasurementSystem) {
    struct Case {
        bool metric;
        int minIn, maxIn, minOut, maxOut;
    };
    const Case cases[] = {
        {false, 0, 60, 4, 50},   {false, 4, 5, 4, 6},     {false, 49, 50, 4, 50}, {false, 0, 0, 4, 50},
        {false, 10, 30, 10, 30}, {true, 0, 200, 10, 130}, {true, 0, 5, 5, 5},     {true, 20, 60, 20, 60},
    };
    for (const Case& c : cases) {
        int minDbh = c.minIn, maxDbh = c.maxIn;
        CorrectStandTableDbhLimits(minDbh, maxDbh, c.metric, c.metric ? 130 : 50);
        EXPECT_EQ(minDbh, c.minOut) << c.metric << " " << c.minIn << "-" << c.maxIn;
        EXPECT_EQ(maxDbh, c.maxOut) << c.metric << " " << c.minIn << "-" << c.maxIn;
    }
}

TEST(StandTableLimits, RefusalsOfClassicTablesWidthsAndParity) {
    const std::string width = "width";
    const std::string even = "Minimum, and Maximum dbh must be even for even dbh classes.";
    const std::string odd = "Minimum, and Maximum dbh must be odd for odd dbh classes.";
    const std::string classic =
        "If you opt to print a classic volume table, you must opt to print at least on of the four tables.";
    struct Case {
        int classicTotal, classicArea, table3, minDbh, maxDbh, widthIndex, composite, oddMid;
        std::string message;
    };
    const Case cases[] = {
        {1, 0, 0, 4, 20, 0, 0, 0, classic},  {0, 1, 0, 4, 20, 0, 0, 0, classic}, {1, 1, 1, 4, 20, 0, 0, 0, ""},
        {0, 0, 0, 4, 6, 0, 0, 0, ""},        {0, 0, 0, 4, 6, 1, 0, 0, width},   {0, 0, 0, 4, 8, 1, 0, 0, ""},
        {0, 0, 0, 0, 0, 4, 0, 0, ""},        {0, 0, 0, 5, 20, 0, 1, 0, even},   {0, 0, 0, 4, 21, 0, 1, 0, even},
        {0, 0, 0, 4, 20, 0, 1, 0, ""},       {0, 0, 0, 5, 21, 0, 1, 1, ""},     {0, 0, 0, 5, 20, 0, 1, 1, odd},
        {0, 0, 0, 5, 21, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        StandTableChoice choice;
        choice.classicTotalVolumes = c.classicTotal;
        choice.classicUnitAreaVolumes = c.classicArea;
        choice.printTable[2] = c.table3;
        choice.minDbh = c.minDbh;
        choice.maxDbh = c.maxDbh;
        choice.classWidthIndex = c.widthIndex;
        choice.composite = c.composite;
        choice.oddMidpoints = c.oddMid;
        int focus = -1;
        EXPECT_EQ(CheckStandTableChoice(choice, width, focus), c.message) << c.minDbh << "-" << c.maxDbh;
        EXPECT_EQ(focus, c.message.empty() || c.message == classic ? 0 : COutDlg::kMinDbh);
    }
}

struct VolumesTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;

    static std::string Cell(CVolumesToPrint& dlg, int row) {
        std::string text;
        GridWndGetValue(dlg.Grid().AttachedControl(), 1, row, text);
        return text;
    }
    static void Tick(CVolumesToPrint& dlg, int row, bool on) {
        GridWndSetValue(dlg.Grid().AttachedControl(), 1, row, on ? "1" : "0");
    }
};

TEST_F(VolumesTest, MaskRoundTripsAndKeepsBitsBeyondTheRows) {
    struct Case {
        std::uint32_t in;
        int suppress;
        std::uint32_t out;
        int hidden;
    };
    const Case cases[] = {{0u, 0, 0u, 0}, {1u << 25, 0, 1u << 25, 0}, {0u, 1, kEnglishVolumeUnitsMask, 6},
                          {0x3u, 1, 0x3u | kEnglishVolumeUnitsMask, 6}};
    for (const Case& c : cases) {
        CVolumesToPrint dlg;
        dlg.m_mask = c.in;
        dlg.m_suppressEnglish = c.suppress;
        Later([&] {
            int hidden = 0;
            for (int row = 1; row <= 21; ++row) {
                hidden += SSIsRowHidden(dlg.Grid().GridWindow(), row) ? 1 : 0;
                EXPECT_EQ(Cell(dlg, row), ((c.out >> (row - 1)) & 1u) ? "0" : "1") << row;
            }
            EXPECT_EQ(hidden, c.hidden);
            if (c.in == 0 && c.suppress == 0)
                dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("VolumesToPrint.png")));
            dlg.OnCommand(CVolumesToPrint::kOkId);
        });
        ASSERT_EQ(dlg.DoModal(), kOk);
        EXPECT_EQ(dlg.m_mask, c.out) << c.in;
    }
    EXPECT_EQ(presenter.Count(), 0u);
}

TEST_F(VolumesTest, MeanDbhAloneIsRefusedAndEnterDoesNothing) {
    CVolumesToPrint dlg;
    Later([&] {
        for (int row = 1; row <= 21; ++row) Tick(dlg, row, row == 3);
        dlg.OnCommand(IDOK);  // Enter
        EXPECT_TRUE(dlg.isVisible());
        dlg.OnCommand(CVolumesToPrint::kOkId);
        EXPECT_EQ(presenter.LastText(), "At least one volume must be selected for printing.");
        EXPECT_TRUE(dlg.isVisible());
        Tick(dlg, 21, true);
        dlg.OnCommand(CVolumesToPrint::kOkId);
    });
    ASSERT_EQ(dlg.DoModal(), kOk);
    EXPECT_EQ(dlg.m_mask, 0x0FFFFFu & ~((1u << 2) | (1u << 20)));
}

struct OutDlgCommandTest : qvtest::OutputOptionsDialogTest {
    static COutDlg* Active() { return dynamic_cast<COutDlg*>(QApplication::activeModalWidget()); }
};

TEST_F(OutDlgCommandTest, OkStoresTheFormAndCancelKeepsTheDocument) {
    doc->CompositeTableMaxDbh = 60.0f;
    doc->CompositeTableMinDbh = 0.0f;
    doc->MeasurementOption = 0;
    frame.UserInterface = 0;
    Later([&] {
        COutDlg* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetItemText(COutDlg::kMaxDbh), "50");
        EXPECT_EQ(dlg->GetItemText(COutDlg::kMinDbh), "4");
        EXPECT_EQ(Combo(*dlg, COutDlg::kClassWidth)->count(), 2) << "English offers two class widths";
        EXPECT_FALSE(dlg->IsItemEnabled(COutDlg::kOddBound));
        dlg->runVolumes = [](CVolumesToPrint& v) {
            v.m_mask = 0x40u;
            return kOk;
        };
        dlg->OnCommand(COutDlg::kVolumes);
        Type(*dlg, COutDlg::kLogsToFeet, "16.5");
        dlg->SetCheck(COutDlg::kSiteIndex, 1);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("OutputOptions.png")));
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(doc->EditOutputOptions(), kOk);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->CompositeTableMaxDbh, 50.0f);
    EXPECT_EQ(doc->CompositeTableMinDbh, 4.0f);
    EXPECT_EQ(doc->MeasurementOption, 0x40);
    EXPECT_EQ(doc->PrintSiteIndexReport, 1);
    EXPECT_EQ(frame.UserInterface, 1);

    // Cancel after the volumes dialog was confirmed changes nothing.
    doc->SetModifiedFlag(false);
    Later([&] {
        COutDlg* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        dlg->runVolumes = [](CVolumesToPrint& v) {
            v.m_mask = 0x1u;
            return kOk;
        };
        dlg->OnCommand(COutDlg::kVolumes);
        dlg->SetCheck(COutDlg::kSiteIndex, 0);
        dlg->OnCommand(IDCANCEL);
    });
    ASSERT_EQ(doc->EditOutputOptions(), kCancel);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->MeasurementOption, 0x40);
    EXPECT_EQ(doc->PrintSiteIndexReport, 1);
}

// The form's notes say what suppressing the summary and the trim disposition leave out.
TEST_F(OutDlgCommandTest, TheFormCarriesItsNotes) {
    Later([&] {
        COutDlg* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        QStringList notes;
        for (const QLabel* label : dlg->findChildren<QLabel*>()) notes << label->text();
        for (const char* note :
             {"The reproduction, cull, and submerchantable reports will not be printed if Suppress executive summary "
              "is checked.",
              "Min and max stand table dbhs are for composite tables only",
              "Trim volume, and length are excluded from scaling diameter by length stock tables"})
            EXPECT_TRUE(notes.contains(QString::fromLatin1(note))) << note;
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(doc->EditOutputOptions(), kCancel);
}

TEST_F(OutDlgCommandTest, RefusalsKeepTheDialogOpenAndTrimThreeWarnsButCloses) {
    doc->CompositeTableMinDbh = 4.0f;
    doc->CompositeTableMaxDbh = 6.0f;
    doc->DbhClassWidthIndex = 1;
    Later([&] {
        COutDlg* dlg = Active();
        ASSERT_NE(dlg, nullptr);
        qvguitest::ShowActive(dlg);
        dlg->OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(),
                  "Minmum dbh class must be less than the maximum dbh class by at two dbh class widths.");
        EXPECT_EQ(dlg->FocusedItem(), COutDlg::kMinDbh);
        EXPECT_TRUE(dlg->isVisible());
        Type(*dlg, COutDlg::kMaxDbh, "8");
        Type(*dlg, COutDlg::kCharsPerUnit, "15");
        dlg->OnCommand(IDOK);
        EXPECT_TRUE(dlg->isVisible()) << "characters per unit above 14";
        Type(*dlg, COutDlg::kCharsPerUnit, "12");
        Combo(*dlg, COutDlg::kTrim)->setCurrentIndex(3);
        presenter.Clear();
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(doc->EditOutputOptions(), kOk);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText().rfind("Warning. Keeping trim", 0), 0u);
    EXPECT_EQ(doc->CompositeTableMaxDbh, 8.0f);
    EXPECT_EQ(doc->SawlogTrimDisposition, 3);
    EXPECT_EQ(frame.DispCharPerInch, 12);
}

TEST_F(OutDlgCommandTest, ConventionChangeAsksOnlyWithPlots) {
    struct Case {
        std::uint32_t plots;
        int answer;
        int shown;
        int stored;
    };
    const Case cases[] = {{0, kOk, 0, 4}, {3, static_cast<int>(IDNO), 1, 2}, {3, static_cast<int>(IDYES), 1, 4}};
    for (const Case& c : cases) {
        doc->SpecialConvention = 2;
        doc->LogsToFeetEnabled = 1;
        doc->PlotCount = c.plots;
        presenter.Clear();
        presenter.QueueAnswer(c.answer);
        Later([&] {
            COutDlg* dlg = Active();
            ASSERT_NE(dlg, nullptr);
            QComboBox* combo = Combo(*dlg, COutDlg::kConvention);
            combo->setCurrentIndex(4);
            emit combo->activated(4);
            EXPECT_EQ(combo->currentIndex(), c.stored);
            dlg->OnCommand(IDOK);
        });
        ASSERT_EQ(doc->EditOutputOptions(), kOk);
        EXPECT_EQ(static_cast<int>(presenter.Count()), c.shown) << c.plots;
        EXPECT_EQ(doc->SpecialConvention, c.stored);
        EXPECT_EQ(doc->LogsToFeetEnabled, c.stored == 4 ? 0 : 1);
    }
    doc->PlotCount = 0;
}

struct NewOutDlgCommandTest : OutDlgCommandTest {
    static CNewOutDlg* ActiveNew() { return dynamic_cast<CNewOutDlg*>(QApplication::activeModalWidget()); }
};

TEST_F(NewOutDlgCommandTest, LogLengthWidthKeepsItsFeetUnlessItWasEdited) {
    struct Case {
        int metric;
        const char* typed;  // null: left as shown
        const char* shown;
        float stored;
    };
    const Case cases[] = {{1, nullptr, "48.8", 16.0f}, {0, nullptr, "16", 16.0f}, {1, "60", "48.8", 60.0f / 3.048f},
                          {0, "8.5", "16", 8.5f}};
    for (const Case& c : cases) {
        MeasurementSystem = c.metric;
        doc->LogLengthClassWidth = 16.0f;
        doc->CompositeTableMinDbh = 10.0f;
        doc->CompositeTableMaxDbh = 30.0f;
        Later([&] {
            CNewOutDlg* dlg = ActiveNew();
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->GetItemText(CNewOutDlg::kLogWidth), c.shown);
            if (c.typed != nullptr) Type(*dlg, CNewOutDlg::kLogWidth, c.typed);
            dlg->OnCommand(IDOK);
        });
        ASSERT_EQ(doc->EditReportOptions(), kOk);
        EXPECT_NEAR(doc->LogLengthClassWidth, c.stored, 1e-4) << c.metric << " " << (c.typed ? c.typed : "-");
        if (c.typed == nullptr) {
            EXPECT_EQ(doc->LogLengthClassWidth, 16.0f);
        }
    }
}

TEST_F(NewOutDlgCommandTest, FiveClassWidthsTheWidthRuleAndCancel) {
    doc->CompositeTableMinDbh = 4.0f;
    doc->CompositeTableMaxDbh = 6.0f;
    doc->DbhClassWidthIndex = 1;
    doc->PrintLogDistributionTable = 0;
    Later([&] {
        CNewOutDlg* dlg = ActiveNew();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Combo(*dlg, COutDlg::kClassWidth)->count(), 5);
        dlg->OnCommand(IDOK);
        EXPECT_EQ(presenter.LastText(),
                  "Minmum dbh class must be less than the maximum dbh class by at least two dbh class widths.");
        EXPECT_TRUE(dlg->isVisible());
        dlg->SetCheck(CNewOutDlg::kLogTable, 1);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("ReportSettings.png")));
        dlg->OnCommand(IDCANCEL);
    });
    ASSERT_EQ(doc->EditReportOptions(), kCancel);
    EXPECT_EQ(doc->PrintLogDistributionTable, 0);
    EXPECT_FALSE(doc->IsModified());

    Later([&] {
        CNewOutDlg* dlg = ActiveNew();
        ASSERT_NE(dlg, nullptr);
        Combo(*dlg, COutDlg::kClassWidth)->setCurrentIndex(0);
        dlg->SetCheck(CNewOutDlg::kLogTable, 1);
        Type(*dlg, COutDlg::kCharsPerUnit, "12");
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(doc->EditReportOptions(), kOk);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->DbhClassWidthIndex, 0);
    EXPECT_EQ(doc->PrintLogDistributionTable, 1);
    EXPECT_EQ(frame.DispCharPerInch, 12);
    EXPECT_EQ(CSettingsStore(SettingsScope::User).GetInt("Window size", "DispCharPerInch", -1), 12);

    // The settings go to the user's own profile in every run mode.
    const int savedMode = RunMode;
    RunMode = 1;
    Later([&] {
        CNewOutDlg* dlg = ActiveNew();
        ASSERT_NE(dlg, nullptr);
        Type(*dlg, COutDlg::kCharsPerUnit, "13");
        dlg->SetCheck(COutDlg::kSuppressExecSum, 1);
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(doc->EditReportOptions(), kOk);
    RunMode = savedMode;
    CSettingsStore user(SettingsScope::User);
    EXPECT_EQ(user.GetInt("Window size", "DispCharPerInch", -1), 13);
    EXPECT_EQ(user.GetInt("Options", "ExecSumSuppression", -1), 1);
    EXPECT_EQ(CSettingsStore(SettingsScope::Machine).GetInt("Window size", "DispCharPerInch", -1), -1);
}

}  // namespace
