#include "ui/grids/CustomTreeCells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/BitFields.h"
#include "core/KeptValues.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/SpreadWrapper.h"
#include "document/file/CustomDataItems.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SmallRecords.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"
#include "ui/grids/GridColumnModel.h"
#include "ui/grids/GridText.h"
#include "ui/grids/TreeFormEditors.h"

int CustomCellDialogGuard = 0;

namespace {

constexpr SSCOLORREF kLightYellow = 0x80FFFF;

std::string WithoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

std::string GridCellText(SpreadOCX_To_DLL& grid, int col, int row) {
    char buffer[1024];
    buffer[0] = '\0';
    SSGetData(grid.GridWindow(), col, row, buffer, sizeof buffer);
    return buffer;
}

void SetGridCellText(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text) {
    SSSetData(grid.GridWindow(), col, row, text.c_str());
}

int GridCellIndex(SpreadOCX_To_DLL& grid, int col, int row) {
    char buffer[32];
    buffer[0] = '\0';
    SSGetValue(grid.GridWindow(), col, row, buffer, sizeof buffer);
    return buffer[0] == '\0' ? -1 : std::atoi(buffer);
}

int GridCellIndex(SpreadOCX_To_DLL& grid, int col, int row, int stored) {
    SS_CELLTYPE type;
    if (!SSGetCellType(grid.GridWindow(), col, row, &type) || type.Type != SS_TYPE_COMBOBOX)
        return GridCellIndex(grid, col, row);
    const std::vector<std::string> items = qvgrid::SplitList(type.Text);
    const std::string shown = GridCellText(grid, col, row);
    return shown.empty() ? -1 : KeptListItem(items, stored, shown);
}

void CustomTreeCells::Clear() {
    columns_.clear();
    relocations_.clear();
    dialogStore_.Clear();
    latLngStore_.Clear();
    barcodeStore_.Clear();
    dateTimeStore_.Clear();
}

void CustomTreeCells::SetRowCount(int rows) {
    const auto count = static_cast<std::uint16_t>(rows);
    dialogStore_.SetRowCountOnce(count);
    latLngStore_.SetRowCountOnce(count);
    barcodeStore_.SetRowCountOnce(count);
    dateTimeStore_.SetRowCountOnce(count);
}

CustomDataColumnID CustomTreeCells::FindColumn(int gridCol) const {
    for (const CustomDataColumnID& entry : columns_)
        if (entry.gridColumn == gridCol) return entry;
    return {};
}

// ---------------------------------------------------------------------------
// Columns

void CustomTreeCells::SetUpColumns(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int lastRow,
                                   bool listing) {
    if (doc.CustomTreeFieldsDefined == 0) return;
    HSPREAD h = grid.GridWindow();
    SS_CELLTYPE ct;
    for (int k = 0; k < static_cast<int>(kCustomTreeFieldCapacity); ++k) {
        const auto f = static_cast<std::size_t>(k);
        if (doc.CustomTreeFieldInUse[f] == 0) continue;
        const int col = colOf(k);
        if (col == 0) continue;
        const int kind = doc.CustomTreeFieldTypes[f];
        double width = doc.CustomTreeWords2[f];
        if (listing) {
            if (kind == 4) width = 35;
            if (kind == 5) width = 10;
            if (kind == 6 || kind == 7) width = 40;
        }
        SSSetColWidth(h, col, width);
        const int maxLength = std::max<int>(1, doc.CustomTreeFlags1[f]);
        switch (kind) {
            case 1: case 4: case 7: SSSetTypeEdit(h, &ct, 0x110000, static_cast<std::int16_t>(maxLength), 0, 1); break;
            case 2: SSSetTypeComboBox(h, &ct, 0x110000, doc.CustomTreeTexts2[f].c_str()); break;
            case 3: SSSetTypeComboBox(h, &ct, 0x110002, doc.CustomTreeTexts2[f].c_str()); break;
            case 5: case 6: SSSetTypeEdit(h, &ct, 0x110000, 64, 0, 1); break;
            default:
                SSSetTypeNumber(h, &ct, 0x410000, doc.CustomTreeDecimals[f], -99999999999999.0, 99999999999999.0, 0);
                break;
        }
        SSSetCellTypeRange(h, col, 1, col, lastRow, &ct);
        if (kind >= 4 && kind <= 7) {
            const auto key = static_cast<std::uint16_t>(col);
            columns_.push_back({static_cast<std::int16_t>(kind), static_cast<std::int16_t>(col),
                                static_cast<std::int16_t>(k)});
            if (kind == 4) latLngStore_.AddColumn(key);
            if (kind == 7) barcodeStore_.AddColumn(key);
            if (kind == 5) dialogStore_.AddColumn(key);
            if (kind == 6) dateTimeStore_.AddColumn(key);
        }
        SSSetData(h, col, 0, doc.CustomTreeFieldNames[f].c_str());
    }
}

// ---------------------------------------------------------------------------
// Filling and saving

void CustomTreeCells::FillRow(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int colOffset,
                              int gridRow, int treeRow, bool listing) {
    if (doc.CustomTreeFieldsDefined == 0) return;
    HSPREAD h = grid.GridWindow();
    const auto i = static_cast<std::size_t>(treeRow);
    for (int j = 0; j < static_cast<int>(kCustomTreeFieldCapacity); ++j) {
        const auto f = static_cast<std::size_t>(j);
        if (doc.CustomTreeFieldInUse[f] == 0 || colOf(j) == 0) continue;
        const int c = colOf(j) + colOffset;
        const auto key = static_cast<std::uint16_t>(c);
        std::string text = doc.CustomTreeTexts[f][i];
        switch (doc.CustomTreeFieldTypes[f]) {
            case 1:
            case 3:
                SSSetData(h, c, gridRow, text.c_str());
                break;
            case 2:
                if (doc.CustomTreeBytes1[f][i] == 255) doc.CustomTreeBytes1[f][i] = 0;
                SSSetValue(h, c, gridRow, std::to_string(doc.CustomTreeBytes1[f][i]).c_str());
                break;
            case 4:
            case 7: {
                const bool latLng = doc.CustomTreeFieldTypes[f] == 4;
                text = WithoutBlanks(text);
                if (listing) {
                    SSSetData(h, c, gridRow, text.c_str());
                } else if (text.empty()) {
                    SSSetData(h, c, gridRow, latLng ? "-ll" : "-bc");
                } else {
                    SSSetData(h, c, gridRow, latLng ? "+ll" : "+bc");
                    (latLng ? latLngStore_ : barcodeStore_).SetValue(key, gridRow, &text);
                }
                break;
            }
            case 5: {
                std::uint16_t length = 0;
                std::uint32_t offset = 0;
                std::uint8_t deleted = 0;
                DecodeCustomDataRef(doc.CustomTreeValues[f][i], &length, &offset, &deleted);
                dialogStore_.SetValue(key, treeRow + 1, length, static_cast<std::int32_t>(offset), deleted, nullptr);
                SSSetData(h, c, gridRow, deleted == 1 ? "*cd" : length > 0 ? "+cd" : "-cd");
                break;
            }
            case 6: {
                text = WithoutBlanks(text);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &doc.CustomTreeValues[f][i], sizeof bits);
                const bool set = ParseTriStateText(text) == 1;
                if (listing) {
                    if (set) {
                        const std::time_t t = static_cast<std::time_t>(bits);
                        std::tm local{};
                        localtime_r(&t, &local);
                        char shown[64];
                        std::snprintf(shown, sizeof shown, "%02d/%02d/%04d,%02d:%02d:%02d,%016lld", local.tm_mon + 1,
                                      local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                                      static_cast<long long>(bits));
                        SSSetData(h, c, gridRow, shown);
                    }
                } else if (!set) {
                    SSSetData(h, c, gridRow, "-dt");
                } else {
                    dateTimeStore_.SetValue(key, gridRow, &text, &bits);
                    SSSetData(h, c, gridRow, "+dt");
                }
                break;
            }
            default:
                SSSetData(h, c, gridRow, GridPrintf("%lf", doc.CustomTreeValues[f][i]).c_str());
                break;
        }
        if (TestBit16(static_cast<std::uint16_t>(doc.CustomTreeWords1[f]), doc.TreeRecordType[i])) {
            SSSetColor(h, c, gridRow, kLightYellow, SS_COLOR_DEFAULT);
            SSSetBorder(h, c, gridRow, 15, 1, 0);
            SSSetLock(h, c, gridRow, 1);
        }
    }
}

void CustomTreeCells::SaveRow(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const ColumnOfField& colOf, int treeRow) {
    if (doc.CustomTreeFieldsDefined == 0) return;
    const auto i = static_cast<std::size_t>(treeRow);
    const int row = treeRow + 1;
    for (int j = 0; j < static_cast<int>(kCustomTreeFieldCapacity); ++j) {
        const auto f = static_cast<std::size_t>(j);
        const int c = colOf(j);
        if (doc.CustomTreeFieldInUse[f] == 0 || c == 0) continue;
        const int kind = doc.CustomTreeFieldTypes[f];
        const auto key = static_cast<std::uint16_t>(c);
        std::string cell = GridCellText(grid, c, row);
        StripSpecialCharacters(cell, kind == 1 ? 0 : 1, 1);
        switch (kind) {
            case 1:
            case 3:
                doc.CustomTreeTexts[f][i] = cell;
                break;
            case 2: {
                const int index = GridCellIndex(grid, c, row, doc.CustomTreeBytes1[f][i]);
                doc.CustomTreeBytes1[f][i] = static_cast<std::uint8_t>(index < 0 ? 0 : index);
                doc.CustomTreeTexts[f][i] = cell;
                break;
            }
            case 4:
            case 7: {
                const std::string* stored = (kind == 4 ? latLngStore_ : barcodeStore_).GetValue(key, row);
                doc.CustomTreeTexts[f][i] = stored ? *stored : std::string();
                break;
            }
            case 6: {
                const std::string* state = nullptr;
                const std::uint64_t* value = nullptr;
                dateTimeStore_.GetValue(key, row, state, value);
                const int t = state ? ParseTriStateText(*state) : 0;
                if (state && value && (t == 1 || t == 2)) {
                    std::memcpy(&doc.CustomTreeValues[f][i], value, sizeof(double));
                    doc.CustomTreeTexts[f][i] = *state;
                } else {
                    doc.CustomTreeTexts[f][i].clear();
                    doc.CustomTreeValues[f][i] = 0.0;
                }
                break;
            }
            case 5:
                SaveDialogField(doc, j, c, treeRow);
                break;
            default: {
                // A number still showing its six decimals keeps every digit
                // of the stored value.
                double& value = doc.CustomTreeValues[f][i];
                if (cell != GridPrintf("%lf", value)) value = StrtodC(cell.c_str(), nullptr);
                break;
            }
        }
    }
}

void CustomTreeCells::SaveDialogField(CQuorvelDoc& doc, int field, int col, int treeRow) {
    double& cell = doc.CustomTreeValues[static_cast<std::size_t>(field)][static_cast<std::size_t>(treeRow)];
    std::uint16_t storedLength = 0;
    std::uint32_t storedOffset = 0;
    std::uint8_t storedFlag = 0;
    DecodeCustomDataRef(cell, &storedLength, &storedOffset, &storedFlag);
    std::uint16_t length = 0;
    std::int32_t value = 0;
    std::uint8_t flag = 0;
    const std::uint8_t* data = nullptr;
    dialogStore_.GetValue(static_cast<std::uint16_t>(col), treeRow + 1, length, value, flag, data);
    if (length > 0 && flag == 0 && data) {
        const std::vector<std::uint8_t> bytes(data, data + length);
        if (storedLength != 0 && storedLength >= length) {
            if (OverwriteCustomDataItem(doc, storedOffset, bytes)) {
                EncodeCustomDataRef(&cell, length, storedOffset, flag);
                return;
            }
        } else {
            const std::int64_t at = AppendCustomDataItem(doc, bytes);
            if (at >= 0) {
                EncodeCustomDataRef(&cell, length, static_cast<std::uint32_t>(at), flag);
                return;
            }
        }
        // The old reference stays and the append offset has not moved.
        QuietMessageBox("The data of the custom dialog field in row " + std::to_string(treeRow + 1) +
                        " could not be written; the field keeps its previous data.");
    } else if (flag == 1 && storedLength != 0 && storedFlag == 0) {
        EncodeCustomDataRef(&cell, storedLength, storedOffset, 1);
    }
}

// ---------------------------------------------------------------------------
// Editors

void CustomTreeCells::EditCells(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, int col, int row) {
    CustomDataColumnID entry = FindColumn(col);
    if (entry.kind == 0) return;
    CustomCellDialogGuard = 1;
    const TreeFormEditors* editors = GetTreeFormEditors();
    HSPREAD h = grid.GridWindow();
    while (entry.kind >= 4 && entry.kind <= 7) {
        SSSetActiveCell(h, col, row);
        const auto f = static_cast<std::size_t>(entry.fieldIndex);
        const bool readOnly = (doc.CustomTreeWords1[f] & 1) != 0;
        const auto key = static_cast<std::uint16_t>(col);
        switch (entry.kind) {
            case 7:
            case 4: {
                const bool latLng = entry.kind == 4;
                CustomStringValueStore& store = latLng ? latLngStore_ : barcodeStore_;
                const std::string* stored = store.GetValue(key, row);
                std::string text = stored ? *stored : std::string();
                const auto& edit = latLng ? (editors ? editors->latLng : nullptr) : (editors ? editors->barcode : nullptr);
                if (edit && edit(text, col, row, readOnly) == 1) {
                    store.SetValue(key, row, &text);
                    const bool empty = store.GetValue(key, row) == nullptr;
                    SetGridCellText(grid, col, row, latLng ? (empty ? "-ll" : "+ll") : (empty ? "-bc" : "+bc"));
                }
                break;
            }
            case 6: {
                const std::string* state = nullptr;
                const std::uint64_t* stored = nullptr;
                dateTimeStore_.GetValue(key, row, state, stored);
                const int t = state ? ParseTriStateText(*state) : 0;
                std::int64_t value = (t == 1 || t == 2) && stored ? static_cast<std::int64_t>(*stored) : -1;
                bool cleared = false;
                if (editors && editors->dateTime && editors->dateTime(value, cleared, col, row, readOnly) == 1) {
                    if (cleared) {
                        const std::string two = "2";
                        const std::uint64_t previous = stored ? *stored : 0;
                        dateTimeStore_.SetValue(key, row, &two, &previous);
                        SetGridCellText(grid, col, row, "-dt");
                    } else {
                        const std::string one = "1";
                        const auto bits = static_cast<std::uint64_t>(value);
                        dateTimeStore_.SetValue(key, row, &one, &bits);
                        SetGridCellText(grid, col, row, "+dt");
                    }
                } else {
                    SetGridCellText(grid, col, row, t == 1 ? "+dt" : "-dt");
                }
                break;
            }
            case 5:
                EditDialogCell(grid, doc, entry, col, row, readOnly);
                break;
            default:
                break;
        }
        const int next = FirstVisibleColFrom(grid, col + 1);
        if (next > grid.GetMaxCols()) {
            if (row < grid.GetMaxRows()) ++row;
            col = 1;
        } else {
            col = next;
        }
        SSSetActiveCell(h, col, row);
        entry = FindColumn(col);
    }
}

void CustomTreeCells::EditDialogCell(SpreadOCX_To_DLL& grid, CQuorvelDoc& doc, const CustomDataColumnID& entry,
                                     int col, int row, bool readOnly) {
    if (!CustomDialogModule.QVCustomDialogProcedureSetup) return;
    const auto f = static_cast<std::size_t>(entry.fieldIndex);
    dialogSetup_.dialogNumber = static_cast<std::int32_t>(doc.CustomTreeDefaultValues[f]);
    CustomDialogModule.QVCustomDialogProcedureSetup(&dialogSetup_);
    if (!CustomDialogModule.QVCustomDialogProcedureRun) return;

    std::uint16_t storedLength = 0;
    std::uint32_t storedOffset = 0;
    std::uint8_t storedFlag = 0;
    DecodeCustomDataRef(doc.CustomTreeValues[f][static_cast<std::size_t>(row - 1)], &storedLength, &storedOffset,
                        &storedFlag);
    const auto key = static_cast<std::uint16_t>(col);
    std::uint16_t length = 0;
    std::int32_t value = 0;
    std::uint8_t flag = 0;
    const std::uint8_t* data = nullptr;
    dialogStore_.GetValue(key, row, length, value, flag, data);

    // The module's sizes are checked: a reference holds at most 65535 bytes.
    if (dialogSetup_.capacity < 0 || dialogSetup_.capacity > static_cast<std::int32_t>(kMaxCustomDataItem)) {
        QuietMessageBox("The custom dialog asked for a data size the document cannot hold.");
        dialogSetup_.capacity = 128;
        return;
    }
    std::vector<std::uint8_t> current;
    if (data) {
        current.assign(data, data + length);
    } else if (storedLength != 0 && storedFlag == 0) {
        if (!ReadCustomDataItem(doc, storedOffset, storedLength, current)) current.clear();
    }
    if (static_cast<std::size_t>(dialogSetup_.capacity) < current.size())
        dialogSetup_.capacity = static_cast<std::int32_t>(current.size());
    const auto size = static_cast<std::size_t>(dialogSetup_.capacity);
    std::vector<std::uint8_t> buffer(size, 0);
    std::copy(current.begin(), current.end(), buffer.begin());
    CustomDialogRunRecord run;
    run.dialogNumber = dialogSetup_.dialogNumber;
    run.dataLength = static_cast<std::int32_t>(current.size());
    run.bufferSize = static_cast<std::int32_t>(size);
    run.result = 0;
    CustomDialogModule.QVCustomDialogProcedureRun(&run, size ? buffer.data() : nullptr);
    // A length past the buffer is the module's fault: nothing is taken.
    const bool lengthValid = run.dataLength >= 0 && static_cast<std::size_t>(run.dataLength) <= size;
    if (run.result != 0 && !readOnly && !lengthValid)
        QuietMessageBox("The custom dialog returned more data than its buffer holds; the field keeps its previous data.");

    bool storedNew = false;
    if (run.result != 0 && !readOnly && lengthValid) {
        storedNew = true;
        const auto kept = static_cast<std::uint16_t>(lengthRule_ == DialogLength::Returned ? run.dataLength : size);
        if (run.result == -1) {
            dialogStore_.SetValue(key, row, lengthRule_ == DialogLength::Returned ? 0 : kept, 0, 1, nullptr);
        } else {
            dialogStore_.SetValue(key, row, kept, 0, 0, run.dataLength != 0 ? buffer.data() : nullptr);
        }
    }
    dialogStore_.GetValue(key, row, length, value, flag, data);
    const bool hasData = storedNew ? run.dataLength != 0 : length != 0;
    SetGridCellText(grid, col, row, flag == 1 ? "*cd" : hasData ? "+cd" : "-cd");
}
