#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstring>

#include "app/FieldOfficeAttachment.h"
#include "app/MainFrame.h"
#include "app/ProcessManagementTimer.h"
#include "platform/Folders.h"
#include "platform/ModuleLoader.h"

namespace {

void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <typename T>
T TestEntry(const char* name) {
    // The bound module is loaded again by name: the loader hands back the same copy.
    void* module = LoadModuleByName(kProcessManagerModule);
    T entry = reinterpret_cast<T>(GetModuleEntry(module, name));
    FreeModule(module);
    return entry;
}

TEST(ProcessManagerBinding, ModuleWithoutAnEntryIsNotBound) {
    CProcessManagerBinding binding;
    EXPECT_EQ(binding.Bind("QvProcMgtMissing.dll", &CFieldOfficeAttachment::QueueMessage, 42, nullptr, 1, 0), 0);
    EXPECT_FALSE(binding.IsBound());
    EXPECT_EQ(binding.IsProcMgtHooked(), 0);
    EXPECT_EQ(binding.Bind("NoSuchModule.dll", &CFieldOfficeAttachment::QueueMessage, 42, nullptr, 1, 0), 0);
}

TEST(ProcessManagerBinding, TheModuleGetsTheRecord) {
    CProcessManagerBinding binding;
    ASSERT_EQ(binding.Bind(kProcessManagerModule, &CFieldOfficeAttachment::QueueMessage, 0xABCDEF, nullptr, 1, 0), 1);
    const auto record = TestEntry<const unsigned char* (*)()>("QvTestRecord")();
    std::int32_t words[3];
    std::memcpy(words, record, sizeof words);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[2], 1);
    std::uint64_t handles[3];
    std::memcpy(handles, record + 16, sizeof handles);
    EXPECT_EQ(handles[0], reinterpret_cast<std::uint64_t>(&CFieldOfficeAttachment::QueueMessage));
    EXPECT_EQ(handles[1], 0xABCDEFu);
    EXPECT_NE(handles[2], 0u);
    std::int32_t keyGiven = -1;
    std::memcpy(&keyGiven, record + 40, 4);
    EXPECT_EQ(keyGiven, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 44), 16), std::string(16, '\0'));
    // The module's own area, filled once after it accepted.
    EXPECT_EQ(binding.Record().ModuleArea[0], 0x5A);
    EXPECT_EQ(binding.Record().ModuleArea[63], 0x5A);
}

// The field office program lives below "Program Files": its path is started
// whole, not cut at its first blank into a program "C:\Program" and
// arguments.
TEST(FieldOfficeAttachment, AProgramPathWithBlanksIsStartedWhole) {
    using Args = std::vector<std::string>;
    struct Case {
        std::string line;
        Args argv;
    };
    const Case cases[] = {
        {kFieldOfficeProgramPath, {MapWindowsPath(kFieldOfficeProgramPath)}},
        {"/opt/Solo Office/solo office", {"/opt/Solo Office/solo office"}},
        {"  /opt/solo  ", {"/opt/solo"}},
        {"\"/opt/Solo Office/solo\" -q \"a b\"", {"/opt/Solo Office/solo", "-q", "a b"}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldProgramArguments(c.line), c.argv) << c.line;
    EXPECT_NE(MapWindowsPath(kFieldOfficeProgramPath).find("/Program Files/TDS/SoloOffice/SoloOffice.exe"),
              std::string::npos);
}

TEST(FieldOfficeAttachment, ModuleMessagesDriveTheFramesNotifyTimer) {
    qvapptest::App();
    CMainFrame frame(nullptr);
    CFieldOfficeAttachment& attachment = frame.FieldOffice();
    ASSERT_EQ(attachment.Binding().Bind(kProcessManagerModule, &CFieldOfficeAttachment::QueueMessage, 7, nullptr, 1,
                                        0),
              1);
    EXPECT_STREQ(attachment.AttachMenuText(), "Detach GIS");
    auto notify = TestEntry<void (*)(std::uint64_t)>("QvTestNotify");
    auto ticks = TestEntry<int (*)()>("QvTestTicks");
    auto rehooks = TestEntry<int (*)()>("QvTestRehooks");

    const int rehooksBefore = rehooks();
    notify(0);
    EXPECT_EQ(rehooks(), rehooksBefore) << "the word is handled later, on the UI thread";
    Pump(20);
    EXPECT_EQ(rehooks(), rehooksBefore + 1);

    notify(1);
    Pump(20);
    EXPECT_TRUE(attachment.NotifyTimerActive());
    EXPECT_NE(ProcessManagementTimerId, kProcessTimerUnstarted);
    const int ticksBefore = ticks();
    Pump(350);
    EXPECT_GE(ticks() - ticksBefore, 2);
    // The ticks come through the frame's own timer handler.
    const int ticksThroughFrame = ticks();
    EXPECT_TRUE(frame.OnTimer(ProcessManagementTimerId));
    EXPECT_EQ(ticks(), ticksThroughFrame + 1);

    notify(2);
    Pump(20);
    EXPECT_FALSE(attachment.NotifyTimerActive());
    EXPECT_EQ(ProcessManagementTimerId, kProcessTimerUnstarted);
    EXPECT_FALSE(frame.OnTimer(kProcessTimerUnstarted));
    EXPECT_FALSE(attachment.Binding().IsBound());
    EXPECT_STREQ(attachment.AttachMenuText(), "Attach GIS");
}

}  // namespace
