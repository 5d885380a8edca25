#include "ui/grids/TreeFormShared.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/KeptValues.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "core/gui/DialogBase.h"
#include "core/gui/GridPrinting.h"
#include "core/gui/SpreadWrapper.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/CustomTreeCells.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/GridText.h"

namespace {

constexpr SSCOLORREF kLightYellow = 0x80FFFF;
constexpr SSCOLORREF kLightGreen = 0x82EB91;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::array<std::string, 5> GroupProductNames(const CQuorvelDoc& doc, const std::string& code) {
    std::array<std::string, 5> names;
    for (std::size_t i = 0; i < 5; ++i) names[i] = doc.ProductNames[i];
    const int s = FindSpeciesCode(code, static_cast<int>(kSpeciesCodeCapacity), doc.SpeciesCodes.data(), 0);
    if (s < 0) return names;
    const std::size_t g = doc.SpeciesGroup[static_cast<std::size_t>(s)];
    if (g >= kGroupTextCapacity) return names;
    const std::string* groupNames[4] = {&doc.GroupTexts1[g], &doc.GroupTexts2[g], &doc.GroupTexts3[g],
                                        &doc.GroupTexts4[g]};
    for (std::size_t i = 0; i < 4; ++i)
        if (!groupNames[i]->empty()) names[i + 1] = *groupNames[i];
    return names;
}

std::vector<std::string> SpeciesListCodes(const CQuorvelDoc& doc) {
    std::vector<std::string> codes;
    for (std::string code : doc.SpeciesCodes) {
        code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ',' || c == ' '; }), code.end());
        code = Trimmed(code);
        if (!code.empty()) codes.push_back(std::move(code));
    }
    return codes;
}

std::string SpeciesComboList(const CQuorvelDoc& doc) {
    std::string list;
    for (const std::string& code : SpeciesListCodes(doc)) {
        if (!list.empty()) list += '\t';
        list += code;
    }
    return list;
}

std::string CategoryComboList(const std::string* names, std::size_t capacity, int& count) {
    std::string out;
    count = 0;
    for (std::size_t i = 0; i < capacity && !names[i].empty(); ++i) {
        out += names[i] + '\t';
        ++count;
    }
    return out;
}

void ColourTreeRow(SpreadOCX_To_DLL& grid, const CQuorvelDoc& doc, bool colouring, std::size_t tree, int firstCol,
                   int lastCol, int gridRow) {
    if (!colouring) return;
    // The row is the wrapper's block; the cell operations after this one
    // set the cursor cell of their own.
    grid.SetCol(firstCol);
    grid.SetRow(gridRow);
    grid.SetCol2(lastCol);
    grid.SetRow2(gridRow);
    grid.SetBlockBorder(15, 1, 0);
    const std::uint8_t type = doc.TreeRecordType[tree];
    if (type == 2) {
        grid.SetBlockColor(kLightYellow, SS_COLOR_DEFAULT);
        if (doc.AlternateMeasurement == 2) SSSetLockRange(grid.GridWindow(), firstCol, gridRow, lastCol, gridRow, 1);
    } else if (type != 1) {
        grid.SetBlockColor(kLightGreen, SS_COLOR_DEFAULT);
    }
}

double TreeHeightDivisor() { return MeasurementSystem == 1 && MeterOrDM == 0 ? 10.0 : 1.0; }

std::string ShownTreeHeight(float feet) {
    return GridPrintf("%.1f", ConvertUnitsFloatIfMetric(feet, 0, UnitFootDecimetre, ToMetric) / TreeHeightDivisor());
}

float StoredTreeHeight(const std::string& text) {
    double x = StrtodC(text.c_str(), nullptr);
    if (TreeHeightDivisor() == 1.0) x = std::floor(x + 0.5);
    x = std::floor(x * TreeHeightDivisor() + 0.5);
    return ConvertUnitsFloatIfMetric(static_cast<float>(x), -1, UnitFootDecimetre, ToEnglish);
}

double PlotSizeMemory::Restore(double shownValue, int type, bool area) const {
    // The size's shown form is its display value with its plot type.
    auto form = [](double value, int plotType) { return ExactForm(value) + ' ' + std::to_string(plotType); };
    if (!valid) return ConvertUnits(shownValue, -1, area ? UnitAcreHectare : UnitBasalAreaPerAcre, ToEnglish);
    return KeptOrRead(form(shownValue, type), form(shown, typeIndex), stored, [&](const std::string&) {
        return ConvertUnits(shownValue, -1, area ? UnitAcreHectare : UnitBasalAreaPerAcre, ToEnglish);
    });
}

std::string EntryFormCaption(const PlotEntryFormFields& f) {
    char text[256];
    if (f.entryType == 2) {
        std::snprintf(text, sizeof text, "%s%u %s%d%s", "Single Plot Cruise Data Entry Form. Page ",
                      static_cast<unsigned>(f.currentPageSlot + 1), "of ", f.maxPages, ".");
        return text;
    }
    const char* state = (f.gpsVisitType & 0x80) ? "Unvisited" : (f.gpsVisitType & 0x40) ? "Inactive" : "Active";
    std::snprintf(text, sizeof text, "%s %ld%s %u %s%d%s%s, %s.", "Multiple Plot Cruise Data Entry Form. Plot",
                  static_cast<long>(f.currentPlot + 1), ", Page", static_cast<unsigned>(f.currentPageSlot + 1), "of ",
                  f.maxPages, ". Plot states: ", f.plotStatus == 1 ? "Kept" : "Deleted", state);
    return text;
}

void PrintEntryPage(SpreadOCX_To_DLL& grid, const PlotEntryFormFields& f) {
    const std::string title = GridPrintf("%s %ld%s %u %s%d%s", "Plot", static_cast<long>(f.currentPlot + 1), ", Page",
                                         static_cast<unsigned>(f.currentPageSlot + 1), "of ", f.maxPages, ".");
    PrintGridWithDialog(grid, nullptr, title, 1872, 2156);
}

bool PageMoveAllowed(const PlotEntryFormFields& f, int action) {
    if (action == kEntryNextPage && f.currentPageSlot >= f.maxPages - 1) {
        QuietMessageBox(GridPrintf("A maximum of %d pages is allowed.", f.maxPages));
        return false;
    }
    if (action == kEntryPreviousPage && f.currentPageSlot == 0) {
        QuietMessageBox("Page 1 is already visible.");
        return false;
    }
    return true;
}

void ConnectEntryNavigation(CDialog& form, PlotEntryFormFields& f, const std::function<void(int action)>& movePage,
                            const std::function<void()>& ok) {
    form.OnClicked(1314, [movePage] { movePage(kEntryNewPlot); });
    for (int action : {kEntryNextPage, kEntryPreviousPage}) {
        form.OnClicked(action == kEntryNextPage ? 1200 : 1298, [&f, movePage, action] {
            if (PageMoveAllowed(f, action)) movePage(action);
        });
    }
    for (int step : {1, -1}) {
        form.OnClicked(step == 1 ? 1602 : 1600, [&f, ok, step] {
            f.nextPlot = step;
            ok();
        });
    }
}

bool DiscardTypedTrees() {
    return QuietMessageBox("Discard the trees typed on this page?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

PlotInfoRequest BeginPlotInfoRequest(CQuorvelDoc* doc, const PlotEntryFormFields& f, int firstRun) {
    auto shown = [](const std::string& text) { return text == "Unknown" ? std::string() : text; };
    PlotInfoRequest request;
    request.document = doc;
    request.firstRun = firstRun;
    request.cruiseType = f.cruiseType;
    request.plotId = shown(f.plotId);
    request.stratumId = shown(f.stratumId);
    request.cruiserId = shown(f.cruiserId);
    request.latitude = f.latitude;
    request.longitude = f.longitude;
    request.elevation = f.elevation;
    if (doc) {
        request.plotSize = doc->PlotSize;
        request.pwPlotSize = doc->PwPlotSize;
        request.reproPlotSize = doc->ReproPlotSize;
        request.submerchPlotSize = doc->SubmerchPlotSize;
    }
    return request;
}

void TakePlotInfoIdentity(const PlotInfoRequest& request, PlotEntryFormFields& f) {
    auto taken = [](std::string text) {
        RemoveBlanksCommasBars(text);
        return text.empty() ? std::string("Unknown") : text;
    };
    f.plotId = taken(request.plotId);
    f.stratumId = taken(request.stratumId);
    f.cruiserId = taken(request.cruiserId);
    f.latitude = request.latitude;
    f.longitude = request.longitude;
    f.elevation = request.elevation;
}
