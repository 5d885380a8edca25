#include "engine/TreeValidation.h"

#include <algorithm>
#include <cmath>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/MissingHeights.h"

namespace {

// The flags are per group; a row whose group is outside the table sets none.
void Mark(unsigned char* flags, int group, int size = CCruiseCalc::kGroups)
{
    if (group >= 0 && group < size)
        flags[group] = kGroupModelNeeded;
}

enum class SampleForm { Reproduction, OnPlot, OffPlot };

}  // namespace

// The check pass's shared rules, kept together as one object over the row.
class TreeCheck {
public:
    explicit TreeCheck(CCruiseCalc& calc) : c(calc) {}

    void Run()
    {
        c.TreeLogs.clear();
        c.TreeLogsUnscaled.clear();
        // A value that is not a number would pass every test below unnoticed
        // and could reach the model sums; such a row is reported and skipped.
        const float values[] = {c.Dbh, c.MerchHeight, c.SawlogHeight, c.PulpwoodHeight, c.RecordedTotalHeight,
                                c.MeasurementTop, c.FormClass, c.RadialGrowth, c.BarkThickness, c.StumpDiameter,
                                c.StumpHeight};
        for (float v : values) {
            if (!std::isfinite(v)) {
                c.LogTreeErrorText(kNotANumberText, 0);
                return;
            }
        }
        if (c.IsReproduction == 1 && ReproductionBlock())
            return;
        if (c.IsOffPlot == 1 && OffPlotBlock())
            return;
        if (c.IsReproduction == 0 && c.IsOffPlot == 0 && OnPlotBlock())
            return;
        if (c.Dbh > 0.0f) {
            if (c.RadialGrowth <= 0.0f)
                Mark(c.GrowthModelState, c.TreeGroup);
            if (c.FormClass <= 0.0f) {
                Mark(c.FormClassModelStateOb, c.TreeGroup);
                Mark(c.FormClassModelStateIb, c.TreeGroup);
            }
        }
    }

private:
    CCruiseCalc& c;

    bool SpeciesMatch() const { return c.SiteIndexSpeciesIndex == c.TreeSpeciesIndex; }
    bool NoHeightHook() const { return c.CustomProcedureHTEntry == nullptr; }
    void Error(int id) { c.LogTreeError(id, 0); }

    void CategorySetup()
    {
        if (c.SawlogEquationNumber != 65535)
            Mark(c.GroupUsesProductHeights, c.TreeGroup);
        c.ProductCategory = c.AssignProductCategory(c.ProductCategory, 0);
        c.SetProductLimits(c.ProductTopDiameter[3], c.ProductTopDiameter[2], c.ProductTopDiameter[1],
                           c.ProductTopDiameter[0]);
        c.ReconcileTreeHeights(0);
    }

    bool AtRecordTop() const { return c.MeasurementTop == 0.0f || c.MeasurementTop == c.HeightRecordTop; }

    void HeightSample(SampleForm form)
    {
        if (c.MerchHeight >= 4.5f && AtRecordTop()) {
            c.AddHeightRegressionSums();
        } else if (c.PulpwoodHeight >= 4.5f && c.HeightRecordTop == c.PulpwoodTop && AtRecordTop()) {
            c.MerchHeight = c.PulpwoodHeight;
            c.AddHeightRegressionSums();
        } else if (form == SampleForm::OnPlot && c.SawlogHeight >= 4.5f && c.HeightRecordTop == c.SawlogTop &&
                   AtRecordTop()) {
            c.MerchHeight = c.SawlogHeight;
            c.AddHeightRegressionSums();
        } else if (form != SampleForm::OffPlot) {
            MarkHeightModelsNeeded(c.ProductCategory);
        }
    }

    void MarkHeightModelsNeeded(int category)
    {
        Mark(c.HeightModelState, c.TreeGroup);
        Mark(category == 1 ? c.PulpwoodHeightModelState : c.SawlogHeightModelState, c.TreeGroup);
    }

    void FormClassAndGrowthSamples()
    {
        if (c.FormClass > 0.0f)
            c.AddFormClassRegressionSums();
        else
            Mark(c.FormClassModelBasis == 1 ? c.FormClassModelStateIb : c.FormClassModelStateOb, c.TreeGroup);
        if (c.RadialGrowth > 0.0f && c.BarkThickness > 0.0f) {
            c.AddDiameterGrowthSums();
            c.AddInsideBarkDbhSums();
        } else {
            Mark(c.GrowthModelState, c.TreeGroup);
        }
    }

    void HeightOrder()
    {
        const float Hm = c.MerchHeight, Hs = c.SawlogHeight, Hp = c.PulpwoodHeight;
        if (Hm > 0.0f && Hm < Hp && ProfileKindOf(c.ProfileEquationNumber) != 4)
            Error(33012);
        if (Hm > 0.0f && Hm < Hs)
            Error(33013);
        if (Hp > 0.0f && Hp < Hs)
            Error(33014);
        if (c.MeasurementTop > 0.0f && c.MeasurementTop < c.HeightRecordTop)
            Error(33015);
    }

    void TotalHeightFromMerchHeight()
    {
        if (c.RecordedTotalHeight == 0.0f && c.HeightRecordTop == 0.0f && c.MeasurementTop == 0.0f)
            c.RecordedTotalHeight = c.MerchHeight;
    }

    void StandSums()
    {
        if (c.TreeAge != 0) {
            c.StandAgeSum += c.TreeAge;
            c.StandAgeCount += 1.0f;
        }
        if (c.RecordedTotalHeight > 0.0f) {
            c.StandTotalHeightSum += c.RecordedTotalHeight;
            c.StandTotalHeightCount += 1.0f;
        }
    }

    void AddSiteTree()
    {
        c.SiteTreeHeightSum += c.RecordedTotalHeight;
        c.SiteTreeAgeSum += c.TreeAge;
        c.SiteTreeCount += 1.0f;
        c.SiteTreesFound = 1;
        // A site tree of the site index species makes the site index estimable.
        c.SiteIndexStatus = 1;
    }

    // Each block returns true when it met a cull row, which ends the check.
    bool ReproductionBlock()
    {
        Mark(c.GroupHasReproduction, c.TreeGroup);
        Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
        if (c.SpecialConvention == SpecialConvention4) {
            if (c.SawlogHeight > 0.0f || c.PulpwoodHeight > 0.0f)
                Error(44902);
        } else if (c.MerchHeight > 0.0f || c.SawlogHeight > 0.0f || c.PulpwoodHeight > 0.0f) {
            Error(33005);
        }
        const bool onPlot = c.IsOffPlot == 0;
        if (c.Dbh > 0.0f && onPlot) {
            if (c.PlotKind == 3) {
                if (c.MerchHeight > 0.0f || c.SawlogHeight > 0.0f || c.PulpwoodHeight > 0.0f || c.FormClass > 0.0f ||
                    c.RecordedTotalHeight > 0.0f || c.RadialGrowth > 0.0f || c.BarkThickness > 0.0f || c.TreeAge != 0) {
                    Error(33066);
                } else if (c.ProductCategory != ProductNone) {
                    if (c.IsProductDisabled(c.ProductCategory) == 1)
                        Error(33111);
                } else if (c.DoubleSampleTotalBa == 0 && c.DefaultTreeCount == 0 && c.TreeCount != 0) {
                    Error(33114);
                }
            }
            if (c.ProductCategory == ProductCull)
                return true;
            CategorySetup();
            HeightSample(SampleForm::Reproduction);
            FormClassAndGrowthSamples();
        }
        if (c.FormClass > 0.0f)
            Error(33019);
        if (c.TreeAge != 0) {
            Error(33006);
            if (onPlot)
                TotalHeightFromMerchHeight();
        }
        StandSums();
        if (c.TreeAge != 0 && c.RecordedTotalHeight > 0.0f) {
            if (onPlot) {
                c.MeanAge += c.TreeAge;
                c.MeanTotalHeight += c.RecordedTotalHeight;
                c.MeanAgeCount += 1.0;
                c.MeanTotalHeightCount += 1.0;
            }
            if (SpeciesMatch()) {
                if (onPlot)
                    AddSiteTree();
            } else if (NoHeightHook()) {
                Error(33007);
            }
        }
        if (c.TreeAge == 0 && c.RecordedTotalHeight > 0.0f)
            Error(33020);
        if (c.RadialGrowth > 0.0f)
            Error(33021);
        if (c.BarkThickness > 0.0f)
            Error(33023);
        return false;
    }

    bool OffPlotBlock()
    {
        TotalHeightFromMerchHeight();
        StandSums();
        if (c.TreeAge != 0) {
            c.MeanAge += c.TreeAge;
            c.MeanAgeCount += 1.0;
            if (!SpeciesMatch() && NoHeightHook())
                Error(33008);
            if (c.RecordedTotalHeight <= 0.0f) {
                if (SpeciesMatch())
                    Error(33009);
            } else {
                c.MeanTotalHeight += c.RecordedTotalHeight;
                c.MeanTotalHeightCount += 1.0;
                if (c.RecordedTotalHeight < c.MerchHeight)
                    Error(33010);
                if (SpeciesMatch()) {
                    AddSiteTree();
                    Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
                }
            }
        } else if (c.RecordedTotalHeight > 0.0f) {
            c.MeanTotalHeight += c.RecordedTotalHeight;
            c.MeanTotalHeightCount += 1.0;
        }
        if (c.Dbh <= 0.0f && (c.MerchHeight > 0.0f || c.SawlogHeight > 0.0f || c.PulpwoodHeight > 0.0f))
            Error(33011);
        HeightOrder();
        if (c.ProductCategory == ProductCull)
            return true;
        if (c.Dbh > 0.0f) {
            CategorySetup();
            if (c.MerchHeight <= 0.0f && c.RadialGrowth <= 0.0f && c.BarkThickness <= 0.0f)
                Error(33016);
            if (c.MeasurementTop > 0.0f && c.MerchHeight <= 0.0f)
                Error(33022);
            HeightSample(SampleForm::OffPlot);
            if (c.FormClass > 0.0f)
                c.AddFormClassRegressionSums();
            if (c.RadialGrowth > 0.0f && c.BarkThickness > 0.0f) {
                c.AddDiameterGrowthSums();
                c.AddInsideBarkDbhSums();
            }
        }
        if (c.FormClass > 0.0f && c.Dbh <= 0.0f)
            Error(33018);
        if (c.TreeAge == 0 && c.Dbh <= 0.0f)
            Error(33017);
        if (c.RadialGrowth > 0.0f) {
            if (c.BarkThickness <= 0.0f)
                Error(33024);
            if (c.Dbh <= 0.0f)
                Error(33025);
        }
        if (c.BarkThickness > 0.0f) {
            if (c.RadialGrowth <= 0.0f)
                Error(33026);
            if (c.Dbh <= 0.0f)
                Error(33025);
        }
        return false;
    }

    bool OnPlotBlock()
    {
        if (c.Dbh > 0.0f) {
            c.AddStandDensitySums();
            Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
        }
        if (c.TreeCount == 0 && c.PlotKind <= 2) {
            if (c.CruiseType <= CruiseTypeDoublePoint) {
                Error(33027);
            } else if (c.CruiseType == CruiseTypeStumpPlot && c.StumpDiameter > 0.0f) {
                Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
                Error(44900);
            }
        }
        HeightOrder();
        if (c.TreeAge != 0) {
            float t = c.RecordedTotalHeight;
            if (c.RecordedTotalHeight == 0.0f && c.HeightRecordTop == 0.0f && c.MeasurementTop == c.HeightRecordTop)
                t = c.MerchHeight;
            if (t <= 0.0f)
                c.LogTreeError(33036, c.ErrorSuppression);
        }
        if (c.PlotKind == 3) {
            if (c.ProductCategory != ProductNone) {
                if (c.IsProductDisabled(c.ProductCategory) == 1)
                    Error(44903);
                else if (c.TreeCount != 0)
                    Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
            } else if (c.DoubleSampleTotalBa != 0) {
                if (c.TreeCount != 0)
                    Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
            } else if (c.DefaultTreeCount == 0 && c.TreeCount != 0) {
                Error(33111);
            }
        }
        if (c.ProductCategory == ProductCull)
            return true;
        if (c.CruiseType <= CruiseTypeDoublePoint) {
            c.ProductCategory = c.AssignProductCategory(c.ProductCategory, 0);
            const float h = std::max({c.MerchHeight, c.SawlogHeight, c.PulpwoodHeight});
            const int k = c.ProductCategory;
            const float minimum = k >= 1 && k <= 4 ? c.ProductMinUsableMerchHeight[k - 1] : 0.0f;
            if (h > 0.0f && minimum > h && c.RedirectShortSawlog == 0)
                Error(44901);
            c.SetProductLimits(c.ProductTopDiameter[3], c.ProductTopDiameter[2], c.ProductTopDiameter[1],
                               c.ProductTopDiameter[0]);
            c.ReconcileTreeHeights(0);
        }
        if (c.Dbh <= 0.0f) {
            if (c.CruiseType == CruiseTypeStumpPlot) {
                if (c.StumpDiameter > 0.0f) {
                    Mark(c.GroupHasDbhTrees, c.TreeGroup);
                    Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
                }
            } else if (c.PlotKind <= 2) {
                Error(33041);
            }
        } else {
            if (c.SawlogEquationNumber != 65535)
                Mark(c.GroupUsesProductHeights, c.TreeGroup);
            if (c.CruiseType <= CruiseTypeDoublePoint)
                Mark(c.GroupHasDbhTrees, c.TreeGroup);
            if (c.CruiseType == CruiseTypeStumpPlot && c.StumpDiameter > 0.0f) {
                Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
                if (c.StumpDiameter >= c.Dbh) {
                    c.AddStumpDbhRegressionSums();
                    if (c.StumpHeight > 0.0f)
                        c.AddStumpHeightRegressionSums();
                } else {
                    Error(44904);
                }
            }
            if (c.PlotKind == 3)
                Error(33066);
            float gradeHeight = 0.0f, gradeTop = 0.0f, stump = 0.0f;
            if (c.ReadQuickGradePattern(gradeHeight, gradeTop, stump) == 2 && gradeHeight > 4.5f) {
                const float kept = c.MerchHeight;
                c.MerchHeight = gradeHeight;
                c.AddHeightRegressionSums();
                c.MerchHeight = kept;
            }
            HeightSample(SampleForm::OnPlot);
            FormClassAndGrowthSamples();
        }
        if (c.MeasurementTop > 0.0f && c.MeasurementTop != c.HeightRecordTop && c.SawlogHeight == 0.0f &&
            c.PulpwoodHeight == 0.0f && c.MerchHeight <= 0.0f && c.SpecialConvention == SpecialConventionNone)
            Error(33037);
        TotalHeightFromMerchHeight();
        StandSums();
        if (c.TreeAge != 0) {
            c.MeanAge += c.TreeAge;
            c.MeanAgeCount += 1.0;
            if (c.RecordedTotalHeight <= 0.0f && NoHeightHook())
                Error(33118);
            if (SpeciesMatch()) {
                if (c.RecordedTotalHeight > 0.0f)
                    AddSiteTree();
            } else if (NoHeightHook()) {
                Error(33119);
            }
        }
        if (c.RecordedTotalHeight > 0.0f) {
            c.MeanTotalHeight += c.RecordedTotalHeight;
            c.MeanTotalHeightCount += 1.0;
        }
        if (c.RadialGrowth > 0.0f && c.BarkThickness <= 0.0f)
            Error(33024);
        if (c.BarkThickness > 0.0f && c.RadialGrowth <= 0.0f)
            Error(33121);
        const int d = c.DefaultProductCategory(c.ProductThresholdDbh[0], c.ProductThresholdDbh[1],
                                               c.ProductThresholdDbh[2], c.ProductThresholdDbh[3]);
        if (d > 0) {
            Mark(c.GroupHasTrees, c.TreeGroup, CCruiseCalc::kGroups + 1);
            if (c.MerchHeight <= 4.5f)
                MarkHeightModelsNeeded(d);
        }
        return false;
    }
};

void CCruiseCalc::CheckTree()
{
    TreeCheck(*this).Run();
}
