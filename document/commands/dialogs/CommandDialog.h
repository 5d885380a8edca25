#pragma once
// The dialogs of the document's commands, as plain interfaces: each holds the
// values a command presets and reads back, and DoModal returns IDOK (1) or
// IDCANCEL (2). The widget side (ui/) installs a factory for each dialog as
// it is built; tests install scripted ones. A command whose dialog has no
// factory does nothing and reports 0. The interfaces are kept by subject
// beside this file, as the dialogs are in ui/dialogs/.

class CommandDialog {
public:
    virtual ~CommandDialog() = default;
    virtual int DoModal() = 0;
};
