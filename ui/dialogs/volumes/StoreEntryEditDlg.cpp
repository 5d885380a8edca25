#include "ui/dialogs/volumes/StoreEntryEditDlg.h"

#include <QComboBox>
#include <QString>

#include "core/QuietMessageBox.h"

namespace {

QComboBox* Combo(const CDialog& dialog, int id) { return static_cast<QComboBox*>(dialog.GetDlgItem(id)); }

}  // namespace

CStoreEntryEdit::CStoreEntryEdit(int templateId, QWidget* parent, const char* storeFailedText,
                                 const char* applyQuestion)
    : CDialog(templateId, parent), storeFailedText_(storeFailedText), applyQuestion_(applyQuestion) {
    SetEnterDoesNothing(true);
}

void CStoreEntryEdit::AddTitleRows(int listHeight) {
    AddLabel(-1, "Title to edit", 7, 7, 60, 9);
    AddCombo(kTitleListId, 70, 5, 160, listHeight);
    AddLabel(-1, "New title", 7, 22, 60, 9);
    AddEdit(kTitleId, 70, 20, 160, 12);
}

void CStoreEntryEdit::ConnectStoreControls() {
    OnClicked(kApplyId, [this] { OnApplyEdits(); });
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnSelectionEnded(kTitleListId, [this] {
        const int chosen = Combo(*this, kTitleListId)->currentIndex();
        if (chosen >= 0 && chosen != selectedIndex) OnTitleChange(chosen);
    });
}

void CStoreEntryEdit::StoreFailure() {
    storeFailed = true;
    QuietMessageBox(storeFailedText_, MB_OK);
    EndDialog(static_cast<int>(IDCANCEL));
}

void CStoreEntryEdit::OpenFirstEntry() {
    if (storeFile == nullptr) {
        StoreFailure();
        return;
    }
    selectedIndex = 0;
    FillTitleList();
    ShowEntry(0);
}

void CStoreEntryEdit::FillTitleList() {
    SetListItems(kTitleListId, TitleNames());
    Combo(*this, kTitleListId)->setCurrentIndex(selectedIndex);
}

void CStoreEntryEdit::SetUnitsCaption(const std::string& caption, const char* metricText, const char* englishText) {
    setWindowTitle(QString::fromStdString(caption + (metricFlag == 1 ? metricText : englishText)));
}

void CStoreEntryEdit::OnTitleChange(int newIndex) {
    const int previous = selectedIndex;
    if (!UpdateData(true)) {
        Combo(*this, kTitleListId)->setCurrentIndex(previous);
        return;
    }
    if (QuietMessageBox(applyQuestion_, MB_YESNO, IDYES) == static_cast<int>(IDYES) &&
        StoreEntry(previous, false) != 1) {
        // A refused entry stays shown; after a store failure the editor is closing.
        if (!storeFailed) Combo(*this, kTitleListId)->setCurrentIndex(previous);
        return;
    }
    selectedIndex = newIndex;
    FillTitleList();
    ShowEntry(newIndex);
}

void CStoreEntryEdit::OnApplyEdits() {
    // A refused value (title, ratio, top) writes nothing.
    if (!UpdateData(true)) return;
    if (StoreEntry(selectedIndex, false) != 1) return;
    FillTitleList();
}

void CStoreEntryEdit::ResetEntry(const std::function<void()>& clearFields) {
    if (QuietMessageBox("Are you sure you want to clear the equation coefficients?", MB_YESNO, IDYES) !=
        static_cast<int>(IDYES))
        return;
    clearFields();
    if (StoreEntry(selectedIndex, true) != 1) return;
    ShowEntry(selectedIndex);
    FillTitleList();
}

void CStoreEntryEdit::OnOkButton() {
    if (!UpdateData(true)) return;
    if (StoreEntry(selectedIndex, false) == 1) EndDialog(static_cast<int>(IDOK));
}
