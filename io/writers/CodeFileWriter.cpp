#include "io/writers/CodeFileWriter.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/DataFormatName.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "engine/profiles/StemProfile.h"
#include "io/writers/TextOutput.h"
#include "io/writers/WriterHelpers.h"
#include "platform/NumericLocale.h"

using namespace qvwrite;

namespace {

constexpr const char* kCodeFileSignature = "QuorvelStandardAsciiCodesParametersExportFile";

// What a variant writes.
struct Layout {
    int magnitude = 0;
    int count = 50;       // species codes and species groups
    int speciesWidth = 5;
    std::string suffix;   // after the signature
    std::string speciesBlank;
};

Layout LayoutOf(int variant) {
    Layout l;
    l.magnitude = variant < 0 ? -variant : variant;
    if (variant == 0 || variant == 1)
        l.count = 50;
    else if (variant < 0)
        l.count = l.magnitude < 4 ? 50 : 300;
    else
        l.count = variant <= 3 ? 120 : 200;
    l.count = std::min(l.count, static_cast<int>(kGroupCapacity));
    l.speciesWidth = variant == 0 || l.magnitude >= 4 ? 5 : 3;
    if (l.magnitude == 2 || l.magnitude == 3)
        l.suffix = "Ver2";
    else if (l.magnitude >= 4)
        l.suffix = "Ver3-" + std::to_string(l.speciesWidth) + (MeasurementSystem == 1 ? "-Metric" : "");
    l.speciesBlank.assign(static_cast<std::size_t>(l.speciesWidth), '~');
    return l;
}

// A text on one line of the file.
std::string Line(const std::string& text) { return OneLine(text) + "\n"; }

std::string Stripped(std::string text) {
    StripSpecialCharacters(text, 1, 1);
    return text;
}

// A code padded to its width, or the tilde run for an empty code.
std::string Code(const std::string& code, int width, const std::string& blank) {
    return TrimCopyString(code).empty() ? blank : PadStringToWidth(OneLine(code), width);
}

// The leading non-empty names of a category list.
std::vector<std::string> NamesInUse(const std::array<std::string, kTreeCategoryCapacity>& names) {
    std::vector<std::string> used;
    for (const std::string& n : names) {
        if (n.empty()) break;
        used.push_back(n);
    }
    return used;
}

void NameList(TextOutput& out, const std::vector<std::string>& names) {
    for (const std::string& n : names) out.Write(Line(n));
}

double SizeByKind(double size, std::uint8_t isBaf, int decimals) {
    return isBaf != 0 ? Baf(size, decimals) : Area(size, decimals);
}

void WriteHeaderAndCodes(const CQuorvelDoc& doc, TextOutput& out, int variant, const Layout& l) {
    if (variant == 0 || variant == 1) {
        out.Printf("%s\n", kCodeFileSignature);
    } else {
        out.Printf("%-s%-s\n", kCodeFileSignature, l.suffix.c_str());
        out.Printf("%-d:%-d\n", l.count, 3);
        out.Printf("%-d\n", l.count);
        out.Printf("%-d\n", 10);
    }
    for (int i = 0; i < l.count; ++i)
        out.Write(Code(doc.SpeciesCodes[static_cast<std::size_t>(i)], l.speciesWidth, l.speciesBlank) + "\n");
    for (std::size_t i = 0; i < 5; ++i) out.Write(PadStringToWidth(OneLine(doc.ProductCodes[i]), 3) + "\n");
    for (int i = 0; i < 5; ++i) out.Write("~~~\n");
}

void WriteCruiseParameters(const CQuorvelDoc& doc, TextOutput& out) {
    const bool mainIsArea = doc.CruiseType == CruiseTypePlot || doc.CruiseType == CruiseTypeStumpPlot;
    out.Printf("%-15.2f\n%-u\n%-u\n%-12.5f\n%-ld\n%-u\n%-12.5f\n%-12.6f\n", Area(doc.TractArea, 2),
               unsigned{doc.CruiseType}, unsigned{doc.CruiseType},
               mainIsArea ? Area(doc.DefaultPlotSize, 5) : Baf(doc.DefaultPlotSize, 4),
               static_cast<long>(doc.UseSeparatePwPlot), unsigned{doc.DefaultPwPlotKind},
               doc.DefaultPwPlotKind == 0 ? Area(doc.DefaultPwPlotSize, 5) : Baf(doc.DefaultPwPlotSize, 4),
               ThresholdSize(doc.DefaultReproPlotSize, 6));
    out.Printf("%-u\n%-u\n%-d\n%-5.1f\n%-u\n%-u\n%-u\n", unsigned{doc.DbhPrecision},
               unsigned{doc.FormClassIsInsideBark}, static_cast<int>(doc.UseTotalBaForDoubleSampling),
               static_cast<double>(doc.ConfidencePercent), unsigned{doc.DefaultGrowthInterval},
               unsigned{doc.DefaultTreeCount}, unsigned{doc.DefaultProduct});
    out.Write(Line(TrimCopyString(doc.DefaultSpecies)));
    out.Write(Line(TrimCopyString(doc.SiteIndexSpecies)));
    out.Printf("%-u\n%-u\n%-12.6f\n", unsigned{doc.SiteIndexFunction}, unsigned{doc.SiteIndexOption},
               ThresholdSize(doc.DefaultSubmerchPlotSize, 6));
    for (const std::string* text : {&doc.CruiseDate, &doc.Cruisers, &doc.TractId, &doc.TractOwners,
                                    &doc.TractLocation, &doc.OtherTractInfo})
        out.Write(Line(*text));
    out.Printf("%-d\n%-d\n%-d\n%-d\n%-d\n%-u\n%-u\n", static_cast<int>(doc.DoValueAppraisal),
               static_cast<int>(doc.SheetStyleDbhTables[2]), static_cast<int>(doc.SheetStyleDbhTables[3]),
               static_cast<int>(doc.SheetStyleDbhTables[0]), static_cast<int>(doc.SheetStyleDbhTables[1]),
               unsigned{static_cast<std::uint16_t>(doc.DefaultSegmentGrade)},
               unsigned{static_cast<std::uint16_t>(doc.DefaultSegmentFormat)});
    out.Write(std::string(17, '\n'));
}

// Variant 0: the strata among the first twenty names, then both category lists.
void WriteFirstFormStrata(const CQuorvelDoc& doc, TextOutput& out) {
    std::vector<std::string> strata;
    for (std::size_t i = 0; i < std::min<std::size_t>(20, doc.StratumNames.size()); ++i)
        if (doc.StratumNames[i] != kUnknown) strata.push_back(doc.StratumNames[i]);
    out.Printf("%d\n", static_cast<int>(strata.size()));
    NameList(out, strata);
    for (const auto* names : {&doc.TreeCategoryANames, &doc.TreeCategoryBNames}) {
        const std::vector<std::string> used = NamesInUse(*names);
        out.Printf("%u %u\n", static_cast<unsigned>(used.size()), 0u);
        NameList(out, used);
    }
}

// The fields of a tab-separated text with tabs and blanks removed; an empty
// field takes its default.
std::vector<std::string> TabFields(const std::string& text, std::size_t count,
                                   const std::vector<std::string>& defaults) {
    std::vector<std::string> fields;
    SplitTabbedText(text, fields);
    fields.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        fields[i] = WithoutBlanks(OneLine(fields[i]));
        if (fields[i].empty() && i < defaults.size()) fields[i] = WithoutBlanks(OneLine(defaults[i]));
    }
    return fields;
}

void WriteProfessionalSection(const CQuorvelDoc& doc, TextOutput& out, const Layout& l) {
    out.Printf("%-s 1.00\n", "QVWinCEProfessionalEdition");
    std::vector<std::string> productDefaults;
    std::string line;
    for (std::size_t i = 0; i < 5; ++i) {
        productDefaults.push_back(doc.ProductCodes[i]);
        line += OneLine(doc.ProductCodes[i]) + " ";
    }
    out.Write(line + "CL\n");
    const std::size_t groups = static_cast<std::size_t>(l.count);
    for (std::size_t g = 0; g < groups; ++g) {
        line.clear();
        for (const std::string& name : TabFields(doc.GroupTexts5[g], 5, productDefaults)) line += name + " ";
        out.Write(line + "CL\n");
    }

    std::vector<std::string> gradeDefaults;
    line = "SW PW CULL TIP ";
    for (std::size_t k = 0; k < 10; ++k) {
        gradeDefaults.push_back(doc.GradeNames[k]);
        line += WithoutBlanks(OneLine(doc.GradeNames[k])) + " " + WithoutBlanks(OneLine(doc.GradeCodes[k])) +
                (k < 9 ? " " : "\n");
    }
    out.Write(line);
    for (std::size_t g = 0; g < groups; ++g) {
        const std::vector<std::string> names = TabFields(doc.GroupTexts6[g], 10, gradeDefaults);
        const std::string& codes = doc.GroupTexts8[g];
        line = "SW PW CULL TIP ";
        for (std::size_t k = 0; k < 10; ++k) {
            char code = k < codes.size() ? codes[k] : '0';
            if (code == ' ' || code == '\t' || code == '\r' || code == '\n' || code == '\0') code = '0';
            line += names[k] + " " + std::string(1, code) + (k < 9 ? " " : "\n");
        }
        out.Write(line);
    }

    for (std::size_t g = 0; g < groups; ++g) {
        // Pulpwood, chip-and-saw or tie, peeler, sawlog.
        const GroupProductSpecs p = ProductSpecsOf(doc, g);
        const float limits[4] = {doc.GroupLengthLimits1[g], doc.GroupLengthLimits2[g], doc.GroupLengthLimits3[g],
                                 doc.GroupLengthLimits4[g]};
        const auto four = [&out](const float (&v)[4], double (*convert)(float, int), int decimals) {
            out.Printf("%6.1f %6.1f %6.1f %6.1f\n", convert(v[0], decimals), convert(v[1], decimals),
                       convert(v[2], decimals), convert(v[3], decimals));
        };
        const auto perProduct = [g](const std::array<std::array<float, kGroupCapacity>, kMerchProductCount>& t) {
            float v[4];
            for (std::size_t c = 0; c < 4; ++c) v[c] = t[c][g];
            return std::array<float, 4>{v[0], v[1], v[2], v[3]};
        };
        out.Write(Line(Stripped(doc.GroupNames[g])));
        out.Printf("%2d%2d%2d%2d\n", p.compute[0], p.compute[1], p.compute[2], p.compute[3]);
        four(p.threshold, Diameter, 1);
        four(p.maxEnd, Diameter, 1);
        four(p.length, Height, 1);
        four(p.minTop, Diameter, 1);
        const auto pulpTop = perProduct(doc.ProductTopLimits);
        const auto stump = perProduct(doc.ProductStumpHeight);
        const auto cubic = perProduct(doc.ProductWeightPerCubicUnit);
        const auto cord = perProduct(doc.ProductWeightPerCord);
        const auto htTop = perProduct(doc.ProductHeightRecordTopDiameter);
        const auto fc = perProduct(doc.ProductGirardFormClass);
        out.Printf("%6.1f %6.1f %6.1f %6.1f\n", Diameter(pulpTop[0], 1), Diameter(pulpTop[1], 1),
                   Diameter(pulpTop[2], 1), Diameter(pulpTop[3], 1));
        out.Printf("%6.1f %6.1f %6.1f %6.1f\n", Height(stump[0], 1), Height(stump[1], 1), Height(stump[2], 1),
                   Height(stump[3], 1));
        const auto weight = [](float v) { return ConvertUnitsFloatIfMetric(v, 1, UnitPoundPerCubicFoot, ToMetric); };
        out.Printf("%6.1f %6.1f %6.1f %6.1f %6.1f\n", static_cast<double>(weight(cubic[0])),
                   static_cast<double>(weight(cubic[1])), static_cast<double>(weight(cubic[2])),
                   static_cast<double>(weight(cubic[3])), static_cast<double>(weight(doc.WeightPerCubicUnit[g])));
        const auto pounds = [](float v) { return ConvertUnitsFloatIfMetric(v, 1, UnitPoundKilogram, ToMetric); };
        out.Printf("%6.0f %6.0f %6.0f %6.0f %6.0f\n", static_cast<double>(pounds(cord[0])),
                   static_cast<double>(pounds(cord[1])), static_cast<double>(pounds(cord[2])),
                   static_cast<double>(pounds(cord[3])), static_cast<double>(pounds(doc.WeightPerCord[g])));
        out.Printf("%3.0f %3.0f %3.0f %3.0f %3.0f\n", Diameter(htTop[0], 0), Diameter(htTop[1], 0),
                   Diameter(htTop[2], 0), Diameter(htTop[3], 0), Diameter(doc.HeightRecordTopDiameter[g], 0));
        out.Printf("%3.0f %3.0f %3.0f %3.0f %3.0f\n", static_cast<double>(fc[0]), static_cast<double>(fc[1]),
                   static_cast<double>(fc[2]), static_cast<double>(fc[3]),
                   static_cast<double>(doc.GroupGirardFormClass[g]));
        if (l.magnitude == 5) {
            out.Printf("%3.0f %3.0f %3.0f %3.0f\n", Height(limits[0], 0), Height(limits[1], 0), Height(limits[2], 0),
                       Height(limits[3], 0));
            out.Write("0 0 0 0\n0 0 0 0\n");
        }
    }

    const std::size_t species = static_cast<std::size_t>(l.count);
    if (l.magnitude == 5) {
        const auto catalogueKind4 = [](unsigned f) {
            return f < 248 && ProfileCatalogue.ProfileKind[f] == 4;
        };
        for (std::size_t i = 0; i < species; ++i) {
            const unsigned primary = doc.SpeciesFunction[i];
            const unsigned secondary = static_cast<std::uint16_t>(doc.SpeciesVolumeFunctions[i]);
            const unsigned kind = (catalogueKind4(primary) ? 1u : 0u) +
                                  (secondary != 65535u && catalogueKind4(secondary) ? 2u : 0u);
            out.Printf("%2u %2u %6u %9.5f %3u %6u\n", unsigned{static_cast<std::uint8_t>(doc.SpeciesExtraCodes[i])},
                       kind, primary, static_cast<double>(doc.SpeciesVolumeParam1[i]),
                       static_cast<unsigned>(static_cast<int>(doc.SpeciesVolumeParam2[i])), secondary);
        }
    }
    for (std::size_t i = 0; i < species; ++i) {
        std::string name = Stripped(doc.SpeciesLongNames[i]);
        if (name.empty()) name = "TBA";
        out.Printf("%3u %s %s\n", unsigned{doc.SpeciesGroup[i]},
                   Code(doc.SpeciesCodes[i], 5, l.speciesBlank).c_str(), OneLine(name).c_str());
    }
}

// A name of the stratum list on a comma-separated line.
std::string ListName(const std::string& name) {
    std::string out = OneLine(name);
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
}

void WriteExtension(const CQuorvelDoc& doc, TextOutput& out) {
    int named = 0;
    double unknownArea = 1.0;
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        const double area = i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        if (doc.StratumNames[i] == kUnknown)
            unknownArea = area;
        else
            ++named;
    }
    out.Printf("%d %d %0.2f\n", named, 0, Area(unknownArea, 2));
    for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) {
        if (doc.StratumNames[i] == kUnknown) continue;
        const double area = i < doc.StratumAreas.size() ? doc.StratumAreas[i] : 1.0;
        out.Printf("%s, %0.2f\n", ListName(doc.StratumNames[i]).c_str(), Area(area, 2));
    }
    out.Printf("%s\n%u\n%u\n", "QVExtentA", 6u, 1u);
    out.Printf("%u\n%u\n%f\n%f\n", static_cast<unsigned>(MeasurementSystem), unsigned{doc.SpecialConvention},
               static_cast<double>(doc.VolumePointCost), static_cast<double>(doc.CountPointCost));
    const std::vector<std::string> categoryA = NamesInUse(doc.TreeCategoryANames);
    out.Printf("%u\n", static_cast<unsigned>(categoryA.size()));
    NameList(out, categoryA);
    std::string templateName = !doc.TemplatePath.empty() ? doc.TemplatePath : doc.GetPathName();
    std::replace(templateName.begin(), templateName.end(), ' ', '^');
    out.Write(Line(templateName));
    const std::vector<std::string> categoryB = NamesInUse(doc.TreeCategoryBNames);
    out.Printf("%u\n%u\n%u\n%u\n", unsigned{doc.UseHmForHtIfTop0}, unsigned{doc.ExchangeMapByte1},
               unsigned{doc.ExchangeMapByte2}, static_cast<unsigned>(categoryB.size()));
    NameList(out, categoryB);
    for (std::size_t c = 0; c < kExchangeMapEntries; ++c)
        for (std::size_t b = 0; b < kExchangeMapByteCount; ++b) out.Printf("%u\n", unsigned{doc.ColumnSettingBytes[b][c]});
    for (std::size_t c = 0; c < kExchangeMapEntries; ++c) {
        out.Write(Line(doc.StandardColumnNames[c]));
        for (std::size_t v = 0; v < 4; ++v) out.Printf("%f\n", doc.ColumnSettingValues[v][c]);
        out.Write(Line(doc.StumpColumnNames[c]));
        for (std::size_t v = 4; v < 8; ++v) out.Printf("%f\n", doc.ColumnSettingValues[v][c]);
    }
    out.Printf("%u\n", 0u);
}

// The fourteen lines of each custom-field definition of one level.
struct DefinitionSet {
    const std::string* names;
    const std::int16_t* types;
    const std::string* items;
    const std::string* defaultTexts;
    const std::uint8_t* flags1;
    const double* minimums;
    const double* maximums;
    const double* defaults;
    const std::uint8_t* decimals;
    const std::uint8_t* flags2;
    const std::uint8_t* inUse;
    const std::int16_t* words1;
    const std::int16_t* words2;
    const std::uint8_t* defaultItems;
    std::size_t count;
};

#define QV_DEFINITION_SET(names, prefix, decimals, count)                                                       \
    DefinitionSet {                                                                                             \
        doc.names.data(), doc.prefix##FieldTypes.data(), doc.prefix##Texts2.data(), doc.prefix##DefaultTexts.data(), \
            doc.prefix##Flags1.data(), doc.prefix##Numbers1.data(), doc.prefix##Numbers2.data(),                \
            doc.prefix##DefaultValues.data(), doc.decimals.data(), doc.prefix##Flags2.data(),                   \
            doc.prefix##FieldInUse.data(), doc.prefix##Words1.data(), doc.prefix##Words2.data(),                \
            doc.prefix##DefaultBytes.data(), count                                                              \
    }

void WriteDefinitions(TextOutput& out, const DefinitionSet& s) {
    for (std::size_t i = 0; i < s.count; ++i) {
        out.Write(Line(s.names[i]));
        out.Printf("%d\n", static_cast<int>(s.types[i]));
        out.Write(Line(s.items[i]));
        out.Write(Line(s.defaultTexts[i]));
        out.Printf("%u\n%f\n%f\n%f\n%u\n%u\n%u\n%u\n%u\n%u\n", unsigned{s.flags1[i]}, s.minimums[i], s.maximums[i],
                   s.defaults[i], unsigned{s.decimals[i]}, unsigned{s.flags2[i]}, unsigned{s.inUse[i]},
                   unsigned{static_cast<std::uint16_t>(s.words1[i])}, unsigned{static_cast<std::uint16_t>(s.words2[i])},
                   unsigned{s.defaultItems[i]});
    }
}

// The stand descriptor's rows: key and three values, without the commas
// that separate them on the line, and never a password.
void WriteDescriptorRows(const CQuorvelDoc& doc, TextOutput& out, const std::vector<std::string>& keys) {
    std::array<std::vector<std::string>, 3> columns;
    for (std::size_t c = 0; c < columns.size(); ++c) SplitTextAtChar('\t', doc.DescriptorRows[c], columns[c], 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool secret = EqualsNoCase(TrimWhiteSpace(keys[i]), "Password") != 0;
        std::string line = ListName(keys[i]);
        for (std::size_t c = 0; c < 3; ++c)
            line += ", " + (!secret && i < columns[c].size() ? ListName(columns[c][i]) : std::string());
        out.Write(line + "\n");
    }
}

void WriteProfessionalExtension(const CQuorvelDoc& doc, TextOutput& out, const Layout& l) {
    out.Printf("%u\n", 3u);
    for (std::int32_t word : doc.TreeFieldDesignerOptions) {
        std::string bits;
        for (int b = 0; b < 32; ++b) bits.push_back((static_cast<std::uint32_t>(word) >> b) & 1u ? '1' : '0');
        out.Write(bits + "\n");
    }
    out.Printf("%u\n%u\n%u\n%u\n%u\n%u\n", doc.CustomTractFieldsDefined != 0 ? 1u : 0u,
               doc.CustomPlotFieldsDefined != 0 ? 1u : 0u, doc.CustomTreeFieldsDefined != 0 ? 1u : 0u, 75u, 50u, 22u);
    if (doc.CustomTractFieldsDefined != 0)
        WriteDefinitions(out, QV_DEFINITION_SET(CustomTractFieldNames, CustomTract, CustomTractDecimals,
                                                kCustomTractFieldCapacity));
    if (doc.CustomPlotFieldsDefined != 0)
        WriteDefinitions(out, QV_DEFINITION_SET(CustomPlotFieldNames, CustomPlot, CustomPlotFieldDecimals,
                                                kCustomPlotFieldCapacity));
    if (doc.CustomTreeFieldsDefined != 0)
        WriteDefinitions(out, QV_DEFINITION_SET(CustomTreeFieldNames, CustomTree, CustomTreeDecimals,
                                                kCustomTreeFieldCapacity));
    out.Printf("%u\n%u\n%u\n", 8u, doc.CustomStratumFieldsDefined != 0 ? 1u : 0u, 50u);
    if (doc.CustomStratumFieldsDefined != 0)
        WriteDefinitions(out, QV_DEFINITION_SET(CustomStratumLabels, CustomStratum, CustomStratumDecimals,
                                                kCustomStratumFieldCapacity));

    for (std::size_t g = 0; g < static_cast<std::size_t>(l.count); ++g)
        out.Printf("%.0f %.0f %.0f %.0f\n", Height(doc.GroupLengths1[g], 0), Height(doc.GroupLengths2[g], 0),
                   Height(doc.GroupLengths3[g], 0), Height(doc.GroupLengths4[g], 0));

    static const MainFrameDocumentSettings kDefaults;
    const MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : kDefaults;
    out.Write(Line(f.QVColumnOrder) + Line(f.QVSCColumnOrder));
    out.Printf("%lu\n%lu\n%lu\n%lu\n", static_cast<unsigned long>(f.QVColumns),
               static_cast<unsigned long>(f.QVSCColumns), static_cast<unsigned long>(f.QVColumns2),
               static_cast<unsigned long>(f.QVSCColumns2));
    out.Write(Line(f.QVColumnOrderSMPCYL) + Line(f.QVColumnOrderDBLCYL));
    for (std::uint32_t v : {f.QVColumnsSMPCYL, f.QVColumnsDBLCYL, f.QVColumnsSMPCYL2, f.QVColumnsDBLCYL2, f.QVSMPCYL,
                            f.QVDBLCYL, f.QVDoSMPCYL, f.QVDoDBLCYL})
        out.Printf("%lu\n", static_cast<unsigned long>(v));

    out.Printf("%lu\n%u\n", static_cast<unsigned long>(static_cast<std::uint32_t>(doc.RequiredInputFields)), 5u);
    for (const std::string& label : doc.TractFieldLabels) out.Write(Line(label));
    out.Printf("%u\n", 5u);
    for (const std::string& label : doc.PlotFieldLabels) out.Write(Line(label));

    std::vector<std::string> keys;
    SplitTextAtChar('\t', doc.DescriptorHeader, keys, 0);
    const unsigned flags = (doc.DefaultHeightsAreAboveStump != 0 ? 1u : 0u) + (doc.DefaultSetCountToOne != 0 ? 2u : 0u);
    out.Printf("%u %7.2f %7.2f %s %d\n", flags, static_cast<double>(doc.DefaultLogLengthFeet),
               static_cast<double>(doc.DefaultLogLengthDecimetres),
               DataFormatNameOnFile(doc.DescriptorDataFormat).c_str(), static_cast<int>(keys.size()));
    WriteDescriptorRows(doc, out, keys);

    out.Printf("%u\n", unsigned{doc.DefaultNestedSizeCount});
    for (std::uint8_t kind : doc.DefaultNestedSizeIsBaf) out.Printf("%u\n", unsigned{kind});
    for (std::size_t i = 0; i < kNestedSizeCapacity; ++i)
        out.Printf("%.8f\n", SizeByKind(doc.DefaultNestedSizes[i], doc.DefaultNestedSizeIsBaf[i], 8));
    for (float limit : doc.DefaultNestedSizeLimits) out.Printf("%.2f\n", Diameter(limit, 2));
    out.Printf("%u\n%u\n", unsigned{doc.NestedSizeOption}, unsigned{doc.DefaultNestedSizeCount});

    WriteStratumPlotSizes(doc, out, doc.DbhLimitPlotSizes);
    WriteStratumPlotSizes(doc, out, doc.EnhancedProductPlotSizes);
    out.Printf("%d\n", static_cast<int>(doc.StratumPlotSizeList.size()));
    for (const StratumPlotSizes& record : doc.StratumPlotSizeList) WriteStratumPlotSizes(doc, out, record);
    out.Printf("%u\n", 0u);
}

}  // namespace

int WriteStratumPlotSizes(const CQuorvelDoc& /*doc*/, TextOutput& out, const StratumPlotSizes& r) {
    const auto u = [&out](unsigned v) { out.Printf("%u\n", v); };
    const auto text = [&out](const std::string& t) { out.Write(Line(t)); };
    // The record goes out whole: its first byte says so (a reader takes a
    // first byte of 0 for the short record).
    u(r.version == 0 ? 1u : r.version);
    u(r.optionByte4);
    text(r.stratumName);
    u(r.optionByte3);
    for (int i = 0; i < 3; ++i) u(r.mainSlotKind[static_cast<std::size_t>(i)]);
    u(r.cruiseType);
    u(r.plotType);
    for (std::size_t i = 0; i < 3; ++i) out.Printf("%.8f\n", SizeByKind(r.mainSlotSize[i], r.mainSlotKind[i], 8));
    out.Printf("%.8f\n", Area(r.mainSlotSize[3], 8));
    u(r.useSeparatePwPlot);
    text(r.defaultSpecies);
    text(r.icon);
    for (std::uint8_t kind : r.nestedSlotKind) u(kind);
    for (std::size_t i = 0; i < r.nestedSlotSize.size(); ++i)
        out.Printf("%.8f\n", SizeByKind(r.nestedSlotSize[i], r.nestedSlotKind[i], 8));
    for (float limit : r.nestedDbhLimit) out.Printf("%.2f\n", Diameter(limit, 2));
    text(r.stratumIdSolo);
    u(r.assignmentType);
    out.Printf("%d\n", static_cast<int>(r.plotFrequency));
    for (std::int32_t v : r.optionInts) u(static_cast<unsigned>(v));
    text(r.plotIdSolo);
    text(r.cruiserIdSolo);
    u(r.defaultProduct);
    out.Printf("%.2f\n%.2f\n", static_cast<double>(r.optionFloatA), static_cast<double>(r.optionFloatB));
    u(r.optionByte488);
    for (std::int32_t v : {r.codeA, r.codeE, r.codeF, r.codeI, r.codeJ, r.codeK, r.codeL, r.codeC, r.codeD, r.codeG,
                           r.codeH})
        u(static_cast<unsigned>(v));
    for (const std::string& t : r.codeTexts) text(t);
    out.Printf("%d\n%d\n", static_cast<int>(r.codeM), static_cast<int>(r.codeN));
    text(r.plotId);
    text(r.cruiserId);
    for (const std::string& t : r.auxTexts) text(t);
    out.Printf("%.12f\n%0.12f\n%0.3f\n", r.latitude, r.longitude,
               ConvertUnitsIfMetric(r.elevation, 3, UnitFootMetre, ToMetric));
    out.Printf("%d\n", static_cast<int>(r.WholeLogsToFeet()));
    u(static_cast<unsigned>(r.codeB));
    return 1;
}

int WriteCodeTextFile(CQuorvelDoc& doc, int variant) {
    CNumericLocaleScope cLocale;
    TextOutput out(doc.TextFile);
    if (out.Failed()) return 1;
    const Layout l = LayoutOf(variant);
    WriteHeaderAndCodes(doc, out, variant, l);
    WriteCruiseParameters(doc, out);
    if (variant == 0) {
        WriteFirstFormStrata(doc, out);
    } else {
        if (l.magnitude == 1 || l.magnitude == 3 || l.magnitude == 5) WriteProfessionalSection(doc, out, l);
        if (l.magnitude >= 2) WriteExtension(doc, out);
        if (l.magnitude == 3 || l.magnitude == 5) WriteProfessionalExtension(doc, out, l);
    }
    out.Flush();
    return out.Failed() ? 1 : 0;
}
