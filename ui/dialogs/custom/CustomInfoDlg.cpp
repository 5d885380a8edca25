#include "ui/dialogs/custom/CustomInfoDlg.h"

#include "document/model/CustomFieldDefinition.h"

#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/KeptValues.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/file/CustomDataItems.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SmallRecords.h"
#include "engine/ModuleBindings.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"

namespace {

const CustomInfoEditors* g_editors = nullptr;
constexpr SSCOLORREF kLockedColour = 0x80FFFF;

std::vector<std::string> ListItems(const std::string& list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t tab = list.find('\t', start);
        const std::string item = list.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (!item.empty() || tab != std::string::npos) items.push_back(item);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return items;
}

std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::string Fixed(double value, int decimals) {
    CNumericLocaleScope numbers;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::uint64_t Bits(double cell) {
    std::uint64_t bits;
    std::memcpy(&bits, &cell, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double cell;
    std::memcpy(&cell, &bits, sizeof cell);
    return cell;
}

class GridClicks : public ISpreadNotify {
public:
    explicit GridClicks(CGetCustomTractPlotInfo* dialog) : dialog_(dialog) {}
    void DblClick(HSPREAD, int col, int row) override {
        if (col == 2 && row >= 1) dialog_->EditValue(row);
    }

private:
    CGetCustomTractPlotInfo* dialog_;
};

}  // namespace

void SetCustomInfoEditors(const CustomInfoEditors* editors) { g_editors = editors; }
const CustomInfoEditors* GetCustomInfoEditors() { return g_editors; }

CGetCustomTractPlotInfo::CGetCustomTractPlotInfo(QWidget* parent) : CDialog(234, parent) {
    setWindowTitle("Custom  level information edit");
    m_gridControl = new CSpreadGrid;
    AddControl(kGridId, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(7, 7, 300, 180));
    AddLabel(-1, "* = required field", 7, 190, 100, 10);
    AddButton(1, "OK", 150, 205, 50, 14, true);
    AddButton(2, "Cancel", 205, 205, 50, 14);
    SSSetNotify(m_gridControl, new GridClicks(this));
}

CGetCustomTractPlotInfo::~CGetCustomTractPlotInfo() {
    ISpreadNotify* notify = m_gridControl->Notify();
    SSSetNotify(m_gridControl, nullptr);
    delete notify;
}

int CGetCustomTractPlotInfo::Type(int field) const {
    const int t = FieldTypes[field];
    return t >= 1 && t <= 7 ? t : Numeric;
}

bool CGetCustomTractPlotInfo::ReadOnly(int field) const { return (FieldFlags[field] & 1u) != 0 || ViewOnly == 1; }

int CGetCustomTractPlotInfo::FieldOfRow(int row) const {
    return row >= 1 && row <= static_cast<int>(m_rowField.size()) ? m_rowField[static_cast<std::size_t>(row - 1)] : -1;
}

std::string CGetCustomTractPlotInfo::CellText(int row) {
    m_grid.SetCol(2);
    m_grid.SetRow(row);
    return m_grid.GetText();
}

void CGetCustomTractPlotInfo::SetCell(int row, const std::string& text) {
    m_grid.SetCol(2);
    m_grid.SetRow(row);
    m_grid.SetText(text);
}

bool CGetCustomTractPlotInfo::OnInitDialog() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_GET_CUSTOM_TRACT_PLOT_INFO.ss6"));
    m_grid.AttachControl(m_gridControl);
    m_grid.SetMaxCols(2);
    m_grid.SetMaxRows(FieldCount);
    SetGridColumnHeaders(m_grid, CustomTractPlotInfoGridTitles);
    const auto n = static_cast<std::size_t>(std::max(0, FieldCount));
    m_latLng.assign(n, {});
    m_dateState.assign(n, {});
    m_barcode.assign(n, {});
    m_dateValue.assign(n, 0);
    m_pending.assign(n, {});
    m_rowField.clear();

    int row = 1;
    for (int i = 0; i < FieldCount; ++i) {
        const std::size_t f = static_cast<std::size_t>(i);
        if (FieldUsed[f] == 0 || FieldLabels[f].empty()) continue;
        m_rowField.push_back(i);
        m_grid.SetCol(1);
        m_grid.SetRow(row);
        m_grid.SetText(FieldLabels[f]);
        m_grid.SetLock(1);
        m_grid.SetCol(2);
        switch (Type(i)) {
            case Numeric:
                m_grid.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 99999999999999.0, -99999999999999.0,
                                         FieldDecimals[f]);
                m_grid.SetText(Fixed(FieldNumbers[f], 6));
                break;
            case Character:
                m_grid.SetEditCell(FieldMaxLengths[f]);
                m_grid.SetText(FieldStrings[f]);
                break;
            case DropList:
            case DropDown: {
                const bool dropDown = Type(i) == DropDown;
                m_grid.SetComboList(FieldLists[f], dropDown ? 1 : 0, 10, FieldMaxLengths[f]);
                if (dropDown) {
                    m_grid.SetText(FieldStrings[f]);
                } else {
                    // The caller's index changes only on OK.
                    std::uint8_t index = FieldListIndexes[f];
                    if ((FieldFlags[f] & 4u) == 0 && index == 255) index = 0;
                    if (index != 255) {
                        m_grid.SetValueInt(index);
                        if (m_grid.GetText().empty()) m_grid.SetValueInt(0);
                    }
                }
                break;
            }
            case LatLng:
                m_grid.SetEditCell(64);
                m_latLng[f] = WithoutBlanks(FieldStrings[f]);
                m_grid.SetText(m_latLng[f].empty() ? "-ll" : "+ll");
                break;
            case Dialog: {
                m_grid.SetEditCell(64);
                std::uint16_t length = 0;
                std::uint32_t offset = 0;
                std::uint8_t deleted = 0;
                DecodeCustomDataRef(FieldNumbers[f], &length, &offset, &deleted);
                m_grid.SetText(deleted == 1 ? "*cd" : (length > 0 ? "+cd" : "-cd"));
                break;
            }
            case DateTime:
                m_grid.SetEditCell(64);
                m_dateState[f] = WithoutBlanks(FieldStrings[f]);
                m_dateValue[f] = static_cast<std::int64_t>(Bits(FieldNumbers[f]));
                m_grid.SetText(m_dateState[f] == "1" ? "+dt" : "-dt");
                break;
            case Barcode:
                m_grid.SetEditCell(64);
                m_barcode[f] = WithoutBlanks(FieldStrings[f]);
                m_grid.SetText(m_barcode[f].empty() ? "-bc" : "+bc");
                break;
        }
        if (ReadOnly(i)) {
            m_grid.SetColor(kLockedColour, SS_COLOR_DEFAULT);
            m_grid.SetBorder(SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM, SS_BORDERSTYLE_SOLID, 0);
            m_grid.SetLock(1);
        } else if ((FieldFlags[f] & 2u) != 0) {
            m_grid.SetCol(1);
            m_grid.SetText(FieldLabels[f] + "*");
            m_requiredShown = true;
        }
        ++row;
    }
    return true;
}

void CGetCustomTractPlotInfo::EditValue(int row) {
    const int field = FieldOfRow(row);
    if (field < 0) return;
    const std::size_t f = static_cast<std::size_t>(field);
    const bool readOnly = ReadOnly(field);
    switch (Type(field)) {
        case Barcode: {
            std::string text = m_barcode[f];
            if (g_editors && g_editors->barcode && g_editors->barcode(text, 2, row, readOnly) == 1 && !readOnly) {
                m_barcode[f] = text;
                SetCell(row, text.empty() ? "-bc" : "+bc");
            }
            break;
        }
        case LatLng: {
            std::string text = m_latLng[f];
            if (g_editors && g_editors->latLng && g_editors->latLng(text, 2, row, readOnly) == 1 && !readOnly) {
                m_latLng[f] = text;
                SetCell(row, text.empty() ? "-ll" : "+ll");
            }
            break;
        }
        case DateTime: {
            const std::string& state = m_dateState[f];
            const int s = state.empty() || state == "0" ? 0 : state == "1" ? 1 : state == "2" ? 2 : 3;
            std::int64_t value = s == 1 || s == 2 ? m_dateValue[f] : -1;
            bool cleared = false;
            const int ok = g_editors && g_editors->dateTime ? g_editors->dateTime(value, cleared, 2, row, readOnly) : 0;
            if (ok == 1 && !readOnly) {
                if (cleared) {
                    m_dateState[f] = "2";
                    if (m_dateValue[f] < 0) m_dateValue[f] = 0;
                    SetCell(row, "-dt");
                } else {
                    m_dateState[f] = "1";
                    m_dateValue[f] = value;
                    SetCell(row, "+dt");
                }
            } else if (ok != 1) {
                SetCell(row, s == 1 ? "+dt" : "-dt");
            }
            break;
        }
        case Dialog:
            EditDialogField(field, row);
            break;
        default:
            break;
    }
}

void CGetCustomTractPlotInfo::EditDialogField(int field, int row) {
    if (!CustomDialogModule.QVCustomDialogProcedureSetup) return;
    const std::size_t f = static_cast<std::size_t>(field);
    CustomDialogSetupRecord setup;
    setup.dialogNumber = static_cast<std::int32_t>(FieldDefaults[f]);
    CustomDialogModule.QVCustomDialogProcedureSetup(&setup);
    if (!CustomDialogModule.QVCustomDialogProcedureRun) return;

    std::uint16_t length = 0;
    std::uint32_t offset = 0;
    std::uint8_t deleted = 0;
    DecodeCustomDataRef(FieldNumbers[f], &length, &offset, &deleted);
    // The capacity the module asked for, raised to the current data; never
    // past what a reference can hold.
    std::size_t capacity = static_cast<std::size_t>(std::clamp<std::int32_t>(setup.capacity, 0, kMaxCustomDataItem));
    std::vector<std::uint8_t> current;
    Pending& pending = m_pending[f];
    // A pending edit without data leaves the stored item to be kept on OK:
    // the module gets that item again.
    if (pending.present && !pending.deleted && !pending.data.empty()) {
        current = pending.data;
    } else if (length > 0 && deleted == 0 && Document) {
        if (!ReadCustomDataItem(*Document, offset, length, current)) current.clear();
    }
    capacity = std::max(capacity, current.size());
    std::vector<std::uint8_t> buffer(capacity, 0);
    std::copy(current.begin(), current.end(), buffer.begin());
    CustomDialogRunRecord run;
    run.dialogNumber = setup.dialogNumber;
    run.dataLength = static_cast<std::int32_t>(current.size());
    run.bufferSize = static_cast<std::int32_t>(capacity);
    CustomDialogModule.QVCustomDialogProcedureRun(&run, buffer.data());

    if (run.result != 0 && !ReadOnly(field)) {
        pending = Pending{};
        pending.present = true;
        if (run.result == -1) {
            pending.deleted = true;
        } else if (run.dataLength > 0) {
            // The whole buffer is what OK writes, as the entry forms do.
            pending.data = std::move(buffer);
        }
    }
    SetCell(row, pending.present && pending.deleted ? "*cd" : (run.dataLength > 0 ? "+cd" : "-cd"));
}

void CGetCustomTractPlotInfo::OnOK() {
    if (ViewOnly == 1) {
        EndDialog(static_cast<int>(IDOK));
        return;
    }
    const int rows = static_cast<int>(m_rowField.size());
    for (int row = 1; row <= rows; ++row) {
        const int field = FieldOfRow(row);
        const std::size_t f = static_cast<std::size_t>(field);
        if (ReadOnly(field)) continue;
        const bool required = (FieldFlags[f] & 2u) != 0;
        std::string message;
        std::string text = CellText(row);
        switch (Type(field)) {
            case Numeric: {
                const double value = StrtodC(text.c_str(), nullptr);
                if (value < FieldMinimums[f] || value > FieldMaximums[f])
                    message = "Please enter a number between " + Fixed(FieldMinimums[f], FieldDecimals[f]) + " and " +
                              Fixed(FieldMaximums[f], FieldDecimals[f]) + ".";
                break;
            }
            case Character:
                StripSpecialCharacters(text, 0, 1);
                if (required && text.empty()) message = "Field is required. Please enter a valid string.";
                break;
            case DropList: {
                StripSpecialCharacters(text, 1, 1);
                const auto items = ListItems(FieldLists[f]);
                const bool found = std::find(items.begin(), items.end(), text) != items.end();
                const bool mayStayEmpty = (FieldFlags[f] & 4u) != 0;
                if (!found && (!mayStayEmpty || required)) message = "Field is required. Please select a string.";
                break;
            }
            case DropDown:
                if (required && text.empty()) message = "Field is required. Please enter a valid string.";
                break;
            default:
                break;
        }
        if (!message.empty()) {
            QuietMessageBox(message);
            m_gridControl->setFocus();
            m_grid.SetActiveCell(2, row);
            return;
        }
    }

    for (int row = 1; row <= rows; ++row) {
        const int field = FieldOfRow(row);
        const std::size_t f = static_cast<std::size_t>(field);
        if (ReadOnly(field)) continue;
        std::string text = CellText(row);
        switch (Type(field)) {
            case Numeric:
                // A number still shown as it was keeps its stored bits.
                if (text != Fixed(FieldNumbers[f], 6)) FieldNumbers[f] = StrtodC(text.c_str(), nullptr);
                break;
            case Character:
                StripSpecialCharacters(text, 0, 1);
                FieldStrings[f] = text;
                break;
            case DropList:
            case DropDown: {
                StripSpecialCharacters(text, 1, 1);
                FieldStrings[f] = text;
                const auto items = ListItems(FieldLists[f]);
                // A list may repeat a text: the stored item is kept while its
                // text is the one shown; another text takes its first item.
                int index = KeptListItem(items, FieldListIndexes[f], text);
                if (Type(field) == DropList && index < 0 && (FieldFlags[f] & 4u) == 0) index = 0;
                FieldListIndexes[f] = index < 0 ? 255 : static_cast<std::uint8_t>(std::min(index, 254));
                break;
            }
            case LatLng:
                FieldStrings[f] = text == "-ll" ? std::string() : m_latLng[f];
                break;
            case DateTime:
                if (text == "-dt") {
                    FieldStrings[f].clear();
                    FieldNumbers[f] = 0.0;
                } else {
                    FieldStrings[f] = m_dateState[f];
                    FieldNumbers[f] = FromBits(static_cast<std::uint64_t>(m_dateValue[f]));
                }
                break;
            case Barcode:
                FieldStrings[f] = text == "-bc" ? std::string() : m_barcode[f];
                break;
            case Dialog: {
                const Pending& pending = m_pending[f];
                if (!pending.present || !Document) break;
                std::uint16_t length = 0;
                std::uint32_t offset = 0;
                std::uint8_t deleted = 0;
                DecodeCustomDataRef(FieldNumbers[f], &length, &offset, &deleted);
                if (!pending.deleted && !pending.data.empty()) {
                    const auto newLength = static_cast<std::uint16_t>(pending.data.size());
                    if (length == 0 || length < newLength) {
                        const std::int64_t at = AppendCustomDataItem(*Document, pending.data);
                        if (at >= 0) EncodeCustomDataRef(&FieldNumbers[f], newLength, static_cast<std::uint32_t>(at), 0);
                    } else if (OverwriteCustomDataItem(*Document, offset, pending.data)) {
                        EncodeCustomDataRef(&FieldNumbers[f], newLength, offset, 0);
                    }
                } else if (pending.deleted && length > 0 && deleted == 0) {
                    EncodeCustomDataRef(&FieldNumbers[f], length, offset, 1);
                }
                break;
            }
        }
    }
    m_pending.assign(m_pending.size(), {});
    EndDialog(static_cast<int>(IDOK));
}

void CGetCustomTractPlotInfo::OnCancel() {
    if (m_requiredShown && m_cancelAttempts < 2) {
        ++m_cancelAttempts;
        QuietMessageBox("Required fields are present. Please exit via the OK button.");
        return;
    }
    m_pending.assign(m_pending.size(), {});
    EndDialog(static_cast<int>(IDCANCEL));
}

void BindCustomFieldDefinitions(CGetCustomTractPlotInfo& editor, const CustomFieldDefinition& f) {
    editor.FieldCount = f.count;
    editor.FieldLabels = f.LABEL;
    editor.FieldTypes = f.TYPE;
    editor.FieldLists = f.COMBOBOX_DATA;
    editor.FieldMinimums = f.DOUBLE_MIN_VALUE;
    editor.FieldMaximums = f.DOUBLE_MAX_VALUE;
    editor.FieldDefaults = f.DOUBLE_DEF_VALUE;
    editor.FieldDecimals = f.DOUBLE_PRECISION;
    editor.FieldFlags = reinterpret_cast<const std::uint16_t*>(f.INFO_FLAGS);
    editor.FieldMaxLengths = f.CHAR_LENGTH;
    editor.FieldUsed = f.DEFINED;
}
