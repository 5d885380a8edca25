#include "document/commands/PlotEntryDrivers.h"

#include "core/CruiseCodes.h"
#include "core/PlotEntryFlags.h"
#include "document/model/QuorvelDoc.h"

namespace {
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
}

PlotEntryDrivers::PlotEntryDrivers(CQuorvelDoc& doc, FormFactory factory, PlotNumberPrompt prompt)
    : doc_(doc), factory_(std::move(factory)), prompt_(std::move(prompt)) {}

int PlotEntryDrivers::Pass(int mode, int previous, int* nextPlot) {
    if (!factory_) return 0;
    const bool stump = doc_.CruiseType > CruiseTypeDoublePoint;
    std::unique_ptr<PlotEntryForm> form = factory_(stump);
    if (!form) return 0;
    // The form of the one-plot layout is entry type 2, every other one 1.
    const int entryType = doc_.EntryFormLayout == 5 ? 2 : 1;
    auto* standardForm = stump ? nullptr : dynamic_cast<StandardEntryForm*>(form.get());
    auto* stumpForm = stump ? dynamic_cast<StumpEntryForm*>(form.get()) : nullptr;
    return doc_.EnterPlotData(mode, standardForm, stumpForm, previous, entryType, nextPlot);
}

int PlotEntryDrivers::AddNewPlots(int* lastNextPlot) {
    doc_.EntryState = 1;
    doc_.RestoreDocumentSettings(0);
    doc_.InitNewPlotHeader(1);
    int result = kEntryFirstNewPlot;
    int nextPlot = 0;
    do {
        result = Pass(0, result, &nextPlot);
    } while (result != 0);
    ResetPlotInfoCarryFlags();
    if (lastNextPlot) *lastNextPlot = nextPlot;
    return result;
}

int PlotEntryDrivers::EditExistingPlot(int mode, int plot, int headerRead, int slot) {
    if (plot < 1) {
        plot = 1;
        if (!prompt_ || prompt_(plot) != 1) return 0;
    }
    if (plot < 1 || static_cast<std::uint32_t>(plot) > doc_.PlotCount) return 0;
    doc_.RestoreDocumentSettings(0);
    doc_.CurrentPlot = plot - 1;
    if (headerRead != 1) doc_.ReadPlotHeader(static_cast<std::uint32_t>(doc_.CurrentPlot));

    if (mode == 1) {
        // A plot or point sample change: one run of the form for the plot's
        // information, then the document settings back under the plot's header.
        if (factory_) {
            const bool stump = doc_.CruiseType > CruiseTypeDoublePoint;
            std::unique_ptr<PlotEntryForm> form = factory_(stump);
            if (form) {
                int ignored = 0;
                const int entryType = doc_.EntryFormLayout == 5 ? 2 : 1;
                doc_.EnterPlotData(1, stump ? nullptr : dynamic_cast<StandardEntryForm*>(form.get()),
                                   stump ? dynamic_cast<StumpEntryForm*>(form.get()) : nullptr, kEntryNone,
                                   entryType, &ignored);
                form->PromptPlotInfo(0);
            }
        }
        doc_.StashPlotHeaderFields(2);
        doc_.RestoreDocumentSettings(0);
        doc_.UnstashPlotHeaderFields(2);
        ResetPlotInfoCarryFlags();
        return 0;
    }

    doc_.CurrentPageSlot = static_cast<std::uint16_t>(slot > 0 ? slot - 1 : 0);
    doc_.PageSlotMark = -1;
    doc_.EntryState = 0;
    doc_.PagesInUse = 0;
    for (std::size_t k = 0; k < kPageListCapacity && k < doc_.PageListCapacity; ++k)
        if (doc_.PageList[k] != kNoPage) ++doc_.PagesInUse;
    const std::size_t current = doc_.CurrentPageSlot;
    if (current >= kPageListCapacity || doc_.PageList[current] == kNoPage)
        doc_.ResetTreeRows(doc_.RowsPerPage, doc_.PlotFrequency, doc_.PlotDefaultProduct, doc_.PlotDefaultSpecies);
    else
        doc_.ReadTreePage(doc_.PageList[current]);

    int result = kEntryEditPlot;
    int nextPlot = 0;
    do {
        // The document settings go back to the document's own between
        // passes, the current plot's header fields kept.
        doc_.StashPlotHeaderFields(2);
        doc_.RestoreDocumentSettings(0);
        doc_.UnstashPlotHeaderFields(2);
        if (result == kEntryNewPlot) {
            doc_.EntryState = 1;
                }
        result = Pass(mode, result, &nextPlot);
    } while (result != 0);
    ResetPlotInfoCarryFlags();
    return nextPlot;
}

namespace {

// The installed services' form and prompt, each bound to the document.
PlotEntryDrivers DriversFor(CQuorvelDoc& doc, const PlotEntryServices& services) {
    PlotEntryDrivers::PlotNumberPrompt prompt;
    if (services.plotNumber) prompt = [&doc, &services](int& plot) { return services.plotNumber(doc, plot); };
    return PlotEntryDrivers(
        doc, [&doc, &services](bool stump) { return services.entryForm(doc, stump); }, std::move(prompt));
}

FormPlotEntryDriver g_formDriver;

}  // namespace

int FormPlotEntryDriver::EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int) {
    const PlotEntryServices* services = GetPlotEntryServices();
    if (services == nullptr || !services->entryForm) return 0;
    return DriversFor(doc, *services).EditExistingPlot(mode, plot, flag, page > 0 ? page : 0);
}

int FormPlotEntryDriver::AddNewPlots(CQuorvelDoc& doc) {
    const PlotEntryServices* services = GetPlotEntryServices();
    if (services == nullptr || !services->entryForm) {
        // Nothing entered, but the new-plot flag still ends with the command.
        ResetPlotInfoCarryFlags();
        return 0;
    }
    int nextPlot = 0;
    DriversFor(doc, *services).AddNewPlots(&nextPlot);
    return nextPlot;
}

void InstallFormPlotEntryDriver(bool install) {
    if (install && GetPlotEntryDriver() == nullptr) SetPlotEntryDriver(&g_formDriver);
    if (!install && GetPlotEntryDriver() == &g_formDriver) SetPlotEntryDriver(nullptr);
}
