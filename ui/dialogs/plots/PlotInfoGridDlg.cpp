#include "ui/dialogs/plots/PlotInfoGridDlg.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/KeptValues.h"
#include "core/Angles.h"
#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuorvelDoc.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/dialogs/custom/CustomInfoDlg.h"
#include "ui/dialogs/plots/PlotHeaderRewrite.h"
#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "ui/grids/GridDataOutput.h"

namespace {

constexpr const char* kUnknown = "Unknown";
constexpr int kCustomColumns = 50;

// A number with the given decimals; negative: "%lf".
std::string Format(double value, int decimals = -1) {
    CNumericLocaleScope numbers;
    char text[64];
    std::snprintf(text, sizeof text, "%.*lf", decimals < 0 ? 6 : decimals, value);
    return text;
}

double Number(const std::string& text) { return StrtodC(text.c_str(), nullptr); }

std::string FormatAngle(double angle, bool latitude) {
    std::int32_t d = 0, m = 0;
    double s = 0.0;
    SplitDegreesMinutesSeconds(latitude ? 1 : 2, d, m, s, std::fabs(angle));
    const char* hemisphere = latitude ? (angle >= 0.0 ? "N" : "S") : (angle >= 0.0 ? "E" : "W");
    CNumericLocaleScope numbers;
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%2.2f", hemisphere, d, m, s);
    return text;
}

// A cell text that stays as it is under the special-character rule.
bool Legal(std::string text) { return HasNoSpecialCharacters(text, 1, 1) == 1; }

struct SizeDisplay {
    int kind;
    int decimals;
};
// Plot size, pulpwood size, repro size, submerch size in metric display.
SizeDisplay SizeDisplayOf(int which, int plotKind, int pwKind) {
    switch (which) {
    case 0: return plotKind != 0 ? SizeDisplay{UnitBasalAreaPerAcre, 4} : SizeDisplay{UnitAcreHectare, 5};
    case 1: return pwKind != 0 ? SizeDisplay{UnitBasalAreaPerAcre, 4} : SizeDisplay{UnitAcreHectare, 5};
    default: return {UnitAcreHectare, 6};
    }
}

class GridEvents : public ISpreadNotify {
public:
    explicit GridEvents(CPlotInfoSSDlg* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return dialog_->OnGridLeaveCell(col, row, newCol, newRow);
    }
    void DblClick(HSPREAD, int col, int row) override { dialog_->OnGridDblClick(col, row); }

private:
    CPlotInfoSSDlg* dialog_;
};

}  // namespace

bool ApplyFromToRule(const FromToRule& rule, const std::string& cellText, std::string& newText) {
    std::string cell = cellText;
    StripSpecialCharacters(cell, 1, 1);
    const int op = rule.op < 0 ? 0 : rule.op;
    switch (rule.kind) {
    case 1: {
        const double c = Number(cell), f = rule.fromNumber;
        const bool match = op == 0 ? std::fabs(c - f) <= 1e-8
                           : op == 1 ? f < c + 1e-8
                           : op == 2 ? f <= c + 1e-8
                           : op == 3 ? f > c - 1e-8
                                     : f >= c - 1e-8;
        if (!match) return false;
        newText = Format(rule.toNumber, std::max(0, rule.decimals));
        return true;
    }
    case 2: {
        // Whole numbers compare signed, so a column with a negative minimum works.
        const long long c = std::strtoll(cell.c_str(), nullptr, 10), f = rule.fromWhole;
        const bool match = op == 0 ? c == f : op == 1 ? f < c : op == 2 ? f <= c : op == 3 ? f > c : f >= c;
        if (!match) return false;
        newText = std::to_string(rule.toWhole);
        return true;
    }
    default:
        if (cell != rule.fromText) return false;
        newText = rule.toText;
        return true;
    }
}

// ---- construction ---------------------------------------------------------------

CPlotInfoSSDlg::CPlotInfoSSDlg(QWidget* parent) : CDialog(265, parent) {
    setWindowTitle("Standard field plot level information editor");
    AddLabel(kChangeLabelId, "Change xxxxxxxxxxx from", 7, 7, 110, 9);
    for (int id : {kFromTextId, kFromDecimalId, kFromWholeId}) AddEdit(id, 120, 5, 80, 12);
    AddCombo(kFromListTextId, 120, 5, 80, 12, true);
    AddCombo(kFromListIndexId, 120, 5, 80, 12);
    AddButton(kFromDateId, "", 120, 5, 80, 12);
    AddCombo(kOperatorId, 204, 5, 30, 12);
    AddLabel(kToLabelId, "to", 238, 7, 10, 9);
    for (int id : {kToTextId, kToDecimalId, kToWholeId}) AddEdit(id, 250, 5, 80, 12);
    AddCombo(kToListTextId, 250, 5, 80, 12, true);
    AddCombo(kToListIndexId, 250, 5, 80, 12);
    AddButton(kToDateId, "", 250, 5, 80, 12);
    AddButton(kApplyId, "Apply change", 336, 4, 60, 14);
    AddButton(kQuitId, "Quit", 7, 4, 50, 14);
    AddButton(kPrintId, "Print data", 62, 4, 50, 14);
    AddButton(kSaveId, "Save to file", 117, 4, 55, 14);
    AddButton(1, "OK", 402, 4, 45, 14, true);
    AddButton(2, "Cancel", 452, 4, 45, 14);
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 22, 490, 230));
    SSSetNotify(gridControl_, new GridEvents(this));
    OnClicked(kApplyId, [this] { OnApplyChange(); });
    OnClicked(kFromDateId, [this] { OnFromDateTime(); });
    OnClicked(kToDateId, [this] { OnToDateTime(); });
    OnClicked(kQuitId, [this] { OnQuit(); });
    OnClicked(kPrintId, [this] { OnPrintData(); });
    OnClicked(kSaveId, [this] { OnSaveToFile(); });
}

CPlotInfoSSDlg::~CPlotInfoSSDlg() {
    ISpreadNotify* notify = gridControl_->Notify();
    SSSetNotify(gridControl_, nullptr);
    delete notify;
}

void CPlotInfoSSDlg::DoDataExchange(CDataExchange& dx) {
    dx.Text(kFromTextId, fromText_, maxLength_);
    dx.Text(kToTextId, toText_, maxLength_);
    dx.Text(kFromListTextId, fromList_, maxLength_);
    dx.Text(kToListTextId, toList_, maxLength_);
    dx.ComboIndex(kFromListIndexId, fromIndex_);
    dx.ComboIndex(kToListIndexId, toIndex_);
    dx.ComboIndex(kOperatorId, operator_);
    if (kind_ == 1) {
        dx.Double(kFromDecimalId, fromDecimal_, min_, max_);
        dx.Double(kToDecimalId, toDecimal_, min_, max_);
    } else {
        dx.Double(kFromDecimalId, fromDecimal_);
        dx.Double(kToDecimalId, toDecimal_);
    }
    if (kind_ == 2) {
        const int low = static_cast<int>(std::max(-2147483647.0, std::trunc(min_)));
        const int high = static_cast<int>(std::min(2147483647.0, std::trunc(max_)));
        dx.Int(kFromWholeId, fromWhole_, low, high);
        dx.Int(kToWholeId, toWhole_, low, high);
    } else {
        dx.Int(kFromWholeId, fromWhole_);
        dx.Int(kToWholeId, toWhole_);
    }
}

std::string CPlotInfoSSDlg::Cell(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    return grid_.GetText();
}

void CPlotInfoSSDlg::SetCell(int col, int row, const std::string& text) { grid_.SetCellTextAt(col, row, text); }

int CPlotInfoSSDlg::ListIndex(int col, int row, int stored) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    const std::string text = grid_.GetText();
    std::vector<std::string> items;
    SplitTabbedText(grid_.GetComboListText(), items);
    return KeptListItem(items, stored, text);
}

bool CPlotInfoSSDlg::UsedCustom(int field) const {
    return document != nullptr && document->CustomPlotFieldInUse[static_cast<std::size_t>(field)] != 0 &&
           !document->CustomPlotFieldNames[static_cast<std::size_t>(field)].empty();
}

// ---- building ---------------------------------------------------------------------

void CPlotInfoSSDlg::BuildCustomColumns(bool stratum) {
    CQuorvelDoc& doc = *document;
    const bool any = stratum ? doc.CustomStratumFieldsDefined != 0 : doc.CustomPlotFieldsDefined != 0;
    if (!any) return;
    grid_.SetMaxCols(firstCustomCol_ + kCustomColumns - 1);
    dateTimeColumns_.clear();
    for (int f = 0; f < kCustomColumns; ++f) {
        const auto i = static_cast<std::size_t>(f);
        const int col = firstCustomCol_ + f;
        const std::string& name = stratum ? doc.CustomStratumLabels[i] : doc.CustomPlotFieldNames[i];
        const bool used = (stratum ? doc.CustomStratumFieldInUse[i] : doc.CustomPlotFieldInUse[i]) != 0;
        grid_.SetCol(col);
        grid_.SetRow(-1);
        if (!used || name.empty()) {
            grid_.SetColHidden(1);
            continue;
        }
        int kind = stratum ? doc.CustomStratumFieldTypes[i] : doc.CustomPlotFieldTypes[i];
        if (kind < 0 || kind > 7) kind = 0;
        const std::string list = stratum ? doc.CustomStratumTexts2[i] : doc.CustomPlotTexts2[i];
        const double lo = stratum ? doc.CustomStratumNumbers1[i] : doc.CustomPlotNumbers1[i];
        const double hi = stratum ? doc.CustomStratumNumbers2[i] : doc.CustomPlotNumbers2[i];
        const int decimals = stratum ? doc.CustomStratumDecimals[i] : doc.CustomPlotFieldDecimals[i];
        const int maxLength = std::max(1, static_cast<int>(stratum ? doc.CustomStratumFlags2[i] : doc.CustomPlotFlags2[i]));
        // The definition's second word is the column width; the first holds its rule bits.
        const double definedWidth = stratum ? doc.CustomStratumWords2[i] : doc.CustomPlotWords2[i];
        double width = std::max(definedWidth, 1.1 * static_cast<double>(name.size()));
        const bool view = viewMode != 0;
        bool hidden = false, locked = view;
        switch (kind) {
        case 0: grid_.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, hi, lo, decimals); break;
        case 1:
            grid_.SetEditCell(maxLength);
            grid_.SetTypeEditCharSet(stratum ? 2 : 0);
            break;
        case 2: grid_.SetComboList(list, 0, 10, maxLength); break;
        case 3: grid_.SetComboList(list, 1, 10, maxLength); break;
        case 4: grid_.SetEditCell(40), width = 35, hidden = !view; break;
        case 5:
            grid_.SetEditCell(5);
            grid_.SetTypeEditCharSet(stratum ? 2 : 0);
            width = 10, hidden = true;
            break;
        case 6:
            grid_.SetEditCell(40), width = 40, locked = true;
            if (!view) dateTimeColumns_.push_back(col);
            break;
        case 7: grid_.SetEditCell(40), width = 40, hidden = !view; break;
        }
        grid_.SetColWidth(col, width);
        grid_.SetColHidden(hidden ? 1 : 0);
        grid_.SetLock(locked ? 1 : 0);
        grid_.SetRow(0);
        grid_.SetText(name);
        grid_.SetLock(1);
    }
}

void CPlotInfoSSDlg::FillColumnLists() {
    CQuorvelDoc& doc = *document;
    std::string strata;
    for (std::string n : doc.StratumNames) {
        NormalizeCodeCase(stratumCase, n, 1);
        if (n == kUnknown) continue;
        if (!strata.empty()) strata += '\t';
        strata += n;
    }
    auto setList = [&](int col, const std::string& list) {
        grid_.SetCol(col);
        grid_.SetRow(-1);
        grid_.SetComboList(list, grid_.GetTypeComboBoxEditable(), 10, 20);
    };
    if (stratumMode != 0) {
        setList(1, strata);
        return;
    }
    setList(3, strata);
    if (cruiseType == CruiseTypeDoublePoint) {
        setList(5, "Volume\tCount");
        setList(7, "Point\tMain");
    } else if (cruiseType == CruiseTypeStumpPlot) {
        setList(5, "Plot");
        setList(7, "Plot\tMain");
        for (int col : {7, 8}) {
            grid_.SetCol(col);
            grid_.SetColHidden(1);
        }
    } else {
        setList(5, "Plot\tPoint");
        setList(7, "Plot\tPoint\tMain");
    }
    setList(13, "O.B.\tI.B.");
    std::string conventions;
    for (const std::string& n : SpecialConventionNames()) conventions += (conventions.empty() ? "" : "\t") + n;
    setList(14, conventions);
}

void CPlotInfoSSDlg::FillPlotRow(int plotIndex) {
    CQuorvelDoc& doc = *document;
    doc.ReadPlotHeader(static_cast<std::uint32_t>(plotIndex));
    const int row = plotIndex + 1;
    auto setIndex = [&](int col, int index) { SelectListItem(col, row, index); };
    std::string id = doc.PlotId == kUnknown ? "" : doc.PlotId;
    NormalizeCodeCase(plotIdCase, id, 1);
    SetCell(1, row, id);
    setIndex(2, FormatPlotStatusLabel(doc.PlotStatus, doc.GpsVisitType, nullptr));
    std::string stratum = doc.StratumId;
    NormalizeCodeCase(stratumCase, stratum, 1);
    SetCell(3, row, stratum == kUnknown ? "" : stratum);
    SetCell(4, row, doc.CruiserId == kUnknown ? "" : doc.CruiserId);
    const int plotKind = doc.PlotKind & 0xFF;
    setIndex(5, cruiseType == CruiseTypeDoublePoint ? plotKind - 2 : plotKind);
    const int pwKind = doc.PwPlotKind;
    setIndex(7, cruiseType == CruiseTypeDoublePoint ? pwKind - 1 : cruiseType == CruiseTypeStumpPlot ? (pwKind > 0 ? 1 : 0) : pwKind);
    const std::array<double, 4> stored = {doc.PlotSize, doc.PwPlotSize, static_cast<double>(doc.ReproPlotSize),
                                          doc.SubmerchPlotSize};
    const int sizeCols[4] = {6, 8, 9, 10};
    if (static_cast<int>(shownSizes_.size()) < row) {
        shownSizes_.resize(static_cast<std::size_t>(row));
        storedSizes_.resize(static_cast<std::size_t>(row));
        shownAngles_.resize(static_cast<std::size_t>(row));
    }
    for (int k = 0; k < 4; ++k) {
        double value = stored[static_cast<std::size_t>(k)];
        if (MeasurementSystem == 1) {
            const SizeDisplay d = SizeDisplayOf(k, plotKind, pwKind);
            value = ConvertUnits(value, d.decimals, d.kind, ToMetric);
        }
        SetCell(sizeCols[k], row, Format(value));
        shownSizes_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(k)] = Cell(sizeCols[k], row);
    }
    storedSizes_[static_cast<std::size_t>(row - 1)] = stored;
    SetCell(11, row, FormatAngle(doc.Latitude, true));
    SetCell(12, row, FormatAngle(doc.Longitude, false));
    shownAngles_[static_cast<std::size_t>(row - 1)] = {Cell(11, row), Cell(12, row)};
    setIndex(13, doc.FormClassOption);
    setIndex(14, doc.PlotSpecialConvention);
    SetCell(15, row, std::to_string(doc.GrowthInterval));
    setIndex(16, static_cast<int>(doc.DbhMeasurementPrecision) - 1000);
    setIndex(17, doc.NestedSizeCount);
    if (doc.CustomPlotFieldsDefined == 0) return;
    for (int f = 0; f < kCustomColumns; ++f) {
        if (!UsedCustom(f)) continue;
        const auto i = static_cast<std::size_t>(f);
        const int col = firstCustomCol_ + f;
        const int kind = doc.CustomPlotFieldTypes[i];
        ShowCustomValue(col, row, kind, doc.CustomPlotTexts[i], doc.CustomPlotTexts2[i], doc.CustomPlotBytes[i],
                        doc.CustomPlotValues[i]);
    }
}

void CPlotInfoSSDlg::SelectListItem(int col, int row, int index) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    std::vector<std::string> items;
    SplitTabbedText(grid_.GetComboListText(), items);
    grid_.SetText(index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : "");
}

void CPlotInfoSSDlg::ShowCustomValue(int col, int row, int kind, const std::string& text, const std::string& list,
                                     std::uint8_t listIndex, double value) {
    switch (kind) {
    case 1:
    case 3: SetCell(col, row, text); break;
    case 2: {
        std::vector<std::string> items;
        SplitTabbedText(list, items);
        int index = listIndex == 255 ? 0 : listIndex;
        if (index >= static_cast<int>(items.size()) || items[static_cast<std::size_t>(index)].empty()) index = 0;
        SelectListItem(col, row, index);
        break;
    }
    case 4:
    case 7:
        if (viewMode != 0) SetCell(col, row, text);
        break;
    case 5: break;
    case 6: SetCell(col, row, FormatPackedDateTime(text, value, 0)); break;
    default: SetCell(col, row, Format(value)); break;
    }
}

void CPlotInfoSSDlg::FillStratumRows() {
    CQuorvelDoc& doc = *document;
    for (std::size_t k = 0; k < doc.StratumNames.size(); ++k) {
        const int row = static_cast<int>(k) + 1;
        std::string name = doc.StratumNames[k];
        NormalizeCodeCase(stratumCase, name, 1);
        SetCell(1, row, name);
        double area = k < doc.StratumAreas.size() ? doc.StratumAreas[k] : 0.0;
        if (MeasurementSystem == 1) area = ConvertUnits(area, 1, UnitAcreHectare, ToMetric);
        SetCell(2, row, Format(area, 1));
        if (doc.CustomStratumFieldsDefined == 0) continue;
        bool found = false;
        for (std::uint32_t r = 0; r < doc.StratumRecordCount && !found; ++r) {
            doc.ReadStratumRecord(r);
            std::string recordName = doc.StratumId;
            NormalizeCodeCase(stratumCase, recordName, 1);
            found = recordName == name;
        }
        if (!found) doc.ResetStratumRecord();
        for (int f = 0; f < kCustomColumns; ++f) {
            const auto i = static_cast<std::size_t>(f);
            if (doc.CustomStratumFieldInUse[i] == 0 || doc.CustomStratumLabels[i].empty()) continue;
            ShowCustomValue(firstCustomCol_ + f, row, doc.CustomStratumFieldTypes[i], doc.CustomStratumTexts[i],
                            doc.CustomStratumTexts2[i], doc.CustomStratumBytes[i], doc.CustomStratumValues[i]);
        }
    }
}

bool CPlotInfoSSDlg::OnInitDialog() {
    if (rowCount == 0 || document == nullptr) {
        QuietMessageBox("There is no plots/strata to edit!", MB_OK);
        EndDialog(static_cast<int>(IDCANCEL));
        return true;
    }
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_PLOT_INFO_SS.ss6"));
    grid_.AttachControl(gridControl_);
    SetGridColumnHeaders(grid_, PlotInfoGridTitles);
    curCol_ = curRow_ = 1;
    if (stratumMode != 0) {
        // The strata, not the plots: the window says which it lists.
        setWindowTitle("Stratum Level Data");
        grid_.SetMaxCols(2);
        grid_.SetMaxRows(static_cast<int>(document->StratumNames.size()));
        static const std::string kStratumTitles[2] = {"Stratum", "Area"};
        SetGridColumnHeaders(grid_, kStratumTitles, 2);
        grid_.SetColWidth(1, 25);
        grid_.SetColWidth(2, 13);
        grid_.SetCol(2);
        grid_.SetRow(-1);
        grid_.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 9999999.99, 0.1, 1);
        firstCustomCol_ = 3;
        BuildCustomColumns(true);
        FillColumnLists();
        FillStratumRows();
    } else {
        grid_.SetMaxRows(rowCount);
        firstCustomCol_ = grid_.GetMaxCols() + 1;
        BuildCustomColumns(false);
        FillColumnLists();
        for (int i = 0; i < rowCount; ++i) FillPlotRow(i);
    }
    SetListItems(kOperatorId, {"=", "<", "<=", ">", ">="});
    SetupFromToControls();
    if (viewMode != 0) {
        ShowItems({kChangeLabelId, kToLabelId, kApplyId, kOperatorId, 1, 2}, false);
        grid_.SetCol(-1);
        grid_.SetRow(-1);
        grid_.SetLock(1);
    } else {
        ShowItems({kQuitId, kPrintId, kSaveId}, false);
    }
    return true;
}

// ---- the change strip ---------------------------------------------------------------

int CPlotInfoSSDlg::FindDateTimeColumn(int column) const {
    return std::find(dateTimeColumns_.begin(), dateTimeColumns_.end(), column) != dateTimeColumns_.end() ? column : -1;
}

void CPlotInfoSSDlg::SetupFromToControls() {
    const std::vector<int> inputs = {kOperatorId,     kFromDecimalId, kFromWholeId,  kFromTextId, kFromListTextId,
                                     kFromListIndexId, kToDecimalId,  kToWholeId,    kToTextId,   kToListTextId,
                                     kToListIndexId,   kFromDateId,   kToDateId};
    ShowItems(inputs, false);
    if (viewMode != 0 || rowCount == 0) return;
    fromText_.clear(), toText_.clear(), fromList_.clear(), toList_.clear();
    fromIndex_ = toIndex_ = operator_ = -1;
    fromDecimal_ = toDecimal_ = 0.0;
    fromWhole_ = toWhole_ = 0;
    maxLength_ = 20;
    min_ = max_ = 0.0;
    for (int id : {kFromListTextId, kToListTextId, kFromListIndexId, kToListIndexId}) SetListItems(id, {});
    grid_.SetCol(curCol_);
    grid_.SetRow(curRow_);
    const int cellKind = grid_.GetCellTypeKind(1, 1, 1);
    if (cellKind == kCellNumberDecimals || cellKind == kCellNumber || cellKind == kCellWholeNumber) {
        decimals_ = grid_.GetTypeNumberDecPlaces();
        max_ = grid_.GetTypeNumberMax();
        min_ = grid_.GetTypeNumberMin();
        kind_ = decimals_ > 0 ? 1 : 2;
    } else if (cellKind == kCellComboBox || cellKind == kCellComboBoxEx) {
        std::vector<std::string> items;
        SplitTabbedText(grid_.GetComboListText(), items);
        if (grid_.GetTypeComboBoxEditable() == 1) {
            kind_ = 3;
            maxLength_ = grid_.GetTypeMaxLength();
            SetListItems(kFromListTextId, items);
            SetListItems(kToListTextId, items);
        } else {
            kind_ = 4;
            SetListItems(kFromListIndexId, items);
            SetListItems(kToListIndexId, items);
        }
    } else {
        kind_ = 0;
        maxLength_ = std::max(1, grid_.GetTypeMaxLength());
    }
    SetItemText(kChangeLabelId, "Change " + Cell(curCol_, 0) + " from");
    if (FindDateTimeColumn(curCol_) >= 0) {
        ShowItems({kFromDateId, kToDateId}, true);
        const int field = curCol_ - firstCustomCol_;
        document->ReadPlotHeader(static_cast<std::uint32_t>(std::max(curRow_, 1) - 1));
        fromDate_ = toDate_ = DoubleBitsToInt64(document->CustomPlotValues[static_cast<std::size_t>(field)]);
        fromDateFlag_ = toDateFlag_ = document->CustomPlotTexts[static_cast<std::size_t>(field)];
        const std::string caption = Cell(curCol_, std::max(curRow_, 1));
        SetItemText(kFromDateId, caption);
        SetItemText(kToDateId, caption);
    } else {
        switch (kind_) {
        case 0: ShowItems({kFromTextId, kToTextId}, true); break;
        case 1: ShowItems({kOperatorId, kFromDecimalId, kToDecimalId}, true); break;
        case 2: ShowItems({kOperatorId, kFromWholeId, kToWholeId}, true); break;
        case 3: ShowItems({kFromListTextId, kToListTextId}, true); break;
        default: ShowItems({kFromListIndexId, kToListIndexId}, true); break;
        }
    }
    grid_.SetActiveCell(curCol_, curRow_);
    UpdateData(false);
}

bool CPlotInfoSSDlg::OnGridLeaveCell(int, int, int newCol, int newRow) {
    if (viewMode != 0) return false;
    if (newCol != curCol_ && newCol >= 1) {
        curCol_ = newCol;
        if (newRow >= 1) curRow_ = newRow;
        SetupFromToControls();
        return false;
    }
    if (newRow != curRow_ && newRow >= 1) {
        curRow_ = newRow;
        if (FindDateTimeColumn(curCol_) >= 0) SetupFromToControls();
    }
    return false;
}

bool CPlotInfoSSDlg::EditDateTimeValue(std::string& flag, std::int64_t& value) {
    const int state = ParseTriStateText(flag);
    std::int64_t start = state == 1 || state == 2 ? value : -1;
    const CustomInfoEditors* editors = GetCustomInfoEditors();
    if (editors == nullptr || !editors->dateTime) return false;
    std::int64_t chosen = start;
    bool deleted = false;
    if (editors->dateTime(chosen, deleted, curCol_, curRow_, false) != 1) return false;
    if (deleted) {
        flag = "2";
        value = start < 0 ? 0 : start;
    } else {
        flag = "1";
        value = chosen;
    }
    return true;
}

namespace {

double Int64BitsToDouble(std::int64_t v) {
    double d = 0.0;
    StoreInt64Bytes(v, &d);
    return d;
}

}  // namespace

void CPlotInfoSSDlg::OnFromDateTime() {
    EditDateTimeValue(fromDateFlag_, fromDate_);
    SetItemText(kFromDateId, FormatPackedDateTime(fromDateFlag_, Int64BitsToDouble(fromDate_), 0));
}

void CPlotInfoSSDlg::OnToDateTime() {
    EditDateTimeValue(toDateFlag_, toDate_);
    SetItemText(kToDateId, FormatPackedDateTime(toDateFlag_, Int64BitsToDouble(toDate_), 0));
}

void CPlotInfoSSDlg::OnApplyChange() {
    if (!UpdateData(true)) return;
    if (FindDateTimeColumn(curCol_) >= 0) {
        const bool all = AfxMessageBox("Apply change to all plots/stratum?", MB_YESNO) == static_cast<int>(IDYES);
        const auto field = static_cast<std::size_t>(curCol_ - firstCustomCol_);
        const int first = all ? 1 : curRow_, last = all ? rowCount : curRow_;
        for (int r = first; r <= last; ++r) {
            document->ReadPlotHeader(static_cast<std::uint32_t>(r - 1));
            if (DoubleBitsToInt64(document->CustomPlotValues[field]) != fromDate_) continue;
            document->CustomPlotTexts[field] = toDateFlag_;
            document->CustomPlotValues[field] = Int64BitsToDouble(toDate_);
            SetCell(curCol_, r, FormatPackedDateTime(toDateFlag_, document->CustomPlotValues[field], 0));
            document->WritePlotHeader(static_cast<std::uint32_t>(r - 1));
            // Written at once: closing the editor must not lose it.
            document->SetModifiedFlag();
        }
        grid_.SetActiveCell(curCol_, curRow_);
        return;
    }
    FromToRule rule;
    rule.kind = kind_;
    rule.op = operator_;
    rule.decimals = decimals_;
    rule.fromNumber = fromDecimal_, rule.toNumber = toDecimal_;
    rule.fromWhole = fromWhole_, rule.toWhole = toWhole_;
    if (kind_ == 4) {
        rule.kind = 0;  // list cells hold their item's text
        std::vector<std::string> items;
        grid_.SetCol(curCol_);
        grid_.SetRow(curRow_);
        SplitTabbedText(grid_.GetComboListText(), items);
        auto item = [&](int index) {
            return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : "";
        };
        if (fromIndex_ < 0 || toIndex_ < 0) return;
        rule.fromText = item(fromIndex_);
        rule.toText = item(toIndex_);
    } else if (kind_ == 0 || kind_ == 3) {
        rule.fromText = kind_ == 0 ? fromText_ : fromList_;
        rule.toText = kind_ == 0 ? toText_ : toList_;
        if (!Legal(rule.fromText)) return void(AfxMessageBox("Illegal from value."));
        if (!Legal(rule.toText)) return void(AfxMessageBox("Illegal to value."));
    }
    int first = 1, last = rowCount;
    if (grid_.HasSelectBlock() == 1) {
        int c = 0, r = 0, c2 = 0, r2 = 0;
        grid_.GetSelectBlock(c, r, c2, r2);
        if (c == curCol_ && c2 == curCol_) {
            first = std::max(r, 1);
            last = r2 < 0 ? rowCount : std::min(r2, rowCount);
        } else {
            AfxMessageBox("Only one complete column can be selected at a time.");
        }
    }
    for (int r = first; r <= last; ++r) {
        std::string newText;
        if (ApplyFromToRule(rule, Cell(curCol_, r), newText)) SetCell(curCol_, r, newText);
    }
    grid_.SetActiveCell(curCol_, curRow_);
}

// ---- OK -------------------------------------------------------------------------------

int CPlotInfoSSDlg::ParseAngleText(double& degrees, double& minutes, double& seconds, double& angle,
                                    const std::string& input, int latitude) {
    std::string text = TrimWhiteSpace(UpperAscii(input));
    if (text.size() < 2) return 0;
    double sign = 1.0;
    const char first = text[0];
    if (first == '+' || first == '-') {
        sign = first == '-' ? -1.0 : 1.0;
        text.erase(0, 1);
    } else if (first == 'N' || first == 'S') {
        if (latitude != 1) return 0;
        sign = first == 'S' ? -1.0 : 1.0;
        text.erase(0, 1);
    } else if (first == 'E' || first == 'W') {
        if (latitude == 1) return 0;
        sign = first == 'W' ? -1.0 : 1.0;
        text.erase(0, 1);
    }
    text = TrimWhiteSpace(text);
    if (text.empty()) return 0;
    if (text.find(':', 1) == std::string::npos) {
        std::string joined;
        bool blank = false;
        for (char c : text) {
            if (c == ' ') {
                blank = true;
                continue;
            }
            if (blank && !joined.empty()) joined += ':';
            blank = false;
            joined += c;
        }
        text = joined;
    }
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty()) return 0;
    if (std::count(text.begin(), text.end(), '.') > 1) return 0;
    double parts[3] = {0.0, 0.0, 0.0};
    std::size_t start = 0;
    for (int field = 0; start <= text.size(); ++field) {
        const std::size_t colon = text.find(':', start);
        const std::string part = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (part.size() > 62) return 0;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return 0;
        if (field < 3) parts[field] = Number(part);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    degrees = parts[0], minutes = parts[1], seconds = parts[2];
    angle = sign * (degrees + minutes / 60.0 + seconds / 3600.0);
    const double limit = latitude == 1 ? 90.0 : 180.0;
    return angle < -limit || angle > limit ? 0 : 1;
}

bool CPlotInfoSSDlg::CheckRows() {
    CQuorvelDoc& doc = *document;
    const std::pair<int, const char*> legalColumns[] = {
        {1, "Illegal character in Plot ID."},          {3, "Illegal character in Stratum ID."},
        {4, "Illegal character in Cruiser name."},      {6, "Illegal character in Plot size."},
        {8, "Illegal character in Pulpwood plot size."}, {9, "Illegal character in Repro plot size."},
        {10, "Illegal character in Submerch plot size."}};
    for (int row = 1; row <= rowCount; ++row) {
        for (const auto& [col, message] : legalColumns)
            if (!Legal(Cell(col, row))) return QuietMessageBox(message, MB_OK), false;
        // A required identity left empty is refused as the plot information
        // dialog refuses it, with the cursor on the cell.
        const std::pair<int, unsigned> required[] = {{3, 5u}, {1, 6u}, {4, 7u}};
        for (const auto& [col, bit] : required) {
            if ((static_cast<std::uint32_t>(doc.RequiredInputFields) >> bit & 1u) == 0 || !Cell(col, row).empty())
                continue;
            grid_.SetActiveCell(col, row);
            QuietMessageBox(kMsgCompleteRequiredFields, MB_OK);
            return false;
        }
        double d = 0, m = 0, s = 0, angle = 0;
        if (!ParseAngleText(d, m, s, angle, Cell(11, row), 1)) return QuietMessageBox("Illegal latitude.", MB_OK), false;
        if (!ParseAngleText(d, m, s, angle, Cell(12, row), 0)) return QuietMessageBox("Illegal longitude.", MB_OK), false;
        // The growth interval is kept in a byte: a larger number would wrap.
        const std::string growth = TrimWhiteSpace(Cell(15, row));
        const bool digits = std::all_of(growth.begin(), growth.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        if (!Legal(growth) || !digits || growth.size() > 3 || std::atoi(growth.c_str()) > 255)
            return QuietMessageBox("Illegal Growth interval.", MB_OK), false;
        if (doc.CustomPlotFieldsDefined == 0) continue;
        for (int f = 0; f < kCustomColumns; ++f) {
            if (!UsedCustom(f)) continue;
            const auto i = static_cast<std::size_t>(f);
            const int kind = doc.CustomPlotFieldTypes[i];
            const std::string text = Cell(firstCustomCol_ + f, row);
            if (kind == 0 || kind > 7) {
                const double v = Number(text);
                if (v < doc.CustomPlotNumbers1[i] || v > doc.CustomPlotNumbers2[i])
                    return QuietMessageBox("Value out of range in " + doc.CustomPlotFieldNames[i] + ".", MB_OK), false;
            } else if ((kind == 1 || kind == 3) && !Legal(text)) {
                return QuietMessageBox("Illegal character in " + doc.CustomPlotFieldNames[i] + " string.", MB_OK), false;
            }
        }
    }
    return true;
}

// Plot header i as row i + 1 of the grid sets it, over the header as read.
void CPlotInfoSSDlg::SaveRow(int i) {
    CQuorvelDoc& doc = *document;
    const int row = i + 1;
    doc.PlotId = Cell(1, row);
    if (doc.PlotId.empty()) doc.PlotId = kUnknown;
    NormalizeCodeCase(plotIdCase, doc.PlotId, 1);
    // A list cell without a choice keeps the stored value.
    const int status = ListIndex(2, row);
    if (status >= 0) {
        int keep = 0;
        std::uint8_t byte = 0;
        EncodePlotStatus(status, doc.GpsVisitType, &keep, &byte);
        doc.PlotStatus = keep;
        doc.GpsVisitType = byte;
    }
    std::string stratum = Cell(3, row);
    NormalizeCodeCase(stratumCase, stratum, 1);
    if (stratum.empty()) stratum = kUnknown;
    doc.StratumId = stratum;
    if (UpperAscii(stratum) != "UNKNOWN")
        CQuorvelDoc::FindOrAddStratum(doc.StratumNames, stratum, doc.StratumAreas, -1.0);
    doc.CruiserId = Cell(4, row);
    if (doc.CruiserId.empty()) doc.CruiserId = kUnknown;
    const int plotType = ListIndex(5, row);
    if (plotType >= 0)
        doc.PlotKind = static_cast<std::uint16_t>((doc.PlotKind & 0xFF00) | (plotType + (cruiseType == CruiseTypeDoublePoint ? 2 : 0)));
    int pwType = ListIndex(7, row);
    if (pwType >= 0) {
        if (cruiseType == CruiseTypeDoublePoint) pwType += 1;
        if (cruiseType == CruiseTypeStumpPlot && pwType >= 1) pwType = 2;
        doc.PwPlotKind = static_cast<std::int16_t>(pwType);
    }
    const int sizeCols[4] = {6, 8, 9, 10};
    std::array<double, 4> sizes{};
    const auto& shown = shownSizes_[static_cast<std::size_t>(i)];
    const auto& stored = storedSizes_[static_cast<std::size_t>(i)];
    const int plotKind = doc.PlotKind & 0xFF;
    for (int k = 0; k < 4; ++k) {
        // A size left as shown keeps its stored value; a typed one is read in
        // the program's units.
        const auto at = static_cast<std::size_t>(k);
        sizes[at] = KeptOrRead(Cell(sizeCols[k], row), shown[at], stored[at], [&](const std::string& text) {
            const double typed = Number(text);
            if (MeasurementSystem != 1) return typed;
            return ConvertUnits(typed, -1, SizeDisplayOf(k, plotKind, doc.PwPlotKind).kind, ToEnglish);
        });
    }
    if (doc.PwPlotKind == 2) sizes[1] = sizes[0];
    doc.PlotSize = sizes[0];
    doc.PwPlotSize = sizes[1];
    doc.ReproPlotSize = static_cast<float>(sizes[2]);
    doc.SubmerchPlotSize = sizes[3];
    double d = 0, m = 0, s = 0;
    const auto& angles = shownAngles_[static_cast<std::size_t>(i)];
    // An angle left as shown keeps the stored angle, which its rounded text would not give back.
    auto angle = [&](int col, const std::string& shownText, double storedAngle, int latitude) {
        return KeptOrRead(Cell(col, row), shownText, storedAngle, [&](const std::string& text) {
            double typed = storedAngle;
            ParseAngleText(d, m, s, typed, text, latitude);
            return typed;
        });
    };
    doc.Latitude = angle(11, angles[0], doc.Latitude, 1);
    doc.Longitude = angle(12, angles[1], doc.Longitude, 0);
    if (const int v = ListIndex(13, row); v >= 0) doc.FormClassOption = static_cast<std::uint8_t>(v);
    if (const int v = ListIndex(14, row); v >= 0) doc.PlotSpecialConvention = static_cast<std::uint8_t>(v);
    doc.GrowthInterval = static_cast<std::uint8_t>(std::atoi(Cell(15, row).c_str()));
    if (const int v = ListIndex(16, row); v >= 0) doc.DbhMeasurementPrecision = static_cast<std::uint16_t>(1000 + v);
    if (const int v = ListIndex(17, row); v >= 0) doc.NestedSizeCount = static_cast<std::uint8_t>(v);
    if (doc.CustomPlotFieldsDefined != 0) {
        for (int f = 0; f < kCustomColumns; ++f) {
            if (!UsedCustom(f)) continue;
            const auto k = static_cast<std::size_t>(f);
            const int col = firstCustomCol_ + f;
            std::string text = Cell(col, row);
            switch (doc.CustomPlotFieldTypes[k]) {
            case 1:
                StripSpecialCharacters(text, 1, 1);
                doc.CustomPlotTexts[k] = text;
                break;
            case 2: {
                // A list may give one text twice: a cell that still shows
                // the stored entry's text keeps the stored entry.
                const int index = ListIndex(col, row, doc.CustomPlotBytes[k]);
                doc.CustomPlotTexts[k] = text;
                doc.CustomPlotBytes[k] = static_cast<std::uint8_t>(index < 0 ? 0 : index);
                break;
            }
            case 3: doc.CustomPlotTexts[k] = text; break;
            case 4:
            case 5:
            case 6:
            case 7: break;
            default: doc.CustomPlotValues[k] = Number(text); break;
            }
        }
    }
}

bool CPlotInfoSSDlg::SaveRows() {
    bool begun = false;
    const bool saved = RewritePlotHeaders(*document, static_cast<std::uint32_t>(std::max(rowCount, 0)),
                                          [&](std::uint32_t plot) {
                                              begun = true;
                                              SaveRow(static_cast<int>(plot));
                                          });
    if (begun) document->SetModifiedFlag();
    return saved;
}

void CPlotInfoSSDlg::OnOK() {
    if (viewMode != 0) return;
    if (AfxMessageBox("Save edits?", MB_YESNO) != static_cast<int>(IDYES)) return;
    if (!CheckRows()) return;
    // A plot whose header could not be read or written keeps the dialog open
    // with every edit in the grid.
    if (!SaveRows()) return;
    EndDialog(static_cast<int>(IDOK));
}

// ---- view modes -----------------------------------------------------------------------

void CPlotInfoSSDlg::OnGridDblClick(int col, int row) {
    if (stratumMode != 0 || col != 0 || row < 1 || document == nullptr) return;
    document->EditSinglePlot(row);
    FillPlotRow(row - 1);
}

void CPlotInfoSSDlg::OnQuit() {
    if (onQuit) onQuit();
    else close();
}

void CPlotInfoSSDlg::OnPrintData() { PrintGridData(grid_); }

void CPlotInfoSSDlg::OnSaveToFile() {
    SaveGridDataAs(grid_, document != nullptr ? document->GetPathName() : std::string());
}
