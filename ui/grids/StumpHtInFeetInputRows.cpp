// The stump form's rows and cell events: filling a grid row from the tree
// table, saving the page back, the product name and number kept in step,
// heights typed in logs, the custom field editors, the plot information step
// and the column display command.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/KeptValues.h"
#include "core/ListHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridColumnModel.h"
#include "ui/grids/GridText.h"
#include "ui/grids/StumpHtInFeetInput.h"
#include "ui/grids/TreeFormEditors.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr const char* kOnPlotList = "AutoOnPlot\tIsOnPlot\t";

double ToNumber(const std::string& text) { return StrtodC(text.c_str(), nullptr); }
long ToLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

float Stored(double value, int kind) { return ConvertUnitsFloatIfMetric(static_cast<float>(value), -1, kind, ToEnglish); }

// The texts stored values are shown as (nothing for a value of 0 or less).
// Filling and saving share them: a cell still holding its text keeps the
// stored value it stands for.
// Tenths in a width of 9, or hundredths in a width of 7.
std::string DiameterText(float inches, int decimals) {
    if (inches <= 0.0f) return {};
    const double shown =
        static_cast<double>(ConvertUnitsFloatIfMetric(inches, decimals, UnitInchCentimetre, ToMetric));
    return decimals == 2 ? GridPrintf("%7.2f", shown) : GridPrintf("%9.1f", shown);
}
std::string StumpDiameterText(float inches) { return DiameterText(inches, 1); }
std::string DbhText(float inches) { return DiameterText(inches, 1); }
std::string SmallDiameterText(float inches) { return DiameterText(inches, 2); }
std::string StumpHeightText(float feet) {
    return feet > 0.0f ? GridPrintf("%9.2lf", ConvertUnitsFloatIfMetric(feet, 1, UnitFootDecimetre, ToMetric) /
                                                  TreeHeightDivisor())
                       : std::string();
}
std::string HeightText(float feet) { return feet > 0.0f ? ShownTreeHeight(feet) : std::string(); }
std::string FormClassText(float value) {
    return value > 0.0f ? GridPrintf("%.0f", static_cast<double>(value)) : std::string();
}
float TypedInches(const std::string& text) { return Stored(ToNumber(text), UnitInchCentimetre); }

}  // namespace

std::string CStumpHtInFeetInput::RowProductList(const std::string& code) const {
    const std::array<std::string, 5> names = GroupProductNames(*document, code);
    std::string list;
    JoinTabbedFields(static_cast<int>(names.size()), list, names.data(), 0);
    return list;
}

void CStumpHtInFeetInput::SelectProduct(int row, int index) {
    if (ColumnOf(kScPN)) SetCellText(ColumnOf(kScPN), row, std::to_string(index));
    if (ColumnOf(kScTreeProduct))
        SSSetValue(m_grid.GridWindow(), ColumnOf(kScTreeProduct), row, std::to_string(index).c_str());
}

// ---------------------------------------------------------------------------
// Filling a row

void CStumpHtInFeetInput::FillTreeRow(int gridRow, int treeIndex, int columnOffset) {
    if (!document) return;
    CNumericLocaleScope locale;
    CQuorvelDoc& doc = *document;
    const auto i = static_cast<std::size_t>(treeIndex);
    HSPREAD h = m_grid.GridWindow();
    auto col = [&](int id) { return ColumnOf(id) + columnOffset; };
    auto put = [&](int id, const std::string& text) {
        if (ColumnOf(id) != 0) SSSetData(h, col(id), gridRow, text.c_str());
    };
    auto select = [&](int id, int index) {
        if (ColumnOf(id) != 0) SSSetValue(h, col(id), gridRow, std::to_string(index).c_str());
    };
    auto list = [&](int id, const std::string& items) {
        if (ColumnOf(id) == 0) return;
        m_grid.SetCol(col(id));
        m_grid.SetRow(gridRow);
        m_grid.SetComboList(items, 0, 12, 64);
    };

    // Stump rows are coloured once any tree of the document carries a state,
    // whatever kind of cruise it is.
    ColourTreeRow(m_grid, doc, doc.RecordTypesInUse == 1, i, columnOffset + 1, columnOffset + kStumpGridColumns, gridRow);

    std::string& code = doc.TreeSpecies[i];
    code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ',' || c == ' ' || c == '|'; }),
               code.end());
    put(kScSpC, code);
    // The listing shows its species and products as text: a cell setting
    // or a list for each of 100,000 rows would cost the grid its time.
    if (ColumnOf(kScSpC) != 0 && !m_listingMode) {
        m_grid.SetCol(col(kScSpC));
        m_grid.SetRow(gridRow);
        m_grid.SetTypeComboBoxMaxDrop(15);
    }
    const std::string products = m_listingMode ? std::string() : RowProductList(code);

    const auto count = static_cast<std::uint16_t>(doc.TreeCount[i]);
    put(kScNum, count != 0 ? std::to_string(count) : std::string());
    if (doc.TreePulpHeight[i] > 0.0f) put(kScSdm, StumpDiameterText(doc.TreePulpHeight[i]));
    if (doc.TreeSawHeight[i] > 0.0f) put(kScSht, StumpHeightText(doc.TreeSawHeight[i]));

    // The product is kept by its index: a group's renamed product saves back
    // as the same code.
    const unsigned product = doc.TreeProduct[i] > 4 ? 0u : doc.TreeProduct[i];
    put(kScPN, std::to_string(product));
    if (m_listingMode) {
        put(kScTreeProduct, GroupProductNames(doc, code)[product]);
    } else {
        list(kScTreeProduct, products);
        select(kScTreeProduct, static_cast<int>(product));
    }

    if (doc.TreeDbh[i] > 0.0f) put(kScDbh, DbhText(doc.TreeDbh[i]));
    if (doc.TreeMerchHeight[i] > 0.0f) put(kScHm, HeightText(doc.TreeMerchHeight[i]));
    if (doc.TreeFormClass[i] > 0.0f) put(kScFC, FormClassText(doc.TreeFormClass[i]));
    const auto age = static_cast<std::uint16_t>(doc.TreeAge[i]);
    if (age != 0) put(kScAge, std::to_string(age));
    if (doc.TreeHeight[i] > 0.0f) put(kScHt, HeightText(doc.TreeHeight[i]));
    if (doc.TreeRadialGrowth[i] > 0.0f) put(kScRdG, SmallDiameterText(doc.TreeRadialGrowth[i]));
    if (doc.TreeBarkThickness[i] > 0.0f) put(kScSgB, SmallDiameterText(doc.TreeBarkThickness[i]));
    if (m_listingMode) {
        if (doc.TreeCategoryA[i] < m_catACount) put(kScTCatA, doc.TreeCategoryANames[doc.TreeCategoryA[i]]);
        if (doc.TreeCategoryB[i] < m_catBCount) put(kScTCatB, doc.TreeCategoryBNames[doc.TreeCategoryB[i]]);
        put(kScOnPlot, doc.TreeOp[i] == 0 ? "AutoOnPlot" : "IsOnPlot");
    } else {
        list(kScTCatA, m_catAList);
        select(kScTCatA, doc.TreeCategoryA[i] < m_catACount ? doc.TreeCategoryA[i] : -1);
        list(kScTCatB, m_catBList);
        select(kScTCatB, doc.TreeCategoryB[i] < m_catBCount ? doc.TreeCategoryB[i] : -1);
        list(kScOnPlot, kOnPlotList);
        select(kScOnPlot, doc.TreeOp[i] == 0 ? 0 : 1);
    }

    m_custom.FillRow(m_grid, doc, [this](int k) { return ColumnOf(kScCustom0 + k); }, columnOffset, gridRow, treeIndex,
                     m_listingMode != 0);
}

// ---------------------------------------------------------------------------
// Saving the page

void CStumpHtInFeetInput::SaveGridPage() {
    if (!document) return;
    CNumericLocaleScope locale;
    CQuorvelDoc& doc = *document;
    PlotSizeToStoredUnits();
    const double f = TreeHeightDivisor();
    const int rows = std::clamp(fields.treesPerPage, 0, 500);
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const int row = r + 1;
        auto text = [&](int id) { return ColumnOf(id) ? CellText(ColumnOf(id), row) : std::string(); };
        auto index = [&](int id) { return ColumnOf(id) ? CellIndex(ColumnOf(id), row) : -1; };
        // A measurement whose cell still shows its stored value keeps that
        // value to the bit, and one whose column the layout leaves out keeps
        // it too: only a typed text is read, in display units.
        auto kept = [&](int id, float stored, const std::string& shown, auto typed) {
            return ColumnOf(id) == 0 ? stored : KeptOrRead(text(id), shown, stored, typed);
        };
        doc.TreeSegments[i] = m_segments[i];

        std::string code = TrimCopyString(text(kScSpC));
        code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ',' || c == '|'; }), code.end());
        StripSpecialCharacters(code, 1, 1);
        doc.TreeSpecies[i] = code.substr(0, kTreeSpeciesCodeWidth);
        // Counts and ages fit their 16-bit fields: no wrap.
        doc.TreeCount[i] = static_cast<std::int16_t>(std::clamp(ToLong(text(kScNum)), 0L, 32767L));
        doc.TreePulpHeight[i] = kept(kScSdm, doc.TreePulpHeight[i], StumpDiameterText(doc.TreePulpHeight[i]), TypedInches);
        doc.TreeSawHeight[i] =
            kept(kScSht, doc.TreeSawHeight[i], StumpHeightText(doc.TreeSawHeight[i]), [f](const std::string& t) {
                double stumpHeight = ToNumber(t);
                if (f == 10.0) stumpHeight = std::floor(10.0 * stumpHeight * f + 0.5) / 10.0;
                return Stored(stumpHeight, UnitFootDecimetre);
            });
        // The selected item is the product code; without a selection the
        // stored code stays.
        const int product = index(kScTreeProduct);
        if (product >= 0 && product <= 4) doc.TreeProduct[i] = static_cast<std::uint16_t>(product);
        doc.TreeDbh[i] = kept(kScDbh, doc.TreeDbh[i], DbhText(doc.TreeDbh[i]), TypedInches);
        doc.TreeMerchHeight[i] = kept(kScHm, doc.TreeMerchHeight[i], HeightText(doc.TreeMerchHeight[i]), StoredTreeHeight);
        doc.TreeFormClass[i] = kept(kScFC, doc.TreeFormClass[i], FormClassText(doc.TreeFormClass[i]),
                                    [](const std::string& t) { return static_cast<float>(ToLong(t)); });
        doc.TreeAge[i] = static_cast<std::int16_t>(std::clamp(ToLong(text(kScAge)), 0L, 32767L));
        doc.TreeHeight[i] = kept(kScHt, doc.TreeHeight[i], HeightText(doc.TreeHeight[i]), StoredTreeHeight);
        doc.TreeRadialGrowth[i] =
            kept(kScRdG, doc.TreeRadialGrowth[i], SmallDiameterText(doc.TreeRadialGrowth[i]), TypedInches);
        doc.TreeBarkThickness[i] =
            kept(kScSgB, doc.TreeBarkThickness[i], SmallDiameterText(doc.TreeBarkThickness[i]), TypedInches);
        // A category list may repeat a name: the stored category stays while its name is shown.
        auto keptItem = [&](int id, int stored) { return ColumnOf(id) ? CellIndex(ColumnOf(id), row, stored) : -1; };
        const int a = keptItem(kScTCatA, doc.TreeCategoryA[i]), b = keptItem(kScTCatB, doc.TreeCategoryB[i]);
        if (a != -1) doc.TreeCategoryA[i] = static_cast<std::uint8_t>(a);
        if (b != -1) doc.TreeCategoryB[i] = static_cast<std::uint8_t>(b);
        if (ColumnOf(kScOnPlot)) doc.TreeOp[i] = index(kScOnPlot);
        m_custom.SaveRow(m_grid, doc, [this](int k) { return ColumnOf(kScCustom0 + k); }, r);
    }
}

// ---------------------------------------------------------------------------
// Cell events


void CStumpHtInFeetInput::HandleDataChange(int col, int row) {
    if (m_initialising || row < 1 || !document) return;
    m_treesTyped = true;
    const int product = ColumnOf(kScTreeProduct);
    if (col == ColumnOf(kScSpC)) {
        std::string code = CellText(col, row);
        // A code the species list lacks is kept as typed, with the default
        // product names; the compilation's check reports it.
        StripSpecialCharacters(code, 1, 1);
        SetCellText(col, row, code);
        if (product == 0) return;
        const int selected = CellIndex(product, row);
        m_grid.SetCol(product);
        m_grid.SetRow(row);
        m_grid.SetComboList(RowProductList(code), 0, 12, 64);
        SSSetValue(m_grid.GridWindow(), product, row, std::to_string(selected).c_str());
        return;
    }
    if (col == product && product != 0) {
        int index = CellIndex(product, row);
        if (index < 0 || index > 4) index = 0;
        if (ColumnOf(kScPN)) SetCellText(ColumnOf(kScPN), row, std::to_string(index));
    }
}

void CStumpHtInFeetInput::HandleKey(int key) {
    if (key >= 96 && key <= 105) key -= 48;
    int col = 0, row = 0;
    SSGetActiveCell(m_grid.GridWindow(), &col, &row);
    if (key == kKeyEnter) {
        SSSetActiveCell(m_grid.GridWindow(), 1, row < m_grid.GetMaxRows() ? row + 1 : row);
        return;
    }
    if (key >= '0' && key <= '9' && col != 0 && col == ColumnOf(kScPN)) SelectProduct(row, std::min(key - '0', 4));
}

bool CStumpHtInFeetInput::HandleLeaveCell(int col, int row, int newCol, int newRow) {
    const int id = col >= 1 && col <= kStumpGridColumns ? m_columnIds[static_cast<std::size_t>(col - 1)] : -1;
    if (id == kScHm || id == kScHt) {
        CNumericLocaleScope locale;
        double v = ToNumber(CellText(col, row));
        const bool logs = id == kScHm && m_logsToFeet != 0;
        if (!logs && TreeHeightDivisor() == 1.0) v = std::floor(v + 0.5);
        if (logs && EnglishOrDecimetres())
            v = ConvertLogsToFeet(v, static_cast<std::uint16_t>(m_maxLogs), m_logLengthFeet, m_logsToFeet);
        if (v > 0.0) SetCellText(col, row, GridPrintf("%.1lf", v));
    }
    const CustomDataColumnID entry = FindCustomColumn(newCol);
    if (entry.kind < 4 || entry.kind > 7) return false;
    HandleClick(newCol, newRow);
    return true;
}

void CStumpHtInFeetInput::HandleClick(int col, int row) {
    if (m_listingMode) {
        CNumericLocaleScope locale;
        const double plot = ToNumber(CellText(5, row));
        const double page = ToNumber(CellText(6, row));
        const double tree = ToNumber(CellText(7, row));
        if (plot > 0 && page > 0 && tree > 0 && listingOpen)
            listingOpen(static_cast<int>(plot), static_cast<int>(page), static_cast<int>(tree));
        return;
    }
    if (CustomCellDialogGuard) {
        CustomCellDialogGuard = 0;
        return;
    }
    if (document) m_custom.EditCells(m_grid, *document, col, row);
}

// ---------------------------------------------------------------------------
// Plot information

int CStumpHtInFeetInput::PromptPlotInfo(int newPlot) {
    if (fields.mode != 1) RunPlotInfoDialog(newPlot);
    m_promptRan = true;
    m_plotInfoPending = 0;
    return m_plotInfoResult;
}

void CStumpHtInFeetInput::OnEditPlotInfo() {
    RunPlotInfoDialog(m_plotInfoPending);
    m_plotInfoPending = 0;
    if (fields.mode == 1 && isVisible()) EndDialog(static_cast<int>(m_plotInfoResult == 2 ? IDCANCEL : IDOK));
}

int CStumpHtInFeetInput::RunPlotInfoDialog(int newPlot) {
    PlotInfoRequest request = BeginPlotInfoRequest(document, fields, newPlot);
    request.plotTypeIndex = 0;
    request.pwPlotTypeIndex = fields.pwPlotKind;
    m_plotInfoResult = 2;
    const TreeFormEditors* editors = GetTreeFormEditors();
    if (!editors || !editors->plotInfo || editors->plotInfo(request) != 1) return m_plotInfoResult;
    m_plotInfoResult = 1;
    TakePlotInfoIdentity(request, fields);
    if (request.parametersChanged != 0) {
        // Every size of the plot goes back, not the main one alone: the
        // entry step stores the form's reproduction size over the document's.
        if (document) {
            document->PlotSize = request.plotSize;
            document->PwPlotKind = static_cast<std::int16_t>(request.pwPlotTypeIndex);
            document->PwPlotSize = request.pwPlotSize;
            document->SubmerchPlotSize = request.submerchPlotSize;
            document->ReproPlotSize = request.reproPlotSize;
        }
        fields.plotSize = request.plotSize;
        fields.pwPlotKind = static_cast<std::int16_t>(request.pwPlotTypeIndex);
        fields.pwPlotSize = request.pwPlotSize;
        fields.submerchPlotSize = request.submerchPlotSize;
        fields.reproPlotSize = request.reproPlotSize;
        fields.plotTypeIndex = m_plotType = 0;
        // The prompt of a new plot runs before the form opens: it converts then.
        if (fields.plotInfoStep == 0) {
            PlotSizeToDisplayUnits();
            if (!m_windowless && m_gridControl && isVisible()) UpdateData(false);
        }
    }
    return m_plotInfoResult;
}

// ---------------------------------------------------------------------------
// Column display

void CStumpHtInFeetInput::EditColumnDisplay(int fromViewCommand) {
    const TreeFormEditors* editors = GetTreeFormEditors();
    MainFrameDocumentSettings* frame = MainFrameSettings;
    StumpColumnsRequest request;
    if (frame) {
        request.low = frame->QVSCColumns;
        request.high = frame->QVSCColumns2;
        request.order = frame->QVSCColumnOrder;
        request.fixedColumns = frame->FxColsSC;
    }
    if (!editors || !editors->stumpColumns || editors->stumpColumns(request) != 1) return;
    if (frame) {
        frame->FxColsSC = request.fixedColumns;
        frame->QVSCColumns = request.low;
        frame->QVSCColumns2 = request.high;
        frame->QVSCColumnOrder = request.order;
        if (editors->columnCyclesSaved) editors->columnCyclesSaved();
    }
    // The display words change the open grid at once; its order stays.
    if (fromViewCommand == 0 && !m_windowless && m_gridControl) ApplyVisibility(request.low, request.high);
    QuietMessageBox("For your column order changes to take effect, exit, and re-enter the edit grid.");
}
