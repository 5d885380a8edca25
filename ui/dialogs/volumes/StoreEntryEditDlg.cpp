#include "ui/dialogs/volumes/StoreEntryEditDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include "core/QuietMessageBox.h"
#include "core/gui/SpreadWrapper.h"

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
    Show(0);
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
    Show(newIndex);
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
    Show(selectedIndex);
    FillTitleList();
}

void CStoreEntryEdit::OnOkButton() {
    if (!UpdateData(true)) return;
    if (EntryState() == shownState_ || StoreEntry(selectedIndex, false) == 1) EndDialog(static_cast<int>(IDOK));
}

void CStoreEntryEdit::Show(int k) {
    ShowEntry(k);
    shownState_ = EntryState();
}

std::string CStoreEntryEdit::EntryState() {
    std::string state;
    const QWidget* titleList = GetDlgItem(kTitleListId);
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == titleList) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            state += edit->text().toStdString() + '\n';
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            state += combo->currentText().toStdString() + '\n';
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button != nullptr && button->isCheckable())
            state += button->isChecked() ? "1\n" : "0\n";
    }
    for (SpreadOCX_To_DLL* grid : EntryGrids()) {
        const int cols = grid->GetMaxCols(), rows = grid->GetMaxRows();
        const int atCol = grid->Col, atRow = grid->Row;
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col) state += grid->GetCellTextAt(col, row) + '\t';
        grid->Col = atCol;
        grid->Row = atRow;
        state += '\n';
    }
    return state;
}
