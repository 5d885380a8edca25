#include "ui/dialogs/products/CodeEditorDlgs.h"

#include <QHeaderView>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/grid/SpreadGrid.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Removes the characters codes and descriptors never hold; blanks too for codes.
std::string WithoutProductSeparators(const std::string& text, bool blanks) {
    std::string out;
    for (char c : text) {
        const bool separator = c == ',' || c == '|' || c == ';' || c == ':' || c == '*' || c == '%' || c == '/';
        if (separator || (blanks && c == ' ')) continue;
        out += c;
    }
    return out;
}

std::string CleanedCode(std::string text) {
    StripSpecialCharacters(text, 1, 1);
    return text;
}

// The whole text of a cell (the wrapper's reads stop at 1023 characters).
std::string LongCellText(SpreadOCX_To_DLL& grid, int col, int row) {
    const int length = SSGetDataLen(grid.GridWindow(), col, row);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    SSGetData(grid.GridWindow(), col, row, buffer.data(), buffer.size());
    return buffer.data();
}

CSpreadGrid* AddGrid(CDialog& dialog, int id, int x, int y, int width, int height) {
    auto* grid = new CSpreadGrid;
    dialog.AddControl(id, grid);
    grid->setGeometry(dialog.MapDialogRect(x, y, width, height));
    return grid;
}

}  // namespace

std::string CleanedFileSuffix(std::string suffix) {
    StripSpecialCharacters(suffix, 1, 1);
    // The suffix ends up in a file name: a slash kept by a date would name a folder.
    std::erase_if(suffix, [](char c) { return c == '/' || c == '\\'; });
    return suffix;
}

// ---- product codes ------------------------------------------------------------------

CEditProductCodes::CEditProductCodes(QWidget* parent) : CDialog(104, parent) {
    SetEnterDoesNothing(false);
    setWindowTitle("Product code edit");
    AddLabel(1900, "Tree Product:\n-------------------", 7, 5, 80, 18);
    AddLabel(1901, "Code:\n--------", 92, 5, 35, 18);
    AddLabel(1902, "Descriptor:\n--------------------", 132, 5, 70, 18);
    static const char* kLabels[5] = {"Auto Assign............", "Pulpwood...............",
                                     "Small sawtimber......", "Medium sawtimber..", "Large sawtimber......"};
    for (int i = 0; i < 5; ++i) {
        const int y = 26 + 15 * i;
        AddLabel(1903 + i, kLabels[i], 7, y + 2, 80, 10);
        AddEdit(kCodeIds[i], 92, y, 35, 12);
        AddEdit(kDescriptorIds[i], 132, y, 70, 12);
    }
    AddButton(kOkId, "OK", 7, 106, 50, 14, true);
    AddButton(2, "Cancel", 65, 106, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
}

void CEditProductCodes::DoDataExchange(CDataExchange& dx) {
    for (int i = 0; i < 5; ++i) {
        dx.Text(kCodeIds[i], codes[i], 3);
        dx.Text(kDescriptorIds[i], descriptors[i], 10);
    }
}

bool CEditProductCodes::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CEditProductCodes::OnOkButton() {
    std::array<std::string, 5> code, descriptor;
    auto refuse = [this](const char* message, int id) {
        QuietMessageBox(message, MB_OK);
        FocusItem(id);
    };
    for (int i = 0; i < 5; ++i) {
        code[i] = TrimWhiteSpace(GetItemText(kCodeIds[i]));
        const std::size_t codeLength = code[i].size();
        code[i] = WithoutProductSeparators(code[i], true);
        if (code[i].size() != codeLength) return refuse("Illegal character in a product code.", kCodeIds[i]);
        if (code[i].empty())
            return refuse("Blank product codes are not allowed and/or illegal characters in codes", kCodeIds[i]);
        if (code[i].size() > 3) code[i].resize(3);
        descriptor[i] = TrimWhiteSpace(GetItemText(kDescriptorIds[i]));
        const std::size_t length = descriptor[i].size();
        descriptor[i] = WithoutProductSeparators(descriptor[i], false);
        if (descriptor[i].size() != length)
            return refuse("Illegal character in a product description.", kDescriptorIds[i]);
        if (descriptor[i].empty())
            return refuse("Blank product descriptions are not allowed and/or illegal characters in codes",
                          kDescriptorIds[i]);
        if (descriptor[i].size() > 10) descriptor[i].resize(10);
    }
    for (std::string& c : code) c = Upper(c);
    // Pairs are taken product by product, so the focus goes to the later
    // copy of the first product that has one.
    for (int p = 0; p < 5; ++p)
        for (int q = p + 1; q < 5; ++q)
            if (code[p] == code[q])
                return refuse("Product codes must be unique, and are not case sensitive.", kCodeIds[q]);
    for (int p = 0; p < 5; ++p)
        for (int q = p + 1; q < 5; ++q)
            if (descriptor[p] == descriptor[q])
                return refuse("Product descriptions must be unique.", kDescriptorIds[q]);
    codes = code;
    descriptors = descriptor;
    EndDialog(static_cast<int>(IDOK));
}

// ---- tree category codes ----------------------------------------------------------------

CEditTreeCatCodes::CEditTreeCatCodes(QWidget* parent) : CDialog(238, parent) {
    setWindowTitle("Edit tree category codes");
    controls_[0] = AddGrid(*this, kGridA, 7, 7, 90, 200);
    controls_[1] = AddGrid(*this, kGridB, 105, 7, 90, 200);
    AddButton(1, "OK", 7, 212, 50, 14, true);
    AddButton(2, "Cancel", 65, 212, 50, 14);
}

bool CEditTreeCatCodes::OnInitDialog() {
    static const char* kFiles[2] = {"IDD_EDIT_TREE_CAT_CODES_IDC_SS.ss6", "IDD_EDIT_TREE_CAT_CODES_IDC_SS_B.ss6"};
    std::array<std::string, kTreeCategoryCapacity>* lists[2] = {&listA, &listB};
    for (int k = 0; k < 2; ++k) {
        SpreadOCX_To_DLL& grid = Grid(k);
        LoadGridLayoutFile(controls_[k], GridLayoutFilePath(kFiles[k]));
        grid.AttachControl(controls_[k]);
        grid.SetMaxRows(static_cast<int>(kTreeCategoryCapacity));
        grid.SetMaxCols(1);
        SetGridColumnHeaders(grid, k == 0 ? TreeCatCodesAGridTitles : TreeCatCodesBGridTitles);
        int row = 0;
        for (const std::string& code : *lists[k]) {
            const std::string cleaned = CleanedCode(code);
            if (!cleaned.empty()) grid.SetCellTextAt(1, ++row, cleaned);
        }
        openingCount_[k] = row;
        while (row < static_cast<int>(kTreeCategoryCapacity)) grid.SetCellTextAt(1, ++row, "");
    }
    return true;
}

void CEditTreeCatCodes::OnOK() {
    std::array<std::string, kTreeCategoryCapacity> packed[2];
    int counts[2] = {0, 0};
    bool emptiedKeptRow = false;
    for (int k = 0; k < 2; ++k) {
        for (int r = 1; r <= static_cast<int>(kTreeCategoryCapacity); ++r) {
            const std::string code = CleanedCode(Grid(k).GetCellTextAt(1, r));
            if (code.empty()) {
                Grid(k).SetCellTextAt(1, r, "");
                // Packing would move every later code onto another index, and
                // the trees keep their category by index.
                if (r <= openingCount_[k]) emptiedKeptRow = true;
                continue;
            }
            packed[k][static_cast<std::size_t>(counts[k]++)] = code;
        }
    }
    if (counts[0] == 0 || counts[1] == 0) {
        QuietMessageBox("At least one code must be non-blank.", MB_OK);
        return;
    }
    if (plotCount > 0 && (emptiedKeptRow || counts[0] < openingCount_[0] || counts[1] < openingCount_[1])) {
        QuietMessageBox("Categories cannot be deleted after a plot is created.", MB_OK);
        return;
    }
    listA = packed[0];
    listB = packed[1];
    EndDialog(static_cast<int>(IDOK));
}

// ---- tree category selection --------------------------------------------------------------

CTreeCatSelect::CTreeCatSelect(QWidget* parent) : CDialog(240, parent) {
    setWindowTitle("Tree Category  Selections");
    controls_[0] = AddGrid(*this, kGridA, 7, 7, 100, 160);
    controls_[1] = AddGrid(*this, kGridB, 115, 7, 100, 160);
    AddCheck(kSelectAId, "Select on category list A", 7, 170, 100, 10);
    AddCheck(kSelectBId, "Select on category list B", 115, 170, 100, 10);
    AddLabel(1804, "At least one list must be selected. If both list are selected, the list are anded together to "
                   "make the subset",
             7, 184, 208, 20);
    AddLabel(1805, "File identification suffix", 7, 208, 90, 10);
    AddEdit(kSuffixId, 100, 206, 60, 12);
    AddButton(1, "OK", 7, 224, 50, 14, true);
    AddButton(2, "Cancel", 65, 224, 50, 14);
}

void CTreeCatSelect::DoDataExchange(CDataExchange& dx) {
    dx.Text(kSuffixId, suffix, 8);
    dx.Check(kSelectAId, selectA);
    dx.Check(kSelectBId, selectB);
}

bool CTreeCatSelect::OnInitDialog() {
    static const char* kFiles[2] = {"IDD_TREE_CAT_SELECT_IDC_SS.ss6", "IDD_TREE_CAT_SELECT_IDC_SS_B.ss6"};
    const std::array<std::string, kTreeCategoryCapacity>* lists[2] = {listA, listB};
    int* counts[2] = {&countA, &countB};
    for (int k = 0; k < 2; ++k) {
        SpreadOCX_To_DLL& grid = Grid(k);
        LoadGridLayoutFile(controls_[k], GridLayoutFilePath(kFiles[k]));
        grid.AttachControl(controls_[k]);
        SetGridColumnHeaders(grid, k == 0 ? TreeCatSelectAGridTitles : TreeCatSelectBGridTitles);
        grid.SetMaxRows(static_cast<int>(kTreeCategoryCapacity));
        int count = 0;
        if (lists[k] != nullptr)
            for (const std::string& code : *lists[k]) {
                if (code.empty()) break;
                grid.SetCol(1);
                grid.SetRow(++count);
                grid.SetCheckBoxCell(code);
            }
        *counts[k] = count;
    }
    if (countA == 0 && countB == 0) {
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    gridA_.SetMaxRows(countA);
    gridB_.SetMaxRows(countB);
    UpdateData(false);
    return true;
}

void CTreeCatSelect::OnOK() {
    if (!UpdateData(true)) return;
    if (selectA == 0 && selectB == 0) {
        QuietMessageBox("At least one tree category list must be selected.", MB_OK);
        return;
    }
    std::array<std::uint8_t, kTreeCategoryCapacity>* picks[2] = {&pickedA, &pickedB};
    const int counts[2] = {countA, countB};
    bool anyPicked[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        picks[k]->fill(0);
        for (int r = 1; r <= counts[k]; ++r) {
            const bool checked = Grid(k).GetCellTextAt(1, r) == "1";
            (*picks[k])[static_cast<std::size_t>(r - 1)] = checked ? 1 : 0;
            anyPicked[k] = anyPicked[k] || checked;
        }
    }
    if ((selectA != 0 && !anyPicked[0]) || (selectB != 0 && !anyPicked[1])) {
        QuietMessageBox("At least one tree category must be checked in a selected list.", MB_OK);
        return;
    }
    const std::string cleaned = CleanedFileSuffix(suffix);
    if (cleaned.size() != suffix.size()) {
        suffix = cleaned;
        SetItemText(kSuffixId, suffix);
        QuietMessageBox("Illegal character in file suffix ID.", MB_OK);
        return;
    }
    if (suffix.empty()) {
        QuietMessageBox("A file suffix ID must be specified.", MB_OK);
        return;
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- keyword editor --------------------------------------------------------------------------

CEditCell::CEditCell(QWidget* parent) : CDialog(6010, parent) {
    setWindowTitle("Keyword Editor");
    AddLabel(1906, "STAND LEVEL TEXT INPUT;", 7, 5, 200, 10);
    controls_[0] = AddGrid(*this, kStandGrid, 7, 17, 300, 110);
    AddLabel(1907, "PLOT LEVEL TEXT INPUT;", 7, 132, 200, 10);
    controls_[1] = AddGrid(*this, kPlotGrid, 7, 144, 300, 110);
    AddButton(1, "OK", 7, 260, 50, 14, true);
    AddButton(2, "Cancel", 65, 260, 50, 14);
}

bool CEditCell::OnInitDialog() {
    const std::string path = GridLayoutFilePath("EditCell.ss8");
    for (CSpreadGrid* grid : controls_)
        if (!LoadGridLayoutFile(grid, path)) {
            EndDialog(static_cast<int>(IDCANCEL));
            return true;
        }
    if (groupsMode > 0) setWindowTitle("Groups Editor");
    const std::string* texts[2] = {&standText, &plotText};
    for (int k = 0; k < 2; ++k) {
        SpreadOCX_To_DLL& grid = Grid(k);
        grid.AttachControl(controls_[k]);
        GridWndSetMaxRows(controls_[k], 1);
        // The one text cell fills the box, which has no scroll bars to reach
        // past it.
        GridWndSetColWidth(controls_[k], 1, 1);
        controls_[k]->horizontalHeader()->setStretchLastSection(true);
        GridWndSetRowHeight(controls_[k], 1, 200);
        GridWndSetBool(controls_[k], SSB_HORZSCROLLBAR, 0);
        GridWndSetBool(controls_[k], SSB_VERTSCROLLBAR, 0);
        grid.SetCellTextAt(1, 1, *texts[k]);
    }
    UpdateData(false);
    return true;
}

void CEditCell::OnOK() {
    if (!UpdateData(true)) return;
    const std::string stand = LongCellText(standGrid_, 1, 1);
    const std::string plot = LongCellText(plotGrid_, 1, 1);
    if (stand.size() > kMaxText || plot.size() > kMaxText) {
        char message[96];
        std::snprintf(message, sizeof message, "A text may hold at most %d characters.", static_cast<int>(kMaxText));
        QuietMessageBox(message, MB_OK);
        return;
    }
    standText = stand;
    plotText = plot;
    EndDialog(static_cast<int>(IDOK));
}

// ---- single string -----------------------------------------------------------------------------

CEditStringGeneral::CEditStringGeneral(QWidget* parent) : CDialog(383, parent) {
    setWindowTitle("Edit database name or connection string");
    AddTextBox(kTextId, 7, 7, 300, 60);
    AddButton(1, "OK", 7, 72, 50, 14, true);
    AddButton(2, "Cancel", 65, 72, 50, 14);
}

void CEditStringGeneral::DoDataExchange(CDataExchange& dx) { dx.Text(kTextId, text); }

bool CEditStringGeneral::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CEditStringGeneral::OnOK() {
    if (!UpdateData(true)) return;
    if (static_cast<int>(text.size()) > maxLength) {
        char message[96];
        std::snprintf(message, sizeof message, "The strings length exceeds the maximun allowed length of %d.", maxLength);
        QuietMessageBox(message, MB_OK);
        return;
    }
    EndDialog(static_cast<int>(IDOK));
}

// ---- factories ------------------------------------------------------------------------------------

namespace {

class EditProductCodesCommand : public IEditProductCodes {
public:
    int DoModal() override {
        CEditProductCodes d;
        d.codes = codes;
        d.descriptors = descriptors;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) {
            codes = d.codes;
            descriptors = d.descriptors;
        }
        return result;
    }
};

class EditTreeCatCodesCommand : public IEditTreeCatCodes {
public:
    int DoModal() override {
        CEditTreeCatCodes d;
        d.listA = listA;
        d.listB = listB;
        d.plotCount = plotCount;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) {
            listA = d.listA;
            listB = d.listB;
        }
        return result;
    }
};

class TreeCatSelectCommand : public ITreeCatSelect {
public:
    int DoModal() override {
        CTreeCatSelect d;
        d.suffix = suffix;
        d.selectA = selectA;
        d.selectB = selectB;
        d.listA = listA;
        d.listB = listB;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) {
            suffix = d.suffix;
            selectA = d.selectA;
            selectB = d.selectB;
            countA = d.countA;
            countB = d.countB;
            pickedA = d.pickedA;
            pickedB = d.pickedB;
        }
        return result;
    }
};

class EditCellCommand : public IEditCell {
public:
    int DoModal() override {
        CEditCell d;
        d.standText = standText;
        d.plotText = plotText;
        d.groupsMode = groupsMode;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) {
            standText = d.standText;
            plotText = d.plotText;
        }
        return result;
    }
};

class EditStringGeneralCommand : public IEditStringGeneral {
public:
    int DoModal() override {
        CEditStringGeneral d;
        d.text = text;
        d.maxLength = maxLength;
        const int result = d.DoModal();
        if (result == static_cast<int>(IDOK)) text = d.text;
        return result;
    }
};

}  // namespace

std::unique_ptr<IEditProductCodes> MakeEditProductCodes() { return std::make_unique<EditProductCodesCommand>(); }
std::unique_ptr<IEditTreeCatCodes> MakeEditTreeCatCodes() { return std::make_unique<EditTreeCatCodesCommand>(); }
std::unique_ptr<ITreeCatSelect> MakeTreeCatSelect() { return std::make_unique<TreeCatSelectCommand>(); }
std::unique_ptr<IEditCell> MakeEditCell() { return std::make_unique<EditCellCommand>(); }
std::unique_ptr<IEditStringGeneral> MakeEditStringGeneral() { return std::make_unique<EditStringGeneralCommand>(); }
