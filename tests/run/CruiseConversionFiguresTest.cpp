// Each cruise type conversion keeps the expansion of every tree: the per-acre
// figures of the run's report (the per unit land area executive summary of
// each species group) are the same before and after, or the conversion is
// refused with its reason, or backed out by Cancel. The figures are checked
// by hand from the sample: the basal area per acre of a point sample is the
// basal-area factor times the trees tallied, divided by the points, so a
// group's figure is the sum over its trees of (count x the factor of the
// tree's point) / 12, for the twelve points of the sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CruiseCodes.h"
#include "document/commands/CruiseTypeConversions.h"
#include "document/commands/DocumentDialogs.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/model/QuorvelDoc.h"
#include "io/rewrite/CruiseTextCodec.h"
#include "run/RunCompilation.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/reports/ReportTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace {

using qvtest::ScriptedFactory;
constexpr int kYes = static_cast<int>(IDYES);

// Group name -> the rows of its per unit land area summary, as printed.
using PerAcre = std::map<std::string, std::vector<std::string>>;

struct ConversionFigures : ::testing::Test {
    void SetUp() override {
        InstallCruiseTextCodec();
        doc = qvtest::ReadSmallCruise();
        ASSERT_NE(doc, nullptr);
        doc->SetPathName(folders.Work("converted.qvd").string());
        ASSERT_EQ(doc->OnFileSave(), 1);
        presenter.Clear();
    }
    void TearDown() override { SetCruiseTextCodec({}); }

    std::string Report() {
        CompilationRunOptions whole;
        whole.ByStratum = false;
        const CompilationRunResult run = RunCompilation(*doc, whole);
        EXPECT_TRUE(run.Compiled) << run.Failure;
        return qvtest::ReadFileBytes(run.ReportPath);
    }
    static PerAcre Figures(const std::string& report) {
        PerAcre tables;
        std::istringstream in(report);
        std::string line, group;
        bool inTable = false;
        while (std::getline(in, line)) {
            if (line.find("Per unit land area volume and reproduction executive summary.") != std::string::npos) {
                inTable = true;
                group.clear();
                continue;
            }
            if (!inTable) continue;
            if (line.find('\f') != std::string::npos) {
                inTable = false;
                continue;
            }
            const auto at = line.find("Species group: ");
            if (at != std::string::npos) group = line.substr(at + 15);
            else if (line.size() > 4 && line[3] == ' ' && std::isdigit(static_cast<unsigned char>(line[2])))
                tables[group].push_back(line);
        }
        return tables;
    }
    // The total column of a group's row.
    static double Total(const PerAcre& tables, const std::string& group, const std::string& label) {
        const auto it = tables.find(group);
        if (it == tables.end()) return -1.0;
        for (const std::string& row : it->second)
            if (row.find(label) != std::string::npos) return std::atof(row.substr(row.rfind(' ')).c_str());
        return -1.0;
    }
    // Basal area per acre of each group by hand: count x BAF / points.
    std::map<std::string, double> BasalAreaByHand() {
        std::map<std::string, double> ba;
        for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
            EXPECT_EQ(doc->ReadPlotHeader(p), 1);
            const double baf = doc->PlotSize;
            for (std::size_t slot = 0; slot < doc->PagesPerPlot; ++slot) {
                if (static_cast<std::int32_t>(doc->PageList[slot]) < 0) continue;
                EXPECT_EQ(doc->ReadTreePage(doc->PageList[slot]), 1);
                for (std::size_t r = 0; r < doc->RowsPerPage; ++r) {
                    if (doc->TreeDbh[r] <= 0.0f) continue;
                    std::size_t s = 0;
                    while (s < doc->SpeciesCodes.size() && doc->SpeciesCodes[s] != doc->TreeSpecies[r]) ++s;
                    EXPECT_LT(s, doc->SpeciesCodes.size()) << doc->TreeSpecies[r];
                    if (s == doc->SpeciesCodes.size()) continue;
                    ba[doc->GroupNames[doc->SpeciesGroup[s]]] += doc->TreeCount[r] * baf / 12.0;
                }
            }
        }
        return ba;
    }
    // Every point of the sample a point of BAF 10.
    void OneFactor() {
        for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
            ASSERT_EQ(doc->ReadPlotHeader(p), 1);
            doc->PlotSize = 10.0;
            if (doc->PwPlotKind != 2) doc->PwPlotSize = 10.0;
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
        }
        ASSERT_EQ(doc->OnFileSave(), 1);
    }
    // The sample as a cruise of fixed-area plots of a quarter acre (a fifth
    // of an acre has no exact binary form, and a figure such as 3.75 could
    // then round to 3.7 on one side of a conversion and 3.8 on the other).
    void QuarterAcrePlots() {
        doc->CruiseType = CruiseTypePlot;
        doc->DefaultPlotSize = doc->DefaultPwPlotSize = 0.25;
        for (std::uint32_t p = 0; p < doc->PlotCount; ++p) {
            ASSERT_EQ(doc->ReadPlotHeader(p), 1);
            doc->PlotKind = 0;
            doc->PlotSize = 0.25;
            doc->PwPlotKind = 2;
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
        }
        ASSERT_EQ(doc->OnFileSave(), 1);
    }
    // Trees per acre by hand: 36 trees of count 1 on 12 plots of 0.25 acres.
    static void ExpectTreesByHand(const PerAcre& figures) {
        double trees = 0.0;
        for (const auto& [group, rows] : figures) trees += Total(figures, group, "NumberOfTrees");
        EXPECT_NEAR(trees, 36 / (0.25 * 12), 0.05 * static_cast<double>(figures.size()));
    }
    void ExpectFiguresByHand(const PerAcre& figures) {
        const std::map<std::string, double> byHand = BasalAreaByHand();
        ASSERT_FALSE(byHand.empty());
        for (const auto& [group, ba] : byHand)
            EXPECT_NEAR(Total(figures, group, "BasalArea"), ba, 0.05) << group;
    }

    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
};

// The sample samples its pines on points of BAF 10 and its hardwoods on
// points of BAF 20. Merged into one plot of BAF 10 the hardwood trees would
// count half (before, their basal area fell from 30.8 to 22.0 per acre
// times the twelve points): the merge is refused and the cruise stays.
TEST_F(ConversionFigures, SinglePlotRefusesTheSamplesTwoFactors) {
    const PerAcre before = Figures(Report());
    ExpectFiguresByHand(before);
    ConvertToSinglePlotCruise(*doc);
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText().rfind(kMsgCannotMergeSizes, 0), 0u) << presenter.LastText();
    EXPECT_NE(presenter.LastText().find("point of BAF 10"), std::string::npos);
    EXPECT_NE(presenter.LastText().find("point of BAF 20"), std::string::npos);
    EXPECT_EQ(doc->PlotCount, 12u);
    EXPECT_EQ(Figures(Report()), before);
}

// Points of one factor merge into one plot that stands for the twelve: every
// group's figures, the basal area by hand among them, are those of the
// twelve points.
TEST_F(ConversionFigures, SinglePlotKeepsThePerAcreFiguresOfThePointsItMerges) {
    OneFactor();
    const PerAcre before = Figures(Report());
    ASSERT_FALSE(before.empty());
    ExpectFiguresByHand(before);
    presenter.QueueAnswer(kYes);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgConversionDone);
    ASSERT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(doc->NumberOfPoints, 12);
    EXPECT_EQ(Figures(Report()), before);
}

// The plots of a fixed-area cruise merged keep their figures too: the one
// plot is the twelve plots' area.
TEST_F(ConversionFigures, SinglePlotKeepsThePerAcreFiguresOfFixedAreaPlots) {
    QuarterAcrePlots();
    const PerAcre before = Figures(Report());
    ASSERT_FALSE(before.empty());
    ExpectTreesByHand(before);
    presenter.QueueAnswer(kYes);
    ConvertToSinglePlotCruise(*doc);
    EXPECT_EQ(presenter.LastText(), kMsgConversionDone);
    ASSERT_EQ(doc->PlotCount, 1u);
    EXPECT_EQ(Figures(Report()), before);
}

// Point to double point sampling: every point a volume point, the figures
// are the point sample's. Cancel in the parameters backs it out.
TEST_F(ConversionFigures, DoublePointKeepsThePointSamplesFigures) {
    const std::string report = Report();
    const PerAcre before = Figures(report);
    {
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg&) { return static_cast<int>(IDCANCEL); });
        presenter.QueueAnswer(kYes);
        ConvertToDoublePointSample(*doc);
        EXPECT_EQ(doc->CruiseType, CruiseTypePoint);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(Report(), report) << "backed out, the run reports what it reported";
    }
    ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg&) { return static_cast<int>(IDOK); });
    presenter.QueueAnswer(kYes);
    ConvertToDoublePointSample(*doc);
    ASSERT_EQ(doc->CruiseType, CruiseTypeDoublePoint);
    const PerAcre after = Figures(Report());
    for (const auto& [group, rows] : before) {
        EXPECT_EQ(Total(after, group, "BasalArea"), Total(before, group, "BasalArea")) << group;
        EXPECT_EQ(Total(after, group, "NumberOfTrees"), Total(before, group, "NumberOfTrees")) << group;
        EXPECT_EQ(Total(after, group, "Scribner"), Total(before, group, "Scribner")) << group;
    }
}

// Point to plot sampling and back: the plots keep their own kinds and
// sizes, so the figures stay; Cancel backs the change out and the report
// is the same to the byte, its Table 1 naming the method it computed.
TEST_F(ConversionFigures, PlotAndPointSamplingKeepTheFiguresAndCancelBacksOut) {
    const std::string report = Report();
    const PerAcre before = Figures(report);
    ASSERT_NE(report.find("Cruise method .........: Point sampling"), std::string::npos);
    {
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
            EXPECT_EQ(d.plotSize, 0.0) << "no basal-area factor offered as a plot size";
            return static_cast<int>(IDCANCEL);
        });
        ChangeSamplingMethod(*doc, CruiseTypePlot);
        EXPECT_EQ(doc->CruiseType, CruiseTypePoint);
        EXPECT_EQ(doc->DefaultPlotSize, 10.0);
        EXPECT_EQ(Report(), report);
    }
    ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
        d.plotSize = d.pulpwoodPlotSize = 0.2;
        return static_cast<int>(IDOK);
    });
    ChangeSamplingMethod(*doc, CruiseTypePlot);
    ASSERT_EQ(doc->CruiseType, CruiseTypePlot);
    EXPECT_EQ(Figures(Report()), before) << "the points are still points until they are edited";
}

// Plot to point sampling on quarter-acre plots, likewise: no plot size is
// offered as a basal-area factor (before, 0.25 acres came up as a BAF of
// 0.25), Cancel backs out, OK with a factor keeps every figure.
TEST_F(ConversionFigures, PointSamplingOfPlotsKeepsTheFiguresAndCancelBacksOut) {
    QuarterAcrePlots();
    const std::string report = Report();
    const PerAcre before = Figures(report);
    ASSERT_NE(report.find("Cruise method .........: Plot sampling"), std::string::npos);
    ExpectTreesByHand(before);
    {
        ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
            EXPECT_EQ(d.plotSize, 0.0) << "no plot size offered as a basal-area factor";
            return static_cast<int>(IDCANCEL);
        });
        ChangeSamplingMethod(*doc, CruiseTypePoint);
        EXPECT_EQ(doc->CruiseType, CruiseTypePlot);
        EXPECT_EQ(doc->DefaultPlotSize, 0.25);
        EXPECT_EQ(Report(), report);
    }
    ScriptedFactory<ICruisDlg> params(DialogFactories().CCruisDlg, [](ICruisDlg& d) {
        d.plotSize = d.pulpwoodPlotSize = 10.0;
        return static_cast<int>(IDOK);
    });
    ChangeSamplingMethod(*doc, CruiseTypePoint);
    ASSERT_EQ(doc->CruiseType, CruiseTypePoint);
    EXPECT_EQ(Figures(Report()), before) << "the plots are still plots until they are edited";
}

}  // namespace
