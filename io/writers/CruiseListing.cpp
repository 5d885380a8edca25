#include "io/writers/CruiseListing.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/TextOutput.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"

using namespace qvwrite;

namespace {

// "label: value" with a number formatted, then stripped of its blanks.
void Number(TextOutput& out, const char* label, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Number(TextOutput& out, const char* label, const char* format, ...) {
    CNumericLocaleScope cLocale;
    char value[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(value, sizeof value, format, args);
    va_end(args);
    out.Write(std::string(label) + TrimCopyString(value) + "\n");
}

// "label: text" with the text trimmed and on one line.
void Text(TextOutput& out, const char* label, const std::string& text) {
    out.Write(std::string(label) + OneLine(TrimCopyString(text)) + "\n");
}

template <typename T, std::size_t N>
std::string Entry(const std::array<T, N>& table, std::size_t index) {
    return index < N ? std::string(table[index]) : std::string();
}

const char* CaseWord(std::int16_t rule) {
    return rule == 1 ? "Upper case" : rule == 2 ? "Lower case" : "Case Sensitive";
}

void WriteTract(const CQuorvelDoc& doc, TextOutput& out) {
    out.Write("Tract Information\n");
    Number(out, "     Land area      : ", "%11.2f", Area(doc.TractArea, 2));
    Text(out, "     Cruise Date    : ", doc.CruiseDate);
    Text(out, "     Name           : ", doc.TractId);
    Text(out, "     Cruisers       : ", doc.Cruisers);
    Text(out, "     Location       : ", doc.TractLocation);
    Text(out, "     Owner          : ", doc.TractOwners);
    Text(out, "     Other info     : ", doc.OtherTractInfo);
    out.Write("\n");
}

void WriteCruiseParameters(const CQuorvelDoc& doc, TextOutput& out) {
    out.Write("Cruise Parameters\n");
    const bool tally = doc.EntryFormLayout == doc.OnePlotFormLayout;
    out.Printf("     Data Entry Form: %u - %s\n", unsigned{doc.EntryFormLayout} + 1u,
               tally ? "Cumulative Tally" : "Indivdual Plot");
    Number(out, "     Confidence %   : ", "%4u", unsigned{doc.ConfidencePercent});
    static const char* const kTypes[4] = {"Plot", "Point", "Double point", "Stump plot"};
    Text(out, "     Cruise Type    : ", doc.CruiseType < 4 ? kTypes[doc.CruiseType] : "");
    if (doc.IsPointCruise()) {
        Number(out, "     BAF Factor     : ", "%12.5f", Baf(doc.DefaultPlotSize, 4));
        if (tally) Number(out, "     NumberOf Points: ", "%9u", unsigned{doc.NumberOfPoints});
    } else {
        Number(out, "     Plot Size      : ", "%12.5f", Area(doc.DefaultPlotSize, 5));
    }
    if (doc.UseSeparatePwPlot != 0) {
        if (doc.DefaultPwPlotKind != 0)
            Number(out, "     PW BAF Factor  : ", "%12.5f", Baf(doc.DefaultPwPlotSize, 4));
        else
            Number(out, "     PW Plot Size   : ", "%12.5f", Area(doc.DefaultPwPlotSize, 5));
    }
    Number(out, "     Number of Plots: ", "%9u", static_cast<unsigned>(doc.PlotCount));
    Number(out, "     Repro Plot Size: ", "%12.6f", ThresholdSize(doc.DefaultReproPlotSize, 6));
    Number(out, "     No. Repro Plots: ", "%9u", unsigned{doc.ReproPlotCount});
    Number(out, "     Growth Interval: ", "%9u", unsigned{doc.DefaultGrowthInterval});
    Text(out, "     Default Species: ", doc.DefaultSpecies);
    out.Write(std::string("     FC measurement : ") +
              (doc.FormClassIsInsideBark != 0 ? "Insidebark bark" : "Outside bark") + "\n\n");
    out.Write(std::string("     Plot ID case   : ") + CaseWord(doc.PlotIdCase) + "\n\n");
    out.Write(std::string("     Stratum ID case: ") + CaseWord(doc.StratumIdCase) + "\n\n");
}

void WriteSiteIndex(const CQuorvelDoc& doc, TextOutput& out) {
    out.Write("Site Index Parameters\n");
    Number(out, "     Index Age      : ", "%9d", static_cast<int>(doc.SiteIndexAge));
    Text(out, "     Species        : ", doc.SiteIndexSpecies);
    Text(out, "     Functional Form: ", Entry(doc.SiteIndexFunctionNames, doc.SiteIndexFunction));
    Number(out, "     b coefficient  : ", "%15.6f", static_cast<double>(doc.SiteIndexB));
    Number(out, "     c coefficient  : ", "%15.6f", static_cast<double>(doc.SiteIndexC));
    Number(out, "     d coefficient  : ", "%15.6f", static_cast<double>(doc.SiteIndexD));
    out.Write("\n");
}

void WriteGroup(const CQuorvelDoc& doc, TextOutput& out, std::size_t g) {
    out.Write("Species Group " + std::to_string(g + 1) + " - " + OneLine(TrimCopyString(doc.GroupNames[g])) + "\n");
    Number(out, "   Ht record top D: ", "%2.0f", Diameter(doc.HeightRecordTopDiameter[g], 0));
    Text(out, "   SwHt is useable: ", doc.SawlogHeightUsable[g] != 0 ? "Yes" : "No");
    Text(out, "   PwHt is useable: ", doc.PulpwoodHeightUsable[g] != 0 ? "Yes" : "No");
    Number(out, "   DefaultGirardFC: ", "%5.0f", static_cast<double>(doc.GroupGirardFormClass[g]));
    Number(out, "   Weight/cubic un: ", "%8.2f",
           ConvertUnitsFloatIfMetric(doc.WeightPerCubicUnit[g], 2, UnitPoundPerCubicFoot, ToMetric));
    Number(out, "   Weight/cord    : ", "%9.1f",
           ConvertUnitsFloatIfMetric(doc.WeightPerCord[g], 1, UnitPoundKilogram, ToMetric));
    Number(out, "   Stump height   : ", "%9.1f", Height(doc.StumpHeight[g], 1));
    out.Write("\n");

    // Pulpwood, chip-and-saw or tie, peeler, sawlog: the product table's 1 to 4.
    const GroupProductSpecs p = ProductSpecsOf(doc, g);
    for (int c = 0; c < 4; ++c) {
        const std::string product = OneLine(TrimCopyString(doc.ProductNames[static_cast<std::size_t>(c) + 1]));
        out.Write("   " + product + " Merchandising Specifcations\n");
        Number(out, "        Threshold dbh  : ", "%9.1f", Diameter(p.threshold[c], 1));
        Number(out, "        Min. top diam. : ", "%9.1f", Diameter(p.minTop[c], 1));
        Number(out, "        Max. end diam. : ", "%9.1f", Diameter(p.maxEnd[c], 1));
        Number(out, c == 0 ? "        Bolt length    : " : "        Log length     : ", "%9.2f",
               Height(p.length[c], 2));
        Number(out, "        Stumpage value : ", "%10.2f",
               static_cast<double>(ConvertProductUnitValueIfMetric(p.price[c], c == 0 ? 1 : 0, p.priceUnit[c], ToMetric, 2)));
        Text(out, "        Stumpage unit  : ", p.priceUnit[c] >= 0 ? Entry(doc.PriceUnitNames, static_cast<std::size_t>(p.priceUnit[c]))
                                                            : std::string());
        out.Write("        " + product + (p.compute[c] == 1 ? " volume will be computed.\n" : " volume will not be computed.\n"));
        out.Write("\n");
    }
}

void WriteSpeciesCodes(const CQuorvelDoc& doc, TextOutput& out) {
    const std::size_t count = std::min<std::size_t>(doc.SpeciesCodeCapacity, kSpeciesCodeCapacity);
    for (std::size_t i = 0; i < count; ++i) {
        if (doc.SpeciesCodes[i].empty()) continue;
        const std::size_t group = doc.SpeciesGroup[i];
        Text(out, "Species Code : ", doc.SpeciesCodes[i]);
        Text(out, "   Long name       : ", doc.SpeciesLongNames[i]);
        Text(out, "   Profile function: ", Entry(doc.FunctionNames, doc.SpeciesFunction[i]));
        Number(out, "   Profile number  : ", "%d", static_cast<int>(doc.SpeciesFunction[i]) + 1);
        Text(out, "   Group name      : ", Entry(doc.GroupNames, group));
        Number(out, "   Group number    : ", "%d", static_cast<int>(group) + 1);
    }
}

}  // namespace

void WriteCruiseListing(const CQuorvelDoc& doc, TextOutput& out) {
    out.Write("Quorvel Ascii Plot File\n\n");
    WriteTract(doc, out);
    WriteCruiseParameters(doc, out);
    WriteSiteIndex(doc, out);
    const std::size_t groups = std::min<std::size_t>(doc.GroupCapacity, kGroupCapacity);
    for (std::size_t g = 0; g < groups; ++g) WriteGroup(doc, out, g);
    WriteSpeciesCodes(doc, out);
}
