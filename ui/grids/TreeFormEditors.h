#pragma once
// The dialogs the tree form opens that belong to other parts of the
// program, each reached through one call with exactly what the form hands
// over and takes back. The program installs the real dialogs; tests install
// fakes. A missing editor counts as Cancel (0).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CQuorvelDoc;

// The plot information dialog for the plot in the form.
struct PlotInfoRequest {
    CQuorvelDoc* document = nullptr;
    int firstRun = 0;  // 1 for a new plot's first step
    int cruiseType = 0;
    // The identifying texts ("Unknown" is handed over empty) and position.
    std::string plotId, stratumId, cruiserId;
    double latitude = 0.0, longitude = 0.0, elevation = 0.0;
    // Plot sizes in stored (English) units.
    double plotSize = 0.0, pwPlotSize = 0.0, submerchPlotSize = 0.0;
    float reproPlotSize = 0.0f;
    int plotTypeIndex = 0, pwPlotTypeIndex = 0;
    // Way point of the plot's position (-1 none), for the dialog's lookup.
    int matchingWayPoint = -1;
    // Out: set when the dialog changed the plot's parameters; the sizes and
    // type indexes above then hold the new values.
    int parametersChanged = 0;
};

// The grade dialogs of a tree (the quick grade dialog when quickGrade is 1).
struct TreeGradeRequest {
    std::string segment;  // in and out: the tree's 200-character segment string
    int product = 0;      // the product index, graded form 5-9
    std::array<std::string, 10> gradeNames;
    std::array<std::string, 11> productTexts;  // five names, five "G-" names, "Cull"
    int specialConvention = 0;
    int quickGrade = 0;
    // Special convention 28: custom field 2's items, the unit kind of U3
    // (1 feet, 2 diameter, 0 other) and U2's index in the items.
    std::string itemList;
    int unitKind = 0;
    int itemIndex = 0;
    // The document's default segment string: the base a quick-grade text is
    // written over.
    std::string defaultSegment;
};

// The sample cycles and column sets dialog: fractions and deploy switches.
struct ColumnCyclesRequest {
    unsigned sampleNumerator = 1, sampleDenominator = 2;
    unsigned doubleNumerator = 1, doubleDenominator = 4;
    unsigned sampleDeploy = 0, doubleDeploy = 0;
};

// The stump grid's displayed columns and order ("Display columns"): the two
// display words, the order text and the fixed-columns value.
struct StumpColumnsRequest {
    std::uint32_t low = 0, high = 0, fixedColumns = 0;
    std::string order;
};

struct TreeFormEditors {
    std::function<int(PlotInfoRequest&)> plotInfo;
    std::function<int(TreeGradeRequest&)> grades;
    std::function<int(ColumnCyclesRequest&)> columnCycles;
    // After accepted cycle values: write them to the profile and refresh the
    // document's settings copies.
    std::function<void()> columnCyclesSaved;
    // Latitude/longitude text "%.9lf:%.9lf:%.2lf" (empty: none).
    std::function<int(std::string& text, int col, int row, bool readOnly)> latLng;
    std::function<int(std::string& text, int col, int row, bool readOnly)> barcode;
    // In the packed value (-1 when none); out the new value, or cleared.
    std::function<int(std::int64_t& value, bool& cleared, int col, int row, bool readOnly)> dateTime;
    std::function<int(StumpColumnsRequest&)> stumpColumns;
};
// Installs the editors (null removes them); the caller keeps ownership.
void SetTreeFormEditors(const TreeFormEditors* editors);
const TreeFormEditors* GetTreeFormEditors();
