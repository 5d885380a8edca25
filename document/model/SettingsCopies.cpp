// The document settings copy and the session settings copy: copies of the
// current settings taken and put back in four groups, and the program-wide
// stash of the current plot's header fields.
#include "document/model/SettingsCopies.h"

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"

namespace {

bool HasGroup(int group, int wanted) { return group == 0 || group == wanted; }

void CopyColumnsFromFrame(const MainFrameDocumentSettings& f, SettingsCopyBlock& c) {
    c.QVColumnOrder = f.QVColumnOrder;
    c.QVSCColumnOrder = f.QVSCColumnOrder;
    c.QVColumns = f.QVColumns;
    c.QVSCColumns = f.QVSCColumns;
    c.QVColumns2 = f.QVColumns2;
    c.QVSCColumns2 = f.QVSCColumns2;
    c.QVColumnOrderSMPCYL = f.QVColumnOrderSMPCYL;
    c.QVColumnOrderDBLCYL = f.QVColumnOrderDBLCYL;
    c.QVColumnsSMPCYL = f.QVColumnsSMPCYL;
    c.QVColumnsDBLCYL = f.QVColumnsDBLCYL;
    c.QVColumnsSMPCYL2 = f.QVColumnsSMPCYL2;
    c.QVColumnsDBLCYL2 = f.QVColumnsDBLCYL2;
    c.QVSMPCYL = f.QVSMPCYL;
    c.QVDBLCYL = f.QVDBLCYL;
    c.QVDoSMPCYL = f.QVDoSMPCYL;
    c.QVDoDBLCYL = f.QVDoDBLCYL;
    c.FxColsRC = f.FxColsRC;
    c.FxColsSC = f.FxColsSC;
}

void CopyColumnsToFrame(const SettingsCopyBlock& c, MainFrameDocumentSettings& f) {
    f.QVColumnOrder = c.QVColumnOrder;
    f.QVSCColumnOrder = c.QVSCColumnOrder;
    f.QVColumns = c.QVColumns;
    f.QVSCColumns = c.QVSCColumns;
    f.QVColumns2 = c.QVColumns2;
    f.QVSCColumns2 = c.QVSCColumns2;
    f.QVColumnOrderSMPCYL = c.QVColumnOrderSMPCYL;
    f.QVColumnOrderDBLCYL = c.QVColumnOrderDBLCYL;
    f.QVColumnsSMPCYL = c.QVColumnsSMPCYL;
    f.QVColumnsDBLCYL = c.QVColumnsDBLCYL;
    f.QVColumnsSMPCYL2 = c.QVColumnsSMPCYL2;
    f.QVColumnsDBLCYL2 = c.QVColumnsDBLCYL2;
    f.QVSMPCYL = c.QVSMPCYL;
    f.QVDBLCYL = c.QVDBLCYL;
    f.QVDoSMPCYL = c.QVDoSMPCYL;
    f.QVDoDBLCYL = c.QVDoDBLCYL;
    f.FxColsRC = c.FxColsRC;
    f.FxColsSC = c.FxColsSC;
}

// Without a main window the copy gets the fixed values of a fresh frame;
// its stump-cruise form mask keeps what it held.
void FixedColumns(SettingsCopyBlock& c) {
    const std::string identity = IdentityColumnOrder();
    c.QVColumnOrder = c.QVSCColumnOrder = identity;
    c.QVColumnOrderSMPCYL = c.QVColumnOrderDBLCYL = identity;
    c.QVColumns = c.QVColumnsSMPCYL = c.QVColumnsDBLCYL = 0xFFFF;
    c.QVSMPCYL = 65538;
    c.QVDBLCYL = 65540;
    c.QVColumns2 = c.QVSCColumns2 = c.QVColumnsSMPCYL2 = c.QVColumnsDBLCYL2 = 0;
    c.QVDoSMPCYL = c.QVDoDBLCYL = 0;
    c.FxColsRC = c.FxColsSC = 0;
}

void SaveSettings(const CQuorvelDoc& d, SettingsCopyBlock& c, int group) {
    if (HasGroup(group, 1)) {
        if (MainFrameSettings != nullptr)
            CopyColumnsFromFrame(*MainFrameSettings, c);
        else
            FixedColumns(c);
    }
    if (HasGroup(group, 2)) {
        c.NestedSizeIsBaf = d.DefaultNestedSizeIsBaf;
        c.NestedSizes = d.DefaultNestedSizes;
        c.NestedSizeLimits = d.DefaultNestedSizeLimits;
        c.NestedSizeCount = d.DefaultNestedSizeCount;
    }
    if (HasGroup(group, 3)) c.NestedSizeOption = d.NestedSizeOption;
    if (HasGroup(group, 4)) {
        c.SubmerchPlotKind = d.DefaultSubmerchPlotKind;
        c.ReproSizeIsBaf = d.DefaultReproSizeIsBaf;
        c.PlotSize = d.DefaultPlotSize;
        c.PwPlotSize = d.DefaultPwPlotSize;
        c.ReproPlotSize = d.DefaultReproPlotSize;
        c.SubmerchPlotSize = d.DefaultSubmerchPlotSize;
        c.PwPlotKind = d.DefaultPwPlotKind;
        c.CruiseType = d.CruiseType;
        c.Product = d.DefaultProduct;
        c.TreeCount = d.DefaultTreeCount;
        c.UseSeparatePwPlot = d.UseSeparatePwPlot;
        c.Species = d.DefaultSpecies;
    }
}

void RestoreSettings(CQuorvelDoc& d, const SettingsCopyBlock& c, int group) {
    if (HasGroup(group, 1) && MainFrameSettings != nullptr) CopyColumnsToFrame(c, *MainFrameSettings);
    if (HasGroup(group, 2)) {
        d.DefaultNestedSizeIsBaf = c.NestedSizeIsBaf;
        d.DefaultNestedSizes = c.NestedSizes;
        d.DefaultNestedSizeLimits = c.NestedSizeLimits;
        d.DefaultNestedSizeCount = c.NestedSizeCount;
    }
    if (HasGroup(group, 3)) d.NestedSizeOption = c.NestedSizeOption;
    if (HasGroup(group, 4)) {
        d.DefaultSubmerchPlotKind = c.SubmerchPlotKind;
        d.DefaultReproSizeIsBaf = c.ReproSizeIsBaf;
        d.DefaultPlotSize = c.PlotSize;
        d.DefaultPwPlotSize = c.PwPlotSize;
        d.DefaultReproPlotSize = static_cast<float>(c.ReproPlotSize);
        // The submerchantable size comes back with single precision; a size
        // that is the same as a float keeps its bits.
        const float submerch = static_cast<float>(c.SubmerchPlotSize);
        if (static_cast<float>(d.DefaultSubmerchPlotSize) != submerch)
            d.DefaultSubmerchPlotSize = static_cast<double>(submerch);
        d.DefaultPwPlotKind = c.PwPlotKind;
        d.CruiseType = c.CruiseType;
        d.DefaultProduct = c.Product;
        d.DefaultTreeCount = c.TreeCount;
        d.UseSeparatePwPlot = c.UseSeparatePwPlot;
        d.DefaultSpecies = c.Species;
    }
}

// The program-wide stash of the current plot's header fields.
struct PlotHeaderStash {
    std::string StratumId, PlotId, CruiserId;
    double Latitude = 0.0, Longitude = 0.0, LocationValue = 0.0;
    std::string CustomDataString;
    std::uint8_t GpsVisitType = 0;

    std::int16_t PwPlotKind = 0;
    double PwPlotSize = 0.0;
    double PlotSize = 0.0;
    std::uint16_t PlotKind = 0;
    std::int16_t PlotDefaultProduct = 0;
    std::int16_t LogsToFeetFactor = 0;
    float ReproPlotSize = 0.0f;
    double SubmerchPlotSize = 0.0;
    std::array<float, kNestedSizeCapacity> NestedSizeLimits{};
    std::int32_t PlotFrequency = 0;
    std::string PlotDefaultSpecies;
    std::uint8_t NestedSizeCount = 0;
    std::array<std::uint8_t, kNestedSizeCapacity> NestedSizeIsBaf{};
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTexts;
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotBytes{};
    std::array<double, kCustomPlotFieldCapacity> CustomPlotValues{};
};

PlotHeaderStash& Stash() {
    static PlotHeaderStash stash;
    return stash;
}

// Copies the fields of the level in either direction.
template <typename From, typename To>
void CopyStash(const From& f, To& t, int level) {
    t.StratumId = f.StratumId;
    t.PlotId = f.PlotId;
    t.CruiserId = f.CruiserId;
    t.Latitude = f.Latitude;
    t.Longitude = f.Longitude;
    t.LocationValue = f.LocationValue;
    t.CustomDataString = f.CustomDataString;
    t.GpsVisitType = f.GpsVisitType;
    if (level < 2) return;
    t.PwPlotKind = f.PwPlotKind;
    t.PwPlotSize = f.PwPlotSize;
    t.PlotSize = f.PlotSize;
    t.PlotKind = f.PlotKind;
    t.PlotDefaultProduct = f.PlotDefaultProduct;
    t.LogsToFeetFactor = f.LogsToFeetFactor;
    t.ReproPlotSize = f.ReproPlotSize;
    t.SubmerchPlotSize = f.SubmerchPlotSize;
    t.NestedSizeLimits = f.NestedSizeLimits;
    t.PlotFrequency = f.PlotFrequency;
    t.PlotDefaultSpecies = f.PlotDefaultSpecies;
    t.NestedSizeCount = f.NestedSizeCount;
    t.NestedSizeIsBaf = f.NestedSizeIsBaf;
    t.CustomPlotTexts = f.CustomPlotTexts;
    t.CustomPlotBytes = f.CustomPlotBytes;
    t.CustomPlotValues = f.CustomPlotValues;
}

// Takes one field into the document copy when the current value is not the
// one the session copy recorded.
template <typename T>
void TakeChanged(T& document, const T& session, const T& current) {
    if (!(current == session)) document = current;
}

// The reproduction and submerchantable sizes come back from a copy with single
// precision, so they count as changed only when they differ as floats.
void TakeChangedSize(double& document, const double& session, const double& current) {
    if (static_cast<float>(current) != static_cast<float>(session)) document = current;
}

}  // namespace

void TakeUncopiedSettingChanges(CQuorvelDoc& doc) {
    const SettingsCopyBlock cur = CurrentCruiseParameterSettings(doc);
    const SettingsCopyBlock& s = doc.SessionSettingsCopy;
    SettingsCopyBlock& d = doc.DocumentSettingsCopy;
    TakeChanged(d.NestedSizeIsBaf, s.NestedSizeIsBaf, cur.NestedSizeIsBaf);
    TakeChanged(d.NestedSizes, s.NestedSizes, cur.NestedSizes);
    TakeChanged(d.NestedSizeLimits, s.NestedSizeLimits, cur.NestedSizeLimits);
    TakeChanged(d.NestedSizeCount, s.NestedSizeCount, cur.NestedSizeCount);
    TakeChanged(d.NestedSizeOption, s.NestedSizeOption, cur.NestedSizeOption);
    TakeChanged(d.SubmerchPlotKind, s.SubmerchPlotKind, cur.SubmerchPlotKind);
    TakeChanged(d.ReproSizeIsBaf, s.ReproSizeIsBaf, cur.ReproSizeIsBaf);
    TakeChanged(d.PlotSize, s.PlotSize, cur.PlotSize);
    TakeChanged(d.PwPlotSize, s.PwPlotSize, cur.PwPlotSize);
    TakeChangedSize(d.ReproPlotSize, s.ReproPlotSize, cur.ReproPlotSize);
    TakeChangedSize(d.SubmerchPlotSize, s.SubmerchPlotSize, cur.SubmerchPlotSize);
    TakeChanged(d.PwPlotKind, s.PwPlotKind, cur.PwPlotKind);
    TakeChanged(d.CruiseType, s.CruiseType, cur.CruiseType);
    TakeChanged(d.Product, s.Product, cur.Product);
    TakeChanged(d.TreeCount, s.TreeCount, cur.TreeCount);
    TakeChanged(d.UseSeparatePwPlot, s.UseSeparatePwPlot, cur.UseSeparatePwPlot);
    TakeChanged(d.Species, s.Species, cur.Species);
}

SettingsCopyBlock CurrentCruiseParameterSettings(const CQuorvelDoc& doc) {
    SettingsCopyBlock c;
    for (int group : {2, 3, 4}) SaveSettings(doc, c, group);
    return c;
}

void CQuorvelDoc::SaveDocumentSettings(int group) { SaveSettings(*this, DocumentSettingsCopy, group); }
void CQuorvelDoc::RestoreDocumentSettings(int group) { RestoreSettings(*this, DocumentSettingsCopy, group); }
void CQuorvelDoc::SaveSessionSettings(int group) { SaveSettings(*this, SessionSettingsCopy, group); }
void CQuorvelDoc::RestoreSessionSettings(int group) { RestoreSettings(*this, SessionSettingsCopy, group); }

void CQuorvelDoc::StashPlotHeaderFields(int level) {
    if (level >= 1) CopyStash(*this, Stash(), level);
}

void CQuorvelDoc::UnstashPlotHeaderFields(int level) {
    if (level >= 1) CopyStash(Stash(), *this, level);
}

void CQuorvelDoc::ReadPlotHeaderOfActiveDocument(int plot) {
    if (ActiveDocument != nullptr && plot >= 0)
        ActiveDocument->ReadPlotHeader(static_cast<std::uint32_t>(plot));
}
