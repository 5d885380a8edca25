// The text export commands in the main window: the code export commands
// follow the settings lock (the heavy-codes ones stay disabled), the save
// commands need a document, and a triggered command reaches its export.
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QMenu>

#include <memory>

#include "app/MainFrame.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/TextExports.h"
#include "tests/support/CancellingFileDialogs.h"

namespace {

class TextExportCommandsTest : public qvapptest::StartupTest {};

using qvtest::CancellingDialogs;

// Stands in for the instructions dialog a code export shows first, noting
// it among the dialogs' titles.
class NotedInstructions : public ExportInstructionsPresenter {
public:
    explicit NotedInstructions(std::vector<std::string>& titles) : titles_(titles) {
        SetExportInstructionsPresenter(this);
    }
    ~NotedInstructions() override { SetExportInstructionsPresenter(nullptr); }
    void ShowExportInstructions(int) override { titles_.push_back("instructions"); }

private:
    std::vector<std::string>& titles_;
};

}  // namespace

TEST_F(TextExportCommandsTest, LockedSettingsDisableTheSixVariantCommands) {
    CMainFrame frame(nullptr);
    auto doc = std::make_unique<CQuorvelDoc>();
    const std::int32_t savedLock = SettingsLocked;
    for (const CodeExportCommand& c : kCodeExportCommands) {
        ASSERT_NE(frame.MenuAction(c.id), nullptr) << c.id;
        EXPECT_FALSE(frame.Router().IsEnabled(c.id)) << c.id;  // no document
    }
    frame.SetDocument(doc.get());
    for (const int locked : {0, 1}) {
        SettingsLocked = locked;
        QAction* first = frame.MenuAction(kCodeExportCommands[0].id);
        frame.UpdateMenu(qobject_cast<QMenu*>(first->parent()));
        int enabled = 0;
        for (const CodeExportCommand& c : kCodeExportCommands) {
            const bool heavy = c.variant >= 2;
            EXPECT_EQ(frame.MenuAction(c.id)->isEnabled(), !heavy && locked == 0) << c.id << " " << locked;
            enabled += frame.MenuAction(c.id)->isEnabled() ? 1 : 0;
        }
        EXPECT_EQ(enabled, locked == 0 ? 6 : 0);
    }
    SettingsLocked = 0;
    frame.UpdateMenu(qobject_cast<QMenu*>(frame.MenuAction(32894)->parent()));
    frame.UpdateMenu(qobject_cast<QMenu*>(frame.MenuAction(kSaveDataAsciiCommand)->parent()));

    EXPECT_TRUE(frame.Router().IsEnabled(kSaveDataListingCommand));
    EXPECT_TRUE(frame.Router().IsEnabled(kSaveDataAsciiCommand));
    EXPECT_FALSE(frame.Router().IsEnabled(kSaveDataXmlCommand));

    CancellingDialogs dialogs;
    NotedInstructions instructions(dialogs.titles);
    doc->SetPathName("/d/cruise.qvd");
    doc->DbhPrecision = 1001;  // no precision prompt
    frame.MenuAction(32894)->trigger();
    frame.MenuAction(kSaveDataAsciiCommand)->trigger();
    EXPECT_EQ(dialogs.titles, (std::vector<std::string>{"instructions", "Ostrand Solutions Quorvel Code Export",
                                                        "Ostrand Solutions Cruise ASCII Save As"}));
    frame.SetDocument(nullptr);
    SettingsLocked = savedLock;
}
