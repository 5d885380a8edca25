#pragma once
// The common frame of the side-store editors (volume equations, ratio
// equations, tariffs): a title list choosing one entry of the store, the
// entry's new title, and Apply / OK buttons. Each editor shows and writes its
// own entry straight into the open Work copy and keeps the records it wrote,
// so the command copies only those back to the shared store. A failed read or
// write of the store says so and closes the editor.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "document/commands/dialogs/VolumeDialogs.h"

class CFile;
class SpreadOCX_To_DLL;

class CStoreEntryEdit : public CDialog {
public:
    static constexpr int kTitleListId = 1549;
    static constexpr int kTitleId = 1553;
    static constexpr int kApplyId = 1554;
    static constexpr int kOkId = 1000;

    CFile* storeFile = nullptr;
    int selectedIndex = 0;
    std::string title;
    int metricFlag = 0;
    int hideBoardFeetRows = 0;
    std::set<int> writtenRecords;
    // A read or write of the store failed (a message was shown).
    bool storeFailed = false;

    virtual void ShowEntry(int k) = 0;
    // Asks whether to apply the edits of the shown entry (writing it), then shows entry newIndex.
    void OnTitleChange(int newIndex);
    void OnApplyEdits();

protected:
    // storeFailedText: the message of a failed read or write; applyQuestion:
    // the question asked before another title is shown.
    CStoreEntryEdit(int templateId, QWidget* parent, const char* storeFailedText, const char* applyQuestion);

    void OnOK() override {}
    // Writes entry k (clear: its equations empty): 1 written, 0 refused
    // (nothing written, a message was shown), -1 the store failed.
    virtual int StoreEntry(int k, bool clear) = 0;
    virtual std::vector<std::string> TitleNames() const = 0;
    // The grids that show the entry's numbers.
    virtual std::vector<SpreadOCX_To_DLL*> EntryGrids() = 0;

    // The title list and new-title rows at the top left of the editor.
    void AddTitleRows(int listHeight);
    // Handles the title list, Apply and OK; call once the buttons are added.
    void ConnectStoreControls();
    // Shows the first entry, or closes when no store is open.
    void OpenFirstEntry();
    void FillTitleList();
    void StoreFailure();
    // After the confirmation, clearFields resets the editor's own fields and the entry is written empty.
    void ResetEntry(const std::function<void()>& clearFields);
    // The caption followed by the units the entry's numbers are shown in.
    void SetUnitsCaption(const std::string& caption, const char* metricText = " - Coefficients are in METRIC units.",
                         const char* englishText = " - Coefficients are in ENGLISH units.");

private:
    void OnOkButton();
    // Shows entry k and keeps what the editor shows of it.
    void Show(int k);
    // Everything the editor shows of the entry: its own fields and the
    // grids' cells. OK on an entry shown as it was writes nothing (an empty
    // entry shown in the program's units is not to be stored in them).
    std::string EntryState();

    std::string shownState_;

    const char* storeFailedText_;
    const char* applyQuestion_;
};

// The command that opens editor Dialog on the store file and hands back the records it wrote.
template <class Dialog>
class StoreEntryEditCommand : public IVolumeStoreEditor {
public:
    int DoModal() override {
        Dialog dialog;
        dialog.storeFile = storeFile;
        const int result = dialog.DoModal();
        writtenRecords = dialog.writtenRecords;
        return result;
    }
};
