#pragma once
// The dialogs of the document's commands on custom fields: required fields, the
// security report, the custom information designer and custom strata. Each is a
// plain interface (see CommandDialog.h); the widget side installs its factory
// in CustomDialogs().
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/model/CustomFieldDefinition.h"

class CQuorvelDoc;

// "Rename and make standard fields required***" (template 291): the ten
// standard tract and plot labels, edited in place, and the required mask
// (bit k: standard field k, tract fields 0-4, plot fields 5-9).
class ISetRequiredFields : public CommandDialog {
public:
    std::uint32_t requiredMask = 0;
    std::array<std::string, 5>* tractLabels = nullptr;
    std::array<std::string, 5>* plotLabels = nullptr;
};

// "Security report" (template 289): how each plot record came about. The
// dialog loads plot i with readPlot and reads the plot fields pointed at.
class ISecurityReportDlg : public CommandDialog {
public:
    std::string documentRoot;
    int plotCount = 0;
    std::function<void(int)> readPlot;
    const std::string* plotId = nullptr;
    const std::int32_t* status = nullptr;      // 1 kept, else deleted
    const std::int16_t* timeOnPlot = nullptr;  // tenths, read as unsigned
    const std::uint8_t* gpsVisitType = nullptr;
    const std::string* cruiser = nullptr;
};

// The custom information designer (template 230) over one level's field
// definitions, which it edits in place; on OK the command stores the
// implement flag and, for trees, the three read-only masks. `changed` tells
// whether OK changed a definition or a tract value.
class ICustomInfoDesigner : public CommandDialog {
public:
    int level = 0;
    int implement = 0;
    CustomFieldDefinition fields;
    // Level 0 only: the tract's own values, reset by type on OK.
    std::string* tractStrings = nullptr;
    double* tractNumbers = nullptr;
    std::uint8_t* tractSelections = nullptr;
    std::array<std::uint32_t, 3> treeReadOnlyMasks{};
    int changed = 0;
};

// "Edit custom stratum information" (template 269): works on the
// document's stratum records itself; on OK the command stores the "Remove
// list on new document" flag. `changed` tells whether a record was written.
class ICustoStratumEdit : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int removeListOnNew = 0;
    int changed = 0;
};

// The factories of these dialogs (empty: not available).
struct CustomDialogFactories {
    std::function<std::unique_ptr<ISetRequiredFields>()> CSetRequiredFields;
    std::function<std::unique_ptr<ISecurityReportDlg>()> CSecurityReportDlg;
    std::function<std::unique_ptr<ICustomInfoDesigner>()> CCustomInfoDesigner;
    std::function<std::unique_ptr<ICustoStratumEdit>()> CCustoStratumEdit;
};
CustomDialogFactories& CustomDialogs();
