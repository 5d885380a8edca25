// Tree volumes from the user volume functions: volume equations, the
// stem-profile plug-in's volume functions, volume tables, ratio equations
// and tariffs.
#include "engine/profiles/VolumeFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CruiseCodes.h"
#include "document/stores/ProfileStore.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/TariffStore.h"
#include "document/stores/VolumeEquationStore.h"
#include "document/stores/VolumeTableStore.h"
#include "core/BasalArea.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/UserProfiles.h"

namespace {

constexpr double kInternationalEighthToQuarter = 0.905;

double NonNegative(double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; }

}  // namespace

// ---------------------------------------------------------------------------
// Run store files

VolumeFunctionStores::~VolumeFunctionStores() { ForgetActiveVolumeTableFiles(&tableHeader, &tableData); }

int VolumeFunctionStores::OpenFrom(CQuorvelDoc& doc) {
    int ok = OpenVolumeTableStores(doc, 0, 0);
    ok &= OpenVolumeEquationStore(doc, 0, 0);
    ok &= OpenVolumeRatioEquationStore(doc, 0, 0);
    ok &= OpenVolumeTariffStore(doc, 0, 0);
    equations = std::move(doc.VolumeEquationFile);
    ratioEquations = std::move(doc.VolumeRatioEquationFile);
    tariffs = std::move(doc.VolumeTariffFile);
    tableHeader = std::move(doc.VolumeTableHeaderFile);
    tableData = std::move(doc.VolumeTableDataFile);
    // The lookup pointed at the document's files, which are now closed.
    ForgetActiveVolumeTableFiles(&doc.VolumeTableHeaderFile, &doc.VolumeTableDataFile);
    return ok;
}

void VolumeFunctionStores::MakeTablesActive() { SetActiveVolumeTableFiles(&tableHeader, &tableData); }

// ---------------------------------------------------------------------------
// Tariff and profiles

double ComputeTariffVolume(double dbh, double top, double tariff) {
    if (!(top < dbh) || !(tariff > 0.0) || !(top < 12.8)) return 0.0;
    const double baDbh = kVolumeFormulaBasalAreaFactor * dbh * dbh;
    const double baTop = kVolumeFormulaBasalAreaFactor * top * top;
    return NonNegative(tariff * (baDbh - baTop) / (1.0 - baTop));
}

void CopyImportedProfilesToUserTable() {
    const int count = std::clamp<int>(ImportedProfileCount, 0, kUserProfileRowCount);
    for (int i = 0; i < count; ++i) {
        const ImportedProfileRecord& r = ImportedProfiles[i];
        UserProfileRow& row = UserProfileTable[i];
        row.UserProfileFormNumber = r.formNumber;
        row.UserProfileOptionWord = static_cast<std::int32_t>(r.options);
        std::copy(r.outsideBark.begin(), r.outsideBark.end(), row.UserOutsideBarkCoefficients);
        std::copy(r.insideBark.begin(), r.insideBark.end(), row.UserInsideBarkCoefficients);
        std::copy(r.dbhPair.begin(), r.dbhPair.end(), row.UserInsideBarkDbhLine);
        std::copy(r.formClassPair.begin(), r.formClassPair.end(), row.UserFormClassLine);
    }
}

void InstallProfileStoreHook() { ProfileStoreLoadedHook = CopyImportedProfilesToUserTable; }

namespace {
const bool kHookInstalled = (InstallProfileStoreHook(), true);
}

// ---------------------------------------------------------------------------
// Loading a function's record

bool CCruiseCalc::VolumeFunctionLoaded(int number) const {
    if (number >= kVolumeRatioEquationBase && number < kVolumeRatioEquationBase + kSideStoreEntries)
        return LoadedRatioEquation == number;
    if (number >= kVolumeTariffBase && number < kVolumeTariffBase + kSideStoreEntries) return LoadedTariff == number;
    return LoadedVolumeFunction == number;
}

int CCruiseCalc::LoadVolumeFunction(int number) {
    auto fail = [&](const char* what) {
        LogTreeErrorText("Volume function " + std::to_string(number) + ": " + what, 0);
        return 0;
    };
    if (number >= kVolumeEquationBase && number < kVolumeEquationBase + kSideStoreEntries) {
        LoadedVolumeFunction = -1;
        std::memset(VolumeEquationForm, 0, sizeof VolumeEquationForm);
        std::memset(VolumeEquationEnabled, 0, sizeof VolumeEquationEnabled);
        std::memset(VolumeEquationCoefficients, 0, sizeof VolumeEquationCoefficients);
        VolumeEquationBarkRatio = 1.0;
        VolumeEquationInsideBark = 0;
        VolumeEquationRecord r;
        if (!VolumeStores || !ReadVolumeEquationRecord(VolumeStores->equations, number - kVolumeEquationBase, r))
            return fail("the volume equation store cannot be read; the tree gets no volume");
        for (int s = 0; s < 9; ++s) {
            VolumeEquationForm[s] = r.equations[s].model;
            VolumeEquationEnabled[s] = r.equations[s].validity;
            std::copy(r.equations[s].coefficients.begin(), r.equations[s].coefficients.end(),
                      VolumeEquationCoefficients[s]);
            // The record's form-class basis: its rows carry one flag, and the
            // last row read gives it.
            VolumeEquationInsideBark = r.equations[s].formClassType;
        }
        VolumeEquationBarkRatio = r.formClassRatio;
        LoadedVolumeFunction = number;
        return 1;
    }
    if (number >= kVolumeRatioEquationBase && number < kVolumeRatioEquationBase + kSideStoreEntries) {
        LoadedRatioEquation = -1;
        RatioInsideBark = 0;
        std::memset(RatioBaseForm, 0, sizeof RatioBaseForm);
        std::memset(RatioModel, 0, sizeof RatioModel);
        std::memset(RatioEnabled, 0, sizeof RatioEnabled);
        std::memset(RatioBarkConversion, 0, sizeof RatioBarkConversion);
        std::memset(RatioBaseCoefficients, 0, sizeof RatioBaseCoefficients);
        std::memset(RatioCoefficients, 0, sizeof RatioCoefficients);
        RatioBarkRatio = 1.075;
        VolumeRatioEquationRecord r;
        if (!VolumeStores ||
            !ReadVolumeRatioEquationRecord(VolumeStores->ratioEquations, number - kVolumeRatioEquationBase, r))
            return fail("the ratio equation store cannot be read; the tree gets no volume");
        for (int s = 0; s < 6; ++s) {
            const auto& q = r.equations[s];
            RatioBaseForm[s] = q.baseModel;
            RatioModel[s] = q.ratioModel;
            RatioEnabled[s] = q.validity;
            RatioBarkConversion[s] = q.ratioType;
            RatioInsideBark = q.formClassType;
            std::copy(q.baseCoefficients.begin(), q.baseCoefficients.begin() + 5, RatioBaseCoefficients[s]);
            std::copy(q.ratioCoefficients.begin(), q.ratioCoefficients.begin() + 3, RatioCoefficients[s]);
        }
        RatioBarkRatio = r.barkRatio;
        LoadedRatioEquation = number;
        return 1;
    }
    if (number >= kVolumeTariffBase && number < kVolumeTariffBase + kSideStoreEntries) {
        LoadedTariff = -1;
        TariffEnabled = 0;
        std::memset(TariffPulpNumbers, 0, sizeof TariffPulpNumbers);
        std::memset(TariffSawNumbers, 0, sizeof TariffSawNumbers);
        std::memset(TariffPulpTops, 0, sizeof TariffPulpTops);
        std::memset(TariffSawTops, 0, sizeof TariffSawTops);
        VolumeTariffRecord r;
        if (!VolumeStores || !ReadVolumeTariffRecord(VolumeStores->tariffs, number - kVolumeTariffBase, r))
            return fail("the tariff store cannot be read; the tree gets no volume");
        TariffEnabled = r.definedFlag;
        std::copy(r.pulpTariffs.begin(), r.pulpTariffs.end(), TariffPulpNumbers);
        std::copy(r.sawTariffs.begin(), r.sawTariffs.end(), TariffSawNumbers);
        std::copy(r.pulpTops.begin(), r.pulpTops.end(), TariffPulpTops);
        std::copy(r.sawTops.begin(), r.sawTops.end(), TariffSawTops);
        LoadedTariff = number;
        return 1;
    }
    return fail("is not a volume function; the tree gets no volume");
}

// ---------------------------------------------------------------------------
// Equations

double CCruiseCalc::UserVolumeEquationValue(double height, const double c[5], unsigned short form) {
    const double d = Dbh;
    double v;
    if (form == 0) {
        if (FormClass <= 0.0f) FormClass = 1.0f;
        v = c[0] + c[1] * std::pow(d, c[2]) * std::pow(height, c[3]) * std::pow(double(FormClass), c[4]);
    } else {
        const float d2 = Dbh * Dbh;
        v = d2 / (c[0] + c[1] / height);
    }
    return NonNegative(v);
}

double CCruiseCalc::MerchantableRatio(double top, const double c[3], unsigned short model,
                                      unsigned short barkConversion) {
    double d = Dbh;
    // A ratio of 0 or below would divide by zero: the diameters stay as measured.
    if (RatioBarkRatio > 0.0) {
        if (barkConversion >= 1) top /= RatioBarkRatio;
        if (barkConversion >= 2) d /= RatioBarkRatio;
    }
    const double term = c[0] * std::pow(top, c[1]) / std::pow(d, c[2]);
    double r;
    if (model == 1)
        r = std::exp(-term);
    else if (model == 2)
        r = term * (double(MerchHeight) - 4.5);
    else
        r = 1.0 - term;
    if (std::isnan(r)) return 0.0;
    return std::clamp(r, 0.0, 1.0);
}

void CCruiseCalc::RatioEquationVolumes(double& pulpwood, double& sawlog, const double base[5],
                                       const double ratio[3], unsigned short baseForm,
                                       unsigned short ratioModel, int split, unsigned short barkConversion) {
    const double v = UserVolumeEquationValue(MerchHeight, base, baseForm);
    pulpwood = sawlog = 0.0;
    if (ProductCategory <= ProductPulpwood) {
        pulpwood = v * MerchantableRatio(PulpwoodTop, ratio, ratioModel, barkConversion);
        return;
    }
    sawlog = v * MerchantableRatio(SawlogTop, ratio, ratioModel, barkConversion);
    if (split == 1)
        pulpwood = std::max(v * MerchantableRatio(PulpwoodTop, ratio, ratioModel, barkConversion) - sawlog, 0.0);
}

// ---------------------------------------------------------------------------
// The tree

void CCruiseCalc::ComputeVolumeFunctionVolumes(double& merchCubicOb, double& merchCubicIb) {
    TreePulpCubicOb = TreePulpCubicIb = TreePulpWeight = 0.0;
    TreeSawCubicOb = TreeSawCubicIb = TreeSawWeight = 0.0;
    TreeInternational = TreeDoyle = TreeScribner = 0.0;
    merchCubicOb = merchCubicIb = 0.0;
    TreeLogs.clear();
    TreeLogsUnscaled.clear();

    const int number = ProfileEquationNumber;
    const bool sawlogTree = ProductCategory > ProductPulpwood;
    bool present[9] = {};
    // The slot rules of equations, plug-in functions and tables.
    auto apply = [&](int slot, double v) {
        v = NonNegative(v);
        present[slot] = true;
        switch (slot) {
            case 0: TreePulpCubicOb = v; break;
            case 1: TreePulpCubicIb = v; break;
            case 2: TreePulpWeight = v; break;
            default:
                if (!sawlogTree) return;
                if (slot == 3) {
                    TreeSawCubicOb = v;
                    TreePulpCubicOb = std::max(TreePulpCubicOb - v, 0.0);
                } else if (slot == 4) {
                    TreeSawCubicIb = v;
                    TreePulpCubicIb = std::max(TreePulpCubicIb - v, 0.0);
                } else if (slot == 5) {
                    TreeSawWeight = v;
                    TreePulpWeight = std::max(TreePulpWeight - v, 0.0);
                } else if (slot == 6) {
                    TreeInternational = kInternationalEighthToQuarter * v;
                } else if (slot == 7) {
                    TreeDoyle = v;
                } else {
                    TreeScribner = v;
                }
        }
    };
    auto applyFlagged = [&](const short flags[9], const double values[9]) {
        // Merchantable slots first, so the sawlog slots subtract from them.
        for (int s = 0; s < 9; ++s)
            if (flags[s]) apply(s, values[s]);
    };

    if (number >= 3000 && number < 4000) {
        short flags[9] = {};
        double values[9] = {};
        // The bound plug-in answers unless the run put a function of its own in.
        const auto plugIn = PlugInVolumeFunction ? PlugInVolumeFunction : &PlugInVolumeFunctionVolumes;
        if (!plugIn(*this, number - 3000, flags, values))
            LogTreeErrorText("Volume function " + std::to_string(number) +
                                 ": the stem-profile plug-in does not serve it; the tree gets no volume",
                             0);
        else
            applyFlagged(flags, values);
    } else if (number >= kVolumeTableBase && number < kVolumeTableBase + kSideStoreEntries) {
        std::int16_t flags[9] = {};
        double values[9] = {};
        LookupVolumeTable(Dbh, MerchHeight, FormClass, number - kVolumeTableBase, values, flags,
                          static_cast<std::int16_t>(FormClassMeasurement), 0);
        applyFlagged(flags, values);
    } else if (VolumeFunctionLoaded(number) || LoadVolumeFunction(number)) {
        if (number < kVolumeRatioEquationBase) {
            for (int s = 0; s < 9; ++s) {
                if (!VolumeEquationEnabled[s]) continue;
                const double h = s <= 2 ? PulpwoodHeight : SawlogHeight;
                apply(s, UserVolumeEquationValue(h, VolumeEquationCoefficients[s], VolumeEquationForm[s]));
            }
        } else if (number < kVolumeTariffBase) {
            double* pulp[3] = {&TreePulpCubicOb, &TreePulpCubicIb, &TreePulpWeight};
            double* saw[6] = {&TreeSawCubicOb, &TreeSawCubicIb, &TreeSawWeight,
                              &TreeInternational, &TreeDoyle, &TreeScribner};
            for (int s = 0; s < 6; ++s) {
                if (!RatioEnabled[s]) continue;
                double p = 0.0, w = 0.0;
                RatioEquationVolumes(p, w, RatioBaseCoefficients[s], RatioCoefficients[s], RatioBaseForm[s],
                                     RatioModel[s], s <= 2 ? 1 : 0, RatioBarkConversion[0]);
                if (s <= 2) *pulp[s] = p;
                *saw[s] = w;
            }
            TreeInternational *= kInternationalEighthToQuarter;
        } else if (TariffEnabled) {
            const double d = Dbh;
            const int c = ProductCategory;
            if (c == 1) {
                TreePulpCubicOb = ComputeTariffVolume(d, TariffPulpTops[0], TariffPulpNumbers[0]);
                TreePulpCubicIb = ComputeTariffVolume(d, TariffPulpTops[0], TariffPulpNumbers[1]);
                TreePulpWeight = ComputeTariffVolume(d, TariffPulpTops[0], TariffPulpNumbers[2]);
            } else if (c >= 2 && c <= 4) {
                const int j = 6 * (c - 2) + 3;
                double* pulp[3] = {&TreePulpCubicOb, &TreePulpCubicIb, &TreePulpWeight};
                double* saw[3] = {&TreeSawCubicOb, &TreeSawCubicIb, &TreeSawWeight};
                for (int u = 0; u < 3; ++u) {
                    const double p = ComputeTariffVolume(d, TariffPulpTops[c - 1], TariffPulpNumbers[j + u]);
                    const double s = ComputeTariffVolume(d, TariffSawTops[c - 1], TariffSawNumbers[j + u]);
                    *saw[u] = s;
                    // The pulpwood above the sawlog: never below 0, never the sawlog again.
                    *pulp[u] = std::max(p - s, 0.0);
                }
                TreeInternational = kInternationalEighthToQuarter *
                                    ComputeTariffVolume(d, TariffSawTops[c - 1], TariffSawNumbers[j + 3]);
                TreeDoyle = ComputeTariffVolume(d, TariffSawTops[c - 1], TariffSawNumbers[j + 4]);
                TreeScribner = ComputeTariffVolume(d, TariffSawTops[c - 1], TariffSawNumbers[j + 5]);
            }
        }
    }

    // A sawlog tree without a sawlog cubic value hands its merchantable one on.
    if (sawlogTree && number < kVolumeRatioEquationBase) {
        if (present[0] && !present[3]) {
            merchCubicOb = TreePulpCubicOb;
            TreePulpCubicOb = 0.0;
        }
        if (present[1] && !present[4]) {
            merchCubicIb = TreePulpCubicIb;
            TreePulpCubicIb = 0.0;
        }
    }

    BuckedSawlogHeight = SawlogHeight;
    BuckedPulpwoodHeight = std::max(PulpwoodHeight, BuckedSawlogHeight);
    BuckedMerchHeight = std::max(MerchHeight, BuckedPulpwoodHeight);
    if (DefectPercent > 0) ApplyProductDefect(0);
}
