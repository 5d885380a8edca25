// The tract information dialog offscreen: dates typed in the user's locale
// against dates the dialog wrote itself, the required fields, the template
// identifier, commas, read-only mode, and the custom-fields editor marking
// the document modified whatever the dialog's own end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <string>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/CruiseAndGroupDialogs.h"
#include "ui/dialogs/cruise/TractCustomFields.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/cruise/TractDlg.h"

namespace {

using qvguitest::Later;
using T = CTractDlg;
constexpr int kOk = static_cast<int>(IDOK);
constexpr int kCancel = static_cast<int>(IDCANCEL);

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}

struct TractDlgTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::ResourceFolder folder;
    qvtest::RecordingPresenter presenter;

    static void Fill(T& dlg, const char* locale = "en_US") {
        dlg.m_locale = QLocale(QString::fromLatin1(locale));
        dlg.m_today = [] { return QDate(2021, 3, 5); };
        dlg.m_templateId = "T1";
        dlg.m_date = "01/02/2020";
    }
    // Runs the dialog: script, then OK; a dialog still open is cancelled.
    int Run(T& dlg, const std::function<void()>& script) {
        Later([&dlg, script] {
            script();
            dlg.OnCommand(IDOK);
            if (dlg.isVisible()) dlg.OnCommand(IDCANCEL);
        });
        return dlg.DoModal();
    }
};

TEST_F(TractDlgTest, TypedDatesFollowTheLocaleAndTheDialogsOwnDatesStandAsTheyAre) {
    const QDate fifthOfMarch(2021, 3, 5);
    for (const char* locale : {"en_US", "de_DE", "en_GB"}) {
        SCOPED_TRACE(locale);
        const QLocale loc{QString::fromLatin1(locale)};
        for (QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
            // The locale's own text for 5 March 2021, typed.
            T dlg;
            Fill(dlg, locale);
            dlg.m_reformatDate = 1;
            const std::string text = loc.toString(fifthOfMarch, form).toStdString();
            ASSERT_EQ(Run(dlg, [&] { Type(dlg, T::kDateId, text); }), kOk) << text << ": " << presenter.LastText();
            EXPECT_EQ(dlg.m_date, "03/05/21") << text;
        }
        for (int reformat : {0, 1}) {
            // Button 1870 writes month-first, whatever the locale.
            T dlg;
            Fill(dlg, locale);
            dlg.m_reformatDate = reformat;
            ASSERT_EQ(Run(dlg, [&] { dlg.OnCommand(T::kFillDateId); }), kOk) << presenter.LastText();
            EXPECT_EQ(dlg.m_date, reformat ? "03/05/21" : "03/05/2021");
        }
        {
            // A stored month-first date left alone: 13/01 is no day-first date.
            T dlg;
            Fill(dlg, locale);
            dlg.m_date = "01/13/2020";
            dlg.m_reformatDate = 1;
            ASSERT_EQ(Run(dlg, [] {}), kOk) << presenter.LastText();
            EXPECT_EQ(dlg.m_date, "01/13/20");
        }
    }
}

TEST_F(TractDlgTest, IllegalAndBlankDates) {
    {
        T dlg;
        Fill(dlg);
        EXPECT_EQ(Run(dlg, [&] { Type(dlg, T::kDateId, "2/30/2021"); }), kCancel);
        EXPECT_EQ(presenter.LastText(), "Illegal date");
    }
    for (const char* stored : {"2/30/2021", "not a date"}) {
        // An impossible date kept in the document is refused even untouched.
        presenter.Clear();
        T dlg;
        Fill(dlg);
        dlg.m_date = stored;
        EXPECT_EQ(Run(dlg, [] {}), kCancel) << stored;
        EXPECT_EQ(presenter.LastText(), "Illegal date") << stored;
    }
    {
        // A stored year-first date is a date in any locale and takes the
        // short form when the document asks for it.
        presenter.Clear();
        T dlg;
        Fill(dlg, "de_DE");
        dlg.m_date = "2021-03-05";
        dlg.m_reformatDate = 1;
        EXPECT_EQ(Run(dlg, [] {}), kOk) << presenter.LastText();
        EXPECT_EQ(dlg.m_date, "03/05/21");
    }
    {
        // Blank, answered No: today's date goes in and the dialog stays open.
        presenter.Clear();
        T dlg;
        Fill(dlg);
        presenter.QueueAnswer(IDNO);
        std::string shown;
        EXPECT_EQ(Run(dlg,
                      [&] {
                          Type(dlg, T::kDateId, "   ");
                          dlg.OnCommand(IDOK);
                          shown = dlg.GetItemText(T::kDateId);
                          ASSERT_TRUE(dlg.isVisible());
                      }),
                  kOk);
        EXPECT_EQ(shown, "03/05/2021");
        EXPECT_EQ(presenter.Boxes().front().text,
                  "Blank dates are not permitted except for templates. Is this a template?");
        EXPECT_EQ(dlg.m_date, "03/05/2021");
    }
    {
        // Answered Yes: a template keeps its blank date.
        T dlg;
        Fill(dlg);
        presenter.QueueAnswer(IDYES);
        EXPECT_EQ(Run(dlg, [&] { Type(dlg, T::kDateId, ""); }), kOk);
        EXPECT_EQ(dlg.m_date, "");
    }
}

TEST_F(TractDlgTest, RequiredFieldsTemplateIdsAndCommas) {
    {
        T dlg;
        Fill(dlg);
        dlg.m_requiredMask = 0b00011;  // name and cruiser
        dlg.m_fieldLabels = {"Name.....", "Cruiser....", "Location", "Owner....", "OtherInfo"};
        dlg.m_auditKind = 2;
        std::string cruiserLabel, nameLabel;
        Later([&] {
            qvguitest::ShowActive(&dlg);
            nameLabel = dlg.GetItemText(T::kNameLabelId);
            cruiserLabel = dlg.GetItemText(T::kCruiserLabelId);
            dlg.OnCommand(IDOK);
            EXPECT_EQ(dlg.FocusedItem(), T::kNameId);
            dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("TractDlg.png")));
            dlg.OnCommand(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(presenter.LastText(), "Please complete all required fields.");
        EXPECT_EQ(nameLabel, "*Name.....");
        EXPECT_EQ(cruiserLabel, "Auditor");
    }
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: refused
    };
    for (const Case& c : {Case{"AB 12;", "AB12"}, Case{" ;:*% ", nullptr}, Case{"", nullptr}}) {
        presenter.Clear();
        T dlg;
        Fill(dlg);
        const int result = Run(dlg, [&] { Type(dlg, T::kTemplateId, c.typed); });
        if (c.stored) {
            EXPECT_EQ(result, kOk);
            EXPECT_EQ(dlg.m_templateId, c.stored);
        } else {
            EXPECT_EQ(result, kCancel);
            EXPECT_EQ(presenter.LastText(), "Template Ids cannot be blank or contain Quorvel special characters.");
        }
    }
    T dlg;
    Fill(dlg);
    ASSERT_EQ(Run(dlg,
                  [&] {
                      Type(dlg, T::kStringOid1Id, "a,b");
                      Type(dlg, T::kStringOid2Id, "c,d");
                      Type(dlg, T::kNameId, " North, 40 ");
                  }),
              kOk);
    EXPECT_EQ(dlg.m_stringOid1, "a,b");
    EXPECT_EQ(dlg.m_stringOid2, "cd");
    EXPECT_EQ(dlg.m_name, "North 40");

    // Texts left as they were shown go back as they came (an imported cruise
    // may hold commas); only the typed one loses its comma.
    T kept;
    Fill(kept);
    kept.m_cruiser = "J. Ortega, L. Baines";
    kept.m_owner = " Miller, Trust ";
    kept.m_stringOid2 = "e,f";
    ASSERT_EQ(Run(kept, [&] { Type(kept, T::kLocationId, "Sec 14, T3N"); }), kOk);
    EXPECT_EQ(kept.m_cruiser, "J. Ortega, L. Baines");
    EXPECT_EQ(kept.m_owner, " Miller, Trust ");
    EXPECT_EQ(kept.m_stringOid2, "e,f");
    EXPECT_EQ(kept.m_location, "Sec 14 T3N");
}

// The object id fields that the custom report's database update sends stand
// under their own caption.
TEST_F(TractDlgTest, ObjectIdFieldsStandUnderTheirCaption) {
    T dlg;
    const QGroupBox* group = nullptr;
    for (const QGroupBox* box : dlg.findChildren<QGroupBox*>())
        if (box->title() == "Object Id values for updating external databases in the custom report procedure")
            group = box;
    ASSERT_NE(group, nullptr);
    for (int id : {T::kStringOid1Id, T::kReplaceOidId, T::kStringOid2Id, T::kIntegerOid1Id, T::kIntegerOid2Id}) {
        const QWidget* field = dlg.GetDlgItem(id);
        ASSERT_NE(field, nullptr) << id;
        EXPECT_TRUE(group->geometry().contains(field->geometry())) << id;
    }
    for (int id : {T::kTemplateId, T::kOtherId})
        EXPECT_FALSE(group->geometry().intersects(dlg.GetDlgItem(id)->geometry())) << id;
}

TEST_F(TractDlgTest, ReadOnlySkipsTheChecksAndMetricAreasComeBackExactly) {
    T dlg;
    Fill(dlg);
    dlg.m_readOnly = 1;
    dlg.m_templateId = "";
    dlg.m_date = "not a date";
    ASSERT_EQ(Run(dlg, [&] { EXPECT_FALSE(dlg.IsItemEnabled(T::kDateId)); }), kOk);
    EXPECT_EQ(presenter.Count(), 0u);

    MeasurementSystem = 1;
    for (const char* typed : {"", "40.47"}) {
        T metric;
        Fill(metric);
        metric.m_landArea = 100.0 / 3.0;
        ASSERT_EQ(Run(metric,
                      [&] {
                          EXPECT_EQ(metric.GetItemText(T::kLandAreaId), "13.49");
                          if (*typed) Type(metric, T::kLandAreaId, typed);
                      }),
                  kOk);
        if (*typed)
            // NIST SP 811 lists the survey acre, 0.4046873 ha; the international acre differs by 4 ppm.
            EXPECT_NEAR(metric.m_landArea, 40.47 / 0.4046873, 1e-3);
        else
            EXPECT_EQ(metric.m_landArea, 100.0 / 3.0);
    }
}

struct TractCommandTest : qvtest::DocumentDialogTest {
    void SetUp() override {
        doc->ResetDocumentDefaults(0);
        doc->DescriptorDataFormat = "T1";
        doc->CruiseDate = "01/02/2020";
        doc->CustomTractFieldsDefined = 2;
        // The land area command marks the document when its OK stores.
        InstallTractDialog([this](int id) {
            sent = id;
            if (areasStored) doc->SetModifiedFlag();
        });
        TractCustomFieldsEditor() = [this](CQuorvelDoc& d, bool) {
            if (customAnswer != kOk) return customAnswer;
            d.CustomTractTexts[0] = "changed by the custom editor";
            d.CustomTractValues[1] = 7.0;
            return customAnswer;
        };
    }
    void TearDown() override {
        CruiseDialogs().CTractDlg = nullptr;
        TractCustomFieldsEditor() = nullptr;
    }
    int sent = 0;
    int customAnswer = kOk;
    bool areasStored = false;
};

// The custom values are edited in the document while the tract dialog is
// up: its OK keeps what their editor's OK wrote, its Cancel takes it back
// and leaves the document as marked as it was; stratum land areas stored
// by their own command meanwhile keep their mark.
TEST_F(TractCommandTest, TheTractDialogsCancelTakesBackTheCustomValuesItsEditorWrote) {
    struct Case {
        int custom, tract;
        bool areas;  // the land area command stored
        bool kept, modified;
    };
    for (const Case c : {Case{kOk, kOk, false, true, true}, Case{kOk, kCancel, false, false, false},
                         Case{kCancel, kCancel, false, false, false}, Case{kOk, kCancel, true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.custom) + " then " + std::to_string(c.tract) + (c.areas ? ", areas stored" : ""));
        customAnswer = c.custom;
        areasStored = c.areas;
        doc->CustomTractTexts[0] = "stored";
        doc->CustomTractValues[1] = 2.5;
        doc->SetModifiedFlag(false);
        sent = 0;
        Later([&c] {
            auto* dlg = dynamic_cast<CTractDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->OnCommand(T::kStratumAreasId);
            dlg->OnCommand(T::kCustomDataId);
            dlg->OnCommand(c.tract == kOk ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(doc->EditTractInformation(0), c.tract);
        EXPECT_EQ(doc->CustomTractTexts[0], c.kept ? "changed by the custom editor" : "stored");
        EXPECT_EQ(doc->CustomTractValues[1], c.kept ? 7.0 : 2.5);
        EXPECT_EQ(doc->IsModified(), c.modified);
        EXPECT_EQ(sent, 32864);
    }
}

TEST_F(TractCommandTest, CancelLeavesTheSavedDocumentByteIdentical) {
    doc->CustomTractFieldsDefined = 0;
    const auto path = qvtest::MakeTempDir("tractdlg") / "tract.qvd";
    // The first save of a new document settles what saving records.
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1) << presenter.LastText();
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1);
    const std::string before = qvtest::ReadFileBytes(path);
    Later([] {
        auto* dlg = dynamic_cast<CTractDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(*dlg, T::kNameId, "Other");
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(doc->EditTractInformation(0), kCancel);
    ASSERT_EQ(doc->OnSaveDocument(path.string()), 1);
    EXPECT_TRUE(qvtest::ReadFileBytes(path) == before);
}

// Under a special convention the tract date goes back with a two-digit year;
// without one it stays as stored.
TEST_F(TractCommandTest, ASpecialConventionStoresTheDateWithATwoDigitYear) {
    struct Case {
        std::uint8_t convention;
        const char* stored;
    };
    for (const Case c : {Case{0, "01/02/2020"}, Case{8, "01/02/20"}}) {
        SCOPED_TRACE(c.convention);
        doc->SpecialConvention = c.convention;
        doc->CruiseDate = "01/02/2020";
        Later([&c] {
            auto* dlg = dynamic_cast<CTractDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (c.convention != 0)
                dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("TractConventionDate.png")));
            dlg->OnCommand(IDOK);
            if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
        });
        EXPECT_EQ(doc->EditTractInformation(0), kOk) << presenter.LastText();
        EXPECT_EQ(doc->CruiseDate, c.stored);
    }
}

// "View Previous Tract Information" shows the previous cruise's custom tract
// values, read-only; "Tract Information" shows and edits the current ones.
TEST_F(TractCommandTest, ThePreviousTractShowsThePreviousCruisesCustomValues) {
    InstallCruiseAndGroupDialogs([this](int id) { sent = id; });
    doc->AlternateMeasurement = 1;
    doc->CustomTractFieldsDefined = 1;
    doc->CustomTractFieldInUse[0] = 1;
    doc->CustomTractFieldTypes[0] = 1;  // Character
    doc->CustomTractFieldNames[0] = "Stand";
    doc->CustomTractTexts[0] = "Current stand";
    doc->CustomTractTextsAlt[0] = "Stand before";
    for (const int previous : {0, 1}) {
        SCOPED_TRACE(previous);
        std::string shown;
        int viewOnly = -1;
        Later([&] {
            auto* dlg = dynamic_cast<CTractDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            Later([&] {
                auto* editor = dynamic_cast<CGetCustomTractPlotInfo*>(QApplication::activeModalWidget());
                ASSERT_NE(editor, nullptr);
                editor->Grid().SetCol(2);
                editor->Grid().SetRow(1);
                shown = editor->Grid().GetText();
                viewOnly = editor->ViewOnly;
                if (previous == 1)
                    editor->grab().save(QString::fromStdString(qvguitest::RenderPath("PreviousTractCustomData.png")));
                editor->OnCommand(IDCANCEL);
            });
            dlg->OnCommand(T::kCustomDataId);
            dlg->OnCommand(IDCANCEL);
        });
        EXPECT_EQ(doc->EditTractInformation(previous), kCancel);
        EXPECT_EQ(shown, previous == 1 ? "Stand before" : "Current stand");
        EXPECT_EQ(viewOnly, previous);
    }
    EXPECT_EQ(doc->CustomTractTexts[0], "Current stand");
    EXPECT_EQ(doc->CustomTractTextsAlt[0], "Stand before");
    RemoveCruiseAndGroupDialogs();
}

}  // namespace
