#include "ui/dialogs/volumes/VolumeTableDlgs.h"

#include "ui/dialogs/volumes/ProfileManagerDlg.h"
#include "ui/dialogs/volumes/VolumeEquationDlg.h"

#include <QComboBox>

#include <cstdio>
#include <type_traits>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/TextFields.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/VolumeDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/model/GridVocabulary.h"
#include "document/stores/VolumeTableText.h"
#include "platform/File.h"
#include "platform/UserFile.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadGridModel.h"

namespace {

const char* const kStoreFailed =
    "The volume table could not be read or written in the table store; nothing of the grid was stored.";

bool ReadWholeFile(const std::string& path, std::string* text) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    text->clear();
    char buffer[65536];
    for (;;) {
        const std::size_t n = file.Read(buffer, sizeof buffer);
        text->append(buffer, n);
        if (n < sizeof buffer) break;
    }
    return !file.HasError();
}

}  // namespace

CVolumeTableImportFormat::CVolumeTableImportFormat(QWidget* parent) : CDialog(229, parent) {
    setWindowTitle("Import format");
    AddRadio(kStatisticalId, "Statistical analysis ", 10, 10, 120, 10, true);
    AddRadio(kPublishedId, "Published table", 10, 24, 120, 10);
    AddButton(1, "OK", 140, 8, 50, 14, true);
    AddButton(2, "Cancel", 140, 26, 50, 14);
}

bool CVolumeTableImportFormat::OnInitDialog() {
    if (exportMode == 1) {
        format = 0;
        setWindowTitle("Export format");
    }
    UpdateData(false);
    return true;
}

void CVolumeTableImportFormat::DoDataExchange(CDataExchange& dx) { dx.Radio(kStatisticalId, format); }

std::string VolumeTableGridCells::CellText(int column, std::int64_t row) const {
    grid_.SetCol(column);
    grid_.SetRow(static_cast<int>(row));
    return grid_.GetText();
}

void VolumeTableGridCells::SetCellText(int column, std::int64_t row, const std::string& text) {
    grid_.SetCellTextAt(column, static_cast<int>(row), text);
}

CVolumeTableSS::CVolumeTableSS(QWidget* parent) : CDialog(225, parent) {
    setWindowTitle("Volume table entry");
    control_ = new CSpreadGrid;
    AddControl(kGridId, control_);
    control_->setGeometry(MapDialogRect(7, 7, 420, 200));
    AddButton(kImportId, "Import ascii volume table", 7, 212, 100, 14);
    AddButton(kExportId, "Export ascii volume table", 112, 212, 100, 14);
    AddButton(kColumnDefinitionsId, "Column definitions", 217, 212, 80, 14);
    AddButton(1, "OK", 322, 212, 50, 14, true);
    AddButton(2, "Cancel", 377, 212, 50, 14);
    OnClicked(kImportId, [this] { OnImportOrExport(0); });
    OnClicked(kExportId, [this] { OnImportOrExport(1); });
    // "Column definitions" has no action.
    OnClicked(kColumnDefinitionsId, [] {});
}

void CVolumeTableSS::StopWithFailure() {
    storeFailed = true;
    QuietMessageBox(kStoreFailed, MB_OK);
    EndDialog(static_cast<int>(IDCANCEL));
}

bool CVolumeTableSS::OnInitDialog() {
    FillGrid();
    return true;
}

bool CVolumeTableSS::FillGrid() {
    LoadGridLayoutFile(control_, GridLayoutFilePath("IDD_VOLUME_TABLE.ss6"));
    grid_.AttachControl(control_);
    SetGridColumnHeaders(grid_, VolumeTableGridTitles);
    if (headerFile == nullptr || dataFile == nullptr || !shape_.Set(record)) {
        StopWithFailure();
        return false;
    }
    setWindowTitle(QString::fromStdString(std::string("Volume table entry") +
                                          (shape_.Metric() ? " - Editing in Metric volume units."
                                                           : " - Editing in English volume units.")));
    grid_.SetMaxRows(static_cast<int>(shape_.geometry.cellCount));
    for (int c = 1; c <= kVolumeTableGridColumns; ++c) {
        grid_.SetCol(c);
        grid_.SetRow(-1);
        if (c >= kVolumeTableFirstValueColumn)
            grid_.SetTypeNumberDecPlaces(static_cast<short>(shape_.DisplayDecimals(c - kVolumeTableFirstValueColumn)));
        grid_.SetColHidden(shape_.GridColumnShown(c) ? 0 : 1);
    }
    // One change notice for the whole fill instead of one per cell.
    qvgrid::SpreadGridModel* sheet = control_->Sheet();
    sheet->SetRedraw(false);
    pager_ = std::make_unique<VolumeTablePager>(*headerFile, *dataFile, shape_, tableNumber);
    const bool filled = pager_->Fill(cells_);
    sheet->SetRedraw(true);
    sheet->ChangedAll();
    if (!filled) StopWithFailure();
    return filled;
}

bool CVolumeTableSS::StoreGrid() {
    // The pager keeps what the fill saw, so a page emptied in the grid is rewritten.
    if (!pager_ || !pager_->Store(cells_)) {
        StopWithFailure();
        return false;
    }
    return true;
}

void CVolumeTableSS::OnOK() {
    if (StoreGrid()) EndDialog(static_cast<int>(IDOK));
}

void CVolumeTableSS::OnImportOrExport(int direction) {
    if (ImportOrExportTextFile(direction) == -1) EndDialog(static_cast<int>(IDCANCEL));
}

int CVolumeTableSS::ImportOrExportTextFile(int direction) {
    CVolumeTableImportFormat formatDialog(this);
    formatDialog.exportMode = direction;
    formatDialog.format = direction == 1 ? 0 : 1;
    const int answer = runFormat ? runFormat(formatDialog) : formatDialog.DoModal();
    if (answer != static_cast<int>(IDOK)) return 1;
    const auto format = formatDialog.format == 0 ? VolumeTableTextFormat::Statistical : VolumeTableTextFormat::Published;

    FileDialogRequest request;
    request.title = direction == 0 ? "Ostrand Solutions Quorvel Volume Table Import"
                                   : "Ostrand Solutions Quorvel Volume Table Export";
    request.filters = {{"VTable(*.vtb)", "*.vtb"}, {"Text(*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};
    request.initialFileName = "QuorvelVTable.vtb";
    request.initialFolder = InforceSubDirs == 1 ? DocumentRoot + "/Vtb_VolumeTables" : DocumentRoot;
    request.openDialog = direction == 0;
    request.fileMustExist = direction == 0;
    request.overwritePrompt = direction == 1;
    FileDialogProvider* provider = GetFileDialogProvider();
    std::string path;
    if (provider == nullptr || !provider->ChooseFile(request, &path)) return 1;

    if (direction == 1) {
        const UserFileResult written =
            WriteUserFileBytes(UserFileWriter::VolumeTableText, path, ExportVolumeTableText(format, shape_, cells_));
        ShowWriteFailure(written, "Could not open export file.", "Could not write export file.");
        return written.Ok() ? 1 : 0;
    }
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        QuietMessageBox("Could not open import file.", MB_OK);
        return 0;
    }
    qvgrid::SpreadGridModel* sheet = control_->Sheet();
    sheet->SetRedraw(false);
    const int result = ImportVolumeTableText(format, text, shape_, cells_);
    sheet->SetRedraw(true);
    sheet->ChangedAll();
    return result;
}


// ---------------------------------------------------------------------------
// Volume table ranges

namespace {

constexpr std::int64_t kMaxTableCells = std::int64_t(kVolumeTablePages) * kVolumeTableCellsPerPage;

const char* const kColumnCaptions[kVolumeTableColumns] = {
    "Pulpwood (Pw) cubic volume ob (Cvob) to the pw top", "Pulpwood (Pw) cubic volume ib (Cvib) to the pw top",
    "Pulpwood (Pw) green weight ob (Gwob) to the pw top", "Sawlog (Sl) cubic volume ob (Cvob) to the sl top",
    "Sawlog (Sl) cubic volume ib (Cvib) to the sl top",  "Sawlog (Sl) green weight ob (Gwob) to the sl top",
    "Int-1/8 bfv to the sl top",                          "Doyle bfv to the sl top",
    "Scribner bfv to the sl top"};

// Limits: first dbh, last dbh, first height, last height, height width (low, high each).
constexpr std::array<int, 10> kEnglishLimits = {3, 25, 6, 99, 5, 150, 20, 200, 2, 32};
constexpr std::array<int, 10> kMetricLimits = {6, 60, 15, 260, 15, 450, 60, 610, 5, 100};

QComboBox* Combo(const CDialog& dialog, int id) { return static_cast<QComboBox*>(dialog.GetDlgItem(id)); }

// The last class of an axis moved so that the axis spans whole widths.
void SquareAxis(std::int32_t first, std::int32_t& last, std::int32_t width) {
    if (width <= 0) return;
    if (last <= first) last += width;
    last = first + static_cast<std::int32_t>((last - first) / static_cast<double>(width) + 0.5) * width;
}

}  // namespace

CVolumeTableSetup::CVolumeTableSetup(QWidget* parent) : CDialog(227, parent) {
    baseCaption_ = "Volume table ranges";
    setWindowTitle(QString::fromStdString(baseCaption_));
    AddLabel(-1, "Title to edit", 7, 7, 60, 9);
    AddCombo(kTitleListId, 70, 5, 160, 120);
    AddLabel(-1, "New title", 7, 22, 60, 9);
    AddEdit(kTitleId, 70, 20, 160, 12);
    AddCheck(kHeightAxisId, "Height (Hm) column", 240, 5, 90, 10);
    AddCheck(kFormClassAxisId, "Form class column", 240, 17, 90, 10);
    AddCheck(kMetricId, "Metric system", 240, 28, 90, 9);
    AddLabel(-1, "FC measure", 7, 40, 60, 9);
    AddCombo(kMeasureId, 70, 38, 80, 40);
    AddLabel(-1, "FC o.b to FC i. b. ratio", 160, 40, 90, 9);
    AddEdit(kRatioId, 255, 38, 40, 12);
    const char* axisLabels[9] = {"Starting dbh", "Ending dbh",   "Dbh increment", "Starting Hm", "Ending Hm",
                                 "Hm increment", "Starting FC", "Ending FC",      "FC increment"};
    const int axisIds[9] = {kFirstDbhId,    kLastDbhId,        kDbhWidthId,      kFirstHeightId,   kLastHeightId,
                            kHeightWidthId, kFirstFormClassId, kLastFormClassId, kFormClassWidthId};
    for (int i = 0; i < 9; ++i) {
        const int x = 7 + (i % 3) * 110, y = 56 + (i / 3) * 15;
        AddLabel(-1, axisLabels[i], x, y + 2, 60, 9);
        AddEdit(axisIds[i], x + 62, y, 36, 12);
    }
    AddGroupBox(-1, "Valid volume table columns", 7, 102, 330, 82);
    for (int i = 0; i < kVolumeTableColumns; ++i)
        AddCheck(kFirstColumnId + i, kColumnCaptions[i], i < 6 ? 12 : 230, 112 + (i < 6 ? i : i - 6) * 11,
                 i < 6 ? 215 : 100, 10);
    AddCheck(kInterpolateId, "Interpolate into table. This will increase computing time.", 7, 188, 330, 10);
    AddCheck(kShortTreeId,
             "Set short tree volumes to volume of minimum height class.\nOtherwise set the volume equal to 0.", 7,
             200, 330, 18);
    AddButton(kEmptyTableId, "Empty table for\nredefinition, and\n      re-use", 7, 222, 80, 28);
    AddButton(1, "OK", 230, 230, 50, 14, true);
    AddButton(2, "Cancel", 287, 230, 50, 14);
    EnableItem(kMetricId, false);
    OnSelectionEnded(kTitleListId, [this] {
        const int chosen = Combo(*this, kTitleListId)->currentIndex();
        if (chosen >= 0 && chosen != tableNumber) OnTitleChange(chosen);
    });
    OnClicked(kEmptyTableId, [this] { OnEmptyTable(); });
    ApplyDefaults(MeasurementSystem, 1);
}

void CVolumeTableSetup::Fail() {
    storeFailed = true;
    QuietMessageBox(kStoreFailed, MB_OK);
    EndDialog(static_cast<int>(IDCANCEL));
}

void CVolumeTableSetup::ApplyDefaults(int system, int reset) {
    if (reset == 1) {
        system = MeasurementSystem;
        const bool metric = system == 1;
        VolumeTableHeaderRecord& r = record;
        r.firstDbh = metric ? 12 : 5, r.lastDbh = metric ? 100 : 40, r.dbhWidth = metric ? 2 : 1;
        r.firstHeight = metric ? 90 : 30, r.lastHeight = metric ? 360 : 120, r.heightWidth = metric ? 30 : 10;
        r.firstFormClass = 50, r.lastFormClass = 90, r.formClassWidth = 5;
        r.formClassMeasure = 0, r.formClassRatio = 1.075;
        r.heightAxis = 1, r.formClassAxis = 0;
        for (int i = 0; i < kVolumeTableColumns; ++i) r.columnFlags[i] = i < 6 || !metric ? 1 : 0;
        r.interpolate = 0, r.shortTreeFlag = 1;
        r.metricFlag = metric ? 1 : 0;
        r.definedFlag = 0, r.definedCopy = 0;
    }
    limits = system == 1 ? kMetricLimits : kEnglishLimits;
}

void CVolumeTableSetup::EnableAxisControls(bool enable) {
    EnableItems({kDbhWidthId, kLastDbhId, kLastFormClassId, kLastHeightId, kFormClassWidthId, kFormClassAxisId,
                 kHeightAxisId, kHeightWidthId, kFirstDbhId, kFirstFormClassId, kFirstHeightId},
                enable);
    if (SuppressEnglishVUs == 1 && record.columnFlags[6] == 0 && record.columnFlags[7] == 0 &&
        record.columnFlags[8] == 0)
        boardFeetHidden_ = true;
    if (boardFeetHidden_) ShowItems({kFirstColumnId + 6, kFirstColumnId + 7, kFirstColumnId + 8}, false);
}

void CVolumeTableSetup::FillTitleList(int t) {
    SetListItems(kTitleListId, std::vector<std::string>(VolumeTableNames.begin(), VolumeTableNames.end()));
    Combo(*this, kTitleListId)->setCurrentIndex(t);
}

void CVolumeTableSetup::LoadTable(int t) {
    VolumeTableHeaderRecord loaded;
    if (headerFile == nullptr || !ReadVolumeTableHeaderRecord(*headerFile, t, loaded)) {
        Fail();
        return;
    }
    record = loaded;
    tableNumber = t;
    const bool defined = record.definedFlag != 0;
    // The board-foot boxes are judged by the columns the record holds,
    // before an undefined table takes the defaults.
    EnableAxisControls(!defined);
    // A table the grid never stored shows the defaults; its page table and reserved bytes stay.
    ApplyDefaults(loaded.metricFlag, defined ? 0 : 1);
    setWindowTitle(QString::fromStdString(baseCaption_ + (loaded.metricFlag == 1 ? " - Metric setup" : " - English setup.")));
    UpdateData(false);
}

void CVolumeTableSetup::DoDataExchange(CDataExchange& dx) {
    if (!dx.m_bSaveAndValidate) {
        heightAxis_ = record.heightAxis, formClassAxis_ = record.formClassAxis, metric_ = record.metricFlag;
        shortTree_ = record.shortTreeFlag, interpolate_ = record.interpolate, measure_ = record.formClassMeasure;
        for (int i = 0; i < kVolumeTableColumns; ++i) columns_[i] = record.columnFlags[i];
    }
    dx.Text(kTitleId, record.name, 32);
    dx.Check(kHeightAxisId, heightAxis_);
    dx.Check(kFormClassAxisId, formClassAxis_);
    dx.Check(kMetricId, metric_);
    dx.ComboIndex(kMeasureId, measure_);
    dx.Double(kRatioId, record.formClassRatio, 1.025, 1.25);
    int v[9] = {record.firstDbh,    record.lastDbh,        record.dbhWidth,      record.firstHeight,  record.lastHeight,
                record.heightWidth, record.firstFormClass, record.lastFormClass, record.formClassWidth};
    dx.Int(kFirstDbhId, v[0], limits[0], limits[1]);
    dx.Int(kLastDbhId, v[1], limits[2], limits[3]);
    dx.Int(kDbhWidthId, v[2], 1, 2);
    dx.Int(kFirstHeightId, v[3], limits[4], limits[5]);
    dx.Int(kLastHeightId, v[4], limits[6], limits[7]);
    dx.Int(kHeightWidthId, v[5], limits[8], limits[9]);
    dx.Int(kFirstFormClassId, v[6], 50, 80);
    dx.Int(kLastFormClassId, v[7], 50, 99);
    dx.Int(kFormClassWidthId, v[8], 1, 5);
    for (int i = 0; i < kVolumeTableColumns; ++i) dx.Check(kFirstColumnId + i, columns_[i]);
    dx.Check(kInterpolateId, interpolate_);
    dx.Check(kShortTreeId, shortTree_);
    if (!dx.m_bSaveAndValidate || dx.Failed()) return;
    record.firstDbh = v[0], record.lastDbh = v[1], record.dbhWidth = v[2];
    record.firstHeight = v[3], record.lastHeight = v[4], record.heightWidth = v[5];
    record.firstFormClass = v[6], record.lastFormClass = v[7], record.formClassWidth = v[8];
    record.heightAxis = heightAxis_ == 1, record.formClassAxis = formClassAxis_ == 1;
    record.shortTreeFlag = shortTree_ == 1, record.interpolate = static_cast<std::int16_t>(interpolate_ == 1);
    record.formClassMeasure = measure_ == 1 ? 1 : 0;
    for (int i = 0; i < kVolumeTableColumns; ++i) record.columnFlags[i] = columns_[i] == 1 ? 1 : 0;
}

int CVolumeTableSetup::SaveTable(int t, int mode) {
    record.name = TrimCopyString(record.name);
    VolumeTableNames[static_cast<std::size_t>(t)] = record.name;
    if (mode == 1) {
        ApplyDefaults(MeasurementSystem, 1);
        const std::vector<unsigned char> zeros(kVolumeTableDataRecordSize, 0);
        for (std::int32_t& entry : record.pageTable) {
            if (entry > 0 && !WriteStoreBlock(*dataFile, entry, kVolumeTableDataRecordSize, zeros.data())) {
                Fail();
                return 0;
            }
            if (entry > 0) entry = -entry;
        }
    }
    SquareAxis(record.firstFormClass, record.lastFormClass, record.formClassWidth);
    SquareAxis(record.firstHeight, record.lastHeight, record.heightWidth);
    SquareAxis(record.firstDbh, record.lastDbh, record.dbhWidth);
    std::int64_t cells = (record.lastDbh - record.firstDbh) / record.dbhWidth + 1;
    if (record.heightAxis == 1) cells *= (record.lastHeight - record.firstHeight) / record.heightWidth + 1;
    if (record.formClassAxis == 1) cells *= (record.lastFormClass - record.firstFormClass) / record.formClassWidth + 1;
    if (cells > kMaxTableCells) {
        QuietMessageBox("The defined table is too large", MB_OK);
        return 0;
    }
    record.columnFlags[9] = record.columnFlags[10] = record.columnFlags[11] = 0;
    record.definedCopy = static_cast<std::int16_t>(record.definedFlag);
    if (!WriteVolumeTableHeaderRecord(*headerFile, t, record) || !headerFile->Flush() ||
        (mode == 1 && !dataFile->Flush())) {
        Fail();
        return 0;
    }
    wrote = true;
    EnableAxisControls(record.definedFlag == 0);
    return 1;
}

bool CVolumeTableSetup::OnInitDialog() {
    SetListItems(kMeasureId, {"Outside bark", "Inside bark"});
    if (headerFile == nullptr || dataFile == nullptr) {
        Fail();
        return true;
    }
    LoadTable(tableNumber);
    if (storeFailed) return true;
    FillTitleList(tableNumber);
    // Judged again on the columns shown: a new table's defaults may have no board feet.
    EnableAxisControls(record.definedFlag == 0);
    UpdateData(false);
    return true;
}

void CVolumeTableSetup::OnOK() {
    if (!UpdateData(true)) return;
    if (SaveTable(tableNumber, -1) == 1 && !storeFailed) EndDialog(static_cast<int>(IDOK));
}

void CVolumeTableSetup::OnTitleChange(int newTable) {
    const int previous = tableNumber;
    if (!UpdateData(true)) {
        Combo(*this, kTitleListId)->setCurrentIndex(previous);
        return;
    }
    if (QuietMessageBox("Apply edits?", MB_YESNO, IDYES) == static_cast<int>(IDYES) &&
        SaveTable(previous, -1) != 1) {
        if (!storeFailed) Combo(*this, kTitleListId)->setCurrentIndex(previous);
        return;
    }
    LoadTable(newTable);
    if (!storeFailed) FillTitleList(newTable);
}

void CVolumeTableSetup::OnEmptyTable() {
    if (QuietMessageBox("Are you sure? The volume table will be destroyed.", MB_YESNO, IDYES) !=
        static_cast<int>(IDYES))
        return;
    if (SaveTable(tableNumber, 1) != 1) return;
    UpdateData(false);
    EnableAxisControls(true);
}

namespace {

// Runs one of the two dialogs on the command's copies and hands back what it chose and saved.
template <class Dialog, class Interface>
class VolumeTableDialogCommand : public Interface {
public:
    int DoModal() override {
        Dialog dialog;
        dialog.headerFile = this->headerFile;
        dialog.dataFile = this->dataFile;
        dialog.tableNumber = this->tableNumber;
        dialog.record = this->record;
        const int result = dialog.DoModal();
        this->storeFailed = dialog.storeFailed;
        this->tableNumber = dialog.tableNumber;
        this->record = dialog.record;
        if constexpr (std::is_same_v<Dialog, CVolumeTableSetup>) this->wrote = dialog.wrote;
        return result;
    }
};

}  // namespace

std::unique_ptr<IVolumeTableSetup> MakeVolumeTableSetup() {
    return std::make_unique<VolumeTableDialogCommand<CVolumeTableSetup, IVolumeTableSetup>>();
}

std::unique_ptr<IVolumeTableSS> MakeVolumeTableSS() {
    return std::make_unique<VolumeTableDialogCommand<CVolumeTableSS, IVolumeTableSS>>();
}

void InstallVolumeTableDialogs(bool install) {
    VolumeDialogs().CVolumeTableSetup = install ? MakeVolumeTableSetup : nullptr;
    VolumeDialogs().CVolumeTableSS = install ? MakeVolumeTableSS : nullptr;
    VolumeDialogs().CVolumeEquationEdit = install ? MakeVolumeEquationEdit : nullptr;
    VolumeDialogs().CEditProfileList = install ? MakeEditProfileList : nullptr;
}
