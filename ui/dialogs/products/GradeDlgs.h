#pragma once
// The grading dialogs: the grade measure options (template 193), the quick
// grade text of a tree (template 116) and the manual merchandising editor of
// a tree's segments (template 117); and the tree form's grade editor that
// chooses between the last two.
#include <array>
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/GradeSegments.h"

class CSpreadGrid;
class IGradeOptions;
struct TreeGradeRequest;

class CGradeOptions : public CDialog {
public:
    static constexpr int kSegmentTypeId = 1067;
    static constexpr int kStopperId = 1066;
    static constexpr int kUnitAreaReportId = 1562;
    static constexpr int kTotalTractReportId = 1563;
    static constexpr int kByProductReportId = 1564;
    static constexpr int kByDbhReportId = 1565;
    static constexpr int kByProductAndDbhReportId = 1566;
    static constexpr int kSeparatePricesId = 1567;
    static constexpr int kQuickGradeId = 1739;
    static constexpr int kAutoGradeId = 1740;
    static constexpr int kEnglishLengthId = 1929;
    static constexpr int kMetricLengthId = 1930;
    static constexpr int kTitleId = 1012;
    static constexpr int kOkId = 1000;

    explicit CGradeOptions(QWidget* parent = nullptr);

    int defaultSegmentType = 0;
    int defaultStopper = 0;
    int printUnitAreaGradeReport = 0;
    int printTotalTractGradeReport = 0;
    int keepSeparatePricesByProduct = 0;
    int gradeReportsByProduct = 0;
    int gradeReportsByDbh = 0;
    int gradeReportsByProductAndDbh = 0;
    int useQuickGrade = 0;
    int autoGrade = 0;
    int englishLogLength = 16;  // feet, 2..32
    int metricLogLength = 50;   // decimetres, 6..100
    int mode = 1;               // 1 "Default grade options:", 0 "Current grade options:"

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange& dx) override;
};

// The grade options dialog behind the document's "Grade Parameters".
std::unique_ptr<IGradeOptions> MakeGradeOptions();

class CQuickGrade : public CDialog {
public:
    static constexpr int kTextId = 1130;
    static constexpr int kLastLengthId = 1129;
    static constexpr int kStopperId = 1066;
    static constexpr int kStumpId = 1043;
    static constexpr int kTopDiameterId = 1059;
    static constexpr int kProductId = 1135;

    explicit CQuickGrade(QWidget* parent = nullptr);

    std::string text;
    double lastLogLength = 0.0;
    int stopper = -1;
    float stumpHeight = 0.5f;
    unsigned brokenTopDiameter = 0;
    int product = -1;  // graded position 5..9 in and out
    // The opener's product labels; entries 5 to 9 are the graded products.
    const std::array<std::string, 11>* productTexts = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    double maxLastLength_;
    float maxStump_;
    unsigned maxTopDiameter_;
};

class CGradeSegmentSS : public CDialog {
public:
    static constexpr int kGridId = 1004;
    static constexpr int kOkId = 1000;
    static constexpr int kDeleteId = 1042;
    static constexpr int kStumpId = 1043;
    static constexpr int kStumpLabelId = 1044;
    static constexpr int kTopDiameterId = 1059;
    static constexpr int kStopperId = 1066;
    static constexpr int kProductId = 1135;

    explicit CGradeSegmentSS(QWidget* parent = nullptr);
    ~CGradeSegmentSS() override;

    std::string segment = std::string(200, '\0');
    std::array<std::string, 10> gradeNames;
    const std::array<std::string, 11>* productTexts = nullptr;
    int product = -1;  // graded position 5..9 in and out
    int specialConvention = 0;
    int defaultDefectType = 0;
    int defaultSort = 0;

    SpreadOCX_To_DLL& Grid() { return grid_; }
    void OnOkButton();
    void OnDeleteButton();
    // Convention 25: fills the next row up to the total length; leavingRow
    // is the row the cursor leaves (0 for the stump edit's loss of focus).
    void CompleteLengths(int leavingRow);
    // The grid's leave-cell notice; nonzero keeps the cursor.
    int OnGridLeaveCell(int col, int row, int newCol, int newRow);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}

private:
    std::string Cell(int col, int row);
    void SetCell(int col, int row, const std::string& text);

    CSpreadGrid* gridControl_;
    SpreadOCX_To_DLL grid_;
    float openingStump_ = 0.0f;
    int initialising_ = 0;
};

// The tree form's grade editor: the quick grade dialog when requested and
// the tree's segments can be written as text, else the manual editor.
int RunTreeGradeEditor(TreeGradeRequest& request);
