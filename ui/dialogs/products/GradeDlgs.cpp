#include "ui/dialogs/products/GradeDlgs.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/commands/dialogs/ProductDialogs.h"
#include "document/model/GridVocabulary.h"
#include "document/model/QuickGradeCodec.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/TreeFormEditors.h"

namespace {

const std::vector<std::string> kStopperTexts = {"PW", "SW", "HM", "BR"};

std::vector<std::string> GradedProductLabels(const std::array<std::string, 11>* texts) {
    std::vector<std::string> labels;
    for (std::size_t i = 5; i < 10; ++i) labels.push_back(texts != nullptr ? (*texts)[i] : std::string());
    return labels;
}

// The value right-aligned in width characters with one decimal.
std::string OneDecimal(double value, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.1f", width, value);
    return text;
}

}  // namespace

// ---- grade measure options --------------------------------------------------------

CGradeOptions::CGradeOptions(QWidget* parent) : CDialog(193, parent) {
    SetEnterDoesNothing(true);
    setWindowTitle("Grade measure options");
    AddLabel(kTitleId, "", 7, 5, 200, 10);
    AddLabel(1800, "Default segment type", 7, 20, 90, 10);
    AddCombo(kSegmentTypeId, 100, 18, 60, 100);
    AddLabel(1801, "Default stopper height", 7, 36, 90, 10);
    AddCombo(kStopperId, 100, 34, 60, 60);
    AddCheck(kUnitAreaReportId, "Print unit area grade report", 7, 52, 200, 10);
    AddCheck(kTotalTractReportId, "Print total tract grade report", 7, 64, 200, 10);
    AddCheck(kSeparatePricesId, "Keep separate log grade prices  by tree product", 7, 76, 200, 10);
    AddCheck(kByProductReportId, "Print grade reports by tree product", 7, 88, 200, 10);
    AddCheck(kByDbhReportId, "Print grade reports by dbh class", 7, 100, 200, 10);
    AddCheck(kByProductAndDbhReportId, "Print grade reports by product, and dbh class", 7, 112, 200, 10);
    AddCheck(kQuickGradeId, "Use quick grade dialog", 7, 124, 100, 10);
    AddCheck(kAutoGradeId, "Auto grade", 110, 124, 90, 10);
    AddGroupBox(1802, "Quick grade default log lengths", 7, 138, 200, 32);
    AddLabel(1803, "English/Feet", 12, 152, 50, 10);
    AddEdit(kEnglishLengthId, 62, 150, 30, 12);
    AddLabel(1804, "Metric/Decimeters", 100, 152, 65, 10);
    AddEdit(kMetricLengthId, 165, 150, 30, 12);
    AddButton(kOkId, "OK", 7, 176, 50, 14, true);
    AddButton(2, "Cancel", 65, 176, 50, 14);
    OnClicked(kOkId, [this] {
        if (UpdateData(true)) EndDialog(static_cast<int>(IDOK));
    });
}

bool CGradeOptions::OnInitDialog() {
    SetItemText(kTitleId, mode == 1 ? "Default grade options:" : "Current grade options:");
    SetListItems(kSegmentTypeId, {"SW", "PW", "CULL", "TIP", "LG_1", "LG_2", "LG_3", "LG_4", "LG_5", "LG_6",
                                  "LG_7", "LG_8", "LG_9", "LG10"});
    SetListItems(kStopperId, kStopperTexts);
    UpdateData(false);
    return true;
}

void CGradeOptions::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kSegmentTypeId, defaultSegmentType);
    dx.ComboIndex(kStopperId, defaultStopper);
    dx.Check(kUnitAreaReportId, printUnitAreaGradeReport);
    dx.Check(kTotalTractReportId, printTotalTractGradeReport);
    dx.Check(kSeparatePricesId, keepSeparatePricesByProduct);
    dx.Check(kByProductReportId, gradeReportsByProduct);
    dx.Check(kByDbhReportId, gradeReportsByDbh);
    dx.Check(kByProductAndDbhReportId, gradeReportsByProductAndDbh);
    dx.Check(kQuickGradeId, useQuickGrade);
    dx.Check(kAutoGradeId, autoGrade);
    dx.Int(kEnglishLengthId, englishLogLength, 2, 32);
    dx.Int(kMetricLengthId, metricLogLength, 6, 100);
}

namespace {

class GradeOptionsCommand : public IGradeOptions {
public:
    int DoModal() override {
        CGradeOptions d;
        d.mode = defaultOptions;
        d.defaultSegmentType = defaultSegmentType;
        d.defaultStopper = defaultStopperHeight;
        d.printUnitAreaGradeReport = printUnitAreaGradeReport;
        d.printTotalTractGradeReport = printTotalTractGradeReport;
        d.keepSeparatePricesByProduct = keepSeparateGradePricesByProduct;
        d.gradeReportsByProduct = gradeReportsByProduct;
        d.gradeReportsByDbh = gradeReportsByDbh;
        d.gradeReportsByProductAndDbh = gradeReportsByProductAndDbh;
        d.useQuickGrade = useQuickGrade;
        d.autoGrade = autoGrade;
        d.englishLogLength = quickGradeLengthEnglish;
        d.metricLogLength = quickGradeLengthMetric;
        const int result = d.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        defaultSegmentType = d.defaultSegmentType;
        defaultStopperHeight = d.defaultStopper;
        printUnitAreaGradeReport = d.printUnitAreaGradeReport;
        printTotalTractGradeReport = d.printTotalTractGradeReport;
        keepSeparateGradePricesByProduct = d.keepSeparatePricesByProduct;
        gradeReportsByProduct = d.gradeReportsByProduct;
        gradeReportsByDbh = d.gradeReportsByDbh;
        gradeReportsByProductAndDbh = d.gradeReportsByProductAndDbh;
        useQuickGrade = d.useQuickGrade;
        autoGrade = d.autoGrade;
        quickGradeLengthEnglish = d.englishLogLength;
        quickGradeLengthMetric = d.metricLogLength;
        return result;
    }
};

}  // namespace

std::unique_ptr<IGradeOptions> MakeGradeOptions() { return std::make_unique<GradeOptionsCommand>(); }

// ---- quick grade --------------------------------------------------------------------

CQuickGrade::CQuickGrade(QWidget* parent) : CDialog(116, parent) {
    setWindowTitle("Quick Gade");
    const bool metric = MeasurementSystem == 1;
    maxLastLength_ = metric ? 255.0 : 80.0;
    maxStump_ = metric ? 75.0f : 24.5f;
    maxTopDiameter_ = metric ? 252u : 99u;
    AddLabel(1810, "Grds", 7, 7, 30, 10);
    AddEdit(kTextId, 40, 5, 90, 12);
    AddLabel(1811, "Last llen", 140, 7, 35, 10);
    AddEdit(kLastLengthId, 178, 5, 35, 12);
    AddLabel(1812, "StopH", 7, 23, 30, 10);
    AddCombo(kStopperId, 40, 21, 40, 60);
    AddLabel(1813, "SHt", 88, 23, 20, 10);
    AddEdit(kStumpId, 108, 21, 30, 12);
    AddLabel(1814, "BrkTD", 145, 23, 28, 10);
    AddEdit(kTopDiameterId, 178, 21, 35, 12);
    AddCombo(kProductId, 7, 37, 120, 80);
    const char* help[] = {"1, ...,9, 0 = grades 1 to 9, 10 in  logs", "p = 1 log length of pulpwood",
                          "s = 1 log length of ungraded saw wood", "c, d, e, f = cull lengths in 1/4 log increments",
                          "t = tip section",
                          "All logs to the default stopper top must be listed. The last log can be any length."};
    for (int i = 0; i < 6; ++i) AddLabel(1820 + i, help[i], 7, 54 + 11 * i, 220, 10);
    AddButton(1, "OK", 7, 124, 50, 14, true);
    AddButton(2, "Cancel", 65, 124, 50, 14);
}

void CQuickGrade::DoDataExchange(CDataExchange& dx) {
    dx.Text(kTextId, text, 20);
    dx.Double(kLastLengthId, lastLogLength, 0.0, maxLastLength_);
    dx.ComboIndex(kStopperId, stopper);
    dx.Float(kStumpId, stumpHeight, 0.0f, maxStump_);
    dx.UInt(kTopDiameterId, brokenTopDiameter, 0u, maxTopDiameter_);
    dx.ComboIndex(kProductId, product);
}

bool CQuickGrade::OnInitDialog() {
    SetListItems(kStopperId, kStopperTexts);
    if (product > 4) product -= 5;
    SetListItems(kProductId, GradedProductLabels(productTexts));
    // The transfer that follows shows every member as its exchange writes it.
    SetItemText(kStumpId, stumpHeight > 0.0f ? OneDecimal(stumpHeight, 5) : "");
    UpdateData(false);
    return true;
}

void CQuickGrade::OnOK() {
    if (!UpdateData(true)) return;
    if (ValidateGradeCode(text, 1) != 1) return;
    product += 5;
    EndDialog(static_cast<int>(IDOK));
}

// ---- manual merchandising -------------------------------------------------------------

namespace {

class SegmentNotify : public ISpreadNotify {
public:
    explicit SegmentNotify(CGradeSegmentSS* dialog) : dialog_(dialog) {}
    bool LeaveCell(HSPREAD, int col, int row, int newCol, int newRow) override {
        return dialog_->OnGridLeaveCell(col, row, newCol, newRow) != 0;
    }

private:
    CGradeSegmentSS* dialog_;
};

constexpr int kRows = 20;
constexpr int kLengthCol = 1, kTypeCol = 2, kDefectCol = 3, kDefectTypeCol = 4, kSortCol = 5;
constexpr int kMaxSort = 63;

}  // namespace

CGradeSegmentSS::CGradeSegmentSS(QWidget* parent) : CDialog(117, parent) {
    SetEnterDoesNothing(true);
    setWindowTitle("Manual merchandising");
    gridControl_ = new CSpreadGrid;
    AddControl(kGridId, gridControl_);
    gridControl_->setGeometry(MapDialogRect(7, 7, 190, 200));
    AddLabel(kStumpLabelId, "Stump ht", 205, 9, 40, 10);
    AddEdit(kStumpId, 250, 7, 35, 12);
    AddLabel(1045, "Broken\nTop dia.", 205, 25, 40, 18);
    AddEdit(kTopDiameterId, 250, 27, 35, 12);
    AddLabel(1046, "Stopper", 205, 47, 40, 10);
    AddCombo(kStopperId, 250, 45, 35, 60);
    AddLabel(1047, "Seg len ", 205, 63, 40, 10);
    AddCombo(kProductId, 205, 75, 80, 80);
    AddButton(kOkId, "OK", 205, 100, 50, 14, true);
    AddButton(kDeleteId, "Delete", 205, 118, 50, 14);
    AddButton(2, "Cancel", 205, 136, 50, 14);
    OnClicked(kOkId, [this] { OnOkButton(); });
    OnClicked(kDeleteId, [this] { OnDeleteButton(); });
    OnFocusLost(kStumpId, [this] {
        if (specialConvention == SpecialConvention25) CompleteLengths(0);
    });
    SSSetNotify(gridControl_, new SegmentNotify(this));
}

CGradeSegmentSS::~CGradeSegmentSS() {
    ISpreadNotify* notify = gridControl_->Notify();
    SSSetNotify(gridControl_, nullptr);
    delete notify;
}

std::string CGradeSegmentSS::Cell(int col, int row) { return grid_.GetCellTextAt(col, row); }

void CGradeSegmentSS::SetCell(int col, int row, const std::string& text) { grid_.SetCellTextAt(col, row, text); }

bool CGradeSegmentSS::OnInitDialog() {
    initialising_ = 1;
    const bool metric = MeasurementSystem == 1;
    LoadGridLayoutFile(gridControl_, GridLayoutFilePath("IDD_GRADE_SEGMENT_SS.ss6"));
    grid_.AttachControl(gridControl_);
    grid_.SetMaxRows(kRows);
    grid_.SetMaxCols(5);
    SetGridColumnHeaders(grid_, GradeSegmentGridTitles);
    const bool conventionColumns = specialConvention == SpecialConvention28;
    for (int col : {kDefectTypeCol, kSortCol}) {
        grid_.SetCol(col);
        grid_.SetRow(-1);
        grid_.SetColHidden(conventionColumns ? 0 : 1);
    }
    std::string types = "SW\tPW\tCULL\tTIP\t";
    for (const std::string& name : gradeNames) types += name + "\t";
    grid_.SetBlockMode(1);
    grid_.SetRow(1);
    grid_.SetRow2(kRows);
    grid_.SetCol(kTypeCol);
    grid_.SetCol2(kTypeCol);
    grid_.SetComboCell(types);
    grid_.SetCol(kDefectTypeCol);
    grid_.SetCol2(kDefectTypeCol);
    grid_.SetComboCell("%\tL\tD\t");
    // The sort value has six bits in the segment string.
    grid_.SetCol(kSortCol);
    grid_.SetCol2(kSortCol);
    grid_.SetCellTypeByKind(kCellWholeNumber, nullptr, 64, 0, kMaxSort, 0, 0);
    grid_.SetCol(kLengthCol);
    grid_.SetCol2(kLengthCol);
    grid_.SetCellTypeByKind(kCellWholeNumber, nullptr, 64, 0, metric ? 302 : 99, 0, 0);
    grid_.SetBlockMode(0);
    static const char* kHeads[6] = {"Seg", "Len ", "Grade", "Def", "DTyp", "Sort"};
    for (int c = 0; c <= 5; ++c) SetCell(c, 0, kHeads[c]);

    const GradeSegmentValues v = ReadGradeSegments(segment, specialConvention, defaultDefectType, defaultSort);
    for (int r = 1; r <= kRows; ++r) {
        const GradeSegmentRow& row = v.rows[static_cast<std::size_t>(r - 1)];
        SetCell(kLengthCol, r, row.length > 0 ? std::to_string(row.length) : "");
        grid_.SetCol(kTypeCol);
        grid_.SetRow(r);
        grid_.SetValueInt(row.type);
        SetCell(kDefectCol, r, row.defect > 0 ? std::to_string(row.defect) : "");
        grid_.SetCol(kDefectTypeCol);
        grid_.SetValueInt(row.defectType);
        SetCell(kSortCol, r, std::to_string(row.sort));
    }
    SetItemText(kStumpId, v.stumpHeight > 0.0f ? OneDecimal(v.stumpHeight, 4) : "");
    char diameter[16] = "";
    if (v.brokenTopDiameter != 0) std::snprintf(diameter, sizeof diameter, "%3u", static_cast<unsigned>(v.brokenTopDiameter));
    SetItemText(kTopDiameterId, diameter);
    SetListItems(kStopperId, kStopperTexts);
    SetListItems(kProductId, GradedProductLabels(productTexts));
    if (product > 4) product -= 5;
    openingStump_ = v.stumpHeight;
    if (specialConvention == SpecialConvention25) SetItemText(kStumpLabelId, "T Len");
    int stopper = v.stopper;
    CDataExchange dx(this, false);
    dx.ComboIndex(kStopperId, stopper);
    dx.ComboIndex(kProductId, product);
    initialising_ = 0;
    return true;
}

void CGradeSegmentSS::OnOkButton() {
    const bool metric = MeasurementSystem == 1;
    GradeSegmentValues v;
    int stopper = 0;
    {
        CDataExchange dx(this, true);
        dx.ComboIndex(kStopperId, stopper);
        dx.ComboIndex(kProductId, product);
    }
    for (int r = 1; r <= kRows; ++r) {
        GradeSegmentRow& row = v.rows[static_cast<std::size_t>(r - 1)];
        struct Field {
            int col;
            int max;
            int* value;
        } fields[] = {{kSortCol, kMaxSort, &row.sort},
                      {kLengthCol, metric ? 302 : 99, &row.length},
                      {kDefectCol, 99, &row.defect}};
        for (const Field& f : fields) {
            std::string text = Cell(f.col, r);
            const int value = ParseBoundedInteger(text, f.max);
            if (value < 0) {
                grid_.GoToCell(f.col, r);
                return;
            }
            *f.value = value;
        }
        grid_.SetCol(kTypeCol);
        grid_.SetRow(r);
        row.type = std::max(grid_.GetValueInt(), 0);  // an empty cell is saw wood
        grid_.SetCol(kDefectTypeCol);
        row.defectType = std::max(grid_.GetValueInt(), 0);
    }
    if (specialConvention == SpecialConvention25) {
        v.stumpHeight = openingStump_;
    } else {
        std::string text = TrimWhiteSpace(GetItemText(kStumpId));
        double stump = 0.0;
        const double max = metric ? 74.5 : 24.5;
        if (!ParseDoubleStrict(text, stump) || stump < 0.0 || stump > max) {
            char message[96];
            std::snprintf(message, sizeof message, "Enter a number between %.1lf, and %.1lf", 0.0, max);
            QuietMessageBox(message, MB_OK);
            FocusItem(kStumpId);
            return;
        }
        v.stumpHeight = static_cast<float>(stump);
    }
    std::string topText = GetItemText(kTopDiameterId);
    const int top = ParseBoundedInteger(topText, metric ? 254 : 100);
    if (top < 0) {
        FocusItem(kTopDiameterId);
        return;
    }
    v.brokenTopDiameter = top;
    v.stopper = std::max(stopper, 0);
    segment = BuildGradeSegmentString(v, segment);
    product += 5;
    EndDialog(static_cast<int>(IDOK));
}

void CGradeSegmentSS::OnDeleteButton() {
    if (QuietMessageBox("Are you sure?", MB_YESNO) != static_cast<int>(IDYES)) return;
    if (segment.size() < 200) segment.resize(200, '\0');
    segment[0] = 2;
    EndDialog(static_cast<int>(IDOK));
}

void CGradeSegmentSS::CompleteLengths(int leavingRow) {
    double totalLength = 0.0;
    std::string text = GetItemText(kStumpId);
    ParseDoubleStrict(text, totalLength);
    const int t = static_cast<int>(totalLength + 0.5);
    double sum = 0.0;
    int last = 0;
    for (int r = 1; r <= kRows; ++r) {
        double value = 0.0;
        std::string cell = Cell(kLengthCol, r);
        if (ParseDoubleStrict(cell, value) && value > 0.0) {
            sum += value;
            last = r;
        }
    }
    if (last == 0) return;
    const int s = static_cast<int>(sum + 0.5);
    if (t > s && last < kRows) {
        SetCell(kLengthCol, last + 1, std::to_string(t - s));
    } else if (t == s && leavingRow > last) {
        OnOkButton();
    }
}

int CGradeSegmentSS::OnGridLeaveCell(int col, int row, int, int) {
    if (initialising_ || specialConvention != SpecialConvention25 || col != kLengthCol) return 0;
    CompleteLengths(row);
    return 0;
}

// ---- the tree form's grade editor --------------------------------------------------------

int RunTreeGradeEditor(TreeGradeRequest& request) {
    if (request.quickGrade == 1) {
        QuickGradeValues values;
        if (DecodeSegmentStringToQuickGrade(request.segment, values) == 1) {
            CQuickGrade d;
            d.text = values.text;
            d.lastLogLength = values.lastLogLength;
            d.stopper = values.stopper;
            d.stumpHeight = values.stumpHeight;
            d.brokenTopDiameter = values.brokenTopDiameter;
            d.product = request.product;
            d.productTexts = &request.productTexts;
            const int result = d.DoModal();
            if (result != static_cast<int>(IDOK)) return result;
            values.text = d.text;
            values.lastLogLength = d.lastLogLength;
            values.stopper = std::max(d.stopper, 0);
            values.stumpHeight = d.stumpHeight;
            values.brokenTopDiameter = d.brokenTopDiameter;
            request.segment = EncodeQuickGradeToSegmentString(request.defaultSegment, values, request.segment);
            request.product = d.product;
            return result;
        }
    }
    CGradeSegmentSS d;
    d.segment = request.segment;
    d.gradeNames = request.gradeNames;
    d.productTexts = &request.productTexts;
    d.product = request.product;
    d.specialConvention = request.specialConvention;
    // Convention 28: the unit kind (1 feet, 2 diameter) is the defect type
    // ("L", "D"), the item's index the sort value.
    d.defaultDefectType = request.unitKind;
    d.defaultSort = request.itemIndex;
    const int result = d.DoModal();
    if (result == static_cast<int>(IDOK)) {
        request.segment = d.segment;
        request.product = d.product;
    }
    return result;
}
