#pragma once
// The grid control: a table view over a sparse sheet model, one delegate
// that draws and edits each cell by its cell type, optional frozen columns,
// and the notifications of ISpreadNotify. Dialogs place it like any widget
// and drive it through the SS* calls of SpreadSheet.h; its handle is the
// widget's own address (SpreadHandle).
#include "platform/grid/SpreadSheet.h"

#include <QTableView>

#include <string>
#include <unordered_map>
#include <vector>

class QWidget;

namespace qvgrid {
class SpreadGridModel;
class SpreadGridDelegate;
class FrozenColumnsView;
}  // namespace qvgrid

class CSpreadGrid : public QTableView {
public:
    explicit CSpreadGrid(QWidget* parent = nullptr);
    ~CSpreadGrid() override;

    qvgrid::SpreadGridModel* Sheet() const { return sheet_; }
    ISpreadNotify* Notify() const { return notify_; }
    void SetNotify(ISpreadNotify* n) { notify_ = n; }

    // Options of SSSetBool.
    bool Option(short option) const;
    void SetOption(short option, bool value);

    // Sizes in pixels of the library's units.
    static int WidthToPixels(double width);
    static double PixelsToWidth(int px);
    static int HeightToPixels(double height);
    static double PixelsToHeight(int px);
    void SetRowHeightPx(int row, int px);   // row -1: every row
    // Sizes as the program set them, so that reading one back gives the
    // same number while the pixels still match (-1 and 0 included).
    void RememberSize(bool column, int index, double size) { (column ? widths_ : heights_)[index] = size; }
    double SizeInUnits(bool column, int index, int px) const;
    void SetColHiddenAt(int col, bool hidden);
    void SetRowHiddenAt(int row, bool hidden);

    void SetFreeze(int cols, int rows);
    int FrozenCols() const { return frozenCols_; }
    int FrozenRows() const { return frozenRows_; }
    short BackColorStyle() const { return backColorStyle_; }
    void SetBackColorStyle(short s) { backColorStyle_ = s; }
    std::string& LoadError() { return loadError_; }

    // Moves the active cell without asking the leave-cell hook.
    void SetActiveCellQuietly(int col, int row);
    // Asks the leave-cell hook about a move to `to`; true when the move may
    // go on (false also when the hook moved the active cell itself).
    bool MayLeaveTo(const QModelIndex& to);
    // A press on a push-button or check-box cell.
    void PressCell(const QModelIndex& index);
    void NotifyKey(int qtKey, Qt::KeyboardModifiers mods, bool keypad);
    // Reports a key that reached the grid itself; false when the key hook
    // moved the cursor with it, so that the key is used up.
    bool NotifyKeyLeavesCursor(QKeyEvent* event);
    // Empties the selected cells (the active one when none is selected) that
    // a user can type in; each emptied cell is reported as changed.
    void ClearSelectedCells();
    // Tells the user that a cell refused what was typed or pasted (through
    // the program's reporter, SSSetRefusalReporter).
    void ReportRefusal(int col, int row, const std::string& message);
    bool Reporting() const { return reporting_ > 0; }
    // The clipboard of cells (SSClipboardCopy and its companions).
    bool CopySelection();
    bool CutSelection();
    bool PasteClipboard();
    void NotifyComboChoice(const QModelIndex& index);
    QModelIndex MoveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
        return moveCursor(action, modifiers);
    }
    bool StartEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
        return edit(index, trigger, event);
    }
    // Editing began or is ending in this grid or in its frozen columns.
    void NoteEditStarted(const QModelIndex& index);
    void NoteEditEnding();
    // A one-cell grid that stands among a dialog's edit fields: drawn in the
    // dialog's font, its cell as wide and high as the grid so that the whole
    // value shows, and its cell shown selected only while the grid has the
    // keyboard, as an edit field shows its selection.
    void SetFieldLook();


    // Scrolls a cell into view (for SSShowCell).
    void ShowCell(const QModelIndex& index, ScrollHint hint) { scrollTo(index, hint); }
    // The top-left scrollable cell (col, row from 1), now and before the
    // last scroll.
    void TopLeftCell(int* col, int* row) const;
    void TopLeftPrev(int* col, int* row) const {
        *col = prevTopCol_;
        *row = prevTopRow_;
    }

    // The Windows virtual-key code of a Qt key (0 when it has none).
    static int VirtualKeyOf(int qtKey, bool keypad);

    // Widens each shown column that is narrower than its caption or than the
    // text of one of its first kFitRows rows (as shown); never narrows one.
    // Done each time the grid is shown.
    static constexpr int kFitRows = 1000;
    void FitColumnsToText();

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The shown columns and rows of the selection's bounding block (the
    // active cell when nothing is selected), as sheet coordinates.
    void SelectedBlock(std::vector<int>& cols, std::vector<int>& rows) const;
    void UpdateFrozen();
    void UpdateFrozenGeometry();
    void ShowFieldSelection(bool shown);

    qvgrid::SpreadGridModel* sheet_;
    qvgrid::SpreadGridDelegate* delegate_;
    qvgrid::FrozenColumnsView* frozen_ = nullptr;
    ISpreadNotify* notify_ = nullptr;
    bool options_[16] = {};
    int frozenCols_ = 0;
    int frozenRows_ = 0;
    short backColorStyle_ = 0;
    QPersistentModelIndex editing_;
    bool editChanged_ = false;
    bool inLeaveCell_ = false;
    unsigned quietMoves_ = 0;   // counts SetActiveCellQuietly calls
    bool fieldLook_ = false;
    int reporting_ = 0;
    std::string loadError_;
    int prevTopCol_ = 1;
    int prevTopRow_ = 1;
    int lastTopCol_ = 1;
    int lastTopRow_ = 1;
    std::unordered_map<int, double> widths_;
    std::unordered_map<int, double> heights_;
};

// The grid of a control window; null when the window is not a grid.
HSPREAD SpreadHandle(QWidget* window);
