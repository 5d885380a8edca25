#include "core/gui/GridWindowHelpers.h"

#include "core/ProgramGlobals.h"

#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace {
HSPREAD H(QWidget* w) { return w ? SpreadHandle(w) : nullptr; }
}  // namespace

SSBOOL GridWndSetBool(QWidget* grid, short option, SSBOOL value) { return SSSetBool(H(grid), option, value); }
SSBOOL GridWndSetColWidth(QWidget* grid, int col, double width) { return SSSetColWidth(H(grid), col, width); }
SSBOOL GridWndSetRowHeight(QWidget* grid, int row, double height) { return SSSetRowHeight(H(grid), row, height); }
SSBOOL GridWndSetMaxRows(QWidget* grid, int count) { return SSSetMaxRows(H(grid), count); }
SSBOOL GridWndSetMaxCols(QWidget* grid, int count) { return SSSetMaxCols(H(grid), count); }

SSBOOL GridWndGetValue(QWidget* grid, int col, int row, std::string& value) {
    HSPREAD h = H(grid);
    value.clear();
    if (!h) return 0;
    std::vector<char> buf(static_cast<std::size_t>(SSGetDataLen(h, col, row)) + 64);
    int n = SSGetValue(h, col, row, buf.data(), buf.size());
    if (static_cast<std::size_t>(n) >= buf.size()) {   // a value longer than the data
        buf.resize(static_cast<std::size_t>(n) + 1);
        n = SSGetValue(h, col, row, buf.data(), buf.size());
    }
    value = buf.data();
    return n;
}

SSBOOL GridWndSetValue(QWidget* grid, int col, int row, const std::string& text) {
    return SSSetValue(H(grid), col, row, text.c_str());
}
SSBOOL GridWndSetBackColorStyle(QWidget* grid, short style) { return SSSetBackColorStyle(H(grid), style); }
SSBOOL GridWndSetCellTypeRange(QWidget* grid, int col, int row, int col2, int row2, const SS_CELLTYPE* ct) {
    return SSSetCellTypeRange(H(grid), col, row, col2, row2, ct);
}
SSBOOL GridWndSetFreeze(QWidget* grid, int frozenCols, int frozenRows) {
    return SSSetFreeze(H(grid), frozenCols, frozenRows);
}
SSBOOL GridWndSetLockRange(QWidget* grid, int col, int row, int col2, int row2, SSBOOL lock) {
    return SSSetLockRange(H(grid), col, row, col2, row2, lock);
}
SSBOOL GridWndGetLockColor(QWidget* grid, SSCOLORREF* background, SSCOLORREF* foreground) {
    return SSGetLockColor(H(grid), background, foreground);
}
SSBOOL GridWndSetLockColor(QWidget* grid, SSCOLORREF background, SSCOLORREF foreground) {
    return SSSetLockColor(H(grid), background, foreground);
}
SS_CELLTYPE* GridWndSetTypeButton(QWidget* grid, SS_CELLTYPE* ct, std::int32_t style, const char* caption,
                                  const char* picture, short pictureKind, const char* pressedPicture,
                                  short pressedKind, short buttonKind, short shadowSize,
                                  const void* colours) {
    return SSSetTypeButton(H(grid), ct, style, caption, picture, pictureKind, pressedPicture,
                           pressedKind, buttonKind, shadowSize, colours);
}
SS_CELLTYPE* GridWndSetTypeEdit(QWidget* grid, SS_CELLTYPE* ct, std::int32_t style, int length,
                                short charSet, short charCase) {
    return SSSetTypeEdit(H(grid), ct, style, static_cast<std::int16_t>(length), charSet, charCase);
}
SS_CELLTYPE* GridSetTypeComboBox(QWidget* grid, SS_CELLTYPE* ct, std::int32_t style, const char* list) {
    return SSSetTypeComboBox(H(grid), ct, style, list);
}
SSBOOL GridGetActiveCell(QWidget* grid, int* col, int* row) { return SSGetActiveCell(H(grid), col, row); }
SSBOOL GridGetCellType(QWidget* grid, int col, int row, SS_CELLTYPE* ct) {
    return SSGetCellType(H(grid), col, row, ct);
}
SSBOOL GridGetLock(QWidget* grid, int col, int row) { return SSGetLock(H(grid), col, row); }
SSBOOL LoadGridLayoutFile(QWidget* grid, const std::string& path) {
    return SSLoadFromFile(H(grid), path.c_str());
}

std::string GridLayoutFilePath(const std::string& fileName) {
    return ProgramFolder + "/FpSSFiles_x64/" + fileName;
}

SSBOOL TSpread::GetData(int col, int row, std::string& text) const {
    HSPREAD h = H(m_window);
    text.clear();
    if (!h) return 0;
    std::vector<char> buf(static_cast<std::size_t>(SSGetDataLen(h, col, row)) + 1);
    SSGetData(h, col, row, buf.data(), buf.size());
    text = buf.data();
    return 1;
}
SSBOOL TSpread::SetData(int col, int row, const std::string& text) {
    return SSSetData(H(m_window), col, row, text.c_str());
}
SSBOOL TSpread::SetLock(int col, int row, SSBOOL lock) { return SSSetLock(H(m_window), col, row, lock); }
SSBOOL TSpread::ShowCol(int col, SSBOOL show) { return SSShowCol(H(m_window), col, show); }
SSBOOL TSpread::ShowRow(int row, SSBOOL show) { return SSShowRow(H(m_window), row, show); }
SSBOOL TSpread::GetTopLeftCell(int* col, int* row) { return SSGetTopLeftCell(H(m_window), col, row); }
SSBOOL TSpread::GetTopLeftPrev(int* col, int* row) { return SSGetTopLeftPrev(H(m_window), col, row); }
SSBOOL TSpread::GetPrintOptions(SS_PRINTOPTIONS* options) { return SSGetPrintOptions(H(m_window), options); }
SSBOOL TSpread::Print(const std::string& jobName, const SS_PRINTOPTIONS* options) {
    return SSPrint(H(m_window), jobName.c_str(), options);
}
SSBOOL TSpread::ExportToExcel(const std::string& fileName, const std::string& sheetName,
                              const std::string& logFile) {
    return SSExportToExcel(H(m_window), fileName.c_str(), sheetName.c_str(), logFile.c_str());
}
SSBOOL TSpread::ExportToTextFile(const std::string& fileName, const std::string& cellDelimiter,
                                 const std::string& colDelimiter, const std::string& rowDelimiter, long flags,
                                 const std::string& logFile) {
    return SSExportToTextFile(H(m_window), fileName.c_str(), cellDelimiter.c_str(), colDelimiter.c_str(),
                              rowDelimiter.c_str(), flags, logFile.c_str());
}

void SplitTabbedFields(int count, const std::string* defaults, const std::string& line,
                       std::string* fields, int useDefaults) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        std::string field;
        if (pos <= line.size()) {
            std::size_t tab = line.find('\t', pos);
            std::size_t end = tab == std::string::npos ? line.size() : tab;
            for (std::size_t k = pos; k < end; ++k)
                if (line[k] != ' ' && line[k] != '\t') field += line[k];
            pos = tab == std::string::npos ? line.size() + 1 : tab + 1;
        }
        if (useDefaults == 1 && field.empty() && defaults) field = defaults[i];
        fields[i] = field;
    }
}

void JoinTabbedFields(int count, std::string& line, const std::string* fields, int trailingMode) {
    line.clear();
    for (int i = 0; i < count; ++i) {
        line += fields[i];
        line += '\t';
    }
    if (trailingMode == 0) {
        if (!line.empty()) line.pop_back();
    } else if (trailingMode >= 2) {
        line.append(static_cast<std::size_t>(trailingMode), '\t');
    } else if (trailingMode < 0 && count < 18) {
        line.append(static_cast<std::size_t>(18 - count), '\t');
    }
}

int IsCancelButtonPushed(QWidget* dialog) {
    if (!dialog) return 0;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        QVariant id = b->property("controlId");
        bool isCancel = (id.isValid() && id.toInt() == 2) || b->objectName() == QLatin1String("2") ||
                        b->objectName() == QLatin1String("IDCANCEL");
        if (!isCancel) continue;
        int state = 0;
        if (b->isChecked()) state |= kButtonChecked;
        if (b->isDown()) state |= kButtonPushed;
        if (b->hasFocus()) state |= kButtonFocused;
        return state;
    }
    return 0;
}
