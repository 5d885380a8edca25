#pragma once
// The program's user messages. A message either shows a modal box through the
// installed presenter or, when nobody can answer (server mode, batch steps),
// answers itself with the caller's preset answer or the box kind's default.
#include <string>
#include <vector>

// Dialog results.
constexpr unsigned IDOK = 1;
constexpr unsigned IDCANCEL = 2;
constexpr unsigned IDABORT = 3;
constexpr unsigned IDRETRY = 4;
constexpr unsigned IDIGNORE = 5;
constexpr unsigned IDYES = 6;
constexpr unsigned IDNO = 7;
constexpr unsigned IDCLOSE = 8;
constexpr unsigned IDHELP = 9;

// Box types (buttons), combinable with the icon and default-button bits.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;

constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;

constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Shows one modal message box. The application installs one backed by a
// real dialog; tests install a recorder. The type is passed on unchanged.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int ShowMessage(const std::string& text, unsigned type) = 0;
};

// Installs the presenter (null removes it). The caller keeps ownership.
void SetMessagePresenter(MessagePresenter* presenter);
MessagePresenter* GetMessagePresenter();

// The answer an unattended run gives to a box of this type when the caller
// set no preset answer: chosen by the whole type value, so a yes/no box with
// an icon or default-button bit answers IDOK.
int UnattendedDefaultAnswer(unsigned type);

// True when a person can answer a quiet message box: an interactive run
// (RunMode 0 or 2) with no quiet preset in force.
bool UserCanAnswer();

// Shows the box when RunMode is 0 or 2 and QuietFlag is 0; otherwise returns
// presetAnswer when it is 1..9, else UnattendedDefaultAnswer(type).
int QuietMessageBox(const std::string& text, unsigned type = MB_OK, unsigned presetAnswer = 0);
// The same for a numbered string resource.
int QuietMessageBoxId(unsigned stringId, unsigned type = MB_OK, unsigned presetAnswer = 0);

// A box asked for by work that runs off the user-interface thread (a
// stratum compiled beside others) is kept, answered with the unattended
// default, and shown afterwards by the thread that started the work.
struct KeptMessage {
    std::string Text;
    unsigned Type = MB_OK;
};
// While it lives, the boxes of the calling thread are kept in into.
class MessageKeeperScope {
public:
    explicit MessageKeeperScope(std::vector<KeptMessage>& into);
    ~MessageKeeperScope();
    MessageKeeperScope(const MessageKeeperScope&) = delete;
    MessageKeeperScope& operator=(const MessageKeeperScope&) = delete;

private:
    std::vector<KeptMessage>* previous_;
};
void ShowKeptMessages(const std::vector<KeptMessage>& messages);

// The direct box, shown in every run mode. Without an installed presenter
// (a headless program) the text goes to stderr and the unattended default
// is returned, so nothing ever blocks.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK);
