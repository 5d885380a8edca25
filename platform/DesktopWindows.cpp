#include "platform/DesktopWindows.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/types.h>

namespace {

// One connection to the X display of DISPLAY, with the window manager's atoms.
class XDisplay {
public:
    XDisplay() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        int screen = 0;
        m_conn = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_conn)) return;
        xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(m_conn, &m_ewmh);
        if (!xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr)) return;
        m_screen = screen;
        m_ok = true;
    }
    ~XDisplay() {
        if (m_ok) xcb_ewmh_connection_wipe(&m_ewmh);
        if (m_conn) xcb_disconnect(m_conn);
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Ok() const { return m_ok; }
    xcb_connection_t* Conn() { return m_conn; }
    xcb_ewmh_connection_t* Ewmh() { return &m_ewmh; }
    int Screen() const { return m_screen; }

private:
    xcb_connection_t* m_conn = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    int m_screen = 0;
    bool m_ok = false;
};

std::string WindowTitle(XDisplay& x, xcb_window_t w) {
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (xcb_ewmh_get_wm_name_reply(x.Ewmh(), xcb_ewmh_get_wm_name(x.Ewmh(), w), &name, nullptr)) {
        std::string title(name.strings, name.strings_len);
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        return title;
    }
    // Windows without the window manager's name still carry the older one.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x.Conn(), xcb_get_property(x.Conn(), 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 65), nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

bool IsViewable(XDisplay& x, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(x.Conn(), xcb_get_window_attributes(x.Conn(), w), nullptr);
    if (!a) return false;
    const bool viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
}

bool HasOwner(XDisplay& x, xcb_window_t w) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x.Conn(), xcb_get_property(x.Conn(), 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!reply) return false;
    const bool owned = xcb_get_property_value_length(reply) >= 4 &&
                       *static_cast<const xcb_window_t*>(xcb_get_property_value(reply)) != XCB_NONE;
    std::free(reply);
    return owned;
}

bool EqualsNoCaseAscii(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

int TitleContainsText(const std::string& text, const std::string& title) {
    return title.find(text) != std::string::npos ? 1 : 0;
}

DesktopWindow FindTopWindowByTitle(const std::string& text, DesktopWindow startWindow, int flag) {
    XDisplay x;
    if (!x.Ok()) return 0;
    xcb_ewmh_get_windows_reply_t list{};
    if (!xcb_ewmh_get_client_list_reply(x.Ewmh(), xcb_ewmh_get_client_list(x.Ewmh(), x.Screen()), &list, nullptr))
        return 0;
    DesktopWindow found = 0;
    for (std::uint32_t i = 0; i < list.windows_len && found == 0; ++i) {
        const xcb_window_t w = list.windows[i];
        if (w == startWindow || !IsViewable(x, w) || HasOwner(x, w)) continue;
        const std::string title = WindowTitle(x, w);
        // Titles are read into a 260-character buffer.
        const std::string shown = title.substr(0, 259);
        if (shown.empty() || EqualsNoCaseAscii(shown, "Desktop")) continue;
        const bool match = flag == 1 ? shown.compare(0, text.size(), text) == 0 : TitleContainsText(text, shown) == 1;
        if (match) found = w;
    }
    xcb_ewmh_get_windows_reply_wipe(&list);
    return found;
}

bool ActivateDesktopWindow(DesktopWindow window) {
    XDisplay x;
    if (!x.Ok() || window == 0) return false;
    const auto w = static_cast<xcb_window_t>(window);
    xcb_map_window(x.Conn(), w);
    // Source indication 2: a pager or other program acting for the user.
    xcb_ewmh_request_change_active_window(x.Ewmh(), x.Screen(), w, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_NONE);
    xcb_flush(x.Conn());
    return true;
}

std::string GetFolderOfPath(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

int StartProgramAndWaitForWindow(const std::vector<std::string>& argv, const std::string& titleText,
                                 DesktopWindow startWindow, int waitMs, int initialPauseMs) {
    if (argv.empty()) return 0;
    const int polls = std::max(8, static_cast<int>(waitMs / 250.0));
    QStringList args;
    for (std::size_t i = 1; i < argv.size(); ++i) args << QString::fromLocal8Bit(argv[i].c_str());
    qint64 pid = 0;
    const std::string folder = GetFolderOfPath(argv[0]);
    if (!QProcess::startDetached(QString::fromLocal8Bit(argv[0].c_str()), args, QString::fromLocal8Bit(folder.c_str()),
                                 &pid) ||
        pid <= 0)
        return 0;
    const auto kill = [pid] { ::kill(static_cast<pid_t>(pid), SIGKILL); };
    if (titleText.empty() || startWindow == 0) {
        kill();
        return 0;
    }
    // The program's window showing up stands in for the program being ready
    // for input.
    QThread::msleep(static_cast<unsigned long>(std::max(0, initialPauseMs)));
    for (int i = 0; i <= polls; ++i) {
        if (FindTopWindowByTitle(titleText, startWindow, 0) != 0) return 1;
        QThread::msleep(250);
    }
    kill();
    return 0;
}
