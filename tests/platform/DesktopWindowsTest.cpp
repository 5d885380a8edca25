#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/DesktopWindows.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

// Killed: no such process, or one that waits only to be reaped.
bool IsGone(int pid) {
    FILE* f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return true;
    char state = 0;
    const int read = fscanf(f, "%*d %*s %c", &state);
    fclose(f);
    return read == 1 && (state == 'Z' || state == 'X');
}

TEST(DesktopWindows, FolderOfPathAndTitleSearchText) {
    EXPECT_EQ(GetFolderOfPath("C:\\Program Files\\TDS\\SoloOffice.exe"), "C:\\Program Files\\TDS");
    EXPECT_EQ(GetFolderOfPath("/opt/solo/solo"), "/opt/solo");
    EXPECT_EQ(GetFolderOfPath("solo"), "");
    EXPECT_EQ(TitleContainsText(" - SoloOffice", "Tract 7 - SoloOffice"), 1);
    EXPECT_EQ(TitleContainsText(" - SoloOffice", "Tract 7 - soloOffice"), 0);
}

TEST(DesktopWindows, NoDisplayFindsNothing) {
    const char* saved = std::getenv("DISPLAY");
    const std::string keep = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(FindTopWindowByTitle("x", 0, 0), 0u);
    EXPECT_EQ(StartProgramAndWaitForWindow({"/bin/true"}, "x", 0, 100, 0), 0);
    if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

// A private X server, with this test standing in for the window manager: it
// keeps the client list on the root window.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        // Xvfb picks a display no other server holds (another test run on
        // this machine may have one) and names it on the pipe once it takes
        // connections.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const std::string readyFd = std::to_string(ready[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", readyFd, "-nolisten", "tcp",
                                         "-screen", "0", "640x480x24"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        const int spawned = posix_spawn(&xvfb_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        std::string number;
        char c = 0;
        while (spawned == 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        ASSERT_EQ(spawned, 0);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        savedDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        setenv("DISPLAY", display_.c_str(), 1);
        xcb_connection_t* c2 = xcb_connect(display_.c_str(), nullptr);
        if (!xcb_connection_has_error(c2))
            conn_ = c2;
        else
            xcb_disconnect(c2);
        ASSERT_NE(conn_, nullptr) << "Xvfb did not start";
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(conn_, &ewmh_), nullptr);
    }
    void TearDown() override {
        if (conn_) {
            xcb_ewmh_connection_wipe(&ewmh_);
            xcb_disconnect(conn_);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
        if (!savedDisplay_.empty()) setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    xcb_window_t MakeWindow(const std::string& title, bool map, xcb_window_t owner = XCB_NONE) {
        const xcb_window_t w = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen_->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        xcb_ewmh_set_wm_name(&ewmh_, w, static_cast<std::uint32_t>(title.size()), title.data());
        if (owner != XCB_NONE)
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                &owner);
        if (map) xcb_map_window(conn_, w);
        clients_.push_back(w);
        xcb_ewmh_set_client_list(&ewmh_, 0, static_cast<std::uint32_t>(clients_.size()), clients_.data());
        xcb_aux_sync_free();
        return w;
    }
    void xcb_aux_sync_free() { free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

    std::string display_, savedDisplay_;
    pid_t xvfb_ = 0;
    xcb_connection_t* conn_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_ewmh_connection_t ewmh_{};
    std::vector<xcb_window_t> clients_;
};

TEST_F(XvfbTest, FindsTheFirstQualifyingWindowByTitle) {
    const xcb_window_t frame = MakeWindow("Quorvel - SoloOffice helper", true);
    MakeWindow("Hidden - SoloOffice", false);
    MakeWindow("desktop", true);
    MakeWindow("Dialog - SoloOffice", true, frame);
    const xcb_window_t solo = MakeWindow("Tract 7 - SoloOffice", true);
    const xcb_window_t gis = MakeWindow("Map - ArcGis", true);

    EXPECT_EQ(FindTopWindowByTitle(" - SoloOffice", frame, 0), solo) << "start, hidden and owned windows skipped";
    EXPECT_EQ(FindTopWindowByTitle(" - SoloOffice", 0, 0), frame);
    EXPECT_EQ(FindTopWindowByTitle(" - ArcGis", frame, 0), gis);
    EXPECT_EQ(FindTopWindowByTitle("Map", frame, 1), gis);
    EXPECT_EQ(FindTopWindowByTitle("ArcGis", frame, 1), 0u) << "flag 1 wants the title to begin with the text";
    EXPECT_EQ(FindTopWindowByTitle("Desktop", frame, 0), 0u);
    EXPECT_TRUE(ActivateDesktopWindow(solo));
}

// The program sleeps for an hour: only a kill ends it in time for the test.
TEST_F(XvfbTest, StartedProgramWithoutItsWindowIsKilled) {
    const xcb_window_t frame = MakeWindow("Quorvel", true);
    const std::string marker = qvtest::MakeTempDir("started").string() + "/pid";
    EXPECT_EQ(StartProgramAndWaitForWindow({"/bin/sh", "-c", "echo $$ > " + marker + ".part; mv " + marker + ".part " +
                                                                 marker + "; exec sleep 3600"},
                                           " - SoloOffice", frame, 100, 0),
              0);
    // The kill was sent; the program may take a moment to end.
    int pid = 0;
    ASSERT_TRUE(qvtest::Eventually([&] {
        FILE* f = fopen(marker.c_str(), "r");
        if (f == nullptr) return false;
        const bool read = fscanf(f, "%d", &pid) == 1;
        fclose(f);
        return read && IsGone(pid);
    })) << "the program was not killed";
    // Its window showing up in time counts as started.
    MakeWindow("Tract - SoloOffice", true);
    EXPECT_EQ(StartProgramAndWaitForWindow({"/bin/true"}, " - SoloOffice", frame, 100, 0), 1);
}

}  // namespace
