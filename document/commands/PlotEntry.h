#pragma once
// The step between the document's plot and tree store and the tree
// data-entry forms (CQuorvelDoc::EnterPlotData). The forms themselves live
// in ui/; the document reaches them through the form classes below, and the
// paper tally dialog and the volume-or-count question through services that
// ui/ installs. Tests install their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CQuorvelDoc;
class PaperTally;

// Entry action codes passed to and returned by EnterPlotData.
enum PlotEntryAction : int {
    kEntryEditPlot = -5,
    kEntryFirstNewPlot = -4,
    kEntryNewPlot = -3,
    kEntryNextPage = -2,
    kEntryPreviousPage = -1,
    kEntryNone = 0,
    kEntryPrintCreate = 100,
    kEntryPrintResult = 101,
};

// The values a form shows and edits for one page of one plot. EnterPlotData
// fills them before the form runs and reads the edited plot fields back
// after OK.
struct PlotEntryFormFields {
    // Set-up
    int mode = 0;           // 1: the form runs no plot-information step of its own
    int existingPlot = 0;   // 1: an existing plot is edited
    int plotInfoStep = 0;   // 1 while the entry step runs the form's plot-information step
    std::string documentPath;
    // Position
    int currentPlot = 0;
    int currentPageSlot = 0;
    int plotCount = 0;
    int pagesInUse = 0;
    int maxPages = 50;
    int treesPerPage = 20;
    int cruiseType = 0;
    int entryFormLayout = 0;
    int singlePlotLayout = 5;
    int entryType = 1;
    // Plot
    double plotSize = 0.0;
    std::int16_t pwPlotKind = 0;
    double pwPlotSize = 0.0;
    double submerchPlotSize = 0.0;
    float reproPlotSize = 0.0f;
    int plotTypeIndex = 0;
    std::uint16_t displayGrid = 0;
    std::int32_t plotStatus = 1;
    std::uint8_t formClassOption = 0;
    double latitude = 0.0, longitude = 0.0, elevation = 0.0;
    std::string stratumId, plotId, cruiserId, customDataString;
    std::string auxiliaryId;  // set by a field program's request while the form is open
    std::string stratumIdAlt, plotIdAlt, cruiserIdAlt;
    std::uint8_t gpsVisitType = 0, gpsVisitTypeAlt = 0;
    std::uint8_t specialConvention = 0;
    std::int16_t logsToFeet = 0, maxLogs = 0;
    // Stump form only
    std::uint8_t useHmForHtIfAge = 0, growthInterval = 0;
    std::uint16_t dbhPrecision = 0;
    // Results: -3 new plot, -2 next page, -1 previous page, 0 OK or Cancel;
    // the next-plot request +1, -1 or 0.
    int actionResult = 0;
    int nextPlot = 0;
};

// A data-entry form as the entry step drives it. The form edits the
// document's tree table of the current page in place (through `document`)
// and never touches the scratch files.
class PlotEntryForm {
public:
    virtual ~PlotEntryForm() = default;
    PlotEntryFormFields fields;
    CQuorvelDoc* document = nullptr;

    // Runs the form modally: 1 OK, 2 Cancel.
    virtual int DoModal() = 0;
    // The form's plot-information step for the plot; 1 when accepted.
    virtual int PromptPlotInfo(int newPlot) = 0;
    // Print uses: create hidden, then show plot sizes in display units.
    virtual void CreateHidden() {}
    virtual void PlotSizeToDisplayUnits() {}
};
// The standard tree form and the stump-cruise form.
class StandardEntryForm : public PlotEntryForm {};
class StumpEntryForm : public PlotEntryForm {};

// What ui/ installs for the entry step. A missing service counts as Cancel.
struct PlotEntryServices {
    // Runs the paper tally dialog on the tally for the plot (0-based);
    // returns 1 for OK.
    std::function<int(CQuorvelDoc&, PaperTally&, int plotIndex)> paperTally;
    // Asks "Volume Point" (0) or "Count only point" (1), preset to 1;
    // returns 1 for OK with the choice set.
    std::function<int(int& choice)> volumeOrCountPoint;
    // Makes the data-entry form for one pass: the stump form when stump is
    // true. Without it the plot commands enter nothing.
    std::function<std::unique_ptr<PlotEntryForm>(CQuorvelDoc&, bool stump)> entryForm;
    // Asks for a plot number (1-based, preset); returns 1 for OK.
    std::function<int(CQuorvelDoc&, int& plot)> plotNumber;
};
// The form the entry step is running now, of each kind (null when none). The
// field program's exchange gives the open form the identity of the plot it
// is visiting.
PlotEntryForm* OpenEntryForm(bool stump);

// Installs the services (null removes them); the caller keeps ownership.
void SetPlotEntryServices(const PlotEntryServices* services);
const PlotEntryServices* GetPlotEntryServices();

// Expected number of sampled plots among the first s of a cycle of n out of
// d: whole cycles give n each and the open cycle its rounded share. 0 for a
// denominator of 0.
std::int64_t ExpectedCycleCount(std::int64_t s, std::uint32_t numerator, std::uint32_t denominator);

// The entry start time of the plot being entered (seconds since 1970). The
// step's new-plot flag is NewPlotEntryActive (core/PlotEntryFlags.h), which
// the plot-information carry reset clears.
extern std::int64_t PlotEntryStartTime;
// 1 only while the entry step runs a new plot's plot-information step (the
// parameters dialog then offers the plot's tree defaults).
extern std::int32_t PlotInfoStepActive;
