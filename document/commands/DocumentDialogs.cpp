#include "document/commands/DocumentDialogs.h"

#include "document/model/GroupMerchDataSet.h"

namespace {
IPlotEntryDriver* g_plotEntryDriver = nullptr;
}

DocumentDialogFactories& DialogFactories() {
    static DocumentDialogFactories factories;
    return factories;
}

CruiseDialogFactories& CruiseDialogs() { return DialogFactories(); }
PlotDialogFactories& PlotDialogs() { return DialogFactories(); }
ProductDialogFactories& ProductDialogs() { return DialogFactories(); }
VolumeDialogFactories& VolumeDialogs() { return DialogFactories(); }
OptionDialogFactories& OptionDialogs() { return DialogFactories(); }
CustomDialogFactories& CustomDialogs() { return DialogFactories(); }
EntryDialogFactories& EntryDialogs() { return DialogFactories(); }
GrowthDialogFactories& GrowthDialogs() { return DialogFactories(); }
DatabaseDialogFactories& DatabaseDialogs() { return DialogFactories(); }

void SetPlotEntryDriver(IPlotEntryDriver* driver) { g_plotEntryDriver = driver; }
IPlotEntryDriver* GetPlotEntryDriver() { return g_plotEntryDriver; }

std::function<void()> OutputViewDensityChanged;

IGroupCodeSS::IGroupCodeSS() : data(std::make_unique<GroupMerchDataSet>()) {}
IGroupCodeSS::~IGroupCodeSS() = default;
ISpcCodeSS::ISpcCodeSS() : data(std::make_unique<GroupMerchDataSet>()) {}
ISpcCodeSS::~ISpcCodeSS() = default;
