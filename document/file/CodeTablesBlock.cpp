// The document file's species-code table with its function assignments, the
// name tables, products, pulpwood-plot, grade and segment defaults.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ProgramGlobals.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;

// Plug-in functions (248 to 999) are kept in the file far from the built-in
// and user numbers, so a plug-in with fewer functions is noticed on loading.
constexpr u16 kPluginFirst = 248;
constexpr u16 kPluginLast = 999;
constexpr u16 kPluginFileBase = 30000;
constexpr u16 kNoVolumeFunction = 0xFFFF;
constexpr u16 kReplacementFunction = 3;
constexpr u16 kPlaceholderFunction = 6;

u16 FunctionToFile(u16 number) {
    if (number >= kPluginFirst && number <= kPluginLast)
        return static_cast<u16>(number + (kPluginFileBase - kPluginFirst));
    return number;
}

u16 FunctionFromFile(CQuorvelDoc& d, u16 stored) {
    if (stored < kPluginFileBase) return stored;
    const u32 plugin = stored - kPluginFileBase;
    if (ProfilePluginFunctionCount > 0 && plugin < static_cast<u32>(ProfilePluginFunctionCount))
        return static_cast<u16>(plugin + kPluginFirst);
    d.PluginFunctionReplaced = 1;
    return kReplacementFunction;
}

void CheckCount(std::size_t count, std::size_t capacity, const char* what) {
    if (count > capacity) throw CArchiveException(CArchiveException::badSchema, what);
}

// A loop count whose entries take at least one byte each cannot exceed the
// bytes left; checking it first keeps a damaged count from spinning.
void CheckFits(const CArchive& ar, std::uint64_t count, std::uint64_t bytesPerEntry) {
    if (count * bytesPerEntry > ar.RemainingBytes())
        throw CArchiveException(CArchiveException::endOfFile, "table longer than the file");
}

void SkipStrings(CArchive& ar, std::uint64_t count) {
    CheckFits(ar, count, 1);
    std::string skipped;
    for (std::uint64_t i = 0; i < count; ++i) ar >> skipped;
}

bool VersionAtLeast(const CQuorvelDoc& d, const char (&tag)[5]) { return d.LoadedVersionTag >= MakeDocumentTag(tag); }

void Store(CQuorvelDoc& d, CArchive& ar) {
    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i)
        ar << d.SpeciesLongNames[i] << d.SpeciesCodes[i] << FunctionToFile(d.SpeciesFunction[i]) << d.SpeciesGroup[i]
           << d.SpeciesExtraCodes[i];
    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i) {
        ar << FunctionToFile(static_cast<u16>(d.SpeciesVolumeFunctions[i]));
        ar << d.SpeciesVolumeParam1[i] << d.SpeciesVolumeParam2[i] << d.SpeciesVolumeParam3[i];
        for (int k = 0; k < 4; ++k) ar << u16{0};
    }
    for (const auto& name : d.FunctionNames) ar << name;
    for (int twice = 0; twice < 2; ++twice)
        for (std::size_t i = 0; i < kPriceUnitNameCount; ++i) ar << d.PriceUnitNamesA[i] << d.PriceUnitNames[i];
    for (const auto& name : d.SiteIndexFunctionNames) ar << name;
    for (const auto& name : d.ProductNames) ar << name;
    for (const auto& code : d.ProductCodes) ar << code;
    ar << static_cast<u32>(d.UseSeparatePwPlot) << d.DefaultPwPlotKind << d.DefaultPwPlotSize;
    ar << static_cast<u16>(kGradeCapacity);
    for (std::size_t i = 0; i < kGradeCapacity; ++i)
        ar << d.GradeTexts1[i] << d.GradeTexts2[i] << d.GradeTexts3[i] << d.GradeTexts4[i] << d.GradeTexts5[i]
           << d.GradeTexts6[i] << d.GradeFlags[i] << d.GradeCodes[i] << d.GradeNames[i];
    ar << static_cast<u16>(d.UseTotalBaForDoubleSampling) << d.DefaultSegmentGrade << d.DefaultSegmentByte
       << d.DefaultSegmentDiameter << d.DefaultSegmentFormat << d.DefaultSegmentLength;
    ar << static_cast<u32>(d.MeasurementOption) << static_cast<u32>(d.DocumentExtraInt1)
       << d.DefaultSubmerchPlotSize << d.DefaultSubmerchPlotKind << static_cast<u32>(d.DocumentExtraInt2);
}

void Load(CQuorvelDoc& d, CArchive& ar) {
    const bool legacy = d.LoadedKindTag == kTagEZQV;
    const bool conv = d.ConvertingUnits == 1;
    const auto& dims = d.FileLayout.Dims;
    const std::size_t speciesCount = dims[0];
    CheckCount(speciesCount, kSpeciesCodeCapacity, "species-code count above capacity");
    const bool qv02 = VersionAtLeast(d, "QV02");

    for (std::size_t i = 0; i < speciesCount; ++i) {
        u16 function = 0, group = 0;
        ar >> d.SpeciesLongNames[i] >> d.SpeciesCodes[i] >> function >> group;
        d.SpeciesFunction[i] = FunctionFromFile(d, function);
        d.SpeciesGroup[i] = group;
        if (d.SpeciesCodes[i].empty()) {
            d.SpeciesLongNames[i] = "TBA";
            d.SpeciesGroup[i] = 0;
            d.SpeciesFunction[i] = kPlaceholderFunction;
        }
        if (d.SpeciesGroup[i] >= kGroupCapacity) d.SpeciesGroup[i] = 0;
        if (qv02) ar >> d.SpeciesExtraCodes[i];
    }
    if (d.DataLevel >= 7) {
        for (std::size_t i = 0; i < speciesCount; ++i) {
            u16 volume = 0;
            ar >> volume;
            d.SpeciesVolumeFunctions[i] =
                static_cast<std::int16_t>(volume == kNoVolumeFunction ? volume : FunctionFromFile(d, volume));
            if (d.DataLevel >= 8) {
                u16 reserved = 0;
                ar >> d.SpeciesVolumeParam1[i] >> d.SpeciesVolumeParam2[i] >> d.SpeciesVolumeParam3[i];
                for (int k = 0; k < 4; ++k) ar >> reserved;
            }
        }
    }
    // The program's own name tables always win over a file's.
    SkipStrings(ar, dims[4]);
    SkipStrings(ar, 2 * 2 * kPriceUnitNameCount);
    SkipStrings(ar, dims[7]);

    const std::size_t productCount = dims[6];
    CheckFits(ar, productCount, 1);
    std::string text;
    for (std::size_t i = 0; i < productCount; ++i) {
        ar >> text;
        if (i <= 4) d.ProductNames[i] = text;
    }
    if (qv02) {
        CheckFits(ar, productCount, 1);
        for (std::size_t i = 0; i < productCount; ++i) {
            ar >> text;
            if (i <= 4) d.ProductCodes[i] = text;
        }
        d.ProductCodes[5] = "CL";
        u32 separate = 0;
        ar >> separate >> d.DefaultPwPlotKind >> d.DefaultPwPlotSize;
        d.UseSeparatePwPlot = static_cast<std::int32_t>(separate);
        if (conv) {
            if (d.DefaultPwPlotKind != 0) d.ConvertFieldUnits(&d.DefaultPwPlotSize, 8, 4);
            else d.ConvertFieldUnits(&d.DefaultPwPlotSize, 4, 5);
        }
    }
    if (VersionAtLeast(d, "QV04")) {
        u16 grades = 0;
        ar >> grades;
        CheckCount(grades, kGradeCapacity, "grade count above capacity");
        for (std::size_t i = 0; i < grades; ++i)
            ar >> d.GradeTexts1[i] >> d.GradeTexts2[i] >> d.GradeTexts3[i] >> d.GradeTexts4[i] >> d.GradeTexts5[i] >>
                d.GradeTexts6[i] >> d.GradeFlags[i] >> d.GradeCodes[i] >> d.GradeNames[i];
        if (d.DataLevel <= 3) {
            char buffer[32];
            for (std::size_t i = 0; i < kGradeCapacity; ++i) {
                const int n = static_cast<int>(i) + 1;
                std::snprintf(buffer, sizeof buffer, "%s %d", "Grade", n);
                d.GradeNames[i] = buffer;
                std::snprintf(buffer, sizeof buffer, n <= 9 ? "%s_%d" : "%s%d", "LG", n);
                d.GradeCodes[i] = buffer;
                d.GradeFlags[i] = "0";
            }
        }
    }
    if (VersionAtLeast(d, "QV03")) {
        u16 useTotalBa = 0;
        ar >> useTotalBa >> d.DefaultSegmentGrade >> d.DefaultSegmentByte;
        d.UseTotalBaForDoubleSampling = useTotalBa;
        if (legacy) {
            u16 diameter = 0, length = 0;
            ar >> diameter >> d.DefaultSegmentFormat >> length;
            d.DefaultSegmentDiameter = static_cast<float>(diameter);
            d.DefaultSegmentLength = static_cast<float>(length) / 10.0f;
        } else {
            ar >> d.DefaultSegmentDiameter >> d.DefaultSegmentFormat >> d.DefaultSegmentLength;
        }
        u32 option = 0, extra1 = 0, extra2 = 0;
        ar >> option >> extra1 >> d.DefaultSubmerchPlotSize >> d.DefaultSubmerchPlotKind >> extra2;
        d.MeasurementOption = static_cast<std::int32_t>(option);
        d.DocumentExtraInt1 = static_cast<std::int32_t>(extra1);
        d.DocumentExtraInt2 = static_cast<std::int32_t>(extra2);
        if (conv) {
            d.ConvertFloatFieldUnits(&d.DefaultSegmentDiameter, 0, 0);
            d.ConvertFloatFieldUnits(&d.DefaultSegmentLength, 1, 1);
        }
        if (d.DataLevel >= 1) {
            // A basal-area factor is far larger than any plot area in acres.
            const double threshold = conv && d.SourceUnitSystem == 1 ? 0.22956841 : 0.33333333333;
            d.DefaultSubmerchPlotKind = d.DefaultSubmerchPlotSize > threshold ? 1 : 0;
            if (conv) d.ConvertFieldUnits(&d.DefaultSubmerchPlotSize, d.DefaultSubmerchPlotKind != 0 ? 8 : 4, 8);
        } else {
            // The reset's default size: in a metric program 0.01875 hectares,
            // held in acres like every size of the document.
            d.DefaultSubmerchPlotKind = 0;
            d.DefaultSubmerchPlotSize =
                MeasurementSystem == 1 ? ConvertUnits(0.01875, -1, UnitAcreHectare, ToEnglish) : 0.05;
        }
    }
}

}  // namespace

void CQuorvelDoc::SerializeFunctionAndCodeTables(CArchive& ar) {
    if (ar.IsStoring()) Store(*this, ar);
    else Load(*this, ar);
}
