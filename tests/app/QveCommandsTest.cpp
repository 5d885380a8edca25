// The .qve imports through the window's commands: what the template creator
// hands back reaches the document through the ordinary readers.
#include "tests/app/AppTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "core/ProgramGlobals.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/model/QuorvelDoc.h"
#include "io/devices/TemplateCreatorLink.h"
#include "io/writers/CodeFileWriter.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/ScopedEnv.h"

namespace {

using qvapptest::App;

// The cruise-file list answering with the files a test chose.
struct ChosenFiles : IStrataList {
    static inline std::vector<std::string> choice;
    int DoModal() override {
        list = choice;
        count = static_cast<int>(list.size());
        return static_cast<int>(IDOK);
    }
};

class QveCommandsTest : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(App().SettleFoldersAndInstance());
        ProgramFolder = QV_FAKE_QVE_PROGRAM_FOLDER;
        // The helper answers within milliseconds: the limits only end waits
        // for one that never answers, however loaded the machine is.
        TemplateCreatorTiming = {0, 1200, 50, 60000, 60000};
        doc_ = std::make_unique<CQuorvelDoc>();
        doc_->ResetDocumentDefaults(0);
        doc_->DbhPrecision = 1001;  // chosen, so no run stops in the cruise parameters
    }
    void TearDown() override {
        CruiseDialogs().CStrataList = nullptr;
        TemplateCreatorTiming = {};
        ProgramFolder = savedProgram_;
        doc_.reset();
        StartupTest::TearDown();
    }
    std::string savedProgram_ = ProgramFolder;
    std::unique_ptr<CQuorvelDoc> doc_;
    qvtest::RecordingPresenter presenter_;
};

TEST_F(QveCommandsTest, BatchImportAppendsTheCruiseTextsTheTemplateCreatorWrote) {
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    // After the window, which installs the real dialogs.
    CruiseDialogs().CStrataList = [] { return std::make_unique<ChosenFiles>(); };
    ChosenFiles::choice = {std::string(QV_FIXTURES_DIR) + "/small_cruise.qvr"};
    ASSERT_EQ(doc_->PlotCount, 0);
    EXPECT_TRUE(frame.Router().Route(32942));
    EXPECT_EQ(doc_->PlotCount, 12);  // the sample's twelve points
    EXPECT_TRUE(doc_->IsModified());
    frame.SetDocument(nullptr);
}

TEST_F(QveCommandsTest, ImportAsDocumentLoadsTheCodeTablesTheTemplateCreatorWrote) {
    // A code file whose first species code tells it apart from the defaults.
    const std::string codes = (root_ / "qve codes.txt").string();
    {
        CQuorvelDoc source;
        source.ResetDocumentDefaults(0);
        source.SpeciesCodes[0] = "QZX";
        source.TextFile = std::fopen(codes.c_str(), "wb");
        ASSERT_NE(source.TextFile, nullptr);
        ASSERT_EQ(WriteCodeTextFile(source, -5), 0);
        std::fclose(source.TextFile);
        source.TextFile = nullptr;
    }
    qvtest::ScopedEnv env("FAKE_QVE_CODES", codes.c_str());
    CMainFrame frame(nullptr);
    frame.SetDocument(doc_.get());
    ASSERT_NE(doc_->SpeciesCodes[0], "QZX");
    EXPECT_TRUE(frame.Router().Route(32884));
    EXPECT_EQ(doc_->SpeciesCodes[0], "QZX");
    for (const auto& box : presenter_.Boxes())
        EXPECT_EQ(box.text.find("The parameters file could not be imported"), std::string::npos) << box.text;
    frame.SetDocument(nullptr);
}

}  // namespace
