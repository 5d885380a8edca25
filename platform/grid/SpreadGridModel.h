#pragma once
// The sheet behind a CSpreadGrid: texts held per column (a vector of texts
// grown to the last row written), headers, and the cell attributes held
// sparsely on four levels (sheet, column, row, cell). Internal to the grid
// library.
#include "platform/grid/SpreadSheet.h"

#include <QAbstractTableModel>
#include <QFont>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvgrid {

// One level's settings; each kind of setting may be unset (-1 / false).
struct CellAttr {
    int type = -1;   // index into the type pool
    int font = -1;   // index into the font pool
    std::int8_t lock = -1;
    bool hasColor = false;
    bool hasBorder = false;
    SSCOLORREF back = SS_COLOR_DEFAULT;
    SSCOLORREF fore = SS_COLOR_DEFAULT;
    unsigned short borderType = 0;
    unsigned short borderStyle = 0;
    SSCOLORREF borderColor = 0;
    bool Empty() const { return type < 0 && font < 0 && lock < 0 && !hasColor && !hasBorder; }
};

enum class Slot { Type, Font, Lock, Color, Border };

// An inclusive span of one coordinate after -1 ("all") is resolved.
struct Span {
    int lo = 1;
    int hi = 0;
    bool all = false;
    bool Empty() const { return hi < lo; }
};

class SpreadGridModel : public QAbstractTableModel {
public:
    explicit SpreadGridModel(QObject* parent = nullptr);

    // Qt model
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Called after the user (not the program) changed a cell: (col, row).
    std::function<void(int, int)> onUserChange;

    int MaxRows() const { return maxRows_; }
    int MaxCols() const { return maxCols_; }
    void SetMaxRows(int rows);
    void SetMaxCols(int cols);
    // Forgets every text and attribute; sizes and options stay.
    void ClearSheet();

    // Spans of a range call: a -1 coordinate (on either end) means all;
    // lowest is 0 where headers count, else 1.
    Span ColSpan(int a, int b, int lowest) const;
    Span RowSpan(int a, int b, int lowest) const;

    // Texts. Header cells are row 0 or column 0.
    const std::string& Text(int col, int row) const;
    bool SetText(int col, int row, const std::string& text);   // no notification
    void SetTextRange(const Span& cols, const Span& rows, const std::string& text);
    // The last row with a non-empty text (0 when the sheet is empty).
    int LastDataRow() const;
    std::string Value(int col, int row) const;
    std::string ValueToText(int col, int row, const std::string& value) const;
    std::string DisplayText(int col, int row) const;

    // Attributes
    const SS_CELLTYPE& TypeAt(int col, int row) const;
    const SS_LOGFONT& FontAt(int col, int row) const;
    bool LockAt(int col, int row) const;
    void ColorAt(int col, int row, SSCOLORREF* back, SSCOLORREF* fore) const;
    void BorderAt(int col, int row, unsigned short* type, unsigned short* style,
                  SSCOLORREF* colour) const;
    const SS_CELLTYPE& SheetType() const { return types_[sheet_.type]; }
    // Type of a column (row -1), a row (col -1) or the sheet (-1, -1).
    const SS_CELLTYPE& LevelType(int col, int row) const;
    // Sets one kind of setting on an area; the narrower settings of that kind
    // inside it are cleared. A block of more than kMaxCellEntries cells that
    // spans whole columns (or rows) becomes a setting of those columns (rows).
    static constexpr long long kMaxCellEntries = 100000;
    void SetAttr(const Span& cols, const Span& rows, Slot slot,
                 const std::function<void(CellAttr&)>& assign);
    int AddType(const SS_CELLTYPE& ct);
    int AddFont(const SS_LOGFONT& lf);

    bool Editable(int col, int row) const;
    bool Protect() const { return protect_; }
    void SetProtect(bool on);
    void SetLockColors(SSCOLORREF back, SSCOLORREF fore);
    void LockColors(SSCOLORREF* back, SSCOLORREF* fore) const {
        *back = lockBack_;
        *fore = lockFore_;
    }
    void SetStartingNumbers(int col, int row);
    int StartCol() const { return startCol_; }
    int StartRow() const { return startRow_; }
    void SetRedraw(bool on);
    bool Redraw() const { return redraw_; }
    QFont QFontFor(const SS_LOGFONT& lf) const;
    void SetBaseFont(const QFont& f) { baseFont_ = f; }

    // Row and column moves. Inserting shifts the texts and settings from
    // `first` on by `count` (what moves past the sheet's end is lost);
    // deleting shifts the later ones back and empties the end. The sheet
    // keeps its size. CopyCols copies texts and cell settings of the columns
    // first..last, all rows, to start at `dest`.
    void InsertRows(int first, int count);
    void DeleteRows(int first, int count);
    void InsertCols(int first, int count);
    void DeleteCols(int first, int count);
    void CopyCols(int first, int last, int dest);

    // Tells the views that an area changed (headers included).
    void Changed(const Span& cols, const Span& rows);
    void ChangedAll();

private:
    const CellAttr* Resolve(int col, int row, Slot slot) const;
    static bool Has(const CellAttr& a, Slot slot);
    static void Clear(CellAttr& a, Slot slot);
    static std::uint64_t Key(int col, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
               static_cast<std::uint32_t>(row);
    }

    int maxRows_ = 500;
    int maxCols_ = 500;
    std::vector<std::vector<std::string>> texts_;    // [col - 1][row - 1]
    std::vector<std::string> colHeaders_;            // [col], [0] the corner
    std::unordered_map<int, std::string> rowHeaders_;
    CellAttr sheet_;
    std::vector<CellAttr> cols_;                     // [col - 1]
    std::unordered_map<int, CellAttr> rows_;
    std::unordered_map<std::uint64_t, CellAttr> cells_;
    std::vector<SS_CELLTYPE> types_;
    std::vector<SS_LOGFONT> fonts_;
    SSCOLORREF lockBack_ = SS_COLOR_DEFAULT;
    SSCOLORREF lockFore_ = SS_COLOR_DEFAULT;
    int startCol_ = 1;
    int startRow_ = 1;
    bool protect_ = true;
    bool redraw_ = true;
    QFont baseFont_;
};

// Texts are 8-bit Windows-1252 inside the grid and QStrings at the widget edge.
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

// Helpers shared by the model, the delegate and the layout reader.
std::vector<std::string> SplitList(const std::string& tabbedList);
int HAlignOf(const SS_CELLTYPE& ct);   // Qt alignment flags
QColor ToQColor(SSCOLORREF c);
std::string FormatNumber(double v, int decimals);
bool ParseNumber(const std::string& text, double* v);

}  // namespace qvgrid
