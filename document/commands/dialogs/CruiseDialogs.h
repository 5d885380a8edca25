#pragma once
// The dialogs of the document's commands on the cruise: its parameters, the
// tract, the strata and the plots saved apart. Each is a plain interface (see
// CommandDialog.h); the widget side installs its factory in CruiseDialogs().
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/dialogs/CommandDialog.h"

class CQuorvelDoc;

// "Currently Active Cruise Parameters" (template 141).
class ICruisDlg : public CommandDialog {
public:
    // Read only by the dialog.
    int isLocked = 0;
    int noPlots = 0;
    std::uint32_t plotRecordCount = 0;
    int singlePlotLayout = 5;
    int useTotalBaInDoubleSampleRegressions = 0;
    std::array<std::string, 5> productDescriptors;
    // Exchanged.
    int entryFormLayout = 0;
    int cruiseType = 0;
    std::string defaultSpeciesCode;
    double plotSize = 0.0;
    int defaultTreeCount = 0;
    int growthInterval = 0;
    int sampleUnitCount = 0;
    int defaultProduct = 0;
    int confidencePercent = 0;
    int doValueAppraisal = 0;
    int reproPlotCount = 0;
    int submerchPlotCount = 0;
    float reproPlotSize = 0.0f;
    float submerchPlotSize = 0.0f;
    int dbhPrecisionIndex = 0;  // DbhPrecision - 1000
    int formClassOption = 0;
    int pulpwoodPlotType = 0;
    double pulpwoodPlotSize = 0.0;
    int usesSeparatePulpwoodSize = 0;
    float volumePointCost = 0.0f;
    float countPointCost = 0.0f;
    std::string siteIndexSpeciesCode;
    int siteIndexBaseAgeIndex = 0;
    int siteIndexForm = 0;
    std::array<float, 3> siteIndexCoefficients{};
    int useExpandedSiteIndex = 0;
    int expandedSiteIndexForm = 0;
    std::array<float, 6> expandedSiteIndexCoefficients{};
};

// "Tract Information" (template 147).
class ITractDlg : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int previous = 0;  // 1: read-only view of the previous cruise's tract
    int requiredFields = 0;
    std::array<std::string, 5> fieldCaptions;
    int customTractFieldCount = 0;
    int autoCustomDialogs = 0;
    int specialConvention = 0;  // not 0: the date is stored as "%m/%d/%y"
    int alternateMeasurementMode = 0;  // 2: the cruiser field reads "Auditor"
    double landArea = 0.0;
    std::string date, cruiser, name, location, owner, otherInfo;
    std::string templateId, stringOid1, stringOid2;
    std::int32_t integerOid1 = 0;
    std::int32_t integerOid2 = 0;
    int replaceOidWithName = 0;  // bit 1 of the tract flags
};

// "Select a subset of plots to save to a qvd document" (template 236): one
// entry per plot in plot order. On OK `selection` holds 1 for each chosen
// plot and 0 for the others; the keep flags stay as handed in.
class ISelectPlotSubset : public CommandDialog {
public:
    std::vector<std::string> plotIds, stratumIds;
    std::vector<std::uint8_t> keepFlags;  // 1 kept, 0 deleted
    std::vector<std::uint8_t> visitBytes;  // bit 7 not visited, bit 6 deactivated
    std::vector<std::uint8_t> selection;
};

// "Cruise file combine list" (template 133): an ordered list of file paths.
// On OK the list is replaced by the dialog's entries (sorted) and count is
// their number; Cancel leaves both as they were.
class IStrataList : public CommandDialog {
public:
    // -10 documents with a replacement template, 0 cruise documents,
    // 1 exchange templates, 2 ASCII cruise files.
    int mode = 0;
    std::vector<std::string> list;
    int count = 0;  // in: how many entries of the list are shown
    std::string templatePath;  // mode -10
};

// The factories of these dialogs (empty: not available).
struct CruiseDialogFactories {
    std::function<std::unique_ptr<ICruisDlg>()> CCruisDlg;
    std::function<std::unique_ptr<ITractDlg>()> CTractDlg;
    std::function<std::unique_ptr<ISelectPlotSubset>()> CSelectPlotSubset;
    std::function<std::unique_ptr<IStrataList>()> CStrataList;
};
CruiseDialogFactories& CruiseDialogs();

// "Save by stratum, plot ID, measurement time ID, or audit ID" (template
// 198): the split of a cruise by a plot key (split mode) or by measurement
// time (measurementMode 1; auditMode 1 for an audit cruise). Its factory slot
// is its own (empty: the dialog is not available).
class ISaveByStratum : public CommandDialog {
public:
    std::string folder;
    int splitChoice = 0;  // 0 stratum, 1 plot id, 2 custom plot column, 3 measurement time
    int estimateArea = 1;
    int retainCurrentDead = 1;
    int retainPreviousDead = 1;
    int stripMeasurementIds = 0;
    int copyPreviousDbh = 0;
    std::string crewMask;
    // In: the entry chosen in the custom column list; out (choice 2): the
    // custom plot field it names.
    int customField = 0;
    int replaceTractName = 0;
    int replaceOidText = 0;
    int measurementMode = 0;
    int auditMode = 0;
    int crewSplit = 0;  // a crew split: only the folder is asked for
    // The custom plot fields a split can group by (in use, type 0 to 3,
    // named), in field order, with their field indexes.
    std::vector<std::string> customFieldNames;
    std::vector<int> customFieldIndexes;
};

std::function<std::unique_ptr<ISaveByStratum>()>& SaveByStratumFactory();
