// The tree form's cell logic: products, grades, heights in logs, keys and
// double clicks, the custom field dialogs, the plot information step, the
// column settings and the page print.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ListHelpers.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/GridPrinting.h"
#include "document/file/CustomDataItems.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SmallRecords.h"
#include "document/model/TreeSegmentString.h"
#include "engine/ModuleBindings.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridColumnModel.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/TreeFormEditors.h"
#include "ui/grids/TreeFormShared.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyC = 67;

const MainFrameDocumentSettings& Frame() {
    static const MainFrameDocumentSettings defaults;
    return MainFrameSettings ? *MainFrameSettings : defaults;
}

bool QuickGradeFlag(std::size_t at) {
    const std::string& q = Frame().QuickGrade;
    return at < q.size() && q[at] == '1';
}

bool GradesInForce(const std::string& s) { return s.size() >= kSegmentStringLength && s[0] == 1; }

}  // namespace

// ---------------------------------------------------------------------------
// Product and grades

void CHtInFeetInput::ProductChange(int /*col*/, int row, int g) {
    const int pnCol = ColumnOf(kColPN), tpCol = ColumnOf(kColTreeProduct);
    const auto i = static_cast<std::size_t>(row - 1);
    if (GradesInForce(m_segments[i]) && g <= 4) {
        g += 5;
        if (tpCol) SSSetValue(m_grid.GridWindow(), tpCol, row, std::to_string(g).c_str());
    }
    if (g < 10) {
        if (g > 4) EditTreeGrades(row - 1, g);
        const std::string& s = m_segments[i];
        if (s.size() < kSegmentStringLength) {
            if (g > 4) g -= 5;
        } else if (s[0] == 1) {
            if (g <= 4) g += 5;
        } else if (g > 4) {
            g -= 5;
        }
    }
    // Cull keeps the grades but takes them out of force.
    if (g == 10 && GradesInForce(m_segments[i])) m_segments[i][0] = 2;
    if (pnCol) SetCellText(pnCol, row, std::to_string(g));
    if (tpCol) SSSetValue(m_grid.GridWindow(), tpCol, row, std::to_string(g).c_str());
}

void CHtInFeetInput::GoToNextRowStart(int row) {
    const int last = m_grid.GetMaxRows();
    SSSetActiveCell(m_grid.GridWindow(), 1, row < last ? row + 1 : row);
}

void CHtInFeetInput::MoveAfterProduct(int row) {
    const int from = ColumnOf(kColTreeProduct);
    const int c = FirstVisibleColFrom(m_grid, from);
    if (c > m_grid.GetMaxCols())
        GoToNextRowStart(row);
    else
        SSSetActiveCell(m_grid.GridWindow(), c, row);
}

void CHtInFeetInput::HandleEditStarted(int, int) { m_doubleClicked = false; }

void CHtInFeetInput::ApplyCellChange(int col, int row) {
    if (m_initialising || row < 1) return;
    m_treesTyped = true;
    if (col == ColumnOf(kColSpC)) {
        std::string code = CellText(col, row);
        // A code the species list lacks is kept as typed, with the default
        // product names; the compilation's check reports it.
        StripSpecialCharacters(code, 1, 1);
        SetCellText(col, row, code);
        const int tpCol = ColumnOf(kColTreeProduct);
        if (tpCol) {
            const int selected = CellIndex(tpCol, row);
            m_grid.SetCol(tpCol);
            m_grid.SetRow(row);
            m_grid.SetComboList(RowProductList(code), 0, 12, 64);
            SSSetValue(m_grid.GridWindow(), tpCol, row, std::to_string(selected).c_str());
        }
        return;
    }
    const int productCol = m_hideProduct ? ColumnOf(kColPN) : ColumnOf(kColTreeProduct);
    if (col != productCol) return;
    ProductChange(col, row, CellIndex(ColumnOf(kColTreeProduct), row));
    MoveAfterProduct(row);
}

int CHtInFeetInput::EditTreeGrades(int treeRow, int& product) {
    if (!document || treeRow < 0 || treeRow >= 500) return 0;
    CQuorvelDoc& doc = *document;
    const auto i = static_cast<std::size_t>(treeRow);
    TreeGradeRequest request;
    request.segment = m_segments[i].size() >= kSegmentStringLength ? m_segments[i] : doc.MakeDefaultSegmentString();
    m_gradeDialogOpened = true;
    std::string code = CellText(1, treeRow + 1);
    StripSpecialCharacters(code, 1, 1);
    GroupGradeNames(code, request.gradeNames);
    const std::string list = RowProductList(code);
    std::size_t start = 0;
    for (std::size_t k = 0; k < 11; ++k) {
        const std::size_t tab = list.find('\t', start);
        request.productTexts[k] = list.substr(start, tab - start);
        start = tab + 1;
    }
    request.product = product;
    request.specialConvention = fields.specialConvention;
    request.quickGrade = QuickGradeFlag(0) ? 1 : 0;
    request.defaultSegment = doc.MakeDefaultSegmentString();
    if (fields.specialConvention == SpecialConvention28) {
        request.itemList = doc.CustomTreeTexts2[1];
        const int u3 = ColumnOf(kColCustom0 + 2), u2 = ColumnOf(kColCustom0 + 1);
        // Typed cells may carry blanks around the word: " dia " still means diameter.
        const std::string unit = u3 ? UpperAscii(TrimWhiteSpace(CellText(u3, treeRow + 1))) : std::string();
        request.unitKind = unit.empty() || unit == "FT" ? 1 : unit == "DIA" ? 2 : 0;
        const std::string item = u2 ? UpperAscii(TrimWhiteSpace(CellText(u2, treeRow + 1))) : std::string();
        request.itemIndex = 0;
        std::size_t at = 0;
        for (int k = 0; at <= request.itemList.size(); ++k) {
            const std::size_t tab = request.itemList.find('\t', at);
            if (!item.empty() && UpperAscii(request.itemList.substr(at, tab - at)) == item) {
                request.itemIndex = k;
                break;
            }
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
    }
    const TreeFormEditors* editors = GetTreeFormEditors();
    if (!editors || !editors->grades || editors->grades(request) != 1) return 0;
    m_segments[i] = request.segment;
    product = request.product;
    return 1;
}

// ---------------------------------------------------------------------------
// Keys, cell exits and double clicks

void CHtInFeetInput::HandleGridKey(int key) {
    if (key >= 96 && key <= 105) key -= 48;
    m_doubleClicked = false;
    int col = 0, row = 0;
    SSGetActiveCell(m_grid.GridWindow(), &col, &row);
    if (key == kKeyEnter) {
        GoToNextRowStart(row);
        return;
    }
    if (col != ColumnOf(kColPN) || !(key == kKeyC || (key >= 48 && key <= 57))) return;
    ProductChange(col, row, key == kKeyC ? 10 : key - 48);
    const int c = FirstVisibleColFrom(m_grid, ColumnOf(kColTreeProduct) + 1);
    if (c > m_grid.GetMaxCols())
        GoToNextRowStart(row);
    else
        SSSetActiveCell(m_grid.GridWindow(), c, row);
}

bool CHtInFeetInput::HandleLeaveCell(int col, int row, int newCol, int newRow) {
    bool keep = false;
    const int id = col >= 1 && col <= kTreeGridColumns ? m_columnIds[static_cast<std::size_t>(col - 1)] : -1;
    if (id == kColHm || id == kColHs || id == kColHp || id == kColHt || id == kColSHt) {
        CNumericLocaleScope locale;
        double x = StrtodC(CellText(col, row).c_str(), nullptr);
        const bool rounding = !(MeasurementSystem == 1 && MeterOrDM == 0);
        if (id != kColHt && id != kColSHt) {
            if (m_logsOn && EnglishOrDecimetres())
                x = ConvertLogsToFeet(x, static_cast<std::uint16_t>(m_maxLogs), m_logLength, 1);
            else if (rounding)
                x = std::floor(x + 0.5);
        } else if (id == kColHt && rounding) {
            x = std::floor(x + 0.5);
        }
        if (x > 0.0) {
            char text[64];
            std::snprintf(text, sizeof text, id == kColSHt ? "%.2lf" : "%.1lf", x);
            SetCellText(col, row, text);
        }
    } else if (id == kColPN && !m_gradeDialogOpened) {
        int v = std::atoi(CellText(col, row).c_str());
        if (QuickGradeFlag(2) || (v >= 5 && v <= 10)) {
            if (v <= 4) v += 5;
            if (m_hideProduct) newCol -= 2;
            const int productCol = m_hideProduct ? ColumnOf(kColPN) : ColumnOf(kColTreeProduct);
            if (v < 10 && !m_doubleClicked) {
                SetCellText(col, row, std::to_string(v));
                if (newCol == productCol) {
                    ProductChange(newCol, row, v);
                    MoveAfterProduct(row);
                }
            }
        }
    }
    m_gradeDialogOpened = false;
    const CustomDataColumnID entry = FindCustomColumn(newCol);
    if (entry.kind >= 4 && entry.kind <= 7) {
        keep = true;
        HandleCellDoubleClick(newCol, newRow);
    }
    return keep;
}

void CHtInFeetInput::HandleCellDoubleClick(int col, int row) {
    if (m_printMode) {
        CNumericLocaleScope locale;
        const double plot = StrtodC(CellText(5, row).c_str(), nullptr);
        const double page = StrtodC(CellText(6, row).c_str(), nullptr);
        const double tree = StrtodC(CellText(7, row).c_str(), nullptr);
        if (plot >= 1 && page >= 1 && tree >= 1 && listingOpen)
            listingOpen(static_cast<int>(plot), static_cast<int>(page), static_cast<int>(tree));
        return;
    }
    if (CustomCellDialogGuard) {
        CustomCellDialogGuard = 0;
        return;
    }
    m_doubleClicked = true;
    if (col == ColumnOf(kColPN)) {
        const int v = std::atoi(CellText(col, row).c_str());
        if (v >= 5 && v <= 9) {
            ProductChange(col, row, v);
            const int c = FirstVisibleColFrom(m_grid, ColumnOf(kColTreeProduct) + 1);
            if (c > m_grid.GetMaxCols())
                GoToNextRowStart(row);
            else
                SSSetActiveCell(m_grid.GridWindow(), c, row);
        }
        return;
    }
    if (col == ColumnOf(kColTreeProduct)) {
        int g = CellIndex(col, row);
        if (QuickGradeFlag(2) || (g >= 5 && g <= 10)) {
            if (g <= 4) g += 5;
            if (g < 10) SSSetValue(m_grid.GridWindow(), col, row, std::to_string(g).c_str());
            ProductChange(col, row, g);
            MoveAfterProduct(row);
        }
        return;
    }
    EditCustomCells(col, row);
}

// ---------------------------------------------------------------------------
// Custom field dialogs

void CHtInFeetInput::EditCustomCells(int col, int row) {
    if (document) m_custom.EditCells(m_grid, *document, col, row);
}

// ---------------------------------------------------------------------------
// Plot information

int CHtInFeetInput::PromptPlotInfo(int newPlot) {
    // Before the window exists the plot's types are those the entry step gave.
    m_plotTypeIndex = fields.plotTypeIndex;
    m_pwTypeIndex = fields.pwPlotKind;
    if (fields.mode != 1) EditPlotInformation(newPlot, 1);
    m_firstRun = 0;
    return m_plotInfoResult;
}

int CHtInFeetInput::EditPlotInformation(int firstRun, int fromSetup) {
    PlotInfoRequest request = BeginPlotInfoRequest(document, fields, firstRun);
    request.plotTypeIndex = m_plotTypeIndex;
    request.pwPlotTypeIndex = m_pwTypeIndex;
    m_plotInfoResult = 2;
    const TreeFormEditors* editors = GetTreeFormEditors();
    if (!editors || !editors->plotInfo || editors->plotInfo(request) != 1) return m_plotInfoResult;

    m_plotInfoResult = 1;
    TakePlotInfoIdentity(request, fields);
    if (request.parametersChanged != 0) {
        const bool doublePoint = fields.cruiseType == CruiseTypeDoublePoint;
        m_plotTypeIndex = doublePoint ? 1 : request.plotTypeIndex;
        m_pwTypeIndex = doublePoint ? 1 : request.pwPlotTypeIndex;
        if (document) {
            document->PlotSize = request.plotSize;
            document->PwPlotSize = request.pwPlotSize;
            document->ReproPlotSize = request.reproPlotSize;
            document->SubmerchPlotSize = request.submerchPlotSize;
            document->PwPlotKind = static_cast<std::int16_t>(m_pwTypeIndex);
        }
        fields.plotSize = request.plotSize;
        fields.pwPlotSize = request.pwPlotSize;
        m_reproSize = request.reproPlotSize;
        m_submerchSize = request.submerchPlotSize;
        // From the entry step the form is not open yet: it converts when it opens.
        if (!fromSetup) ConvertPlotSizesToMetric();
        fields.plotTypeIndex = m_plotTypeIndex;
        fields.pwPlotKind = static_cast<std::int16_t>(m_pwTypeIndex);
        fields.reproPlotSize = request.reproPlotSize;
        fields.submerchPlotSize = request.submerchPlotSize;
        if (!fromSetup && !m_windowless && m_reproGrid.GridWindow()) {
            ShowSizeGrid(m_reproGrid, m_reproSize);
            ShowSizeGrid(m_submerchGrid, m_submerchSize);
            UpdateData(false);
        }
    }
    return m_plotInfoResult;
}

// ---------------------------------------------------------------------------
// Column settings

void CHtInFeetInput::EditColumnSettings(int withoutWindow) {
    const TreeFormEditors* editors = GetTreeFormEditors();
    MainFrameDocumentSettings* frame = MainFrameSettings;
    ColumnCyclesRequest request;
    if (frame) {
        request.sampleNumerator = frame->QVSMPCYL >> 16;
        request.sampleDenominator = frame->QVSMPCYL & 0xFFFFu;
        request.doubleNumerator = frame->QVDBLCYL >> 16;
        request.doubleDenominator = frame->QVDBLCYL & 0xFFFFu;
        request.sampleDeploy = frame->QVDoSMPCYL;
        request.doubleDeploy = frame->QVDoDBLCYL;
    }
    if (!editors || !editors->columnCycles || editors->columnCycles(request) != 1) return;
    if (frame) {
        frame->QVSMPCYL = (request.sampleNumerator << 16) | (request.sampleDenominator & 0xFFFFu);
        frame->QVDBLCYL = (request.doubleNumerator << 16) | (request.doubleDenominator & 0xFFFFu);
        frame->QVDoSMPCYL = request.sampleDeploy;
        frame->QVDoDBLCYL = request.doubleDeploy;
        if (editors->columnCyclesSaved) editors->columnCyclesSaved();
    }
    if (withoutWindow == 0 && !m_windowless) {
        const MainFrameDocumentSettings& f = Frame();
        std::string order;
        std::uint32_t low = f.QVColumns, high = f.QVColumns2;
        if (m_printMode) {
            ChooseColumnSet(order, low, high);
        } else if (fields.displayGrid == 2) {
            low = f.QVColumnsDBLCYL;
            high = f.QVColumnsDBLCYL2;
        } else if (fields.displayGrid == 1 && f.QVDoSMPCYL == 1) {
            low = f.QVColumnsSMPCYL;
            high = f.QVColumnsSMPCYL2;
        }
        ApplyVisibility(low, high);
        ApplyTreeProductRule();
    }
    QuietMessageBox("For your column order changes to take effect, exit, and restart the program.");
}

// ---------------------------------------------------------------------------
// Page print

void CHtInFeetInput::PrintPage() { PrintEntryPage(m_grid, fields); }
