#include "ui/grids/HtInFeetInput.h"
#include "core/BasalArea.h"
#include "ui/grids/GridText.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/settings/MainFrameSettings.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridColumnModel.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/TreeFormEditors.h"
#include "ui/grids/TreeFormShared.h"
#include "document/model/GridVocabulary.h"

namespace {

constexpr SSCOLORREF kLightYellow = 0x80FFFF;
constexpr SSCOLORREF kLightGreen = 0x82EB91;
constexpr double kMinPlotSize = 0.0001;
constexpr double kMaxPlotSize = 100000000.0;
// A stored reproduction or submerchantable size up to this is an area.
constexpr double kSmallSizeAreaLimit = kPlotAreaLimit;

const TreeFormEditors* g_editors = nullptr;

const MainFrameDocumentSettings& Frame() {
    static const MainFrameDocumentSettings defaults;
    return MainFrameSettings ? *MainFrameSettings : defaults;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

class TreeGridNotify : public ISpreadNotify {
public:
    explicit TreeGridNotify(CHtInFeetInput* form) : form_(form) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return !form_->PrintMode() && form_->HandleLeaveCell(col, row, newCol, newRow);
    }
    void DataChange(HSPREAD, int col, int row) override {
        if (!form_->PrintMode()) form_->ApplyCellChange(col, row);
    }
    void DblClick(HSPREAD, int col, int row) override { form_->HandleCellDoubleClick(col, row); }
    void EditModeOn(HSPREAD, int col, int row) override { form_->HandleEditStarted(col, row); }
    void KeyDown(HSPREAD, int key, int) override {
        if (!form_->PrintMode()) form_->HandleGridKey(key);
    }

private:
    CHtInFeetInput* form_;
};

}  // namespace

void SetTreeFormEditors(const TreeFormEditors* editors) { g_editors = editors; }
const TreeFormEditors* GetTreeFormEditors() { return g_editors; }

// ---------------------------------------------------------------------------
// Construction and controls

CHtInFeetInput::CHtInFeetInput(int templateId, QWidget* parent)
    : CDialog(templateId < 0 ? 0u : static_cast<unsigned>(templateId), parent) {
    Construct(templateId);
}

CHtInFeetInput::CHtInFeetInput(QWidget* parent) : CDialog(IDD, parent) {
    Construct(IDD);
    fields.pwPlotKind = -1;
    fields.formClassOption = 0;
    fields.pwPlotSize = 0.0;
    m_pwTypeIndex = -1;
    m_formClass = -1;
}

CHtInFeetInput::~CHtInFeetInput() {
    if (m_gridControl) SSSetNotify(m_gridControl, nullptr);
}

void CHtInFeetInput::Construct(int templateId) {
    m_windowless = templateId == -1;
    m_headers.assign(kColumnSlots, std::string());
    m_plotTypeIndex = -1;
    if (m_windowless) return;
    BuildControls();
}

void CHtInFeetInput::BuildControls() {
    setWindowTitle("Input format for heights recorded in feet");
    m_gridControl = new CSpreadGrid;
    AddControl(kTreeGrid, m_gridControl);
    m_gridControl->setGeometry(MapDialogRect(5, 40, 620, 300));
    m_reproControl = new CSpreadGrid;
    AddControl(kReproGrid, m_reproControl);
    m_reproControl->setGeometry(MapDialogRect(470, 5, 60, 14));
    m_submerchControl = new CSpreadGrid;
    AddControl(kSubmerchGrid, m_submerchControl);
    m_submerchControl->setGeometry(MapDialogRect(470, 21, 60, 14));

    AddLabel(kPlotSizeLabel, "Plot size:", 5, 7, 50, 10);
    AddEdit(kPlotSizeEdit, 55, 5, 50, 12);
    AddCombo(kPlotTypeCombo, 110, 5, 50, 12);
    AddLabel(kPwSizeLabel, "PW plot size:", 5, 23, 50, 10);
    AddEdit(kPwSizeEdit, 55, 21, 50, 12);
    AddCombo(kPwTypeCombo, 110, 21, 50, 12);
    AddLabel(1832, "Form class:", 170, 7, 45, 10);
    AddCombo(kFormClassCombo, 215, 5, 40, 12);
    AddCheck(kHideProductCheck, "Hide tree product column", 170, 22, 110, 10);
    AddLabel(1833, "Repro plot size:", 400, 7, 68, 10);
    AddLabel(1834, "Submerch plot size:", 400, 23, 68, 10);
    AddLabel(1835, "", 540, 7, 40, 10);
    AddLabel(1935, "", 540, 23, 40, 10);

    AddButton(kNewPlot, "New plot", 5, 345, 50, 14);
    AddButton(kPrevPage, "Prev page", 60, 345, 50, 14);
    AddButton(kNextPage, "Next page", 115, 345, 50, 14);
    AddButton(kEditPrev, "Edit prev", 170, 345, 50, 14);
    AddButton(kEditNext, "Edit next", 225, 345, 50, 14);
    AddButton(kPrintPage, "Print page", 280, 345, 50, 14);
    AddButton(kDisplayColumns, "Display columns", 335, 345, 60, 14);
    AddButton(kPlotInfo, "Plot info (ID/lat/long/etc.)", 400, 345, 100, 14);
    AddButton(kPrevPlotInfo, "Prev plot info", 505, 345, 55, 14);
    AddButton(kOk, "OK", 565, 345, 28, 14, true);
    AddButton(kCancel, "Cancel", 597, 345, 28, 14);
    resize(MapDialogRect(0, 0, 630, 364).size());

    ConnectEntryNavigation(*this, fields, [this](int action) { MovePage(action); }, [this] { OnOK(); });
    OnClicked(kPrintPage, [this] {
        if (m_printMode)
            PrintGridData(m_grid);
        else
            PrintPage();
    });
    OnClicked(kDisplayColumns, [this] {
        if (m_printMode)
            SaveGridDataAs(m_grid, fields.documentPath);
        else
            EditColumnSettings(0);
    });
    OnClicked(kPlotInfo, [this] {
        EditPlotInformation(m_firstRun, 0);
        m_firstRun = 0;
        if (fields.mode == 1) EndDialog(static_cast<int>(m_plotInfoResult == 2 ? IDCANCEL : IDOK));
    });
    OnClicked(kHideProductCheck, [this] {
        m_hideProduct = GetCheck(kHideProductCheck) == 1 ? 1 : 0;
        if (MainFrameSettings) MainFrameSettings->ShowPrdDL = m_hideProduct;
        // The choice outlives the program at once: the window's settings are saved.
        if (CMainFrameSettings* installed = InstalledMainFrameSettings();
            installed && static_cast<MainFrameDocumentSettings*>(installed) == MainFrameSettings)
            installed->SaveSettings();
        ApplyTreeProductRule();
    });
    auto refresh = [this] {
        if (m_initialising) return;
        UpdateData(true);
        UpdateControls();
        UpdateData(false);
    };
    OnSelectionChanged(kPlotTypeCombo, refresh);
    OnSelectionChanged(kPwTypeCombo, refresh);
    OnFocusLost(kPlotSizeEdit, refresh);

    m_notify = std::make_unique<TreeGridNotify>(this);
    SSSetNotify(m_gridControl, m_notify.get());
}

void CHtInFeetInput::DoDataExchange(CDataExchange& dx) {
    int pwType = m_pwTypeIndex;
    dx.Double(kPlotSizeEdit, fields.plotSize, kMinPlotSize, kMaxPlotSize);
    dx.ComboIndex(kPlotTypeCombo, m_plotTypeIndex);
    dx.Double(kPwSizeEdit, fields.pwPlotSize, kMinPlotSize, kMaxPlotSize);
    dx.ComboIndex(kPwTypeCombo, pwType);
    dx.ComboIndex(kFormClassCombo, m_formClass);
    dx.Check(kHideProductCheck, m_hideProduct);
    m_pwTypeIndex = pwType;
}

int CHtInFeetInput::DoModal() {
    if (fields.mode == 1) {
        // Plot information only: the grid is never shown, the dialog's
        // answer closes the form.
        m_plotTypeIndex = fields.plotTypeIndex;
        m_pwTypeIndex = fields.pwPlotKind;
        m_reproSize = fields.reproPlotSize;
        m_submerchSize = fields.submerchPlotSize;
        ConvertPlotSizesToMetric();
        EditPlotInformation(fields.existingPlot == 0 ? 1 : 0, 0);
        m_firstRun = 0;
        ConvertPlotSizesToEnglish();
        fields.reproPlotSize = static_cast<float>(m_reproSize);
        fields.submerchPlotSize = m_submerchSize;
        return m_plotInfoResult == 2 ? 2 : 1;
    }
    const int result = CDialog::DoModal();
    return result == static_cast<int>(IDOK) ? 1 : 2;
}

void CHtInFeetInput::CreateHidden() {
    m_printMode = true;
    Create();
    hide();
}

void CHtInFeetInput::PlotSizeToDisplayUnits() { ConvertPlotSizesToMetric(); }

// ---------------------------------------------------------------------------
// Opening

bool CHtInFeetInput::EnglishOrDecimetres() const { return MeasurementSystem != 1 || MeterOrDM == 1; }

std::string CHtInFeetInput::Title() const { return EntryFormCaption(fields); }

bool CHtInFeetInput::OnInitDialog() {
    CNumericLocaleScope locale;
    ClearCustomState();
    m_plotTypeIndex = fields.plotTypeIndex;
    m_pwTypeIndex = fields.pwPlotKind;
    m_formClass = fields.formClassOption;
    m_reproSize = fields.reproPlotSize;
    m_submerchSize = fields.submerchPlotSize;
    ConvertPlotSizesToMetric();
    m_initialising = true;
    m_treesTyped = false;
    // The entry form closes only by its buttons: an Escape meant for a cell
    // must not drop the plot and its trees. The listing closes as it likes.
    SetEscapeDoesNothing(!m_printMode);
    SSSetBool(m_gridControl, SSB_REDRAW, 0);

    BuildColumns();
    SetListItems(kPlotTypeCombo, {"Plot", "Point"});
    SetListItems(kPwTypeCombo, {"Plot", "Point", "Main"});
    SetListItems(kFormClassCombo, {"O. B.", "I. B."});

    // Heights typed in logs while the plot has a log length.
    m_logsOn = fields.logsToFeet > 0;
    m_logLength = m_logsOn ? fields.logsToFeet / 10.0 : 0.0;
    m_maxLogs = fields.maxLogs != 0 ? fields.maxLogs : Frame().MaxLogs;
    EnableItem(kPrevPlotInfo, false);

    ShowSizeGrid(m_reproGrid, m_reproSize);
    ShowSizeGrid(m_submerchGrid, m_submerchSize);
    UpdateControls();

    const int rows = std::clamp(fields.treesPerPage, 1, 500);
    m_grid.SetMaxRows(rows);
    m_grid.SetStartingNumbers(1, 1);
    m_custom.SetRowCount(rows);
    SetUpSpecialColumns();
    m_grid.SetScrollBars(3);
    // The listing of every plot's trees is no entry form of one plot.
    setWindowTitle(m_printMode ? QString::fromLatin1(kTreeListingTitle) : QString::fromLatin1(Title().c_str()));

    for (int i = 0; i < rows; ++i) {
        if (document) m_segments[static_cast<std::size_t>(i)] = document->TreeSegments[static_cast<std::size_t>(i)];
        if (!m_printMode) FillTreeRow(i + 1, i, 0);
    }
    m_firstRun = fields.existingPlot == 0 ? 1 : 0;
    UpdateData(false);
    if (m_printMode) m_grid.SetMaxRows(25000);
    ApplyTreeProductRule();
    SSSetBool(m_gridControl, SSB_REDRAW, 1);
    m_initialising = false;
    return true;
}

void CHtInFeetInput::ShowSizeGrid(SpreadOCX_To_DLL& grid, double value) {
    grid.SetMaxRows(1);
    grid.SetMaxCols(1);
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetColWidth(1, 9.75);
    grid.SetCurrentRowHeight(12.2);
    grid.SetScrollBars(0);
    SSSetBool(grid.GridWindow(), SSB_SHOWCOLHEADERS, 0);
    SSSetBool(grid.GridWindow(), SSB_SHOWROWHEADERS, 0);
    grid.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 99999999999999.0, 0.0, 6);
    // A field among the plot size fields: their font, the whole value shown,
    // selected only while it has the keyboard.
    grid.GridWindow()->SetFieldLook();
    grid.SetText(Trimmed(GridPrintf("%12.6f", value)));
}

double CHtInFeetInput::ReadSizeGrid(SpreadOCX_To_DLL& grid) {
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetCellTypeByKind(kCellNumberDecimals, nullptr, 64, 0, 99999999999999.0, 0.0, 6);
    return StrtodC(grid.GetText().c_str(), nullptr);
}

void CHtInFeetInput::UpdateControls() {
    SetItemText(kPwSizeLabel, "PW point BAF:");
    const int cruise = fields.cruiseType;
    auto pulpwoodLabel = [this] {
        if (m_pwTypeIndex == 0) SetItemText(kPwSizeLabel, "PW plot size:");
        if (m_pwTypeIndex == 2) {
            if (m_plotTypeIndex == 0) SetItemText(kPwSizeLabel, "PW plot size:");
            fields.pwPlotSize = fields.plotSize;
        }
    };
    if (cruise == 1 || cruise == 2) {
        SetItemText(kPlotSizeLabel, "Point BAF:");
        if (cruise == 2) {
            SetListItems(kPlotTypeCombo, {"Volume", "Count"});
            if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(kPlotTypeCombo))) combo->setCurrentIndex(m_plotTypeIndex);
            if (m_pwTypeIndex == 0 || m_pwTypeIndex == 2 || fields.pwPlotSize == 0.0) fields.pwPlotSize = fields.plotSize;
            m_pwTypeIndex = 2;
        } else {
            pulpwoodLabel();
            if (m_plotTypeIndex == 0) SetItemText(kPlotSizeLabel, "Plot size:");
        }
    } else {
        SetItemText(kPlotSizeLabel, "Plot size:");
        if (cruise == 3) EnableItem(kPlotTypeCombo, false);
        if (m_plotTypeIndex == 1) SetItemText(kPlotSizeLabel, "Point BAF:");
        pulpwoodLabel();
    }
    const bool single = fields.entryFormLayout == fields.singlePlotLayout;
    if (single) {
        EnableItems({kEditNext, kEditPrev, kNewPlot}, false);
    } else {
        EnableItem(kEditNext, fields.currentPlot + 1 != fields.plotCount);
        EnableItem(kEditPrev, fields.currentPlot != 0);
    }
    EnableItems({kNewPlot, kPlotInfo, kPwTypeCombo, kPlotSizeEdit, kReproGrid, kSubmerchGrid, kPwSizeEdit}, !single);
    // A double point's volume or count kind is the plot's own, not the form's;
    // its pulpwood combo stays open but every refresh puts it back to "Main".
    EnableItem(kPlotTypeCombo, !single && cruise != 2 && cruise != 3);
    if (m_printMode) {
        ShowItems({kHideProductCheck, kEditNext, kEditPrev, kPrevPage, kNextPage, kNewPlot, kPlotInfo, kPrevPlotInfo,
                   kOk, kPlotTypeCombo, kPwTypeCombo, kPlotSizeEdit, kPwSizeEdit, kReproGrid, kSubmerchGrid,
                   kPlotSizeLabel, kPwSizeLabel, 1832, 1833, 1834, 1835, 1935, kFormClassCombo},
                  false);
        SetItemText(kCancel, "Quit");
        SetItemText(kPrintPage, "Print data");
        SetItemText(kDisplayColumns, "Save to file");
    }
}

// ---------------------------------------------------------------------------
// Columns

void CHtInFeetInput::ChooseColumnSet(std::string& order, std::uint32_t& low, std::uint32_t& high) const {
    const MainFrameDocumentSettings& f = Frame();
    if (m_printMode) {
        order = f.QVColumnOrder;
        low = f.QVColumns;
        high = f.QVColumns2;
        if (m_printColumnSets & 2) {
            low |= f.QVColumnsSMPCYL;
            high |= f.QVColumnsSMPCYL2;
        }
        if (m_printColumnSets & 4) {
            low |= f.QVColumnsDBLCYL;
            high |= f.QVColumnsDBLCYL2;
        }
        return;
    }
    switch (fields.displayGrid) {
        case 1:
            order = f.QVColumnOrderSMPCYL;
            low = f.QVColumnsSMPCYL;
            high = f.QVColumnsSMPCYL2;
            break;
        case 2:
            order = f.QVColumnOrderDBLCYL;
            low = f.QVColumnsDBLCYL;
            high = f.QVColumnsDBLCYL2;
            break;
        default:
            order = f.QVColumnOrder;
            low = f.QVColumns;
            high = f.QVColumns2;
            break;
    }
}

void CHtInFeetInput::BuildColumns() {
    LoadGridLayoutFile(m_gridControl, GridLayoutFilePath("IDD_HT_IN_FEET_INPUT.ss6"));
    m_grid.AttachControl(m_gridControl);
    m_reproGrid.AttachControl(m_reproControl);
    m_submerchGrid.AttachControl(m_submerchControl);
    HSPREAD h = m_grid.GridWindow();
    m_grid.SetMaxCols(kTreeGridColumns);
    SetGridColumnHeaders(m_grid, HtInFeetInputGridTitles);

    std::string order;
    std::uint32_t low = 0, high = 0;
    ChooseColumnSet(order, low, high);
    if (!m_printMode) m_hideProduct = Frame().ShowPrdDL != 0 ? 1 : 0;

    std::array<ColumnOrderEntry, kColumnSlots> entries{};
    BuildColumnOrder(order, kTreeGridIds, kColPN, entries.data());
    SpreadColumnOrder(entries.data(), kTreeGridColumns, m_orderValues.data(), m_columnIds.data(), m_layoutIndex.data(),
                      m_colOf.data(), m_colOf.size());

    // Headers and cell types by layout position, with the standard labels.
    std::vector<SS_CELLTYPE> types(kTreeGridColumns);
    CQuorvelDoc* doc = document;
    int label = 0;
    for (int k = 0; k < kTreeGridColumns; ++k) {
        std::string header = HtInFeetInputGridTitles[static_cast<std::size_t>(k)];
        SS_CELLTYPE& ct = types[static_cast<std::size_t>(k)];
        SSGetCellType(h, k + 1, 1, &ct);
        if (k == 0 && ct.Type != SS_TYPE_COMBOBOX) SSSetTypeComboBox(h, &ct, 0x110002, "");
        m_width[k] = SSGetColWidth(h, k + 1);
        if (k <= 20 && doc) {
            const auto s = static_cast<std::size_t>(label);
            const std::string& names = doc->StandardColumnNames[s];
            const std::string left = names.substr(0, names.find('\t'));
            const bool inForce = (doc->ColumnSettingBytes[0][s] & 2u) != 0;
            if (inForce && !left.empty()) header = k == kColPN ? left.substr(0, 1) + "N" : left;
            if (inForce && k != kColPN && ct.Type == SS_TYPE_NUMBER) {
                ct.NumMin = doc->ColumnSettingValues[0][s];
                ct.NumMax = doc->ColumnSettingValues[3][s];
            }
            if (k != kColPN) ++label;
        }
        // A count, an age or a defect never holds more than its field takes.
        if (ct.Type == SS_TYPE_NUMBER && (k == 1 || k == 10 || k == 18)) {
            const double top = k == 18 ? 255.0 : 32767.0;
            ct.NumMax = std::min(ct.NumMax, top);
            ct.NumMin = std::clamp(ct.NumMin, 0.0, ct.NumMax);
        }
        m_headers[static_cast<std::size_t>(k)] = header;
    }

    // Display order.
    const double h10 = EnglishOrDecimetres() ? 1.0 : 10.0;
    for (int p = 0; p < kTreeGridColumns; ++p) {
        const int k = m_layoutIndex[p];
        SS_CELLTYPE ct = types[static_cast<std::size_t>(k)];
        if (ct.Type == SS_TYPE_EDIT) ct.EditLength = 64;
        if (MeasurementSystem == 1 && ct.Type == SS_TYPE_NUMBER) {
            switch (m_columnIds[p]) {
                case kColDbh: case kColRdG: ct.NumMax = 254.0; break;
                case kColTm: ct.NumMax = 252.0; break;
                case kColSgB: ct.NumMax = 26.0; break;
                case kColHm: case kColHs: case kColHp: case kColHt: case kColSHt: ct.NumMax = 3048.0 / h10; break;
                default: break;
            }
        }
        m_cellKind[k] = ct.Type;
        m_minimum[k] = ct.NumMin;
        m_maximum[k] = ct.NumMax;
        m_editableOrDecimals[k] = ct.Type == SS_TYPE_NUMBER ? ct.NumDecimals : (ct.Style & SSS_COMBO_EDITABLE ? 1 : 0);
        m_align[k] = (ct.Style & SSS_ALIGN_LEFT) ? SSS_ALIGN_LEFT
                     : (ct.Style & SSS_ALIGN_RIGHT) ? SSS_ALIGN_RIGHT
                     : (ct.Style & SSS_ALIGN_CENTER) ? SSS_ALIGN_CENTER : SSS_ALIGN_LEFT;
        SSSetData(h, p + 1, 0, m_headers[static_cast<std::size_t>(k)].c_str());
        SSSetColWidth(h, p + 1, m_width[k]);
        SSSetCellTypeRange(h, p + 1, 1, p + 1, -1, &ct);
        if (m_printMode) SSSetLockRange(h, p + 1, -1, p + 1, -1, 1);
    }
    ApplyVisibility(low, high);
}

void CHtInFeetInput::ApplyVisibility(std::uint32_t low, std::uint32_t high) {
    std::array<std::uint8_t, kCustomTreeFieldCapacity> used{};
    const int defined = document ? document->CustomTreeFieldsDefined : 0;
    if (document) used = document->CustomTreeFieldInUse;
    ApplyColumnVisibility(m_grid, low, high, kTreeGridIds, kColPN, m_columnIds.data(), m_orderValues.data(),
                          m_hidden.data(), used.data(), 20, defined);
}

void CHtInFeetInput::ApplyTreeProductRule() {
    if (m_windowless || m_hidden[8] != 1) return;
    const int col = ColumnOf(kColTreeProduct);
    if (col == 0) return;
    m_grid.SetCol(col);
    m_grid.SetColHidden(m_hideProduct);
}

int CHtInFeetInput::ColumnOf(int id) const {
    return id >= 0 && id < static_cast<int>(m_colOf.size()) ? m_colOf[static_cast<std::size_t>(id)] : 0;
}

void CHtInFeetInput::SetUpSpecialColumns() {
    CQuorvelDoc* doc = document;
    if (!doc) return;
    HSPREAD h = m_grid.GridWindow();
    const int lastRow = m_printMode ? -1 : std::clamp(fields.treesPerPage, 1, 500);
    auto applyType = [&](int col, const SS_CELLTYPE& ct) {
        if (col > 0) SSSetCellTypeRange(h, col, 1, col, lastRow, &ct);
    };
    SS_CELLTYPE ct;
    std::string list = SpeciesComboList(*doc);
    SSSetTypeComboBox(h, &ct, 0x110002, list.c_str());
    ct.MaxLength = kTreeSpeciesCodeWidth;
    applyType(ColumnOf(kColSpC), ct);

    list.clear();
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string name = Trimmed(doc->ProductNames[i]);
        if (name.empty()) continue;
        if (!list.empty()) list += '\t';
        list += name;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        list += '\t';
        if (!doc->ProductNames[i].empty()) list += "G-" + doc->ProductNames[i];
    }
    if (m_printMode)
        SSSetTypeEdit(h, &ct, 0x110000, 64, 0, 1);
    else
        SSSetTypeComboBox(h, &ct, 0x110000, list.c_str());
    applyType(ColumnOf(kColTreeProduct), ct);

    m_catAList = CategoryComboList(doc->TreeCategoryANames.data(), doc->TreeCategoryANames.size(), m_catACount);
    m_catBList = CategoryComboList(doc->TreeCategoryBNames.data(), doc->TreeCategoryBNames.size(), m_catBCount);
    SSSetTypeComboBox(h, &ct, 0x110000, m_catAList.c_str());
    applyType(ColumnOf(kColTCatA), ct);
    SSSetTypeComboBox(h, &ct, 0x110000, m_catBList.c_str());
    applyType(ColumnOf(kColTCatB), ct);

    m_custom.SetUpColumns(m_grid, *doc, [this](int k) { return ColumnOf(kColCustom0 + k); }, lastRow, m_printMode);
}

CustomDataColumnID CHtInFeetInput::FindCustomColumn(int gridCol) const { return m_custom.FindColumn(gridCol); }

void CHtInFeetInput::ClearCustomState() { m_custom.Clear(); }

// ---------------------------------------------------------------------------
// Cells

std::string CHtInFeetInput::CellText(int col, int row) { return GridCellText(m_grid, col, row); }

void CHtInFeetInput::SetCellText(int col, int row, const std::string& text) { SetGridCellText(m_grid, col, row, text); }

int CHtInFeetInput::CellIndex(int col, int row) { return GridCellIndex(m_grid, col, row); }
int CHtInFeetInput::CellIndex(int col, int row, int stored) { return GridCellIndex(m_grid, col, row, stored); }

// ---------------------------------------------------------------------------
// Closing and moving

void CHtInFeetInput::OnOK() {
    if (!UpdateData(true)) return;
    SaveGridPage();
    ClearCustomState();
    EndDialog(static_cast<int>(IDOK));
}

void CHtInFeetInput::OnCancel() {
    if (m_printMode) {
        // The view owns the listing and closes it.
        hide();
        if (listingQuit) listingQuit();
        return;
    }
    if (m_treesTyped && !DiscardTypedTrees()) return;
    ClearCustomState();
    EndDialog(static_cast<int>(IDCANCEL));
}

void CHtInFeetInput::MovePage(int action) {
    // A refused plot size keeps the form open on the field, as OK does, so
    // the typed value is not lost.
    if (!UpdateData(true)) return;
    fields.actionResult = action;
    SaveGridPage();
    ClearCustomState();
    EndDialog(static_cast<int>(IDOK));
}

std::unique_ptr<PlotEntryForm> MakeStandardEntryForm(CQuorvelDoc& doc) {
    auto form = std::make_unique<CHtInFeetInput>(static_cast<int>(CHtInFeetInput::IDD), nullptr);
    form->document = &doc;
    return form;
}
