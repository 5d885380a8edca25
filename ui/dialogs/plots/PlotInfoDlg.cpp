#include "ui/dialogs/plots/PlotInfoDlg.h"
#include "core/BasalArea.h"

#include <QComboBox>

#include <cfloat>
#include <cmath>

#include "core/Angles.h"
#include "core/CruiseCodes.h"
#include "core/PlotEntryFlags.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/file/DocumentFile.h"
#include "document/model/MainFrameLink.h"
#include "document/model/PlotLocationMatching.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumPlotSizes.h"
#include "document/model/StratumRecordFields.h"
#include "platform/SettingsStore.h"

int PlotInfoMatchingTarget = -1;

namespace {

constexpr double kBafThresholdEnglish = kPlotAreaLimit;
constexpr double kBafThresholdMetric = 0.22956841;

void ClearTiny(double& v, double limit = 1e-12) {
    if (std::fabs(v) < limit) v = 0.0;
}

bool Locked() {
    return SettingsLocked > 0 && MainFrameSettings != nullptr && MainFrameSettings->LockLevel > 0;
}

}  // namespace

CPlotInfo::CPlotInfo(QWidget* parent) : CDialog(195, parent) {
    setWindowTitle("Plot information");
    AddLabel(kStratumLabelId, "Stratum....", 7, 9, 40, 9);
    AddCombo(kStratumId, 50, 7, 86, 12, true);
    AddLabel(kPlotIdLabelId, "Plot ID.....", 7, 24, 40, 9);
    AddEdit(kPlotIdId, 50, 22, 86, 12);
    AddLabel(kCruiserLabelId, "Cruiser.....", 7, 39, 40, 9);
    AddEdit(kCruiserId, 50, 37, 86, 12);
    AddLabel(-1, "Lat/lng (ddmmss.ss)", 7, 53, 100, 9);
    AddLabel(kLatLabelId, "Lat", 7, 66, 14, 9);
    AddEdit(kLatDegId, 22, 64, 20, 12);
    AddEdit(kLatMinId, 44, 64, 16, 12);
    AddEdit(kLatSecId, 62, 64, 36, 12);
    AddCombo(kLatHemId, 100, 64, 26, 12);
    AddLabel(kLngLabelId, "Lng", 7, 81, 14, 9);
    AddEdit(kLngDegId, 22, 79, 20, 12);
    AddEdit(kLngMinId, 44, 79, 16, 12);
    AddEdit(kLngSecId, 62, 79, 36, 12);
    AddCombo(kLngHemId, 100, 79, 26, 12);
    AddLabel(-1, "Elevation", 7, 96, 40, 9);
    AddEdit(kElevationId, 50, 94, 50, 12);
    AddButton(kCustomId, "Enter user defined plot data", 7, 110, 129, 14);
    AddButton(kModParamsId, "Mod Params", 7, 127, 42, 14);
    AddButton(kDefParamsId, "Def Params", 51, 127, 42, 14);
    AddButton(kEraseId, "Erase L/L", 95, 127, 41, 14);
    AddButton(kOkId, "OK", 20, 152, 50, 14, true);
    AddButton(2, "Cancel", 76, 152, 50, 14);
    OnClicked(kOkId, [this] { OnOK(); });
    OnClicked(kCustomId, [this] { OnEnterCustomData(); });
    OnClicked(kEraseId, [this] { OnEraseLatLng(); });
    OnClicked(kModParamsId, [this] { OnModParams(); });
    OnClicked(kDefParamsId, [this] { OnDefParams(); });
    OnFocusLost(kStratumId, [this] { OnStratumKillFocus(); });
}

void CPlotInfo::DoDataExchange(CDataExchange& dx) {
    dx.Text(kPlotIdId, plotId, 20);
    dx.Text(kStratumId, stratum, 20);
    dx.Int(kLatDegId, latDegrees, 0, 89);
    dx.Int(kLatMinId, latMinutes, 0, 59);
    dx.Double(kLatSecId, latSeconds, 0.0, 59.99999999);
    dx.ComboIndex(kLatHemId, latHemisphere);
    dx.Int(kLngDegId, lngDegrees, 0, 180);
    dx.Int(kLngMinId, lngMinutes, 0, 59);
    dx.Double(kLngSecId, lngSeconds, 0.0, 59.99999999);
    dx.ComboIndex(kLngHemId, lngHemisphere);
    dx.Text(kCruiserId, cruiser, 20);
    dx.Double(kElevationId, elevation);
}

// ---- units ------------------------------------------------------------------
//
// Groups: 0 the working main, pulpwood, sub-merchantable and reproduction
// sizes; 1 the working size classes; 2 the plot's parameters (sizes and size
// classes); 99 the plot's four sizes only; 3 the cruise-level defaults.

namespace {

struct Converter {
    DisplayUnitMemo& memo;
    bool toMetric;
    void Size(double& v, bool baf, int decimals) const {
        const int kind = baf ? UnitBasalAreaPerAcre : UnitAcreHectare;
        v = toMetric ? memo.ToMetric(v, decimals, kind) : memo.ToEnglish(v, kind);
    }
    void Size(float& v, bool baf, int decimals) const {
        const int kind = baf ? UnitBasalAreaPerAcre : UnitAcreHectare;
        v = toMetric ? memo.ToMetric(v, decimals, kind) : memo.ToEnglish(v, kind);
    }
    void Classes(SizeClassBlock& b) const {
        for (std::size_t i = 0; i < 8; ++i) {
            Size(b.sizes[i], b.kinds[i] != 0, 5);
            b.dbhLimits[i] = toMetric ? memo.ToMetric(b.dbhLimits[i], 2, UnitInchCentimetre)
                                      : memo.ToEnglish(b.dbhLimits[i], UnitInchCentimetre);
        }
    }
    void Working(CPlotInfo::WorkingParameters& w) const {
        const double threshold = toMetric ? kBafThresholdEnglish : kBafThresholdMetric;
        w.submerchIsBaf = w.submerchSize > threshold ? 1 : 0;
        w.reproIsBaf = w.reproSize > threshold ? 1 : 0;
        Size(w.mainSize, w.cruiseType != CruiseTypePlot && w.cruiseType != CruiseTypeStumpPlot, 4);
        Size(w.pwSize, w.pwType != 0, 4);
        Size(w.submerchSize, w.submerchIsBaf != 0, 5);
        Size(w.reproSize, w.reproIsBaf != 0, 5);
    }
    void PlotSizes(CPlotInfo::PlotParameters& p) const {
        Size(p.mainSize, p.mainType != 0, 4);
        Size(p.pwSize, p.pwType != 0, 4);
        Size(p.submerchSize, p.submerchKind != 0, 5);
        Size(p.reproSize, p.reproKind != 0, 5);
    }
};

}  // namespace

void CPlotInfo::ConvertParameters(int group, bool toMetric) {
    if (MeasurementSystem != 1) return;
    const Converter c{memo_, toMetric};
    if (group < 0 || group == 0) c.Working(work);
    if (group < 0 || group == 1) c.Classes(work.classes);
    if (group < 0 || group == 2 || group == 99) c.PlotSizes(plot);
    if (group < 0 || group == 2) c.Classes(plot.classes);
    if (group < 0 || group == 3) {
        c.Working(defaults);
        c.Classes(defaults.classes);
    }
}

void CPlotInfo::ConvertParametersToMetric(int group) { ConvertParameters(group, true); }
void CPlotInfo::ConvertParametersToEnglish(int group) { ConvertParameters(group, false); }

// ---- opening ------------------------------------------------------------------

void CPlotInfo::SplitCoordinates() {
    ClearTiny(latitude);
    ClearTiny(longitude);
    ClearTiny(elevation);
    std::int32_t d = 0, m = 0;
    double s = 0.0;
    SplitDegreesMinutesSeconds(1, d, m, s, std::fabs(latitude));
    latDegrees = d, latMinutes = m, latSeconds = s;
    latHemisphere = latitude < 0.0 ? 1 : 0;
    SplitDegreesMinutesSeconds(2, d, m, s, std::fabs(longitude));
    lngDegrees = d, lngMinutes = m, lngSeconds = s;
    lngHemisphere = longitude <= 0.0 ? 1 : 0;  // a longitude of exactly 0 shows "W"
    ClearTiny(latSeconds, 1e-8);
    ClearTiny(lngSeconds, 1e-8);
}

std::string CPlotInfo::CleanedStratum(std::string text) const {
    RemoveBlanksCommasBars(text);
    RemoveControlCharacters(text);
    NormalizeCodeCase(stratumCase, text, 1);
    return text;
}

void CPlotInfo::FindTarget() {
    if (targetRecords == nullptr) return;
    StratumPlotSizes probe;
    probe.latitude = latitude;
    probe.longitude = longitude;
    probe.stratumName = stratum;
    probe.plotId = plotId;
    PlotInfoMatchingTarget = FindMatchingPlotRecord(document, probe, *targetRecords, DBL_MAX);
}

bool CPlotInfo::OnInitDialog() {
    ConvertParametersToMetric(-1);
    EnableItem(kCustomId, customFieldCount != 0);
    const int labelIds[5] = {kStratumLabelId, kPlotIdLabelId, kCruiserLabelId, kLatLabelId, kLngLabelId};
    for (int i = 0; i < 5; ++i)
        SetItemText(labelIds[i], ((requiredMask >> (5 + i)) & 1u ? "*" : "") + labels[static_cast<std::size_t>(i)]);
    if (plotPairing == 2) SetItemText(kCruiserLabelId, "Auditor");
    std::vector<std::string> names;
    if (stratumNames != nullptr)
        for (std::string n : *stratumNames) {
            NormalizeCodeCase(stratumCase, n, 1);
            names.push_back(n);
        }
    SetListItems(kStratumId, names);
    SetListItems(kLatHemId, {"N", "S"});
    SetListItems(kLngHemId, {"E", "W"});

    if (newPlot == 1 && PlotInfoPrefillEnabled != 0 && MainFrameSettings != nullptr) {
        const MainFrameDocumentSettings& frame = *MainFrameSettings;
        if (PlotInfoCarryStratumId != 0 && frame.LastStrataFill != 0 && frame.LastStrataName != "Unknown")
            stratum = frame.LastStrataName;
        if (PlotInfoCarryPlotId != 0 && frame.LastPlotIDFill != 0 && frame.LastPlotIDName != "Unknown") {
            plotId = frame.LastPlotIDName;
            IncrementTrailingNumber(plotId);
        }
        if (PlotInfoCarryStratumId != 0 || PlotInfoCarryPlotId != 0) FindTarget();
    }
    NormalizeCodeCase(stratumCase, stratum, 1);
    NormalizeCodeCase(plotIdCase, plotId, 1);
    SplitCoordinates();
    UpdateData(false);
    if (newPlot == 1) ResetParameters(1, 0);
    if (Locked())
        EnableItems({kStratumId, kLatDegId, kLatMinId, kLatSecId, kLngDegId, kLngMinId, kLngSecId, kLatHemId,
                     kLngHemId, kPlotIdId, kCruiserId, kElevationId, kModParamsId, kDefParamsId},
                    false);
    return true;
}

// ---- OK -------------------------------------------------------------------------

void CPlotInfo::FailRequired(int field) {
    QuietMessageBox(kMsgCompleteRequiredFields, MB_OK);
    const int focus[6] = {0, kStratumId, kPlotIdId, kCruiserId, kLatDegId, kLngDegId};
    FocusItem(focus[field]);
}

void CPlotInfo::OnOK() {
    if (!UpdateData(true)) return;
    auto clean = [](std::string& t) {
        RemoveBlanksCommasBars(t);
        RemoveControlCharacters(t);
    };
    clean(stratum);
    if ((requiredMask & (1u << 5)) && stratum.empty()) return FailRequired(1);
    if (stratum.size() > 20) stratum.resize(20);
    if (stratum.empty()) stratum = "Unknown";
    clean(plotId);
    if ((requiredMask & (1u << 6)) && plotId.empty()) return FailRequired(2);
    NormalizeCodeCase(stratumCase, stratum, 1);
    if (plotId.size() > 20) plotId.resize(20);
    if (plotId.empty()) plotId = "Unknown";
    NormalizeCodeCase(plotIdCase, plotId, 1);
    clean(cruiser);
    if ((requiredMask & (1u << 7)) && cruiser.empty()) return FailRequired(3);
    if (cruiser.size() > 20) cruiser.resize(20);
    if (cruiser.empty()) cruiser = "Unknown";

    if (newPlot == 1 && MainFrameSettings != nullptr) {
        // Kept where the main window reads its settings back: the machine's
        // settings in server mode, the user's otherwise.
        CSettingsStore profile = CSettingsStore::ForRunMode(RunMode);
        if (PlotInfoCarryStratumId != 0) {
            MainFrameSettings->LastStrataName = stratum;
            profile.WriteString("Options", "LastStrataName", stratum);
        }
        if (PlotInfoCarryPlotId != 0) {
            MainFrameSettings->LastPlotIDName = plotId;
            profile.WriteString("Options", "LastPlotIDName", plotId);
        }
    }
    longitude = lngDegrees + lngMinutes / 60.0 + lngSeconds / 3600.0;
    latitude = latDegrees + latMinutes / 60.0 + latSeconds / 3600.0;
    ClearTiny(latitude);
    ClearTiny(longitude);
    if (latitude > 90.0) {
        QuietMessageBox("Latitude exceeds 90 degrees.", MB_OK);
        return;
    }
    if (longitude > 180.0) {
        QuietMessageBox("Longitude exceeds 180 degrees.", MB_OK);
        return;
    }
    if ((requiredMask & (1u << 8)) && latitude == 0.0) return FailRequired(4);
    if ((requiredMask & (1u << 9)) && longitude == 0.0) return FailRequired(5);
    if (lngHemisphere == 1) longitude = -longitude;
    if (latHemisphere == 1) latitude = -latitude;
    if (customFieldCount != 0 && customDataEntered == 0 && autoCustomDialogs == 1) OnEnterCustomData();
    ClearTiny(latitude);
    ClearTiny(longitude);
    ClearTiny(elevation);
    ConvertParametersToEnglish(-1);
    EndDialog(static_cast<int>(IDOK));
}

void CPlotInfo::OnEnterCustomData() {
    customDataEntered = 1;
    if (editCustomPlotData) editCustomPlotData();
}

void CPlotInfo::OnEraseLatLng() {
    latitude = longitude = elevation = 0.0;
    SplitCoordinates();
    UpdateData(false);
}

// ---- parameters ----------------------------------------------------------------------

void CPlotInfo::OnStratumKillFocus() {
    if (!UpdateData(true)) return;
    stratum = CleanedStratum(stratum);
    FindTarget();
    if (PlotInfoMatchingTarget >= 0) ResetParameters(0, 0);
    if (work.changeWithStratum != 0) {
        ResetParameters(1, 0);
        parametersChanged = 1;
        UpdateData(false);
    }
}

void CPlotInfo::ApplyRecord(const StratumPlotSizes& r) {
    if (r.assignmentType == 255 || work.cruiseType > CruiseTypeStumpPlot) {
        work.mainSize = r.mainSlotSize[0];
        work.pwSize = r.mainSlotSize[1];
        work.submerchSize = static_cast<float>(r.mainSlotSize[2]);
        work.pwType = PulpwoodPlotTypeOf(r);
        work.usePwPlot = r.useSeparatePwPlot;
        work.reproSize = static_cast<float>(r.mainSlotSize[3]);
        ConvertParametersToMetric(0);
    } else {
        work.mode = r.assignmentType;
        work.classes = {r.nestedSlotKind, r.nestedSlotSize, r.nestedDbhLimit};
        ConvertParametersToMetric(1);
    }
    work.defaultProduct = r.defaultProduct;
    work.defaultFrequency = static_cast<std::int16_t>(r.plotFrequency);
    work.defaultSpecies = r.defaultSpecies;
    parametersChanged = 1;
}

void CPlotInfo::ApplyStratumParameters() {
    if (stratumRecords == nullptr) return;
    auto normalized = [this](std::string name) {
        name = TrimWhiteSpace(name);
        if (name.empty()) name = "Unknown";
        NormalizeCodeCase(stratumCase, name, 1);
        return name;
    };
    const std::string wanted = normalized(stratum);
    const StratumPlotSizes* unknown = nullptr;
    const StratumPlotSizes* own = nullptr;
    for (const StratumPlotSizes& r : *stratumRecords) {
        const std::string name = normalized(r.stratumName);
        if (name == "Unknown" && unknown == nullptr) unknown = &r;
        if (name == wanted && own == nullptr) own = &r;
    }
    if (own == nullptr) return;
    if (HasParametersOf(*own) != 0) return ApplyRecord(*own);
    if (unknown != nullptr) {
        if (HasParametersOf(*unknown) != 0) ApplyRecord(*unknown);
    } else if (defaultRecord != nullptr) {
        ApplyRecord(*defaultRecord);
    }
}

void CPlotInfo::ResetParameters(int source, int openEditor) {
    const bool fromTarget = source == 0 && PlotInfoMatchingTarget >= 0 && targetRecords != nullptr &&
                            PlotInfoMatchingTarget < static_cast<int>(targetRecords->size());
    if (fromTarget) {
        const StratumPlotSizes& t = (*targetRecords)[static_cast<std::size_t>(PlotInfoMatchingTarget)];
        if (t.assignmentType == 1) {
            work.mainSize = t.mainSlotSize[0];
            work.pwSize = t.mainSlotSize[1];
            work.submerchSize = static_cast<float>(t.mainSlotSize[2]);
            work.pwType = PulpwoodPlotTypeOf(t);
            work.usePwPlot = t.useSeparatePwPlot;
            work.reproSize = static_cast<float>(t.mainSlotSize[3]);
            ConvertParametersToMetric(0);
        } else if (t.assignmentType == 2 || t.assignmentType == 3) {
            work.classes = {t.nestedSlotKind, t.nestedSlotSize, t.nestedDbhLimit};
            ConvertParametersToMetric(1);
        }
    } else {
        work.mode = defaults.mode;
        work.changeWithStratum = defaults.changeWithStratum;
        if (work.changeWithStratum == 0) {
            work = defaults;  // already in display units
        } else {
            if (!UpdateData(true)) return;
            stratum = CleanedStratum(stratum);
            ApplyStratumParameters();
        }
    }
    work.cruiseType = defaults.cruiseType;
    const int ct = work.cruiseType;
    if (work.usePwPlot == 0)
        plot.pwType = 2;
    else if (ct == 0 || ct == 1)
        plot.pwType = ct;
    if (ct == 0 || ct == 1)
        plot.mainType = static_cast<std::int16_t>(ct);
    else if (ct == 3)
        plot.mainType = 0;
    plot.mode = work.mode == 0 ? 0 : static_cast<std::uint8_t>(work.mode + 1);
    plot.defaultSpecies = work.defaultSpecies;
    plot.defaultProduct = work.defaultProduct;
    plot.defaultFrequency = work.defaultFrequency;
    plot.mainSize = work.mainSize;
    plot.pwSize = work.pwSize;
    plot.reproSize = static_cast<float>(work.reproSize);
    plot.submerchSize = static_cast<float>(work.submerchSize);
    plot.classes = work.classes;
    parametersChanged = 1;
    if (openEditor == 1)
        OnModParams();
    else
        UpdateData(false);
}

void CPlotInfo::OnModParams() {
    const int ct = work.cruiseType;
    CParametersChangeDlg dlg(this);
    dlg.stratumRecord = 0;
    dlg.lock = SettingsLocked;
    dlg.cruiseType = ct;
    dlg.doublePointOption = doublePointOption;
    dlg.plotType = ct == 2 ? 1 : plot.mainType;
    dlg.plotSizeMode = ct < 2 && plot.mode > 1 ? plot.mode - 1 : 0;
    dlg.defaultProduct = plot.defaultProduct;
    dlg.defaultSpecies = plot.defaultSpecies;
    dlg.defaultFrequency = plot.defaultFrequency;
    dlg.plotSize = plot.mainSize;
    dlg.pwPlotSize = plot.pwSize;
    dlg.reproPlotSize = plot.reproSize;
    dlg.submerchPlotSize = plot.submerchSize;
    dlg.pwPlotType = plot.pwType;
    dlg.usePwPlot = plot.pwType == 0 || plot.pwType == 1 ? 1 : 0;
    dlg.plotBlock = plot.classes;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return;
    parametersChanged = 1;
    plot.defaultFrequency = dlg.defaultFrequency;
    plot.mainSize = dlg.plotSize;
    plot.pwSize = dlg.pwPlotSize;
    plot.reproSize = dlg.reproPlotSize;
    plot.submerchSize = dlg.submerchPlotSize;
    plot.defaultProduct = static_cast<std::int16_t>(dlg.defaultProduct);
    plot.defaultSpecies = dlg.defaultSpecies;
    plot.pwType = dlg.pwPlotType;
    if (plot.pwType < 2) {
        if (ct == 2) plot.pwType = 1;
        if (ct == 3) plot.pwType = 0;
    }
    plot.mainType = static_cast<std::int16_t>(dlg.plotType);
    work.mode = static_cast<std::uint8_t>(dlg.plotSizeMode);
    plot.mode = static_cast<std::uint8_t>(dlg.plotSizeMode);
    if (ct > 1) {
        work.mode = 0;
        plot.mode = 0;
    } else if (plot.mode != 0) {
        plot.mode = static_cast<std::uint8_t>(plot.mode + 1);
    }
    plot.classes = dlg.plotBlock;
}

void CPlotInfo::OnDefParams() {
    if (AfxMessageBox("Parameters will be set to the cruise level defaults for additional editing. Continue? ",
                      MB_YESNO) == static_cast<int>(IDNO))
        return;
    ResetParameters(0, 1);
}
