// The bundled sample as a user opens it: its cruise parameters pass the
// dialog's OK without a warning, and a new plot can be created on it; and
// the program's sample job run as a real process without a display.
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>

#include "app/SampleJob.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "ui/dialogs/cruise/CruiseParametersDlg.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

// Plot entry that only counts the new-plot requests it gets.
struct CountingPlotEntry : IPlotEntryDriver {
    CountingPlotEntry() { SetPlotEntryDriver(this); }
    ~CountingPlotEntry() override { SetPlotEntryDriver(nullptr); }
    int EditExistingPlot(CQuorvelDoc&, int, int, int, int, int) override { return 0; }
    int AddNewPlots(CQuorvelDoc&) override {
        ++addCalls;
        return 0;
    }
    int addCalls = 0;
};

class BundledSample : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        InstallCruiseParametersDialog();
    }
    void TearDown() override {
        DialogFactories().CCruisDlg = nullptr;
        doc_.reset();
        StartupTest::TearDown();
    }
    std::unique_ptr<CQuorvelDoc> doc_ = std::make_unique<CQuorvelDoc>();
};

TEST_F(BundledSample, CruiseParametersAcceptItAndANewPlotCanBeCreated) {
    const std::string sample = std::string(QV_SOURCE_DIR) + "/" + kSampleCruiseName;
    ASSERT_EQ(ImportSampleCruise(*doc_, sample), "");
    EXPECT_EQ(doc_->DefaultSpecies, "LP");
    EXPECT_TRUE(doc_->IsDefaultSpeciesListed());

    // OK on the parameters as they are.
    QTimer::singleShot(0, [] {
        auto* dlg = dynamic_cast<CCruisDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SampleCruiseParameters.png")));
        dlg->OnCommand(IDOK);
        if (dlg->isVisible()) dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(doc_->EditActiveCruiseParameters(), static_cast<int>(IDOK)) << presenter_.LastText();
    // Only the dialog's once-per-opening form class reminder is asked; no
    // warning about the sample's own data.
    for (const auto& box : presenter_.Boxes())
        EXPECT_EQ(box.text.rfind("The default form class is based on", 0), 0u) << box.text;
    EXPECT_EQ(doc_->CruiseType, 1) << "still the sample's point cruise";
    EXPECT_EQ(doc_->DefaultSpecies, "LP");

    // Create New Plot reaches plot entry.
    CountingPlotEntry entry;
    const std::size_t asked = presenter_.Count();
    doc_->CreateNewPlot();
    EXPECT_EQ(entry.addCalls, 1);
    EXPECT_EQ(presenter_.Count(), asked) << presenter_.LastText();
}

// The sample saved as `make run` saves it and opened again: the cruise
// parameters dialog shows the basal-area factor the file holds (10), and
// the pulpwood sample's with it.
TEST_F(BundledSample, SavedAndReopenedItShowsTheBasalAreaFactorOfItsFile) {
    const std::string sample = std::string(QV_SOURCE_DIR) + "/" + kSampleCruiseName;
    ASSERT_EQ(ImportSampleCruise(*doc_, sample), "");
    const std::string saved = qvguitest::RenderPath("SampleCruiseSaved.qvd");
    ASSERT_EQ(doc_->OnSaveDocument(saved), 1);
    auto reopened = std::make_unique<CQuorvelDoc>();
    reopened->ResetDocumentDefaults(0);
    ASSERT_EQ(reopened->OnOpenDocument(saved), 1);
    EXPECT_EQ(reopened->CruiseType, 1);
    EXPECT_EQ(reopened->DefaultPlotSize, 10.0);

    QString shown, pulpwood;
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<CCruisDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->grab().save(QString::fromStdString(qvguitest::RenderPath("SampleCruiseReopenedParameters.png")));
        shown = QString::fromStdString(dlg->GetItemText(CCruisDlg::kPlotSizeId));
        pulpwood = QString::fromStdString(dlg->GetItemText(CCruisDlg::kPulpSizeId));
        dlg->OnCommand(IDCANCEL);
    });
    EXPECT_EQ(reopened->EditActiveCruiseParameters(), static_cast<int>(IDCANCEL));
    EXPECT_DOUBLE_EQ(shown.toDouble(), 10.0) << shown.toStdString();
    EXPECT_DOUBLE_EQ(pulpwood.toDouble(), 10.0) << pulpwood.toStdString();
}

// The sample job as a user without a display runs it.
TEST(SampleJobProcess, WithoutADisplayPrintsTheReportAndExitsZero) {
    const fs::path root = qvtest::MakeTempDir("headless");
    const fs::path out = root / "out.txt", err = root / "err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUORVEL_ROOT='" + root.string() +
                                "' '" + QV_QUORVEL_EXE + "' --run-sample > '" + out.string() + "' 2> '" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << qvtest::ReadFileBytes(err);
    EXPECT_NE(qvtest::ReadFileBytes(err).find("Quorvel: no display to show the window on"), std::string::npos);
    const std::string text = qvtest::ReadFileBytes(out);
    EXPECT_NE(text.find("Table   1. General cruise information"), std::string::npos);
    EXPECT_NE(text.find("small_cruise.qvd"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "Personal" / "QuorvelPC" / "Qvd_Docs" / "small_cruise.qvd"));
}

}  // namespace
