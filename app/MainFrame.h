#pragma once
// The main window: a frame around the output view with the program's menus
// and bars. Construction gives the frame its settings and binds the optional
// modules; the first activation loads the rest of the settings and applies
// placement, bars and menus; closing the window saves the settings. Menu
// commands arrive as numeric command ids through OnCommand, so a dialog can
// post one to run after it has closed.
#include <QMainWindow>

#include <cstdint>
#include <string>

class CQuorvelApp;

class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CQuorvelApp* app);
    ~CMainFrame() override;

    // ---- settings slot ----
    // The settings model of the frame takes this place when it is attached;
    // until then the few values that start-up and the start-up dialog use
    // live here, read at construction and written when the window closes.
    std::int32_t ShowSTDlg = 1;
    std::int32_t ExtraMenuItems = 0;
    std::int32_t Menu = 1;
    // Loads the settings the frame needs before the window shows, and the
    // rest at first activation; SaveSettings writes them back.
    void LoadConstructionSettings();
    void LoadSettingsOnFirstActivation();
    void SaveSettings();

    // ---- hooks that the bar, menu and module work fills ----
    void CreateBars();
    void BuildMenus();
    void BindModules();

    // Runs a menu command by id (File New, Open, Exit, About ...).
    void OnCommand(int id);
    // Queues a command to run from the event loop, after the caller returns.
    void PostCommand(int id);

    // The first activation: the remaining settings, bars and menus (once).
    void ActivateFrame();
    // Saves the settings as the window goes away (once; closing the window
    // does the same).
    void DestroyFrame();

    bool FirstActivationDone() const { return m_firstActivationDone; }
    bool Destroyed() const { return m_destroyed; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:

    CQuorvelApp* m_app;
    bool m_firstActivationDone = false;
    bool m_destroyed = false;
};
