// The split dialog offscreen through the document's factory: the split
// mode's custom column list and its field index on OK, the replace checks
// following the split choice, the measurement and audit modes' controls,
// and the crew split that only asks for a folder.
#include <gtest/gtest.h>

#include <QComboBox>

#include "document/commands/dialogs/CruiseDialogs.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/cruise/SaveByStratumDlg.h"

namespace {

using qvguitest::Later;

struct SaveByStratumTest : ::testing::Test {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    void SetUp() override { InstallSaveByStratumDialog(); }
    void TearDown() override { SaveByStratumFactory() = nullptr; }

    static CSaveByStratum* Shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<CSaveByStratum*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
};

TEST_F(SaveByStratumTest, SplitModeOffersTheCustomColumnsAndReturnsTheFieldIndex) {
    std::unique_ptr<ISaveByStratum> command = SaveByStratumFactory()();
    command->folder = "/data/Qvd_Docs";
    command->replaceTractName = 1;
    command->customFieldNames = {"Aspect", "Slope"};
    command->customFieldIndexes = {3, 7};
    Later([this] {
        CSaveByStratum* dlg = Shown();
        ASSERT_NE(dlg, nullptr);
        using D = CSaveByStratum;
        EXPECT_EQ(dlg->GetItemText(D::kFolderId), "/data/Qvd_Docs");
        EXPECT_EQ(dlg->GetCheck(D::kByStratumId), 1);
        EXPECT_EQ(dlg->GetCheck(D::kEstimateAreaId), 1);
        EXPECT_FALSE(dlg->IsItemEnabled(D::kByMeasurementId));
        EXPECT_FALSE(dlg->IsItemEnabled(D::kStripIdsId));
        EXPECT_FALSE(dlg->IsItemVisible(D::kMaskId));
        EXPECT_TRUE(dlg->IsItemEnabled(D::kReplaceNameId));
        EXPECT_EQ(dlg->GetCheck(D::kReplaceNameId), 1);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SaveByStratum.png")));
        dlg->SetCheck(D::kByStratumId, 0);
        dlg->SetCheck(D::kByCustomId, 1);
        dlg->OnCommand(D::kByCustomId);
        EXPECT_FALSE(dlg->IsItemEnabled(D::kReplaceNameId)) << "only a stratum split renames the tract";
        EXPECT_FALSE(dlg->IsItemEnabled(D::kReplaceOidId));
        auto* combo = qobject_cast<QComboBox*>(dlg->GetDlgItem(D::kCustomFieldId));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), 2);
        combo->setCurrentIndex(1);
        dlg->SetCheck(D::kEstimateAreaId, 0);
        dlg->OnCommand(IDOK);
    });
    ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(command->splitChoice, 2);
    EXPECT_EQ(command->customField, 7);
    EXPECT_EQ(command->estimateArea, 0);
}

TEST_F(SaveByStratumTest, WithoutCustomColumnsTheirChoiceIsOff) {
    std::unique_ptr<ISaveByStratum> command = SaveByStratumFactory()();
    Later([this] {
        CSaveByStratum* dlg = Shown();
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->IsItemEnabled(CSaveByStratum::kByCustomId));
        EXPECT_FALSE(dlg->IsItemEnabled(CSaveByStratum::kCustomFieldId));
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(command->DoModal(), static_cast<int>(IDCANCEL));
}

TEST_F(SaveByStratumTest, MeasurementAndAuditModesShowTheirOwnControls) {
    const struct {
        int audit;
        const char* retainPrevious;
        bool maskShown;
        bool copyEnabled;
    } cases[] = {
        {0, "Retain previous measurement zero dbh (dead) trees", false, true},
        {1, "Retain all orginal cruise tree records", true, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ISaveByStratum> command = SaveByStratumFactory()();
        command->measurementMode = 1;
        command->auditMode = c.audit;
        command->folder = "/data/cruises";
        Later([&] {
            CSaveByStratum* dlg = Shown();
            ASSERT_NE(dlg, nullptr);
            using D = CSaveByStratum;
            EXPECT_EQ(dlg->GetItemText(D::kRetainPreviousId), c.retainPrevious);
            EXPECT_EQ(dlg->IsItemVisible(D::kMaskId), c.maskShown);
            EXPECT_EQ(dlg->IsItemEnabled(D::kCopyDbhId), c.copyEnabled);
            EXPECT_FALSE(dlg->IsItemEnabled(D::kByStratumId));
            EXPECT_FALSE(dlg->IsItemEnabled(D::kEstimateAreaId));
            EXPECT_EQ(dlg->GetCheck(D::kEstimateAreaId), 0);
            if (c.audit) {
                dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SaveByStratumAudit.png")));
                dlg->SetItemText(D::kMaskId, " jd ");
            }
            dlg->SetCheck(D::kStripIdsId, 1);
            dlg->OnCommand(IDOK);
        });
        ASSERT_EQ(command->DoModal(), static_cast<int>(IDOK));
        EXPECT_EQ(command->stripMeasurementIds, 1);
        EXPECT_EQ(command->crewMask, c.audit ? " jd " : "");
        EXPECT_EQ(command->retainPreviousDead, 1);
    }
}

TEST_F(SaveByStratumTest, CrewSplitAsksOnlyForTheFolder) {
    for (const std::string& answer : {std::string("/data/crews"), std::string()}) {
        CSaveByStratum dlg;
        dlg.m_crewSplit = 1;
        dlg.m_folder = "/data/Qvd_Docs";
        dlg.m_splitChoice = 1;
        std::string title, start;
        dlg.browseFolder = [&](const std::string& t, const std::string& s) {
            title = t;
            start = s;
            return answer;
        };
        const int result = dlg.DoModal();
        EXPECT_EQ(title, "Stratify folder");
        EXPECT_EQ(start, "/data/Qvd_Docs");
        if (answer.empty()) {
            EXPECT_EQ(result, static_cast<int>(IDCANCEL));
        } else {
            EXPECT_EQ(result, static_cast<int>(IDOK));
            EXPECT_EQ(dlg.m_folder, answer);
            EXPECT_EQ(dlg.m_splitChoice, 0);
        }
    }
}

}  // namespace
