#include "ui/dialogs/custom/CustomInfoDesignerDlg.h"

#include <QGroupBox>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/custom/CustomListDlgs.h"

namespace {

constexpr int kIdOk = static_cast<int>(IDOK);
constexpr SSCOLORREF kLockedColour = 0x80FFFF;  // light yellow, text hidden in it
constexpr SSCOLORREF kWhite = 0xFFFFFF;
constexpr SSCOLORREF kBlack = 0x000000;
constexpr short kAllSides = 15;
// Custom tree fields 0 to 11 have read-only bits 20 to 31 in the tree
// grid's masks; later fields keep theirs in INFO_FLAGS only.
constexpr int kTreeFieldsWithMaskBits = 12;

constexpr const char* kReadOnlyRequired = "Read only fields cannot be required fileds. Please correect.";

enum Type { Numeric, Character, DropList, DropDown, LatLng, Dialog, DateTime, Barcode };

struct LevelTexts {
    const char* caption;
    const char* implement;
};
constexpr LevelTexts kLevelTexts[4] = {
    {"Custom Tract Level Information Defintion", "Implement tract level user defined custom information"},
    {"Custom Plot Level Information Defintion", "Implement plot level user defined custom information"},
    {"Custom Tree Level Information Defintion", "Implement tree level user defined custom information"},
    {"Custom Stratum Level Information Defintion", "Implement stratum level user defined custom information"},
};

std::string FormatDouble(double value) {
    CNumericLocaleScope numbers;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lf", value);
    return buf;
}

std::string Cleaned(std::string text) {
    StripSpecialCharacters(text, 1, 1);
    return text;
}

// A whole number typed into a byte or word column; false when the text is
// no number or the number does not fit (a stored 256 would read back as 0).
bool ReadWhole(const std::string& text, long maximum, long& value) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    value = std::strtol(t.c_str(), &end, 10);
    return end != t.c_str() && *end == '\0' && value >= 0 && value <= maximum;
}

struct FieldRow {
    std::uint8_t defined = 0;
    std::string label;
    std::int16_t type = 0;
    std::string combo;
    std::string stringDefault;
    double minimum = 0, maximum = 99, defaultValue = 0;
    std::uint8_t decimals = 0, charLength = 3, comboIndex = 0;
    std::uint16_t flags = 0, width = 10;
    bool operator==(const FieldRow&) const = default;
};

FieldRow ReadDefinition(const CustomFieldDefinition& f, int i) {
    FieldRow r;
    r.defined = f.DEFINED[i];
    r.label = f.LABEL[i];
    r.type = f.TYPE[i];
    r.combo = f.COMBOBOX_DATA[i];
    r.stringDefault = f.STRING_DEF_VALUE[i];
    r.minimum = f.DOUBLE_MIN_VALUE[i];
    r.maximum = f.DOUBLE_MAX_VALUE[i];
    r.defaultValue = f.DOUBLE_DEF_VALUE[i];
    r.decimals = f.DOUBLE_PRECISION[i];
    r.charLength = f.CHAR_LENGTH[i];
    r.comboIndex = f.COMBOBOX_INDEX[i];
    r.flags = static_cast<std::uint16_t>(f.INFO_FLAGS[i]);
    r.width = static_cast<std::uint16_t>(f.COLUMN_WIDTH[i]);
    return r;
}

void WriteDefinition(const CustomFieldDefinition& f, int i, const FieldRow& r) {
    f.DEFINED[i] = r.defined;
    f.LABEL[i] = r.label;
    f.TYPE[i] = r.type;
    f.COMBOBOX_DATA[i] = r.combo;
    f.STRING_DEF_VALUE[i] = r.stringDefault;
    f.DOUBLE_MIN_VALUE[i] = r.minimum;
    f.DOUBLE_MAX_VALUE[i] = r.maximum;
    f.DOUBLE_DEF_VALUE[i] = r.defaultValue;
    f.DOUBLE_PRECISION[i] = r.decimals;
    f.CHAR_LENGTH[i] = r.charLength;
    f.COMBOBOX_INDEX[i] = r.comboIndex;
    f.INFO_FLAGS[i] = static_cast<std::int16_t>(r.flags);
    f.COLUMN_WIDTH[i] = static_cast<std::int16_t>(r.width);
}

std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', pos);
        items.push_back(text.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
        if (tab == std::string::npos) break;
        pos = tab + 1;
    }
    return items;
}

class DesignerEvents : public ISpreadNotify {
public:
    explicit DesignerEvents(CCustomInfoDesigner* dialog) : dialog_(dialog) {}
    void DataChange(HSPREAD, int col, int row) override { dialog_->OnCellChanged(col, row); }
    void ButtonClicked(HSPREAD, int col, int row) override { dialog_->EditListItems(col, row, 0); }

private:
    CCustomInfoDesigner* dialog_;
};

}  // namespace

const std::array<std::string, 8>& CustomFieldTypeNames() {
    static const std::array<std::string, 8> names = {"Numeric", "Character", "Drop list", "Drop down",
                                                     "Lat/Lng", "Dialog",    "Date/Time", "Barcode"};
    return names;
}

CCustomInfoDesigner::CCustomInfoDesigner(QWidget* parent) : CDialog(230, parent) {
    setWindowTitle(kLevelTexts[0].caption);
    AddCheck(kImplementId, kLevelTexts[0].implement, 7, 7, 300, 10);
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 22, 560, 230));
    AddLabel(1710, "0 = Make new measeasurement record read only", 7, 258, 250, 8);
    AddLabel(1711, "1 = Make re-measeasurement record read only", 7, 268, 250, 8);
    AddLabel(1712, "2 = Make previous measeasurement record read only", 7, 278, 250, 8);
    AddLabel(-1, "Check the Required box (Reg) to make the field required .", 270, 258, 290, 8);
    AddLabel(-2, "Check no selection (NS) box if a no selection is allowed for a drop list combo box", 270, 268,
             290, 16);
    AddButton(1, "OK", 460, 288, 50, 14, true);
    AddButton(2, "Cancel", 515, 288, 50, 14);
    SSSetNotify(m_gridControl, new DesignerEvents(this));
    OnClicked(kImplementId, [this] {
        UpdateData(true);
        m_gridControl->setEnabled(m_implement != 0);
    });
    runListEditor = [this](std::string& list, int maxLength) {
        CCustomListEdit editor(this);
        editor.m_listText = list;
        editor.m_maxItemLength = maxLength;
        const int result = editor.DoModal();
        if (result == kIdOk) list = editor.m_listText;
        return result;
    };
}

CCustomInfoDesigner::~CCustomInfoDesigner() {
    ISpreadNotify* notify = m_gridControl->Notify();
    SSSetNotify(m_gridControl, nullptr);
    delete notify;
}

int CCustomInfoDesigner::FieldCount() const { return m_fields.count; }

std::string CCustomInfoDesigner::Cell(int col, int row) {
    std::string text;
    GridWndGetValue(m_gridControl, col, row, text);
    return text;
}

bool CCustomInfoDesigner::Edited(int col, int row) {
    const auto at = static_cast<std::size_t>(row - 1);
    return at >= m_shown.size() || Cell(col, row) != m_shown[at][static_cast<std::size_t>(col)];
}

void CCustomInfoDesigner::DoDataExchange(CDataExchange& dx) { dx.Check(kImplementId, m_implement); }

bool CCustomInfoDesigner::OnInitDialog() {
    m_initialising = true;
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_CUSTOM_INFO_DESIGNER.ss6"));
    m_grid.AttachControl(m_gridControl);
    if (m_level < 0 || m_level > 3) m_level = 0;
    setWindowTitle(kLevelTexts[m_level].caption);
    SetItemText(kImplementId, kLevelTexts[m_level].implement);

    SetGridColumnHeaders(m_grid, CustomInfoDesignerGridTitles);
    const int fields = FieldCount();
    m_grid.SetMaxRows(fields);
    std::string typeList;
    for (const std::string& name : CustomFieldTypeNames()) typeList += (typeList.empty() ? "" : "\t") + name;
    SS_CELLTYPE combo;
    GridSetTypeComboBox(m_gridControl, &combo, 0, typeList.c_str());
    GridWndSetCellTypeRange(m_gridControl, kType, 1, kType, fields, &combo);

    const bool tree = m_level == 2;
    for (int i = 0; i < fields; ++i) {
        const int row = i + 1;
        const CustomFieldDefinition& f = m_fields;
        auto put = [&](int col, const std::string& text) { GridWndSetValue(m_gridControl, col, row, text); };
        put(kUse, f.DEFINED[i] != 0 ? "1" : "0");
        put(kLabel, f.LABEL[i]);
        if (f.TYPE[i] < 0 || f.TYPE[i] >= 8) f.TYPE[i] = 0;
        put(kType, std::to_string(f.TYPE[i]));
        put(kMin, FormatDouble(f.DOUBLE_MIN_VALUE[i]));
        put(kMax, FormatDouble(f.DOUBLE_MAX_VALUE[i]));
        put(kDefault, FormatDouble(f.DOUBLE_DEF_VALUE[i]));
        put(kDecimals, std::to_string(f.DOUBLE_PRECISION[i]));
        m_grid.SetCol(kDefaultString);
        m_grid.SetRow(row);
        m_grid.SetEditCell(std::max(1, static_cast<int>(f.CHAR_LENGTH[i])));
        put(kDefaultString, f.STRING_DEF_VALUE[i]);
        put(kMaxLength, std::to_string(f.CHAR_LENGTH[i]));
        put(kWidth, std::to_string(static_cast<std::uint16_t>(f.COLUMN_WIDTH[i])));
        put(kScratch, f.COMBOBOX_DATA[i]);
        const auto flags = static_cast<std::uint16_t>(f.INFO_FLAGS[i]);
        auto bit = [](unsigned value, int n) { return ((value >> n) & 1u) != 0 ? "1" : "0"; };
        if (!tree) {
            put(kReadOnly0, bit(flags, 0));
            put(kRequired, bit(flags, 1));
            put(kNoSelection, bit(flags, 2));
        } else {
            // The masks of the tree grid win for the fields that have bits there.
            const bool masked = i < kTreeFieldsWithMaskBits;
            put(kReadOnly0, masked ? bit(m_treeMasks[0], 20 + i) : bit(flags, 0));
            put(kReadOnly1, masked ? bit(m_treeMasks[1], 20 + i) : bit(flags, 1));
            put(kReadOnly2, masked ? bit(m_treeMasks[2], 20 + i) : bit(flags, 2));
            put(kRequired, bit(flags, 3));
            put(kNoSelection, bit(flags, 4));
        }
        ApplyTypeRules(row);
    }
    auto hideCol = [this](int col) { SSShowCol(m_grid.GridWindow(), col, 0); };
    if (!tree) {
        hideCol(kReadOnly1);
        hideCol(kReadOnly2);
        ShowItems({1711, 1712}, false);
    } else {
        hideCol(kRequired);
        hideCol(kNoSelection);
    }
    hideCol(kScratch);
    m_shown.assign(static_cast<std::size_t>(fields), {});
    for (int row = 1; row <= fields; ++row)
        for (int col = kUse; col <= kNoSelection; ++col)
            m_shown[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)] = Cell(col, row);
    UpdateData(false);
    m_gridControl->setEnabled(m_implement != 0);
    m_initialising = false;
    return true;
}

void CCustomInfoDesigner::SetCellState(int row, int col, bool locked) {
    m_grid.SetCol(col);
    m_grid.SetRow(row);
    m_grid.SetLock(locked ? 1 : 0);
    if (locked) {
        m_grid.SetColor(kLockedColour, kLockedColour);
        m_grid.SetBorder(kAllSides, 1, kBlack);
        if (col == kViewList) m_grid.SetButtonCell("");
        if (col == kNoSelection) m_grid.SetText("0");
    } else {
        m_grid.SetColor(kWhite, kBlack);
        m_grid.SetBorder(0, 1, kBlack);
        if (col == kViewList) m_grid.SetButtonCell("Edit list");
    }
}

void CCustomInfoDesigner::ApplyTypeRules(int row) {
    m_grid.SetCol(kType);
    m_grid.SetRow(row);
    const int type = m_grid.GetValueInt();
    // Open cells per type: min, max, default value, decimals, view list,
    // default string, max length, no selection.
    std::array<bool, 8> open{};
    switch (type) {
    case Character: open = {false, false, false, false, false, true, true, false}; break;
    case DropList: open = {false, false, false, false, true, true, true, true}; break;
    case DropDown: open = {false, false, false, false, true, true, true, false}; break;
    case LatLng:
    case DateTime:
    case Barcode: open = {}; break;
    case Dialog: open = {false, false, true, false, false, false, false, false}; break;
    default: open = {true, true, true, true, false, false, false, false}; break;
    }
    const int cols[8] = {kMin, kMax, kDefault, kDecimals, kViewList, kDefaultString, kMaxLength, kNoSelection};
    for (std::size_t k = 0; k < 8; ++k) SetCellState(row, cols[k], !open[k]);
}

void CCustomInfoDesigner::OnCellChanged(int col, int row) {
    if (row < 1) return;
    if (col == kType) {
        ApplyTypeRules(row);
    } else if (col == kMaxLength) {
        m_grid.SetCol(kMaxLength);
        m_grid.SetRow(row);
        const int length = std::max(1, m_grid.GetValueInt());
        std::string text = Cleaned(Cell(kDefaultString, row));
        if (static_cast<int>(text.size()) > length) text.resize(static_cast<std::size_t>(length));
        m_grid.SetCol(kDefaultString);
        m_grid.SetEditCell(std::min(length, 255));
        GridWndSetValue(m_gridControl, kDefaultString, row, text);
    }
}

void CCustomInfoDesigner::EditListItems(int col, int row, int /*flag*/) {
    if (m_initialising || col != kViewList || row < 1) return;
    if (GridGetLock(m_gridControl, col, row)) return;
    m_grid.SetCol(kMaxLength);
    m_grid.SetRow(row);
    const int maxLength = m_grid.GetValueInt() & 0xFF;
    std::string list = Cell(kScratch, row);
    if (runListEditor && runListEditor(list, maxLength) == kIdOk) GridWndSetValue(m_gridControl, kScratch, row, list);
}

void CCustomInfoDesigner::Refuse(const std::string& message, int col, int row) {
    QuietMessageBox(message);
    FocusItem(kGridId);
    m_grid.SetActiveCell(col, row);
}

void CCustomInfoDesigner::OnOK() {
    const int fields = FieldCount();
    const bool tree = m_level == 2;
    // Every row is checked before any is written, so a refusal followed by
    // Cancel leaves the definitions as they were.
    for (int i = 0; i < fields; ++i) {
        const int row = i + 1;
        if (!tree && Cell(kReadOnly0, row) == "1" && Cell(kRequired, row) == "1") {
            Refuse(kReadOnlyRequired, kRequired, row);
            return;
        }
        const struct {
            int col;
            long maximum;
            const char* message;
        } wholes[] = {{kDecimals, 255, "Decimals must be a whole number from 0 to 255."},
                      {kMaxLength, 255, "Max str len must be a whole number from 0 to 255."},
                      {kWidth, 65535, "Col width must be a whole number from 0 to 65535."}};
        for (const auto& w : wholes) {
            long value = 0;
            if (!ReadWhole(Cell(w.col, row), w.maximum, value)) {
                Refuse(w.message, w.col, row);
                return;
            }
        }
    }

    CNumericLocaleScope numbers;
    const CustomFieldDefinition& f = m_fields;
    for (int i = 0; i < fields; ++i) {
        const int row = i + 1;
        const FieldRow before = ReadDefinition(f, i);
        FieldRow r = before;
        // Only the cells the user changed are read: the others keep the
        // stored value they show (a number shown with six decimals, a
        // length or list index the type does not use).
        const auto edited = [&](int col) { return Edited(col, row); };
        const bool typeEdited = edited(kType);
        if (edited(kUse)) r.defined = static_cast<std::uint8_t>(std::atoi(Cell(kUse, row).c_str()));
        if (edited(kLabel)) r.label = Cleaned(Cell(kLabel, row));
        if ((edited(kUse) || edited(kLabel)) && r.label.empty()) r.defined = 0;
        if (typeEdited) {
            m_grid.SetCol(kType);
            m_grid.SetRow(row);
            const int type = m_grid.GetValueInt();
            r.type = static_cast<std::int16_t>(type < 0 ? 0 : type);
        }
        if (edited(kMin)) r.minimum = StrtodC(Cell(kMin, row).c_str(), nullptr);
        if (edited(kMax)) r.maximum = StrtodC(Cell(kMax, row).c_str(), nullptr);
        if ((edited(kMin) || edited(kMax)) && r.minimum > r.maximum) r.minimum = r.maximum;
        if (edited(kDefault)) r.defaultValue = StrtodC(Cell(kDefault, row).c_str(), nullptr);
        long whole = 0;
        if (edited(kDecimals) && ReadWhole(Cell(kDecimals, row), 255, whole)) r.decimals = static_cast<std::uint8_t>(whole);
        // A type change may lock the NS box, which then reads "0".
        const bool noSelection = Cell(kNoSelection, row) == "1";
        const unsigned nsBit = tree ? 0x10u : 0x4u;
        if (edited(kNoSelection) || typeEdited)
            r.flags = static_cast<std::uint16_t>(noSelection ? (r.flags | nsBit) : (r.flags & ~nsBit));
        if (edited(kDefaultString)) r.stringDefault = Cleaned(Cell(kDefaultString, row));
        if (edited(kMaxLength) && ReadWhole(Cell(kMaxLength, row), 255, whole))
            r.charLength = static_cast<std::uint8_t>(whole);
        if (edited(kWidth) && ReadWhole(Cell(kWidth, row), 65535, whole)) r.width = static_cast<std::uint16_t>(whole);
        if (edited(kScratch)) r.combo = Cell(kScratch, row);

        // A drop list's default is one of its items, chosen again when the
        // type, the items, the default or the NS box changed.
        if (r.type == DropList && (typeEdited || edited(kScratch) || edited(kDefaultString) || edited(kNoSelection))) {
            const std::vector<std::string> items = SplitTabs(r.combo);
            const std::string wanted = r.stringDefault;
            r.stringDefault.clear();
            int selection = noSelection ? -1 : 0;
            for (std::size_t k = 0; k < items.size(); ++k)
                if (items[k] == wanted) {
                    selection = static_cast<int>(k);
                    break;
                }
            if (items.empty()) selection = -1;
            if (selection >= 0) r.stringDefault = items[static_cast<std::size_t>(selection)];
            r.comboIndex = static_cast<std::uint8_t>(selection < 0 ? 255 : selection);
        }
        if (r.type == Dialog && (typeEdited || edited(kDefault))) r.defaultValue = std::floor(r.defaultValue + 0.5);

        // A row given another type drops what that type does not use.
        if (typeEdited) {
            switch (r.type) {
            case Numeric:
                r.combo.clear();
                r.comboIndex = 0;
                r.charLength = 3;
                r.stringDefault.clear();
                break;
            case DropList:
            case DropDown:
                r.minimum = 0;
                r.maximum = 99;
                r.defaultValue = 0;
                r.decimals = 0;
                if (r.type == DropDown) r.comboIndex = 0;
                break;
            case LatLng:
            case Dialog:
            case DateTime:
            case Barcode:
                r.stringDefault.clear();
                r.combo.clear();
                r.comboIndex = 0;
                r.minimum = 0;
                r.maximum = 99;
                r.charLength = 3;
                r.decimals = 0;
                if (r.type != Dialog) r.defaultValue = 0.0;
                break;
            default:  // Character and any unknown code
                r.combo.clear();
                r.comboIndex = 0;
                r.minimum = 0;
                r.maximum = 99;
                r.defaultValue = 0;
                r.decimals = 0;
                break;
            }
        }

        // The tract's own value for the field as its definition now stands.
        std::string tractString;
        double tractNumber = 0.0;
        std::uint8_t tractSelection = 0;
        switch (r.type) {
        case Numeric: tractNumber = r.defaultValue; break;
        case DropList:
        case DropDown:
            tractString = r.stringDefault;
            tractSelection = r.comboIndex;
            break;
        case LatLng:
        case Dialog:
        case DateTime:
        case Barcode: break;
        default: tractString = r.stringDefault; break;
        }

        auto setBit = [](std::uint16_t& flags, unsigned mask, bool on) {
            flags = static_cast<std::uint16_t>(on ? (flags | mask) : (flags & ~mask));
        };
        if (!tree) {
            if (edited(kReadOnly0)) setBit(r.flags, 0x1u, Cell(kReadOnly0, row) == "1");
            if (edited(kRequired)) setBit(r.flags, 0x2u, Cell(kRequired, row) == "1");
        } else {
            const int cols[3] = {kReadOnly0, kReadOnly1, kReadOnly2};
            for (int k = 0; k < 3; ++k) {
                if (!edited(cols[k])) continue;
                const bool on = Cell(cols[k], row) == "1";
                setBit(r.flags, 1u << k, on);
                if (i < kTreeFieldsWithMaskBits) {
                    const std::uint32_t bit = 1u << (20 + i);
                    std::uint32_t& mask = m_treeMasks[static_cast<std::size_t>(k)];
                    mask = on ? (mask | bit) : (mask & ~bit);
                }
            }
            if (edited(kRequired)) setBit(r.flags, 0x8u, Cell(kRequired, row) == "1");
        }

        const bool changed = !(r == before);
        if (changed) {
            WriteDefinition(f, i, r);
            m_changed = 1;
        }
        // The tract's own value starts again only when its field's definition
        // changed: an untouched field keeps what the user entered.
        if (m_level == 0 && changed && m_tractStrings != nullptr && m_tractNumbers != nullptr &&
            m_tractSelections != nullptr) {
            m_tractStrings[i] = tractString;
            m_tractNumbers[i] = tractNumber;
            m_tractSelections[i] = tractSelection;
        }
    }
    if (!UpdateData(true)) return;
    EndDialog(kIdOk);
}

namespace {

class CustomInfoDesignerCommand : public ICustomInfoDesigner {
public:
    int DoModal() override {
        CCustomInfoDesigner dialog;
        dialog.m_level = level;
        dialog.m_implement = implement;
        dialog.m_fields = fields;
        dialog.m_tractStrings = tractStrings;
        dialog.m_tractNumbers = tractNumbers;
        dialog.m_tractSelections = tractSelections;
        dialog.m_treeMasks = treeReadOnlyMasks;
        const int result = dialog.DoModal();
        changed = dialog.m_changed;
        if (result == kIdOk) {
            implement = dialog.m_implement;
            treeReadOnlyMasks = dialog.m_treeMasks;
        }
        return result;
    }
};

}  // namespace

std::unique_ptr<ICustomInfoDesigner> MakeCustomInfoDesigner() {
    return std::make_unique<CustomInfoDesignerCommand>();
}

void InstallCustomInfoDesigner(bool on) {
    CustomDialogs().CCustomInfoDesigner =
        on ? std::function<std::unique_ptr<ICustomInfoDesigner>()>(MakeCustomInfoDesigner) : nullptr;
}
