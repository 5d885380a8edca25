#include "document/commands/PlotEntry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "core/CruiseCodes.h"
#include "core/PlotEntryFlags.h"
#include "core/QuietMessageBox.h"
#include "document/commands/OptionDialogCommands.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PaperTallyConversion.h"
#include "document/model/QuorvelDoc.h"

std::int64_t PlotEntryStartTime = 0;
std::int32_t PlotInfoStepActive = 0;

namespace {

constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;

const PlotEntryServices* g_services = nullptr;

// The counters the preparation of the new plot in the form incremented, so
// that a cancelled plot takes back exactly those.
std::array<bool, 8> g_countedNewPlot{};

// The plot the document stood on before the new plot's preparation moved it
// to the new one: a cancelled new plot goes back to it.
struct PlotBeforeNewPlot {
    std::int32_t plot = 0;
    std::uint16_t pageSlot = 0;
    std::int16_t pagesInUse = 0;
};
PlotBeforeNewPlot g_beforeNewPlot;

PlotEntryForm* g_openStandardForm = nullptr;
PlotEntryForm* g_openStumpForm = nullptr;

// Names a form as the open one of its kind while it runs.
class OpenFormScope {
public:
    OpenFormScope(PlotEntryForm*& slot, PlotEntryForm* form) : slot_(slot), previous_(slot) { slot_ = form; }
    ~OpenFormScope() { slot_ = previous_; }
    OpenFormScope(const OpenFormScope&) = delete;
    OpenFormScope& operator=(const OpenFormScope&) = delete;

private:
    PlotEntryForm*& slot_;
    PlotEntryForm* previous_;
};

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool IsBackupResult(int result) { return result == kEntryNewPlot || result == kEntryNone; }

struct Fraction {
    std::uint32_t numerator;
    std::uint32_t denominator;
};
Fraction Unpack(std::uint32_t packed) { return {packed >> 16, packed & 0xFFFFu}; }

}  // namespace

void SetPlotEntryServices(const PlotEntryServices* services) { g_services = services; }
const PlotEntryServices* GetPlotEntryServices() { return g_services; }

PlotEntryForm* OpenEntryForm(bool stump) { return stump ? g_openStumpForm : g_openStandardForm; }

std::int64_t ExpectedCycleCount(std::int64_t s, std::uint32_t numerator, std::uint32_t denominator) {
    if (denominator == 0) return 0;
    const std::int64_t d = denominator;
    const std::int64_t n = numerator;
    const std::int64_t r = s % d;
    std::int64_t v = (s - r) / d * n;
    if (r > 0) {
        const auto x = static_cast<std::int64_t>(
            std::floor(static_cast<double>(n) * static_cast<double>(r) / static_cast<double>(d) + 0.5));
        v += std::min(x, r);
    }
    return v;
}

namespace {

// The paper tally of an existing plot: its tally trees are collected, edited
// in the dialog, written back and completed with the new counts.
void RunPaperTallyOnEdit(CQuorvelDoc& doc) {
    if (!g_services || !g_services->paperTally) return;
    // Under the two-inch tally convention the tally opens with 2-inch classes.
    ApplyConvention8Settings(doc, 1);
    PaperTally tally;
    CollectPaperTally(doc, tally);
    if (g_services->paperTally(doc, tally, doc.CurrentPlot) == 1) {
        WriteBackPaperTally(doc, tally);
        ConvertPaperTally(doc, tally, 1);
    }
}

void RunPaperTallyOnNew(CQuorvelDoc& doc) {
    if (!g_services || !g_services->paperTally) return;
    ApplyConvention8Settings(doc, 1);
    PaperTally tally;
    if (g_services->paperTally(doc, tally, doc.CurrentPlot) == 1) ConvertPaperTally(doc, tally, 0);
}

void Count(CQuorvelDoc& doc, std::size_t tally) {
    ++doc.PlotTallies[tally];
    g_countedNewPlot[tally] = true;
}

// Volume or count-only point of a new double point plot.
void DecidePointType(CQuorvelDoc& doc, const MainFrameDocumentSettings& frame) {
    const Fraction f = Unpack(frame.QVDBLCYL);
    // A fraction without a denominator is not a cycle: ask instead.
    if (frame.QVDoDBLCYL == 1 && f.denominator != 0) {
        const std::int64_t expected = ExpectedCycleCount(doc.PlotTallies[2] + 1, f.numerator, f.denominator);
        if (doc.PlotTallies[5] < expected) {
            doc.PlotKind = 2;
        } else {
            doc.PlotKind = 3;
            doc.PlotDisplayGrid = 2;
        }
        return;
    }
    int choice = 1;
    if (g_services && g_services->volumeOrCountPoint && g_services->volumeOrCountPoint(choice) == 1)
        doc.PlotKind = static_cast<std::uint16_t>(2 + std::clamp(choice, 0, 1));
    if (doc.PlotKind != 2) doc.PlotDisplayGrid = 2;
}

void DecideSubsample(CQuorvelDoc& doc, const MainFrameDocumentSettings& frame) {
    if (doc.PlotKind >= 3 || frame.QVDoSMPCYL != 1) return;
    const Fraction f = Unpack(frame.QVSMPCYL);
    if (f.denominator == 0) return;
    if (f.numerator >= f.denominator) {
        doc.PlotDisplayGrid = 1;
        return;
    }
    const std::int64_t expected = ExpectedCycleCount(doc.PlotTallies[5] + 1, f.numerator, f.denominator);
    if (doc.PlotTallies[0] < expected) doc.PlotDisplayGrid = 1;
}

void CountNewPlot(CQuorvelDoc& doc) {
    Count(doc, 2);
    if (doc.PlotKind >= 3) {
        Count(doc, 4);
        return;
    }
    Count(doc, 5);
    if (doc.PlotDisplayGrid == 0) Count(doc, 1);
    if (doc.PlotDisplayGrid == 1) Count(doc, 0);
}

void UncountNewPlot(CQuorvelDoc& doc) {
    for (std::size_t i = 0; i < g_countedNewPlot.size(); ++i)
        if (g_countedNewPlot[i]) --doc.PlotTallies[i];
    g_countedNewPlot.fill(false);
}

// The plot's identifying texts, custom data text and position, to the form
// (cruiser included or not) and back.
void IdentityToForm(const CQuorvelDoc& doc, PlotEntryFormFields& f) {
    f.stratumId = doc.StratumId;
    f.plotId = doc.PlotId;
    f.customDataString = doc.CustomDataString;
    f.latitude = doc.Latitude;
    f.longitude = doc.Longitude;
    f.elevation = doc.LocationValue;
}

void IdentityFromForm(const PlotEntryFormFields& f, CQuorvelDoc& doc) {
    doc.StratumId = f.stratumId;
    doc.PlotId = f.plotId;
    doc.CruiserId = f.cruiserId;
    doc.Latitude = f.latitude;
    doc.Longitude = f.longitude;
    doc.LocationValue = f.elevation;
    doc.CustomDataString = f.customDataString;
}

// The plot-information step a new plot starts with.
void RunNewPlotInfoStep(CQuorvelDoc& doc, PlotEntryForm& form) {
    PlotEntryFormFields& f = form.fields;
    // A field or GIS program may have preset the new plot's identity.
    if (doc.NewPlotClearsIdentity == 0) IdentityToForm(doc, f);
    f.cruiserId = doc.CruiserId;
    f.plotInfoStep = 1;
    PlotInfoStepActive = 1;
    if (form.PromptPlotInfo(1) == 1) IdentityFromForm(f, doc);
    PlotInfoStepActive = 0;
    f.plotInfoStep = 0;
}

int PlotTypeIndex(const CQuorvelDoc& doc) {
    if (doc.CruiseType == CruiseTypeDoublePoint) return doc.PlotKind < 2 ? 0 : doc.PlotKind - 2;
    return doc.PlotKind <= 1 ? doc.PlotKind : doc.PlotKind - 2;
}

int MaxPageSlots(const CQuorvelDoc& doc) {
    return static_cast<int>(std::min<std::size_t>(doc.PageListCapacity, kPageListCapacity));
}

bool SlotHasPage(const CQuorvelDoc& doc, int slot) {
    return slot >= 0 && slot < MaxPageSlots(doc) && doc.PageList[static_cast<std::size_t>(slot)] != kNoPage;
}

void ResetRows(CQuorvelDoc& doc) {
    doc.ResetTreeRows(doc.RowsPerPage, doc.PlotFrequency, doc.PlotDefaultProduct, doc.PlotDefaultSpecies);
}

// Gives the current slot the next free page number; false past the last slot.
bool AllocateCurrentPage(CQuorvelDoc& doc) {
    const int slot = doc.CurrentPageSlot;
    if (slot >= MaxPageSlots(doc)) return false;
    if (SlotHasPage(doc, slot)) return true;
    doc.PageList[static_cast<std::size_t>(slot)] = doc.NextPageNumber++;
    ++doc.PagesInUse;
    return true;
}

void FillForm(CQuorvelDoc& doc, PlotEntryForm& form, int entryType) {
    PlotEntryFormFields& f = form.fields;
    if (doc.EntryFormLayout == doc.OnePlotFormLayout) {
        doc.PlotSize = doc.DefaultPlotSize;
        doc.PwPlotKind = static_cast<std::int16_t>(doc.DefaultPwPlotKind);
        doc.PwPlotSize = doc.DefaultPwPlotSize;
        if (doc.UseSeparatePwPlot == 0) {
            doc.PwPlotKind = 2;
            doc.PwPlotSize = doc.DefaultPlotSize;
        }
    }
    f.gpsVisitType = doc.GpsVisitType;
    f.gpsVisitTypeAlt = doc.GpsVisitTypeAlt;
    f.currentPlot = doc.CurrentPlot;
    f.currentPageSlot = doc.CurrentPageSlot;
    f.plotCount = static_cast<int>(doc.PlotCount);
    f.pagesInUse = doc.PagesInUse;
    f.maxPages = MaxPageSlots(doc);
    f.treesPerPage = doc.RowsPerPage;
    f.cruiseType = doc.CruiseType;
    f.entryFormLayout = doc.EntryFormLayout;
    f.singlePlotLayout = doc.OnePlotFormLayout;
    f.entryType = entryType;
    IdentityToForm(doc, f);
    f.cruiserId = doc.CruiserId;
    f.stratumIdAlt = doc.StratumIdAlt;
    f.plotIdAlt = doc.PlotIdAlt;
    f.cruiserIdAlt = doc.CruiserIdAlt;
    f.plotSize = doc.PlotSize;
    f.pwPlotKind = doc.PwPlotKind;
    f.pwPlotSize = doc.PwPlotSize;
    f.submerchPlotSize = doc.SubmerchPlotSize;
    f.reproPlotSize = doc.ReproPlotSize;
    f.plotTypeIndex = PlotTypeIndex(doc);
    f.plotStatus = doc.PlotStatus;
    f.displayGrid = doc.PlotDisplayGrid;
    f.formClassOption = doc.FormClassOption;
    f.useHmForHtIfAge = doc.UseHmForHtIfAgeNotZero;
    f.growthInterval = doc.GrowthInterval;
    f.dbhPrecision = doc.DbhMeasurementPrecision;
    f.actionResult = 0;
}

void TakeBackFromForm(CQuorvelDoc& doc, const PlotEntryForm& form, bool stump) {
    const PlotEntryFormFields& f = form.fields;
    doc.PlotSize = f.plotSize;
    doc.FormClassOption = f.formClassOption;
    doc.PlotKind = static_cast<std::uint16_t>(doc.CruiseType == CruiseTypeDoublePoint ? f.plotTypeIndex + 2 : f.plotTypeIndex);
    doc.ReproPlotSize = f.reproPlotSize;
    if (stump) {
        doc.UseHmForHtIfAgeNotZero = f.useHmForHtIfAge;
        doc.GrowthInterval = f.growthInterval;
        doc.PlotSpecialConvention = f.specialConvention;
        doc.DbhMeasurementPrecision = f.dbhPrecision;
    } else {
        doc.SubmerchPlotSize = f.submerchPlotSize;
        doc.PwPlotSize = f.pwPlotSize;
        doc.PwPlotKind = f.pwPlotKind;
    }
    IdentityFromForm(f, doc);
}

void StoreEntryTime(CQuorvelDoc& doc, bool alternate, std::int64_t start, std::int64_t end) {
    const auto tenths = static_cast<std::int16_t>(
        std::clamp<double>(std::floor(static_cast<double>(end - start) / 6.0 + 0.5), 0.0, 32767.0));
    if (alternate) {
        doc.TimeOnPlotAlt = tenths;
        doc.BeginTimeAlt = start;
        doc.EndTimeAlt = end;
    } else {
        doc.TimeOnPlot = tenths;
        doc.BeginTime = start;
        doc.EndTime = end;
    }
}

}  // namespace

// Asked before a cancelled later page of a new plot abandons the plot.
static constexpr const char* kAbandonNewPlot =
    "The pages already entered for this new plot will be lost. Abandon the new plot?";

int CQuorvelDoc::EnterPlotData(int mode, StandardEntryForm* form, StumpEntryForm* stumpForm, int action,
                               int entryType, int* nextPlot) {
    PlotEntryForm* active = form ? static_cast<PlotEntryForm*>(form) : stumpForm;
    if (!active) return 0;
    const MainFrameDocumentSettings defaults;
    const MainFrameDocumentSettings& frame = MainFrameSettings ? *MainFrameSettings : defaults;
    const bool standard = form != nullptr;
    PlotEntryFormFields& f = active->fields;

    QuickGradeLogLengthFeet = DefaultLogLengthFeet;
    QuickGradeLogLengthDecimetres = DefaultLogLengthDecimetres;
    PlotEntryStartTime = Now();

    // Plot information only (Edit Plot Info, a plot or point sample change):
    // the form shows no trees, and the tree table in memory holds whatever
    // page was read last, which need not be this plot's.
    const bool infoOnly = mode == 1 && action != kEntryFirstNewPlot && action != kEntryNewPlot;
    const bool wasModified = IsModified();
    active->document = this;
    f.mode = mode;
    f.documentPath = GetPathName();
    f.specialConvention = PlotSpecialConvention;
    f.logsToFeet = LogsToFeetFactor;
    f.maxLogs = MaxLogs;
    if (nextPlot) *nextPlot = 0;
    SetModifiedFlag();

    // Set when this step changed the plot before its form came up.
    bool changedBeforeForm = false;
    switch (action) {
        case kEntryEditPlot:
            f.existingPlot = 1;
            if (standard && frame.PaperTallyOnEdit == 1 && CustomTreeFieldsDefined == 0 && PlotKind != 3) {
                RunPaperTallyOnEdit(*this);
                changedBeforeForm = true;
            }
            break;
        case kEntryFirstNewPlot:
        case kEntryNewPlot:
            g_beforeNewPlot = {CurrentPlot, CurrentPageSlot, PagesInUse};
            CurrentPlot = static_cast<std::int32_t>(PlotCount);
            ++PlotCount;
            CurrentPageSlot = 0;
            PagesInUse = 0;
            NewPlotEntryActive = 1;
            PlotEntryStartTime = Now();
            g_countedNewPlot.fill(false);
            InitNewPlotHeader(0);
            WritePlotHeader(static_cast<std::uint32_t>(CurrentPlot));
            f.existingPlot = 0;
            if (standard) {
                if (CruiseType == CruiseTypeDoublePoint) DecidePointType(*this, frame);
                PlotEntryStartTime = Now();
                DecideSubsample(*this, frame);
                CountNewPlot(*this);
            }
            if (frame.PlotInfoPrompt != 0 && (entryType == 1 || entryType == 2)) RunNewPlotInfoStep(*this, *active);
            ResetRows(*this);
            if (standard && frame.PaperTallyOnNew == 1 && CustomTreeFieldsDefined == 0 && PlotKind != 3)
                RunPaperTallyOnNew(*this);
            break;
        case kEntryNextPage:
            if (CurrentPageSlot + 1 < MaxPageSlots(*this)) {
                ++CurrentPageSlot;
                if (!SlotHasPage(*this, CurrentPageSlot)) {
                    AllocateCurrentPage(*this);
                    ResetRows(*this);
                    WriteTreePage(PageList[CurrentPageSlot]);
                } else {
                    ReadTreePage(PageList[CurrentPageSlot]);
                }
            }
            WritePlotHeader(static_cast<std::uint32_t>(CurrentPlot));
            break;
        case kEntryPreviousPage:
            if (CurrentPageSlot > 0) --CurrentPageSlot;
            if (SlotHasPage(*this, CurrentPageSlot))
                ReadTreePage(PageList[CurrentPageSlot]);
            else
                ResetRows(*this);
            break;
        default:
            // The plot information of an existing plot: never the new-plot
            // defaults, which would replace its sizes and ids.
            if (infoOnly) f.existingPlot = 1;
            break;
    }

    FillForm(*this, *active, entryType);
    // An existing plot whose form is left as it came changes nothing: the
    // header is compared to tell.
    const bool comparesHeader = infoOnly || (action == kEntryEditPlot && !changedBeforeForm);
    const std::vector<std::uint8_t> headerBefore = comparesHeader ? EncodePlotHeaderBytes() : std::vector<std::uint8_t>();
    const std::size_t strataBefore = StratumNames.size();

    if (action >= kEntryPrintCreate) {
        if (action == kEntryPrintCreate)
            active->CreateHidden();
        else
            active->PlotSizeToDisplayUnits();
        return kEntryPrintResult;
    }

    int modal = 0;
    {
        const OpenFormScope open(standard ? g_openStandardForm : g_openStumpForm, active);
        modal = active->DoModal();
    }
    if (modal == static_cast<int>(IDOK)) {
        SetModifiedFlag();
        TakeBackFromForm(*this, *active, !standard);
        FindOrAddStratum(StratumNames, StratumId, StratumAreas, -1.0);
        if (!infoOnly) AllocateCurrentPage(*this);
        const int result = f.actionResult;
        const std::int64_t now = Now();
        if (IsBackupResult(result)) {
            const bool alternate = AlternateMeasurement > 0;
            // An audit or remeasurement never changes the first measurement's times.
            if (NewPlotEntryActive == 1 || alternate) StoreEntryTime(*this, alternate, PlotEntryStartTime, now);
            ResetPlotInfoCarryFlags();
        }
        GpsVisitType &= 0x4F;
        if (standard && AlternateMeasurement > 0) GpsVisitTypeAlt &= 0x4F;
        if (infoOnly) {
            // The plot's own header only, and only when something in it changed.
            if (EncodePlotHeaderBytes() == headerBefore && StratumNames.size() == strataBefore) {
                SetModifiedFlag(wasModified);
                if (nextPlot) *nextPlot = f.nextPlot;
                return result;
            }
            WritePlotHeader(static_cast<std::uint32_t>(CurrentPlot));
        } else {
            WritePlotHeader(static_cast<std::uint32_t>(CurrentPlot));
            if (SlotHasPage(*this, CurrentPageSlot)) WriteTreePage(PageList[CurrentPageSlot]);
        }
        if (frame.AtPlotSaveBackup != 0 && IsBackupResult(result)) OnFileSave();
        if (nextPlot) *nextPlot = f.nextPlot;
        return result;
    }

    // Cancel keeps nothing of the form: unless something the form opened
    // changed the plot on its own, the document is as marked before.
    if (comparesHeader && EncodePlotHeaderBytes() == headerBefore && StratumNames.size() == strataBefore)
        SetModifiedFlag(wasModified);
    if (EntryState == 1 && !infoOnly) {
        // Pages already stored for the plot go with it: ask before dropping them.
        const bool laterPage = CurrentPageSlot > 0;
        if (!laterPage || QuietMessageBox(kAbandonNewPlot, MB_YESNO | MB_ICONQUESTION, IDYES) == IDYES) {
            if (PlotCount > 0) --PlotCount;
            if (standard) UncountNewPlot(*this);
            // The document stands on the plot it stood on before, as it
            // was: the abandoned plot leaves nothing in what is saved.
            const PlotBeforeNewPlot& before = g_beforeNewPlot;
            if (before.plot >= 0 && static_cast<std::uint32_t>(before.plot) < PlotCount)
                ReadPlotHeader(static_cast<std::uint32_t>(before.plot));
            CurrentPlot = before.plot;
            CurrentPageSlot = before.pageSlot;
            PagesInUse = before.pagesInUse;
            // Nothing of the plot is kept: the document is as marked before.
            SetModifiedFlag(wasModified);
        }
    }
    ResetPlotInfoCarryFlags();
    return 0;
}
