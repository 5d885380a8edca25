#include "ui/dialogs/gis/PolygonOverlayDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTimer>

#include <cctype>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "core/gui/GuiText.h"
#include "io/gis/DbaseTable.h"

namespace {

void AddOkCancel(CDialog& dialog, int x, int y) {
    dialog.AddButton(1, "OK", x, y, 50, 14, true);
    dialog.AddButton(2, "Cancel", x + 56, y, 50, 14);
}

QListWidget* AddHelpList(CDialog& dialog, int id, int x, int y, int width, int height) {
    auto* list = new QListWidget;
    list->setGeometry(dialog.MapDialogRect(x, y, width, height));
    dialog.AddControl(id, list);
    return list;
}

}  // namespace

// ---- CUserSelections ----

CUserSelections::CUserSelections(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 420, 300).size());
    setWindowTitle("Overlay polygon shape file creator.");
    AddGroupBox(-1, "Polygon source", 7, 7, 190, 48);
    AddRadio(IDC_SOURCE_SHAPEFILE, "Shape file", 14, 18, 170, 10, true);
    AddRadio(IDC_SOURCE_PERSONAL, "Personal GEO database (mdb)", 14, 30, 170, 10);
    AddRadio(IDC_SOURCE_FILEGDB, "File GEO database (gdb)", 14, 42, 170, 10);
    AddLabel(-1, "Database path:", 7, 62, 80, 8);
    AddEdit(IDC_DATABASE, 7, 72, 340, 12);
    AddButton(IDC_BROWSE, "Browse...", 352, 71, 50, 14);
    AddLabel(-1, "Table name:", 7, 90, 80, 8);
    AddEdit(IDC_TABLE, 7, 100, 120, 12);
    AddLabel(-1, "Shape column:", 135, 90, 80, 8);
    AddEdit(IDC_SHAPE_COLUMN, 135, 100, 120, 12);
    AddLabel(-1, "Stand id column:", 7, 118, 80, 8);
    AddEdit(IDC_STAND_COLUMN, 7, 128, 120, 12);
    AddLabel(-1, "Land area column:", 135, 118, 80, 8);
    AddEdit(IDC_AREA_COLUMN, 135, 128, 120, 12);
    AddCombo(IDC_AREA_UNIT, 263, 128, 80, 80);
    SetListItems(IDC_AREA_UNIT, {"Acres", "Hectares", "Sq. ft.", " Sq. meters", "Sq. chains"});
    AddCheck(IDC_CALCULATE, "Calculate land areas from polygons", 7, 146, 200, 10);
    AddLabel(-1, "Search string:", 7, 160, 80, 8);
    AddEdit(IDC_SEARCH, 7, 170, 400, 12);
    AddLabel(-1,
             "A leading % selects ids ending with the text, a trailing % ids beginning with it, % on both sides "
             "ids containing it, a plain text the id equal to it. Conditions combine with AND, OR and parentheses; "
             "an empty search string selects all polygons. Stand ids are character data of at most 20 characters.",
             7, 186, 400, 26);
    AddHelpList(*this, IDC_HELP_LIST, 7, 214, 400, 60);
    AddOkCancel(*this, 300, 280);
    for (int id : {IDC_SOURCE_SHAPEFILE, IDC_SOURCE_PERSONAL, IDC_SOURCE_FILEGDB})
        OnClicked(id, [this] {
            UpdateData(true);
            ApplyEnabledState();
        });
    OnClicked(IDC_BROWSE, [this] { OnBrowse(); });
}

void CUserSelections::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_TABLE, m_selections.tableName);
    dx.Text(IDC_STAND_COLUMN, m_selections.standIdColumn);
    dx.Text(IDC_DATABASE, m_selections.databasePath);
    dx.Text(IDC_SEARCH, m_selections.searchString);
    dx.Radio(IDC_SOURCE_SHAPEFILE, m_selections.source);
    dx.Text(IDC_AREA_COLUMN, m_selections.landAreaColumn);
    dx.ComboIndex(IDC_AREA_UNIT, m_selections.areaUnit);
    dx.Check(IDC_CALCULATE, m_selections.calculateAreas);
    dx.Text(IDC_SHAPE_COLUMN, m_selections.shapeColumn);
}

void CUserSelections::ApplyEnabledState() {
    EnableItems({IDC_DATABASE, IDC_SHAPE_COLUMN, IDC_SEARCH, IDC_BROWSE, IDC_TABLE}, m_selections.source != 0);
}

bool CUserSelections::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyEnabledState();
    SetListItems(IDC_HELP_LIST, OverlayHelpItems());
    return true;
}

void CUserSelections::OnBrowse() {
    UpdateData(true);
    std::string chosen;
    if (m_selections.source == 1) {
        FileDialogProvider* files = GetFileDialogProvider();
        FileDialogRequest request;
        request.title = "Personal GEO database mdb file";
        request.filters = {{"mdb(*.mdb)", "*.mdb"}};
        request.initialFileName = m_selections.databasePath;
        request.fileMustExist = true;
        if (files == nullptr || !files->ChooseFile(request, &chosen)) chosen.clear();
    } else if (m_selections.source == 2) {
        FileDialogProvider* files = GetFileDialogProvider();
        if (files == nullptr || files->ChooseFolder("File GEO database folder", m_selections.databasePath, this,
                                                    BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE,
                                                    &chosen) != kFolderChosen)
            chosen.clear();
    }
    if (chosen.empty()) return;
    m_selections.databasePath = chosen;
    UpdateData(false);
}

void CUserSelections::OnOK() {
    if (!UpdateData(true)) return;
    OverlaySelections checked = m_selections;
    const std::string message = CheckOverlaySelections(checked);
    m_selections = checked;
    if (!message.empty()) {
        UpdateData(false);
        ApplyEnabledState();
        QuietMessageBox(message);
        return;
    }
    EndDialog(IDOK);
}

// ---- CDbfStandIdLandArea ----

CDbfStandIdLandArea::CDbfStandIdLandArea(const std::vector<Column>& columns, QWidget* parent)
    : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 300, 170).size());
    setWindowTitle("Boundary DBF stand id and land area columns");
    AddLabel(-1, "Stand id column:", 7, 7, 140, 8);
    AddCombo(IDC_STAND_COLUMN, 7, 17, 140, 80);
    AddLabel(-1, "Land area column:", 153, 7, 140, 8);
    AddCombo(IDC_AREA_COLUMN, 153, 17, 140, 80);
    AddHelpList(*this, IDC_HELP_LIST, 7, 36, 286, 96);
    AddCheck(IDC_DO_NOT_SHOW, "Do not show dialog again.", 7, 138, 150, 10);
    AddOkCancel(*this, 187, 150);
    std::vector<std::string> standNames, areaNames = {"Calculate Area From Polygon"};
    areaData_ = {-1};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(columns[i].type)));
        if (type == 'F' || type == 'N' || type == 'E') {
            areaNames.push_back(columns[i].name);
            areaData_.push_back(static_cast<int>(i));
        } else if (type == 'C') {
            standNames.push_back(columns[i].name);
            standData_.push_back(static_cast<int>(i));
        }
    }
    SetListItems(IDC_STAND_COLUMN, standNames);
    SetListItems(IDC_AREA_COLUMN, areaNames);
}

bool CDbfStandIdLandArea::OnInitDialog() {
    CDialog::OnInitDialog();
    SetListItems(IDC_HELP_LIST, OverlayHelpItems());
    auto select = [this](int id, const std::vector<int>& data, int wanted) {
        const auto it = std::find(data.begin(), data.end(), wanted);
        static_cast<QComboBox*>(GetDlgItem(id))->setCurrentIndex(it == data.end() ? 0 : int(it - data.begin()));
    };
    select(IDC_STAND_COLUMN, standData_, m_standColumn);
    select(IDC_AREA_COLUMN, areaData_, m_areaColumn);
    SetCheck(IDC_DO_NOT_SHOW, 0);
    if (standData_.empty()) {
        // Closed once it runs, so that the caller sees a cancelled dialog.
        QTimer::singleShot(0, this, [this] {
            QuietMessageBox("No suitable character columns were found for stand id input.");
            EndDialog(IDCANCEL);
        });
    }
    return true;
}

void CDbfStandIdLandArea::OnOK() {
    const int stand = static_cast<QComboBox*>(GetDlgItem(IDC_STAND_COLUMN))->currentIndex();
    const int area = static_cast<QComboBox*>(GetDlgItem(IDC_AREA_COLUMN))->currentIndex();
    if (stand >= 0 && stand < static_cast<int>(standData_.size())) m_standColumn = standData_[stand];
    m_areaColumn = (area > 0 && area < static_cast<int>(areaData_.size())) ? areaData_[area] : -1;
    m_doNotShow = GetCheck(IDC_DO_NOT_SHOW);
    EndDialog(IDOK);
}

int RunDbfStandIdLandAreaDialog(const std::vector<CDbfStandIdLandArea::Column>& columns, int& standColumn,
                                int& areaColumn) {
    CDbfStandIdLandArea dialog(columns);
    dialog.m_standColumn = standColumn;
    dialog.m_areaColumn = areaColumn;
    if (dialog.DoModal() != IDOK) return 0;
    standColumn = dialog.m_standColumn;
    areaColumn = dialog.m_areaColumn;
    return dialog.m_doNotShow == 1 ? 2 : 1;
}

std::vector<CDbfStandIdLandArea::Column> DbfColumnList(const CDBaseFile& table) {
    std::vector<CDbfStandIdLandArea::Column> columns;
    for (const CDBaseFieldDescritptor& field : table.Fields()) columns.push_back({field.type, field.Name()});
    return columns;
}

// ---- the command's user interface ----

bool PolygonOverlayDialogs::RunSelections(OverlaySelections& selections) {
    CUserSelections dialog(owner_);
    dialog.m_selections = selections;
    if (dialog.DoModal() != IDOK) return false;
    selections = dialog.m_selections;
    return true;
}

std::vector<std::string> PolygonOverlayDialogs::ChooseShapeFiles() {
    const QStringList names = QFileDialog::getOpenFileNames(owner_, "Boundary Shape Overlay Open", QString(),
                                                            "Shape(*.shp) (*.shp);;All Files(*.*) (*)");
    std::vector<std::string> files;
    for (const QString& name : names) files.push_back(FromWidgetText(name));
    return files;
}
