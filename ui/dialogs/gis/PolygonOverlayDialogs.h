#pragma once
// The dialogs of the stand-boundary overlay: the selection dialog of the
// overlay command (dialog 1000) and the chooser of the stand id and land area
// columns of a boundary table (dialog 310), with the overlay command's user
// interface built on them.
#include <string>
#include <vector>

#include "core/gui/DialogBase.h"
#include "io/gis/PolygonOverlayCommand.h"

class CDBaseFile;

// Dialog 1000 "Overlay polygon shape file creator.".
class CUserSelections : public CDialog {
public:
    enum {
        IDD = 1000, IDC_TABLE = 1000, IDC_STAND_COLUMN = 1001, IDC_DATABASE = 1002, IDC_SEARCH = 1004,
        IDC_AREA_COLUMN = 1005, IDC_AREA_UNIT = 1006, IDC_CALCULATE = 1007, IDC_SHAPE_COLUMN = 1008,
        IDC_HELP_LIST = 1527, IDC_BROWSE = 1584, IDC_SOURCE_SHAPEFILE = 2010, IDC_SOURCE_PERSONAL = 2011,
        IDC_SOURCE_FILEGDB = 2012
    };
    explicit CUserSelections(QWidget* parent = nullptr);

    OverlaySelections m_selections;

    // Enables the geodatabase controls when the source is not a shapefile.
    void ApplyEnabledState();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnBrowse();
};

// Dialog 310 "Boundary DBF stand id and land area columns".
class CDbfStandIdLandArea : public CDialog {
public:
    enum { IDD = 310, IDC_STAND_COLUMN = 1581, IDC_AREA_COLUMN = 1582, IDC_HELP_LIST = 1527, IDC_DO_NOT_SHOW = 1957 };
    // One column of the table: its dBASE type letter and name.
    struct Column {
        char type = 'C';
        std::string name;
    };
    CDbfStandIdLandArea(const std::vector<Column>& columns, QWidget* parent = nullptr);

    int m_standColumn = 0;  // column indexes, in and out; -1 land area: from the polygon
    int m_areaColumn = -1;
    int m_doNotShow = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<int> standData_, areaData_;  // the column index behind each entry
};

// 0 Cancel, 1 OK, 2 OK with "Do not show dialog again." ticked; the indexes
// are written back only after OK.
int RunDbfStandIdLandAreaDialog(const std::vector<CDbfStandIdLandArea::Column>& columns, int& standColumn,
                                int& areaColumn);
// The columns of an open boundary table, in table order, as the dialog lists them.
std::vector<CDbfStandIdLandArea::Column> DbfColumnList(const CDBaseFile& table);

// The overlay command's user interface: the selection dialog and the
// several-file open dialog, owned by the given window.
class PolygonOverlayDialogs : public PolygonOverlayUi {
public:
    explicit PolygonOverlayDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    bool RunSelections(OverlaySelections& selections) override;
    std::vector<std::string> ChooseShapeFiles() override;

private:
    QWidget* owner_;
};
