#include "ui/dialogs/cruise/ParametersDlgs.h"

#include <QLabel>
#include <QComboBox>

#include <tuple>

#include "core/CruiseCodes.h"
#include "core/DisplayUnitMemo.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/file/DocumentFile.h"
#include "document/commands/PlotEntry.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumPlotSizes.h"
#include "ui/dialogs/cruise/DbhLimitPlotSizesDlg.h"
#include "document/model/StratumRecordFields.h"

namespace {

struct BafRange {
    double low, high;
    const char* plotMessage;
    const char* pulpwoodMessage;
};

BafRange CurrentBafRange() {
    if (MeasurementSystem == 1)
        return {0.5, 25.0, "BAF is out of range. Enter a BAF between 0.5 and 25.",
                "Pulpwood BAF is out of range. Enter a BAF between 0.5 and 25."};
    return {2.5, 50.0, "BAF is out of range. Enter a BAF between 2.5 and 50.",
            "Pulpwood BAF is out of range. Enter a BAF between 2.5 and 50."};
}

}  // namespace

// ---- parameters -----------------------------------------------------------

CParametersChangeDlg::CParametersChangeDlg(QWidget* parent) : CDialog(306, parent) {
    setWindowTitle("Default cruise parameters");
    int y = 5;
    auto row = [&](const char* label, int labelId = -1) {
        AddLabel(labelId, label, 7, y + 2, 50, 9);
        const int at = y;
        y += 14;
        return at;
    };
    AddCombo(kPlotTypeId, 60, row("Plot type"), 60, 12);
    AddEdit(kPlotSizeId, 60, row("Plot sz/BAF"), 60, 12);
    AddCombo(kPwPlotTypeId, 60, row("PW plot type"), 60, 12);
    AddEdit(kPwPlotSizeId, 60, row("PW PS/BAF"), 60, 12);
    AddCheck(kUsePwPlotId, "Use PW plot", 125, y - 14, 50, 10);
    AddEdit(kSubmerchId, 60, row("SubMer ps"), 60, 12);
    AddEdit(kReproId, 60, row("Repro ps"), 60, 12);
    AddEdit(kSpeciesId, 60, row("Df spc"), 60, 12);
    AddCombo(kProductId, 60, row("Df prd"), 60, 12);
    AddEdit(kFrequencyId, 60, row("Df frq", kFrequencyLabelId), 60, 12);
    AddCombo(kModeId, 7, y, 113, 12);
    y += 16;
    AddButton(kDbhLimitId, "D Limit", 7, y, 40, 14);
    AddButton(kEnhancedId, "En Prd", 50, y, 40, 14);
    AddButton(kColumnOrderId, "Col Ord", 93, y, 40, 14);
    AddButton(kColumnDisplayId, "Col Dsp", 136, y, 40, 14);
    y += 18;
    AddButton(1, "OK", 40, y, 45, 14, true);
    AddButton(2, "Can", 90, y, 45, 14);
    OnClicked(kDbhLimitId, [this] { OnSizeClasses(0); });
    OnClicked(kEnhancedId, [this] { OnSizeClasses(1); });
    OnClicked(kColumnOrderId,
              [] { AfxMessageBox("Dynamic column order change will be implemented in a future revision of Quorvel"); });
    OnClicked(kColumnDisplayId, [] {
        AfxMessageBox("Dynamic column display change will be implemented in a future revision of Quorvel");
    });
    OnSelectionChanged(kModeId, [this] { UpdateData(true); });
}

void CParametersChangeDlg::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kPlotTypeId, plotType);
    dx.ComboIndex(kProductId, defaultProduct);
    dx.Text(kSpeciesId, defaultSpecies, 5);
    dx.Int(kFrequencyId, defaultFrequency);
    dx.Double(kPlotSizeId, plotSize, 0.0001, 10000000.0);
    dx.Double(kPwPlotSizeId, pwPlotSize, 0.0001, 10000000.0);
    dx.Float(kReproId, reproPlotSize, 0.000001f, 10.0f);
    dx.ComboIndex(kPwPlotTypeId, pwPlotType);
    dx.Check(kUsePwPlotId, usePwPlot);
    dx.Float(kSubmerchId, submerchPlotSize, 0.000001f, 50.0f);
    dx.ComboIndex(kModeId, plotSizeMode);
}

bool CParametersChangeDlg::OnInitDialog() {
    SetListItems(kProductId, {"AutoAssign", "Pulpwood", "CS or Tie", "Peeler", "Sawlog"});
    std::vector<std::string> pwTypes = {"Plot", "Point"};
    if (pulpwoodRestricted == 1) {
        EnableItem(kUsePwPlotId, false);
        ShowItem(kUsePwPlotId, false);
        pwTypes.push_back("Unused");
    }
    SetListItems(kPwPlotTypeId, pwTypes);
    SetListItems(kPlotTypeId, {"Plot", "Point"});
    SetListItems(kModeId, {"Standard prd plot sizes", "Dbh limit plot sizes", "Enhanced prd plot sizes"});
    if (cruiseType > CruiseTypePoint) {
        EnableItems({kPlotTypeId, kPwPlotTypeId, kModeId, kEnhancedId, kDbhLimitId}, false);
        if (cruiseType == CruiseTypeStumpPlot) EnableItem(kUsePwPlotId, false);
        plotSizeMode = 0;
    }
    if (stratumRecord == 0) {
        SetItemText(kFrequencyLabelId, "Count");
        if (PlotInfoStepActive == 0) EnableItems({kSpeciesId, kProductId, kFrequencyId}, false);
    }
    if (cruiseType == CruiseTypeDoublePoint) {
        if (doublePointOption == 1) {
            defaultFrequency = 0;
            EnableItem(kFrequencyId, false);
        } else {
            defaultProduct = 0;
            EnableItem(kProductId, false);
        }
    }
    UpdateData(false);
    if (lock != 0)
        EnableItems({kPlotTypeId, kPlotSizeId, kPwPlotSizeId, kReproId, kPwPlotTypeId, kSubmerchId, kDbhLimitId,
                     kUsePwPlotId, kModeId, kEnhancedId, kColumnOrderId, kColumnDisplayId},
                    false);
    return true;
}

void CParametersChangeDlg::OnOK() {
    const double oldPlotSize = plotSize;
    const double oldPwPlotSize = pwPlotSize;
    if (!UpdateData(true)) return;
    auto refuse = [this](const char* message, int focus) {
        AfxMessageBox(message);
        FocusItem(focus);
    };
    if (cruiseType == CruiseTypeStumpPlot) {
        if (usePwPlot != 0)
            return refuse("The use of a separte pulpwood plot is not allowed for stump cruises.", kUsePwPlotId);
        if (pwPlotType != 0) return refuse("The pulpwood plot type must plot for a stump cruise.", kPwPlotTypeId);
    }
    const BafRange baf = CurrentBafRange();
    if (plotType == 1) {
        if (plotSize < baf.low || plotSize > baf.high) {
            plotSize = oldPlotSize;
            UpdateData(false);
            return refuse(baf.plotMessage, kPlotSizeId);
        }
        if (cruiseType == CruiseTypeDoublePoint && pwPlotType == 0)
            return refuse("The plot type must be point for double point sampling.", kPwPlotTypeId);
    } else if (plotType == 0) {
        const double smallest = MeasurementSystem == 1 ? 0.02 : 0.05;
        if (plotSize > 0.5 || plotSize < smallest) AfxMessageBox("Plot size is either smaller or larger than expected.");
    }
    if (pwPlotType == 1 && (pwPlotSize < baf.low || pwPlotSize > baf.high)) {
        pwPlotSize = oldPwPlotSize;
        UpdateData(false);
        return refuse(baf.pulpwoodMessage, kPwPlotSizeId);
    }
    if (cruiseType == CruiseTypeStumpPlot) {
        pwPlotSize = plotSize;
        pwPlotType = 0;
        UpdateData(false);
    }
    RemoveBlanksCommasBars(defaultSpecies);
    EndDialog(static_cast<int>(IDOK));
}

void CParametersChangeDlg::OnSizeClasses(int view) {
    SizeClassBlock& block = stratumRecord == 1 ? stratumBlock : plotBlock;
    CDbhLimitPlotSizes dlg(this);
    dlg.lock = lock;
    dlg.cruiseType = cruiseType;
    dlg.view = view;
    dlg.kinds = block.kinds;
    dlg.sizes = block.sizes;
    dlg.dbhLimits = block.dbhLimits;
    dlg.implement = (view == 0 && plotSizeMode == 1) || (view == 1 && plotSizeMode == 2) ? 1 : 0;
    dlg.checkBoxEnabled = 0;
    // Both openers hand this dialog values already in display units.
    dlg.valuesInDisplayUnits = 1;
    if (dlg.DoModal() != static_cast<int>(IDOK)) return;
    block.kinds = dlg.kinds;
    block.sizes = dlg.sizes;
    block.dbhLimits = dlg.dbhLimits;
}

// ---- stratum records --------------------------------------------------------

namespace {

void ConvertRecord(StratumPlotSizes& r, DisplayUnitMemo& memo, bool toMetric) {
    if (MeasurementSystem != 1) return;
    auto size = [&](double& v, bool baf) {
        const int kind = baf ? UnitBasalAreaPerAcre : UnitAcreHectare;
        v = toMetric ? memo.ToMetric(&v, v, 5, kind) : memo.ToEnglish(&v, v, kind);
    };
    const bool pointCruise = r.cruiseType == CruiseTypePoint || r.cruiseType == CruiseTypeDoublePoint;
    size(r.mainSlotSize[0], pointCruise || MainPlotTypeOf(r) != 0);
    size(r.mainSlotSize[1], PulpwoodPlotTypeOf(r) == 1);
    size(r.mainSlotSize[2], false);
    size(r.mainSlotSize[3], false);
    for (std::size_t i = 0; i < 8; ++i) {
        size(r.nestedSlotSize[i], r.nestedSlotKind[i] != 0);
        float& limit = r.nestedDbhLimit[i];
        limit = toMetric ? memo.ToMetric(&limit, limit, 2, UnitInchCentimetre)
                        : memo.ToEnglish(&limit, limit, UnitInchCentimetre);
    }
}

}  // namespace

void StratumRecordToDisplayUnits(StratumPlotSizes& record, DisplayUnitMemo& memo) {
    ConvertRecord(record, memo, true);
}
void StratumRecordToStoredUnits(StratumPlotSizes& record, DisplayUnitMemo& memo) {
    ConvertRecord(record, memo, false);
}

CEditStratumParameters::CEditStratumParameters(QWidget* parent) : CDialog(307, parent) {
    setWindowTitle("Editing ");
    AddLabel(-1,
             "Select a stratum to copy parameters from in the case that the stratum you choose to edit does not yet "
             "have parameters assigned:",
             7, 5, 129, 36)
        ->setWordWrap(true);
    AddCombo(kCopyFromId, 7, 42, 129, 12);
    AddLabel(-1, "Stratum to edit:", 7, 60, 129, 9);
    AddCombo(kStratumId, 7, 70, 129, 12);
    AddButton(kEditId, "Edit selected stratum parameters", 7, 88, 129, 14);
    AddCheck(kChangeWithStratumId, "Cruise params change with stratum", 7, 106, 129, 10);
    AddButton(1, "Quit", 46, 120, 50, 14, true);
    AddButton(2, "Cancel", 100, 120, 36, 14);
    ShowItem(2, false);
    EnableItem(2, false);
    OnClicked(kEditId, [this] { OnEditSelected(); });
}

void CEditStratumParameters::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(kCopyFromId, copyFrom);
    dx.ComboIndex(kStratumId, stratumToEdit);
    dx.Check(kChangeWithStratumId, changeWithStratum);
}

bool CEditStratumParameters::OnInitDialog() {
    std::vector<std::string> sources = {"Standard defaults"};
    if (document != nullptr) {
        for (const StratumPlotSizes& r : document->StratumPlotSizeList) sources.push_back(r.stratumName);
        SetListItems(kStratumId, document->StratumNames);
    }
    SetListItems(kCopyFromId, sources);
    UpdateData(false);
    if (lock != 0) EnableItems({kCopyFromId, kStratumId, kEditId, kChangeWithStratumId}, false);
    return true;
}

void CEditStratumParameters::OnEditSelected() {
    if (!UpdateData(true) || document == nullptr) return;
    CQuorvelDoc& doc = *document;
    if (stratumToEdit < 0 || stratumToEdit >= static_cast<int>(doc.StratumNames.size())) return;
    auto normalized = [&](std::string name) {
        if (name.empty()) name = "Unknown";
        NormalizeCodeCase(doc.StratumIdCase, name, 1);
        return name;
    };
    const std::string name = normalized(doc.StratumNames[static_cast<std::size_t>(stratumToEdit)]);
    int found = -1;
    for (std::size_t i = 0; i < doc.StratumPlotSizeList.size() && found < 0; ++i)
        if (normalized(doc.StratumPlotSizeList[i].stratumName) == name) found = static_cast<int>(i);
    StratumPlotSizes work;
    if (found >= 0) {
        work = doc.StratumPlotSizeList[static_cast<std::size_t>(found)];
    } else {
        const int source = copyFrom - 1;
        work = source >= 0 && source < static_cast<int>(doc.StratumPlotSizeList.size())
                   ? doc.StratumPlotSizeList[static_cast<std::size_t>(source)]
                   : doc.DbhLimitPlotSizes;
        work.stratumName = name;
    }
    work.cruiseType = static_cast<std::uint8_t>(doc.CruiseType);
    // A metric program shows and checks the record in metric, as it does a plot's.
    DisplayUnitMemo memo;
    StratumRecordToDisplayUnits(work, memo);

    CParametersChangeDlg dlg(this);
    dlg.stratumRecord = 1;
    dlg.pulpwoodRestricted = 0;
    dlg.lock = lock;
    dlg.cruiseType = doc.CruiseType;
    dlg.doublePointOption = static_cast<std::uint16_t>(doc.PointSizeRule);
    dlg.plotType = doc.CruiseType == CruiseTypeDoublePoint ? 1 : doc.CruiseType == CruiseTypeStumpPlot ? 0 : MainPlotTypeOf(work);
    dlg.plotSizeMode = doc.CruiseType >= CruiseTypeDoublePoint ? 0 : work.assignmentType;
    dlg.pwPlotType = PulpwoodPlotTypeOf(work);
    dlg.defaultProduct = work.defaultProduct;
    dlg.defaultSpecies = work.defaultSpecies;
    dlg.defaultFrequency = work.plotFrequency;
    dlg.plotSize = work.mainSlotSize[0];
    dlg.pwPlotSize = work.mainSlotSize[1];
    dlg.submerchPlotSize = static_cast<float>(work.mainSlotSize[2]);
    dlg.reproPlotSize = static_cast<float>(work.mainSlotSize[3]);
    dlg.usePwPlot = work.useSeparatePwPlot;
    dlg.stratumBlock = {work.nestedSlotKind, work.nestedSlotSize, work.nestedDbhLimit};
    // What the dialog was handed, to know an OK with nothing edited.
    auto shown = [](const CParametersChangeDlg& d) {
        return std::make_tuple(d.plotType, d.plotSizeMode, d.pwPlotType, d.defaultProduct, d.defaultSpecies,
                               d.defaultFrequency, d.plotSize, d.pwPlotSize, d.submerchPlotSize, d.reproPlotSize,
                               d.usePwPlot, d.stratumBlock.kinds, d.stratumBlock.sizes, d.stratumBlock.dbhLimits);
    };
    const auto handedIn = shown(dlg);
    if (dlg.DoModal() != static_cast<int>(IDOK)) return;
    // A stratum's own record left as it was shown stays as it is stored.
    if (found >= 0 && shown(dlg) == handedIn) return;

    work.assignmentType = static_cast<std::uint8_t>(dlg.plotSizeMode);
    MainPlotTypeOf(work) = static_cast<std::uint8_t>(dlg.plotType);
    PulpwoodPlotTypeOf(work) = static_cast<std::uint8_t>(dlg.pwPlotType);
    work.defaultProduct = static_cast<std::uint8_t>(dlg.defaultProduct);
    work.defaultSpecies = dlg.defaultSpecies;
    work.plotFrequency = dlg.defaultFrequency;
    // The dialog holds these two sizes as floats: one handed back as it was
    // handed in keeps the record's double, to the last bit.
    auto keptOrReturned = [](double held, float returned) {
        return returned == static_cast<float>(held) ? held : static_cast<double>(returned);
    };
    work.mainSlotSize = {dlg.plotSize, dlg.pwPlotSize, keptOrReturned(work.mainSlotSize[2], dlg.submerchPlotSize),
                         keptOrReturned(work.mainSlotSize[3], dlg.reproPlotSize)};
    work.useSeparatePwPlot = static_cast<std::uint8_t>(dlg.usePwPlot);
    work.nestedSlotKind = dlg.stratumBlock.kinds;
    work.nestedSlotSize = dlg.stratumBlock.sizes;
    work.nestedDbhLimit = dlg.stratumBlock.dbhLimits;
    StratumRecordToStoredUnits(work, memo);
    // An edited record carries parameters of its own, so plots of the stratum apply it.
    HasParametersOf(work) = 1;
    if (found >= 0)
        doc.StratumPlotSizeList[static_cast<std::size_t>(found)] = work;
    else
        doc.StratumPlotSizeList.push_back(work);
    doc.SetModifiedFlag();
}

int EditStratumCruiseParameters(CQuorvelDoc& doc) {
    CEditStratumParameters dlg;
    dlg.document = &doc;
    dlg.changeWithStratum = doc.NestedSizeOption;
    dlg.lock = SettingsLocked;
    const int result = dlg.DoModal();
    if (result == static_cast<int>(IDOK)) {
        doc.NestedSizeOption = static_cast<std::uint8_t>(dlg.changeWithStratum);
        doc.SaveDocumentSettings(3);
        doc.SaveSessionSettings(3);
        doc.SetModifiedFlag();
    }
    return result;
}
