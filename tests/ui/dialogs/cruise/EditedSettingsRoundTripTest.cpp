// Every cruise parameter, tract field and stratum a dialog edits survives
// save and reopen: each editing dialog offscreen, as a user confirms it,
// then the document saved and read back, field by field.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <string>
#include <vector>

#include "core/CruiseCodes.h"
#include "document/commands/CruiseTypeConversions.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "tests/document/DocumentFieldTable.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"
#include "ui/dialogs/cruise/ParametersDlgs.h"
#include "ui/dialogs/cruise/TractDlg.h"

namespace {

using qvguitest::Later;

void Type(CDialog& dlg, int id, const std::string& text) {
    static_cast<QLineEdit*>(dlg.GetDlgItem(id))->setText(QString::fromStdString(text));
}
void Choose(CDialog& dlg, int id, int index) { static_cast<QComboBox*>(dlg.GetDlgItem(id))->setCurrentIndex(index); }

// Runs body on the modal dialog of type D once it is up; OK, and Cancel if
// OK refused.
template <typename D>
void OnModal(std::function<void(D&)> body, int button = IDOK) {
    Later([body, button] {
        auto* dlg = dynamic_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        body(*dlg);
        dlg->OnCommand(button);
        if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
    });
}

struct Edit {
    const char* name;
    std::function<void(CQuorvelDoc&)> run;
};

const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"cruise parameters",
         [](CQuorvelDoc& doc) {
             OnModal<CCruisDlg>([](CCruisDlg& dlg) {
                 Choose(dlg, CCruisDlg::kMethodId, 1);
                 Type(dlg, CCruisDlg::kPlotSizeId, "15");
                 Type(dlg, CCruisDlg::kSpeciesId, "SG");
                 Type(dlg, CCruisDlg::kGrowthId, "7");
                 Type(dlg, CCruisDlg::kSampleUnitsId, "12");
             });
             EXPECT_EQ(doc.EditActiveCruiseParameters(), static_cast<int>(IDOK));
             EXPECT_EQ(doc.CruiseType, 1);
         }},
        // The sampling method changes with the factor typed in the
        // parameters that follow (Cancel there would back it out).
        {"sampling method",
         [](CQuorvelDoc& doc) {
             OnModal<CCruisDlg>([](CCruisDlg& dlg) { Type(dlg, CCruisDlg::kPlotSizeId, "10"); });
             ChangeSamplingMethod(doc, CruiseTypePoint);
             EXPECT_EQ(doc.CruiseType, 1);
             EXPECT_EQ(doc.DefaultPlotSize, 10.0);
         }},
        {"stratum cruise parameters",
         [](CQuorvelDoc& doc) {
             OnModal<CEditStratumParameters>(
                 [](CEditStratumParameters& dlg) { dlg.SetCheck(CEditStratumParameters::kChangeWithStratumId, 1); });
             EXPECT_EQ(EditStratumCruiseParameters(doc), static_cast<int>(IDOK));
             EXPECT_EQ(doc.NestedSizeOption, 1);
         }},
        {"tract information",
         [](CQuorvelDoc& doc) {
             OnModal<CTractDlg>([](CTractDlg& dlg) {
                 Type(dlg, CTractDlg::kNameId, "North Forty");
                 Type(dlg, CTractDlg::kLandAreaId, "321.5");
                 Type(dlg, CTractDlg::kCruiserId, "R. Diaz");
                 Type(dlg, CTractDlg::kLocationId, "Sec 3");
                 Type(dlg, CTractDlg::kOwnerId, "Diaz Timber");
                 Type(dlg, CTractDlg::kOtherId, "Edited");
             });
             EXPECT_EQ(doc.EditTractInformation(0), static_cast<int>(IDOK));
             EXPECT_EQ(doc.TractId, "North Forty");
         }},
    };
    return edits;
}

struct EditedSettingsRoundTrip : qvtest::DocumentDialogTest {
    void SetUp() override {
        InstallCruiseParametersDialog();
        InstallTractDialog([](int) {});
    }
    void TearDown() override {
        CruiseDialogs().CCruisDlg = nullptr;
        CruiseDialogs().CTractDlg = nullptr;
    }
    // A plot cruise with its species and its tract date and template.
    void Fresh() {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SpeciesCodes[0] = "LP";
        doc->SpeciesCodes[1] = "SG";
        doc->DefaultSpecies = "LP";
        doc->SaveDocumentSettings(0);
        doc->SaveSessionSettings(0);
        doc->DbhPrecision = 1001;
        doc->CruiseDate = "01/02/2020";
        doc->DescriptorDataFormat = "T1";
        // Two strata beside the default one a document keeps.
        doc->StratumNames.push_back("PINE");
        doc->StratumAreas.push_back(112.5);
        doc->StratumNames.push_back("HDWD");
        doc->StratumAreas.push_back(47.5);
    }
};

TEST_F(EditedSettingsRoundTrip, EveryEditingDialogsFieldsSurviveSaveAndReopen) {
    const auto dir = qvtest::MakeTempDir("edited-roundtrip");
    int n = 0;
    for (const Edit& edit : Edits()) {
        Fresh();
        const qvtest::FieldSnapshot before = qvtest::SnapshotFields(*doc);
        edit.run(*doc);
        const qvtest::FieldSnapshot edited = qvtest::SnapshotFields(*doc);
        EXPECT_NE(edited, before) << edit.name << " changed nothing";
        const std::string path = (dir / ("edited" + std::to_string(n++) + ".qvd")).string();
        std::unique_ptr<CQuorvelDoc> reopened = qvtest::SavedAndReopened(*doc, path);
        qvtest::ExpectSameFields(edited, qvtest::SnapshotFields(*reopened), edit.name);
        presenter.Clear();
    }
}

}  // namespace
