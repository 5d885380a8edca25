#include "ui/grids/StumpHtInFeetInput.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "core/ListHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/UnitConversion.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/GridVocabulary.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StandardColumns.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridColumnModel.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/GridText.h"
#include "ui/grids/TreeFormEditors.h"
#include "ui/grids/TreeFormShared.h"

namespace {

constexpr double kMinPlotSize = 0.00001;
constexpr double kMaxPlotSize = 100000000.0;
constexpr const char* kOnPlotList = "AutoOnPlot\tIsOnPlot\t";

const MainFrameDocumentSettings& Frame() {
    static const MainFrameDocumentSettings defaults;
    return MainFrameSettings ? *MainFrameSettings : defaults;
}

// The column-name entry of a layout position: PN and Tree Product share
// entry 4.
int NameEntryOf(int layoutPosition) { return layoutPosition <= 4 ? layoutPosition : layoutPosition - 1; }

class StumpGridNotify : public ISpreadNotify {
public:
    explicit StumpGridNotify(CStumpHtInFeetInput* form) : form_(form) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return !form_->ListingMode() && form_->HandleLeaveCell(col, row, newCol, newRow);
    }
    void DataChange(HSPREAD, int col, int row) override {
        if (!form_->ListingMode()) form_->HandleDataChange(col, row);
    }
    void ComboSelChange(HSPREAD, int col, int row) override {
        if (!form_->ListingMode()) form_->HandleDataChange(col, row);
    }
    void Click(HSPREAD, int col, int row) override { form_->HandleClick(col, row); }
    void KeyDown(HSPREAD, int key, int) override {
        if (!form_->ListingMode()) form_->HandleKey(key);
    }

private:
    CStumpHtInFeetInput* form_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and controls

CStumpHtInFeetInput::CStumpHtInFeetInput(QWidget* parent) : CDialog(IDD, parent) { Construct(IDD); }

CStumpHtInFeetInput::CStumpHtInFeetInput(int templateId, QWidget* parent)
    : CDialog(templateId < 0 ? 0u : static_cast<unsigned>(templateId), parent) {
    Construct(templateId);
}

CStumpHtInFeetInput::~CStumpHtInFeetInput() {
    if (m_gridControl) SSSetNotify(m_gridControl, nullptr);
}

void CStumpHtInFeetInput::Construct(int templateId) {
    m_windowless = templateId == -1;
    fields.formClassOption = 0;
    m_titles.assign(kStumpWorkSlots, std::string());
    if (m_windowless) return;
    BuildControls();
}

void CStumpHtInFeetInput::BuildControls() {
    setWindowTitle("Input format for heights recorded in feet");
    m_gridControl = new CSpreadGrid;
    AddControl(kTreeGrid, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(5, 24, 560, 300));

    AddLabel(kPlotTypeLabel, "Plot type:", 5, 7, 40, 10);
    AddCombo(kPlotTypeCombo, 45, 5, 50, 12);
    AddLabel(kPlotSizeLabel, "Plot size:", 105, 7, 40, 10);
    AddEdit(kPlotSizeEdit, 145, 5, 60, 12);
    AddLabel(kFormClassLabel, "FC Option:", 215, 7, 40, 10);
    AddCombo(kFormClassCombo, 255, 5, 45, 12);

    AddButton(kPlotInfo, "Edit plot info (ID/lat/long)", 5, 330, 100, 14);
    AddButton(kPrevPage, "Previous page", 110, 330, 55, 14);
    AddButton(kNextPage, "Next page", 170, 330, 50, 14);
    AddButton(kNewPlot, "New plot", 225, 330, 45, 14);
    AddButton(kPrintPage, "Print page", 275, 330, 45, 14);
    AddButton(kDisplayColumns, "Display columns", 325, 330, 60, 14);
    AddButton(kEditPrev, "Edit prev", 5, 348, 45, 14);
    AddButton(kEditNext, "Edit next", 55, 348, 45, 14);
    AddButton(kPrevPlotInfo, "Prev plot info", 105, 348, 60, 14);
    AddButton(kOk, "OK", 470, 348, 45, 14, true);
    AddButton(kCancel, "Cancel", 520, 348, 45, 14);
    resize(MapDialogRect(0, 0, 570, 366).size());

    ConnectEntryNavigation(*this, fields, [this](int action) { MovePage(action); }, [this] { OnOK(); });
    OnClicked(kPrintPage, [this] { PrintEntryPage(m_grid, fields); });
    OnClicked(kPlotInfo, [this] { OnEditPlotInfo(); });
    OnClicked(kDisplayColumns, [this] {
        if (m_listingMode)
            SaveGridDataAs(m_grid, fields.documentPath);
        else
            EditColumnDisplay(0);
    });
    OnClicked(kPrevPlotInfo, [this] {
        if (m_listingMode) PrintGridData(m_grid);
    });

    m_notify = std::make_unique<StumpGridNotify>(this);
    SSSetNotify(m_gridControl, m_notify.get());
}

void CStumpHtInFeetInput::DoDataExchange(CDataExchange& dx) {
    dx.Double(kPlotSizeEdit, fields.plotSize, kMinPlotSize, kMaxPlotSize);
    dx.ComboIndex(kPlotTypeCombo, m_plotType);
    dx.ComboIndex(kFormClassCombo, m_fcOption);
}

int CStumpHtInFeetInput::DoModal() {
    m_plotType = fields.plotTypeIndex;
    m_fcOption = fields.formClassOption;
    if (fields.mode == 1) {
        // Plot information only: the grid is never shown, the dialog's
        // answer closes the form.
        PlotSizeToDisplayUnits();
        OnEditPlotInfo();
        PlotSizeToStoredUnits();
        return m_plotInfoResult == 2 ? 2 : 1;
    }
    const int result = CDialog::DoModal();
    if (result == static_cast<int>(IDOK)) {
        fields.plotTypeIndex = m_plotType;
        fields.formClassOption = static_cast<std::uint8_t>(std::max(0, m_fcOption));
    }
    return result == static_cast<int>(IDOK) ? 1 : 2;
}

void CStumpHtInFeetInput::CreateHidden() {
    m_listingMode = 1;
    Create();
    hide();
}

// ---------------------------------------------------------------------------
// Plot size

void CStumpHtInFeetInput::PlotSizeToDisplayUnits() {
    if (MeasurementSystem != 1) {
        m_plotMem = PlotSizeMemory{};
        return;
    }
    const double stored = fields.plotSize;
    fields.plotSize = ConvertUnits(stored, 4, UnitAcreHectare, ToMetric);
    m_plotMem.Remember(stored, fields.plotSize, 0, true);
}

void CStumpHtInFeetInput::PlotSizeToStoredUnits() {
    // Only a size shown in display units goes back: a second save of the
    // same page must not convert it twice.
    if (MeasurementSystem != 1 || !m_plotMem.valid) return;
    fields.plotSize = m_plotMem.Restore(fields.plotSize, 0, true);
    m_plotMem = PlotSizeMemory{};
}

// ---------------------------------------------------------------------------
// Opening

bool CStumpHtInFeetInput::EnglishOrDecimetres() const { return MeasurementSystem != 1 || MeterOrDM == 1; }

bool CStumpHtInFeetInput::OnInitDialog() {
    CNumericLocaleScope locale;
    m_custom.Clear();
    m_plotType = fields.plotTypeIndex;
    m_fcOption = fields.formClassOption;
    PlotSizeToDisplayUnits();
    m_initialising = true;
    m_treesTyped = false;
    // The entry form closes only by its buttons: an Escape meant for a cell
    // must not drop the plot and its trees. The listing closes as it likes.
    SetEscapeDoesNothing(!m_listingMode);
    SSSetBool(m_gridControl, SSB_REDRAW, 0);

    SetListItems(kPlotTypeCombo, {"Plot", "Point"});
    SetListItems(kFormClassCombo, {"O. B.", "I. B."});

    // Heights in logs: the program's log length unless the cruise has one.
    const MainFrameDocumentSettings& frame = Frame();
    m_logLengthFeet = (MeasurementSystem == 1 ? frame.LogsToFeetMetric : frame.LogsToFeet) / 10.0;
    if (fields.logsToFeet < 1 || m_logsToFeet == 0)
        m_logsToFeet = 0;
    else
        m_logLengthFeet = fields.logsToFeet / 10.0;
    m_maxLogs = fields.maxLogs != 0 ? fields.maxLogs : frame.MaxLogs;

    const bool onePlotLayout = fields.entryFormLayout == fields.singlePlotLayout;
    if (onePlotLayout) EnableItems({kNewPlot, kEditNext, kEditPrev}, false);
    EnableItem(kPrevPlotInfo, false);

    BuildColumns();
    EnableItem(kPlotTypeCombo, false);

    if (fields.entryType == 1) {
        EnableItem(kEditNext, !onePlotLayout && fields.currentPlot + 1 < fields.plotCount);
        EnableItem(kEditPrev, !onePlotLayout && fields.currentPlot != 0);
    } else {
        EnableItems({kNewPlot, kEditNext, kEditPrev, kNextPage, kPrevPage, kPlotInfo, kPlotTypeCombo, kPlotSizeEdit},
                    false);
    }

    const int rows = std::clamp(fields.treesPerPage, 1, 500);
    m_grid.SetMaxRows(rows);
    m_grid.SetStartingNumbers(1, 1);
    m_custom.SetRowCount(rows);
    SetUpSpecialColumns();
    m_grid.SetScrollBars(3);
    setWindowTitle(m_listingMode ? QString::fromLatin1(kTreeListingTitle)
                                 : QString::fromLatin1(EntryFormCaption(fields).c_str()));

    for (int i = 0; i < rows; ++i) {
        if (document) m_segments[static_cast<std::size_t>(i)] = document->TreeSegments[static_cast<std::size_t>(i)];
        if (!m_listingMode) FillTreeRow(i + 1, i, 0);
    }
    m_plotInfoPending = fields.existingPlot == 0 && !m_promptRan ? 1 : 0;
    UpdateData(false);

    if (m_listingMode) {
        m_grid.SetMaxRows(25000);
        ShowItems({kEditNext, kPrevPage, kNextPage, kPrintPage, kPlotSizeEdit, kPlotTypeCombo, kNewPlot, kPlotInfo,
                   kEditPrev, kPlotSizeLabel, kPlotTypeLabel, kOk, kFormClassLabel, kFormClassCombo},
                  false);
        EnableItem(kPrevPlotInfo, true);
        SetItemText(kPrevPlotInfo, "Print data");
        SetItemText(kCancel, "Quit");
        SetItemText(kDisplayColumns, "Save to file");
    }
    SSSetBool(m_gridControl, SSB_REDRAW, 1);
    m_initialising = false;
    return true;
}

// ---------------------------------------------------------------------------
// Columns

int CStumpHtInFeetInput::ColumnOf(int id) const {
    return id >= 0 && id < static_cast<int>(m_colOf.size()) ? m_colOf[static_cast<std::size_t>(id)] : 0;
}

bool CStumpHtInFeetInput::ColumnHidden(int id) const {
    const int col = ColumnOf(id);
    return col == 0 || m_hidden[static_cast<std::size_t>(col - 1)] != 0;
}

std::string CStumpHtInFeetInput::ColumnTitle(int id) {
    const int col = ColumnOf(id);
    return col == 0 || !m_gridControl ? std::string() : CellText(col, 0);
}

void CStumpHtInFeetInput::BuildColumns() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_STUMP_HT_IN_FEET_INPUT.ss6"));
    m_grid.AttachControl(m_gridControl);
    HSPREAD h = m_grid.GridWindow();
    m_grid.SetMaxCols(kStumpGridColumns);
    SetGridColumnHeaders(m_grid, StumpHtInFeetInputGridTitles);

    const MainFrameDocumentSettings& frame = Frame();
    std::array<ColumnOrderEntry, kStumpWorkSlots> entries{};
    BuildColumnOrder(frame.QVSCColumnOrder, kStumpGridIds, kScPN, entries.data());
    SpreadColumnOrder(entries.data(), kStumpGridColumns, m_orderValues.data(), m_columnIds.data(), m_layoutIndex.data(),
                      m_colOf.data(), m_colOf.size());

    // Titles and cell types by layout position; renamed columns and their
    // limits from the document's stump column names.
    // Widths too are read before any column is re-typed: a column placed
    // further left takes another's width.
    std::vector<SS_CELLTYPE> types(kStumpGridColumns);
    std::vector<double> widths(kStumpGridColumns);
    for (int p = 0; p < kStumpGridColumns; ++p) {
        SS_CELLTYPE& ct = types[static_cast<std::size_t>(p)];
        SSGetCellType(h, p + 1, 1, &ct);
        widths[static_cast<std::size_t>(p)] = SSGetColWidth(h, p + 1);
        if (p == 0 && ct.Type != SS_TYPE_COMBOBOX) SSSetTypeComboBox(h, &ct, 0x110002, "");
        std::string title = StumpHtInFeetInputGridTitles[static_cast<std::size_t>(p)];
        if (document && p <= 20) {
            const StandardColumnSet set = StandardColumnSettings(*document, 1);
            const auto e = static_cast<std::size_t>(NameEntryOf(p));
            const bool on = (set.flags[e] & 1u) != 0;
            const std::string text = set.names[e].substr(0, set.names[e].find('\t'));
            if (p <= 16 && on && !text.empty()) title = p == kScPN ? text.substr(0, 1) + "N" : text;
            if (p != kScPN && on && ct.Type == SS_TYPE_NUMBER) {
                ct.NumMin = set.minimum[e];
                ct.NumMax = set.maximum[e];
            }
        }
        m_titles[static_cast<std::size_t>(p)] = title;
    }

    const double f = TreeHeightDivisor();
    const bool metric = MeasurementSystem == 1;
    for (int s = 0; s < kStumpGridColumns; ++s) {
        const int o = m_layoutIndex[s];
        SS_CELLTYPE ct = types[static_cast<std::size_t>(o)];
        if (ct.Type == SS_TYPE_NUMBER) {
            // Counts and ages fit their 16-bit fields.
            if (m_columnIds[s] == kScNum || m_columnIds[s] == kScAge) {
                ct.NumMax = std::min(ct.NumMax, 32767.0);
                ct.NumMin = std::clamp(ct.NumMin, 0.0, ct.NumMax);
            }
            switch (m_columnIds[s]) {
                case kScSdm: case kScDbh: case kScRdG: if (metric) ct.NumMax = 254.0; break;
                case kScSgB: if (metric) ct.NumMax = 26.0; break;
                case kScHm: case kScHt: if (metric) ct.NumMax = 3048.0 / f; break;
                case kScSht:
                    if (metric) ct.NumMax = 30.0 / f;
                    if (!metric || MeterOrDM == 1) ct.NumDecimals = 1;
                    break;
                default: break;
            }
        }
        SSSetData(h, s + 1, 0, m_titles[static_cast<std::size_t>(o)].c_str());
        SSSetColWidth(h, s + 1, widths[static_cast<std::size_t>(o)]);
        SSSetCellTypeRange(h, s + 1, 1, s + 1, -1, &ct);
        // R4 is kept empty: nothing typed there would be stored.
        if (m_listingMode || m_columnIds[s] == kScR4) SSSetLockRange(h, s + 1, -1, s + 1, -1, 1);
    }
    ApplyVisibility(frame.QVSCColumns, frame.QVSCColumns2);
}

void CStumpHtInFeetInput::ApplyVisibility(std::uint32_t low, std::uint32_t high) {
    std::array<std::uint8_t, kCustomTreeFieldCapacity> used{};
    const int defined = document ? document->CustomTreeFieldsDefined : 0;
    if (document) used = document->CustomTreeFieldInUse;
    ApplyColumnVisibility(m_grid, low, high, kStumpGridIds, kScPN, m_columnIds.data(), m_orderValues.data(),
                          m_hidden.data(), used.data(), kScCustom0, defined);
}

void CStumpHtInFeetInput::SetUpSpecialColumns() {
    if (!document) return;
    CQuorvelDoc& doc = *document;
    HSPREAD h = m_grid.GridWindow();
    const int lastRow = m_listingMode ? -1 : std::clamp(fields.treesPerPage, 1, 500);
    auto applyType = [&](int col, const SS_CELLTYPE& ct) {
        if (col > 0) SSSetCellTypeRange(h, col, 1, col, lastRow, &ct);
    };
    SS_CELLTYPE ct;
    SSSetTypeComboBox(h, &ct, 0x110002, SpeciesComboList(doc).c_str());
    ct.MaxLength = kTreeSpeciesCodeWidth;
    applyType(ColumnOf(kScSpC), ct);
    std::string products;
    for (std::size_t i = 0; i < 5; ++i) products += (i ? "\t" : "") + doc.ProductNames[i];
    m_catAList = CategoryComboList(doc.TreeCategoryANames.data(), doc.TreeCategoryANames.size(), m_catACount);
    m_catBList = CategoryComboList(doc.TreeCategoryBNames.data(), doc.TreeCategoryBNames.size(), m_catBCount);
    const std::pair<int, const std::string> lists[] = {
        {kScTreeProduct, products}, {kScTCatA, m_catAList}, {kScTCatB, m_catBList}, {kScOnPlot, kOnPlotList}};
    for (const auto& [id, items] : lists) {
        // The listing shows the chosen names as text: a list in each of
        // 100,000 cells would cost the grid a cell setting each.
        if (m_listingMode)
            SSSetTypeEdit(h, &ct, 0x110000, 64, 0, 1);
        else
            SSSetTypeComboBox(h, &ct, 0x110000, items.c_str());
        applyType(ColumnOf(id), ct);
    }
    m_custom.SetUpColumns(m_grid, doc, [this](int k) { return ColumnOf(kScCustom0 + k); }, lastRow, m_listingMode != 0);
}

// ---------------------------------------------------------------------------
// Closing and moving

void CStumpHtInFeetInput::EndEntry(int result) {
    m_custom.Clear();
    EndDialog(result);
}

void CStumpHtInFeetInput::OnOK() {
    if (m_listingMode || !UpdateData(true)) return;
    SaveGridPage();
    EndEntry(static_cast<int>(IDOK));
}

void CStumpHtInFeetInput::OnCancel() {
    if (m_listingMode) {
        // The view owns the listing and closes it.
        hide();
        if (listingQuit) listingQuit();
        return;
    }
    if (m_treesTyped && !DiscardTypedTrees()) return;
    EndEntry(static_cast<int>(IDCANCEL));
}

void CStumpHtInFeetInput::MovePage(int action) {
    // A refused plot size keeps the form open on the field, so the typed
    // value is not lost and the page is not saved with a wrong size.
    if (!UpdateData(true)) return;
    fields.actionResult = action;
    SaveGridPage();
    EndEntry(static_cast<int>(IDOK));
}

std::unique_ptr<PlotEntryForm> MakeStumpEntryForm(CQuorvelDoc& doc) {
    auto form = std::make_unique<CStumpHtInFeetInput>(static_cast<int>(CStumpHtInFeetInput::IDD), nullptr);
    form->document = &doc;
    return form;
}
