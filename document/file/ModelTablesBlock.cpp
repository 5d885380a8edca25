// The document file's stretch between the stratum list and the stratum
// records: coefficient models of the species codes and groups, merchandising
// labels, custom report design, output options, named runs, volume switches,
// the exchange map, the custom field definitions, the alternate-measurement
// tract data, tree categories, word lists and the local model table.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/file/CustomByteBlocks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// Converter families of the six model slots of a species code or group.
constexpr int kSlotFamilies[kModelSlotsPerEntry] = {0, 2, 2, 0, 0, 1};
constexpr int kModelDecimals = 5;
// Serialised array counts: a WORD, or 0xFFFF and a DWORD for large arrays.
constexpr u16 kLongCountMark = 0xFFFF;
constexpr char kReportFieldDelimiter = '\n';
constexpr int kReservedAlternateWords = 8;
constexpr int kReservedAlternateStrings = 8;
// Smallest width of a discarded or stored model slot (3 DOUBLE and 3 BYTE).
constexpr std::uint64_t kSlotBytes = 27;
// Run selections of older files are grown to this many values.
constexpr std::size_t kRunSelectionSize = 16;

[[noreturn]] void Corrupt(const char* what) { throw CArchiveException(CArchiveException::badSchema, what); }

void CheckCount(std::uint64_t count, std::uint64_t capacity, const char* what) {
    if (count > capacity) Corrupt(what);
}

// A loop count whose entries take at least `bytesPerEntry` bytes each cannot
// exceed the bytes left; checking it first keeps a damaged count from spinning
// or from sizing an allocation.
void CheckFits(const CArchive& ar, std::uint64_t count, std::uint64_t bytesPerEntry) {
    if (count * bytesPerEntry > ar.RemainingBytes())
        throw CArchiveException(CArchiveException::endOfFile, "table longer than the file");
}

// One element either way, by the archive's direction.
template <typename T>
void X(CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

template <typename T>
void Skip(CArchive& ar, int count = 1) {
    T value{};
    for (int i = 0; i < count; ++i) ar >> value;
}

// The class library's serialised value arrays (32-bit and 16-bit values).
template <typename T>
void StoreValueArray(CArchive& ar, const std::vector<T>& values) {
    if (values.size() < kLongCountMark) {
        ar << static_cast<u16>(values.size());
    } else {
        ar << kLongCountMark << static_cast<u32>(values.size());
    }
    for (T v : values) ar << v;
}

template <typename T>
void LoadValueArray(CArchive& ar, std::vector<T>& values) {
    u16 shortCount = 0;
    ar >> shortCount;
    u32 count = shortCount;
    if (shortCount == kLongCountMark) ar >> count;
    CheckFits(ar, count, sizeof(T));
    values.assign(count, T{});
    for (T& v : values) ar >> v;
}

struct Gates {
    bool storing = true;
    bool legacy = false;
    bool converting = false;
    bool qv03 = true;
    bool qv06 = true;
    bool qv07 = true;
    bool slotExtras = false;  // QV03 to QV05: discarded slots in each model entry
    int data = 10;
};

Gates GatesFor(const CQuorvelDoc& d, const CArchive& ar) {
    Gates g;
    g.storing = ar.IsStoring();
    if (g.storing) return g;
    const u32 v = d.LoadedVersionTag;
    g.legacy = d.LoadedKindTag == kTagEZQV;
    g.converting = d.ConvertingUnits == 1;
    g.qv03 = v >= MakeDocumentTag("QV03");
    g.qv06 = v >= MakeDocumentTag("QV06");
    g.qv07 = v >= MakeDocumentTag("QV07");
    g.slotExtras = g.qv03 && v <= MakeDocumentTag("QV05");
    g.data = d.DataLevel;
    return g;
}

// ---- blocks 1 and 2: model slots ----

void XSlot(CArchive& ar, const Gates& g, ModelSlot& s, bool first) {
    X(ar, s.A);
    X(ar, s.B);
    X(ar, s.C);
    X(ar, s.ModelType);
    if (first) {
        if (g.legacy) {
            u8 value = 0;
            ar >> value;
            s.SlotFloat = value;
        } else {
            X(ar, s.SlotFloat);
        }
        X(ar, s.SlotByte1);
    } else {
        X(ar, s.SlotByte1);
        X(ar, s.SlotByte2);
    }
}

void SkipSlots(CArchive& ar, int count) {
    for (int i = 0; i < count; ++i) {
        Skip<double>(ar, 3);
        Skip<u8>(ar, 3);
    }
}

void ConvertSlots(CQuorvelDoc& d, std::array<ModelSlot, kModelSlotsPerEntry>& slots) {
    for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) {
        ModelSlot& s = slots[k];
        d.ConvertModelCoefficientUnits(&s.A, &s.B, &s.C, kSlotFamilies[k], s.ModelType != 0, kModelDecimals);
    }
    d.ConvertFloatFieldUnits(&slots[0].SlotFloat, UnitInchCentimetre, 0);
}

template <std::size_t N>
void XModelTable(CQuorvelDoc& d, CArchive& ar, const Gates& g,
                 std::array<std::array<ModelSlot, kModelSlotsPerEntry>, N>& table, std::size_t count) {
    if (!g.storing) CheckFits(ar, count, kSlotBytes * kModelSlotsPerEntry - (g.legacy ? 3 : 0));
    for (std::size_t i = 0; i < count; ++i) {
        auto& slots = table[i];
        for (std::size_t k = 0; k < kModelSlotsPerEntry; ++k) {
            XSlot(ar, g, slots[k], k == 0);
            if (g.slotExtras && k == 1) SkipSlots(ar, 4);
        }
        if (g.slotExtras) SkipSlots(ar, 1);
        if (g.converting) ConvertSlots(d, slots);
    }
}

// ---- block 3: merchandising labels ----

void XSizeClassLabels(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    if (g.storing) {
        for (const auto& name : d.ProductSizeClassNames) ar << name;
        for (const auto& code : d.ProductSizeClassCodes) ar << code;
        return;
    }
    const std::size_t count = d.FileLayout.Dims[6];
    CheckCount(count, kProductCapacity, "product count above capacity");
    // Only the labels of the first five products are the document's to keep.
    constexpr std::size_t kKept = 5;
    for (auto* list : {&d.ProductSizeClassNames, &d.ProductSizeClassCodes}) {
        CheckFits(ar, count, 1);
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            ar >> text;
            if (i < kKept) (*list)[i] = text;
        }
    }
}

// ---- block 4: custom report design ----

void XCustomReports(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    u16 word = 0;
    if (g.storing) {
        // The word carries the on switch in bit 0; the other bits travel as held.
        word = static_cast<u16>((static_cast<u16>(d.CustomReportsWord) & ~1u) | (d.CustomReportsOn != 0 ? 1u : 0u));
        ar << word;
    } else {
        ar >> word;
        d.CustomReportsWord = static_cast<std::int16_t>(word);
        d.CustomReportsOn = word & 1;
    }
    X(ar, d.CustomReportOption2);
    X(ar, d.CustomReportOption1);
    X(ar, d.CustomReportOption4);
    X(ar, d.CustomReportOption3);
    X(ar, d.CustomReportOption5);

    u16 reports = 0, listA = 0, listB = 0;
    if (g.storing) {
        reports = static_cast<u16>(std::min<std::size_t>(d.ReportDefinitionCapacity, kReportDefinitionCapacity));
        listA = static_cast<u16>(std::min<std::size_t>(d.CustomReportListCounts[0], kCustomReportListCapacity));
        listB = static_cast<u16>(std::min<std::size_t>(d.CustomReportListCounts[1], kCustomReportListCapacity));
        ar << reports << listA << listB;
    } else {
        ar >> reports >> listA >> listB;
        CheckCount(reports, kReportDefinitionCapacity, "report definition count above capacity");
        CheckCount(listA, kCustomReportListCapacity, "report list count above capacity");
        CheckCount(listB, kCustomReportListCapacity, "report list count above capacity");
        // Each definition takes at least 9 bytes (two empty texts, 2 WORD, 3 BYTE).
        CheckFits(ar, std::uint64_t{listA} + listB + 9ull * reports, 1);
    }
    for (u16 i = 0; i < listA; ++i) X(ar, d.CustomReportListA[i]);
    for (u16 i = 0; i < listB; ++i) X(ar, d.CustomReportListB[i]);
    for (u16 i = 0; i < reports; ++i) {
        X(ar, d.ReportDefinitionNames[i]);
        X(ar, d.ReportDefinitionKinds[i]);
        X(ar, d.ReportDefinitionBytes1[i]);
        X(ar, d.ReportDefinitionBytes2[i]);
        if (g.storing) {
            ar << JoinSixFields(kReportFieldDelimiter, &d.ReportDefinitionLabels[i], &d.ReportDefinitionTextsA[i],
                                &d.ReportDefinitionTextsB[i], &d.ReportDefinitionTextsC[i], nullptr, nullptr);
        } else {
            std::string fields;
            ar >> fields;
            SplitIntoSixFields(fields, kReportFieldDelimiter, &d.ReportDefinitionLabels[i],
                               &d.ReportDefinitionTextsA[i], &d.ReportDefinitionTextsB[i],
                               &d.ReportDefinitionTextsC[i], nullptr, nullptr);
        }
        X(ar, d.ReportDefinitionWords[i]);
        X(ar, d.ReportDefinitionBytes3[i]);
    }
}

// ---- block 5: output options ----

void XOutputOptions(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    X(ar, d.PrintUnitAreaGradeReport);
    X(ar, d.PrintTotalTractGradeReport);
    X(ar, d.OutputOption4);
    X(ar, d.OutputOption3);
    X(ar, d.SubmerchPlotCount);
    X(ar, d.PrintTreeLengthsByProduct);
    X(ar, d.PrintCullTreeStandTables);
    X(ar, d.DbhClassWidthIndex);
    if (g.legacy) {
        u8 maxDbh = 0;
        ar >> maxDbh;
        Skip<u8>(ar);
        d.CompositeTableMaxDbh = maxDbh;
        d.CompositeTableMinDbh = maxDbh;
    } else {
        X(ar, d.CompositeTableMaxDbh);
        X(ar, d.CompositeTableMinDbh);
    }
    X(ar, d.PrintCompositeStandTables);
    if (g.storing) return;

    if (MeasurementSystem != 1 && d.DbhClassWidthIndex > 1) d.DbhClassWidthIndex = d.DbhClassWidthIndex >= 3 ? 1 : 0;
    if (g.converting) {
        d.ConvertFloatFieldUnits(&d.CompositeTableMaxDbh, UnitInchCentimetre, 0);
        d.ConvertFloatFieldUnits(&d.CompositeTableMinDbh, UnitInchCentimetre, 0);
        const float cap = MeasurementSystem == 1 ? 130.0f : 50.0f;
        d.CompositeTableMaxDbh = std::min(d.CompositeTableMaxDbh, cap);
        d.CompositeTableMinDbh = std::min(d.CompositeTableMinDbh, d.CompositeTableMaxDbh);
    }
}

// ---- block 6: named runs ----

void XRuns(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    u16 count = static_cast<u16>(kNamedRunCapacity);
    X(ar, count);
    if (!g.storing) {
        CheckCount(count, kNamedRunCapacity, "run count above capacity");
        CheckFits(ar, count, 6);  // two empty names and two empty arrays
    }
    for (u16 i = 0; i < count; ++i) {
        X(ar, d.GroupRunNames[i]);
        X(ar, d.SpeciesRunNames[i]);
        if (g.storing) {
            StoreValueArray(ar, d.GroupRunSelections[i]);
            StoreValueArray(ar, d.SpeciesRunSelections[i]);
        } else {
            LoadValueArray(ar, d.GroupRunSelections[i]);
            LoadValueArray(ar, d.SpeciesRunSelections[i]);
            if (d.GroupRunSelections[i].size() < kRunSelectionSize) {
                d.GroupRunSelections[i].resize(kRunSelectionSize, 0);
                if (d.SpeciesRunSelections[i].size() < kRunSelectionSize)
                    d.SpeciesRunSelections[i].resize(kRunSelectionSize, 0);
            }
        }
    }
}

// ---- block 7: tree-field designer options and volume switches ----

void XSwitches(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    for (auto& option : d.TreeFieldDesignerOptions) X(ar, option);
    X(ar, d.VolumeSwitch);
    if (g.storing) {
        const u16 low = d.VolumeSwitchA == 0 ? 1 : 0;
        const u16 high = d.VolumeSwitchB == 0 ? 1 : 0;
        ar << static_cast<u16>(low | high << 8);
        ar << static_cast<u16>((static_cast<u16>(d.VolumeByteHigh) & 0xFF) << 8 |
                               (static_cast<u16>(d.VolumeByteLow) & 0xFF));
    } else {
        u16 switches = 0, bytes = 0;
        ar >> switches >> bytes;
        d.VolumeSwitchA = (switches & 0xFF) == 0 ? 1 : 0;
        d.VolumeSwitchB = switches <= 0xFF ? 1 : 0;
        d.VolumeByteHigh = static_cast<std::int16_t>(bytes >> 8);
        d.VolumeByteLow = static_cast<std::int16_t>(bytes & 0xFF);
    }
    X(ar, d.VolumeWord1);
    X(ar, d.VolumeWord2);
    X(ar, d.ReportWord);
    X(ar, d.VolumePointCost);
    X(ar, d.CountPointCost);
    X(ar, d.DocumentByte);
    X(ar, d.SpecialConvention);
}

// ---- block 8: exchange map ----

void XExchangeMap(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    for (std::size_t i = 0; i < kExchangeMapEntries; ++i) {
        X(ar, d.StandardColumnNames[i]);
        X(ar, d.StumpColumnNames[i]);
        for (std::size_t k = 0; k < kExchangeMapValueCount; ++k) X(ar, d.ColumnSettingValues[k][i]);
        if (!g.legacy)
            for (std::size_t k = 0; k < kExchangeMapByteCount; ++k) X(ar, d.ColumnSettingBytes[k][i]);
    }
    if (!g.legacy) {
        X(ar, d.ExchangeMapByte1);
        X(ar, d.ExchangeMapByte2);
    }
}

// ---- block 9: custom field definitions ----

// The list's entry count: the capacity when storing; when loading the file's
// count, checked, with the fields beyond it marked unused so that the custom
// value loops of the plots read exactly what the file holds.
template <std::size_t N>
std::size_t XDefinitionCount(CArchive& ar, const Gates& g, std::array<std::uint8_t, N>& inUse,
                             std::uint64_t minEntryBytes, const char* what) {
    u16 count = static_cast<u16>(N);
    X(ar, count);
    if (!g.storing) {
        CheckCount(count, N, what);
        CheckFits(ar, count, minEntryBytes);
        for (std::size_t i = count; i < N; ++i) inUse[i] = 0;
    }
    return count;
}

void XTractDefinitions(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    const std::size_t count =
        XDefinitionCount(ar, g, d.CustomTractFieldInUse, 4 + 2 + 1 + 32 + 3 + 4 + 2, "tract field count above capacity");
    for (std::size_t i = 0; i < count; ++i) {
        X(ar, d.CustomTractFieldNames[i]);
        X(ar, d.CustomTractFieldTypes[i]);
        X(ar, d.CustomTractTexts[i]);
        X(ar, d.CustomTractTexts2[i]);
        X(ar, d.CustomTractDefaultTexts[i]);
        X(ar, d.CustomTractFlags1[i]);
        X(ar, d.CustomTractValues[i]);
        X(ar, d.CustomTractNumbers1[i]);
        X(ar, d.CustomTractNumbers2[i]);
        X(ar, d.CustomTractDefaultValues[i]);
        X(ar, d.CustomTractDecimals[i]);
        X(ar, d.CustomTractFlags2[i]);
        X(ar, d.CustomTractFieldInUse[i]);
        X(ar, d.CustomTractWords1[i]);
        X(ar, d.CustomTractWords2[i]);
        X(ar, d.CustomTractDefaultBytes[i]);
        X(ar, d.CustomTractBytes[i]);
        if (g.storing)
            StoreCustomBlobField(d, d.CustomTractFieldTypes[i], d.CustomTractValues[i], ar);
        else
            LoadCustomBlobField(d, d.CustomTractFieldTypes[i], d.CustomTractValues[i], ar);
    }
}

// Plot and tree definitions share one layout.
template <std::size_t N>
struct FieldDefinitionSet {
    std::array<std::string, N>& names;
    std::array<std::int16_t, N>& types;
    std::array<std::string, N>& texts2;
    std::array<std::string, N>& defaultTexts;
    std::array<std::uint8_t, N>& flags1;
    std::array<double, N>& numbers1;
    std::array<double, N>& numbers2;
    std::array<double, N>& defaultValues;
    std::array<std::uint8_t, N>& decimals;
    std::array<std::uint8_t, N>& flags2;
    std::array<std::uint8_t, N>& inUse;
    std::array<std::int16_t, N>& words1;
    std::array<std::int16_t, N>& words2;
    std::array<std::uint8_t, N>& defaultBytes;
};

template <std::size_t N>
void XFieldDefinitions(CArchive& ar, const Gates& g, FieldDefinitionSet<N> s, const char* what) {
    const std::size_t count = XDefinitionCount(ar, g, s.inUse, 3 + 2 + 1 + 24 + 3 + 4 + 1, what);
    for (std::size_t i = 0; i < count; ++i) {
        X(ar, s.names[i]);
        X(ar, s.types[i]);
        X(ar, s.texts2[i]);
        X(ar, s.defaultTexts[i]);
        X(ar, s.flags1[i]);
        X(ar, s.numbers1[i]);
        X(ar, s.numbers2[i]);
        X(ar, s.defaultValues[i]);
        X(ar, s.decimals[i]);
        X(ar, s.flags2[i]);
        X(ar, s.inUse[i]);
        X(ar, s.words1[i]);
        X(ar, s.words2[i]);
        X(ar, s.defaultBytes[i]);
    }
}

void XCustomFieldDefinitions(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    X(ar, d.CustomTractFieldsDefined);
    X(ar, d.CustomPlotFieldsDefined);
    X(ar, d.CustomTreeFieldsDefined);
    if (d.CustomTractFieldsDefined != 0) XTractDefinitions(d, ar, g);
    if (d.CustomPlotFieldsDefined != 0)
        XFieldDefinitions<kCustomPlotFieldCapacity>(
            ar, g,
            {d.CustomPlotFieldNames, d.CustomPlotFieldTypes, d.CustomPlotTexts2, d.CustomPlotDefaultTexts,
             d.CustomPlotFlags1, d.CustomPlotNumbers1, d.CustomPlotNumbers2, d.CustomPlotDefaultValues,
             d.CustomPlotFieldDecimals, d.CustomPlotFlags2, d.CustomPlotFieldInUse, d.CustomPlotWords1,
             d.CustomPlotWords2, d.CustomPlotDefaultBytes},
            "plot field count above capacity");
    if (d.CustomTreeFieldsDefined != 0)
        XFieldDefinitions<kCustomTreeFieldCapacity>(
            ar, g,
            {d.CustomTreeFieldNames, d.CustomTreeFieldTypes, d.CustomTreeTexts2, d.CustomTreeDefaultTexts,
             d.CustomTreeFlags1, d.CustomTreeNumbers1, d.CustomTreeNumbers2, d.CustomTreeDefaultValues,
             d.CustomTreeDecimals, d.CustomTreeFlags2, d.CustomTreeFieldInUse, d.CustomTreeWords1,
             d.CustomTreeWords2, d.CustomTreeDefaultBytes},
            "tree field count above capacity");
}

// ---- block 10: alternate measurement ----

void XAlternateMeasurement(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    X(ar, d.LogsToFeetEnabled);
    X(ar, d.AltTractInt);
    X(ar, d.AltTractText1);
    X(ar, d.AltTractText2);
    X(ar, d.AuditorName);
    X(ar, d.AlternateMeasurement);
    if (!g.storing) {
        // The plots that follow are laid out for the file's page dimensions
        // and the alternate-measurement setting just read.
        if (d.FileLayout.Dims[1] > kPageListCapacity || d.FileLayout.Dims[3] > kTreeRowCapacity)
            Corrupt("page dimensions above capacity");
        d.RowsPerPage = d.FileLayout.Dims[3];
        d.PageListCapacity = d.FileLayout.Dims[1];
        d.ComputeRecordSizes();
    }
    if (d.AlternateMeasurement <= 0) return;
    if (!g.storing) d.RecordTypesInUse = 1;
    X(ar, d.TractAreaAlt);
    if (g.converting) d.ConvertFieldUnits(&d.TractAreaAlt, UnitAcreHectare, 2);
    for (std::string* text : {&d.CruiseDateAlt, &d.CruisersAlt, &d.OtherTractInfoAlt, &d.TractLocationAlt,
                              &d.TractIdAlt, &d.TractOwnersAlt, &d.AltTractExtraText1, &d.AltTractExtraText2,
                              &d.AltTractExtraText3})
        X(ar, *text);
    if (d.CustomTractFieldsDefined != 0) {
        if (!g.storing) CheckFits(ar, kCustomTractFieldCapacity, 1 + 8 + 1);
        for (std::size_t i = 0; i < kCustomTractFieldCapacity; ++i) {
            X(ar, d.CustomTractTextsAlt[i]);
            X(ar, d.CustomTractValuesAlt[i]);
            X(ar, d.CustomTractBytesAlt[i]);
            if (g.storing)
                StoreCustomBlobField(d, d.CustomTractFieldTypes[i], d.CustomTractValuesAlt[i], ar);
            else
                LoadCustomBlobField(d, d.CustomTractFieldTypes[i], d.CustomTractValuesAlt[i], ar);
        }
    }
    if (g.storing) {
        for (int i = 0; i < kReservedAlternateWords; ++i) ar << u16{0};
        for (int i = 0; i < kReservedAlternateStrings; ++i) ar << std::string();
    } else {
        Skip<u16>(ar, kReservedAlternateWords);
        Skip<std::string>(ar, kReservedAlternateStrings);
    }
}

// ---- blocks 11 to 13 ----

void XTreeCategories(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    u16 count = static_cast<u16>(kTreeCategoryCapacity);
    X(ar, count);
    if (!g.storing) {
        CheckCount(count, kTreeCategoryCapacity, "tree category count above capacity");
        CheckFits(ar, count, 1);
    }
    for (u16 i = 0; i < count; ++i) X(ar, d.TreeCategoryANames[i]);
}

void XWordLists(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    X(ar, d.OddDbhClassLowerBound);
    X(ar, d.EvenDbhClassLowerBound);
    X(ar, d.OddDbhClassMidpoints);
    u16 count = static_cast<u16>(kGroupCapacity);
    X(ar, count);
    if (count == 0) return;
    if (g.storing) {
        StoreValueArray(ar, d.BySpeciesGroupList);
        for (const auto& list : d.GroupWordLists) StoreValueArray(ar, list);
        return;
    }
    CheckCount(count, kGroupCapacity, "word list count above capacity");
    CheckFits(ar, count + 1u, 2);
    LoadValueArray(ar, d.BySpeciesGroupList);
    for (u16 i = 0; i < count; ++i) LoadValueArray(ar, d.GroupWordLists[i]);
}

void XLocalModels(CQuorvelDoc& d, CArchive& ar, const Gates& g) {
    X(ar, d.DefectOptions);
    X(ar, d.NoMarginalTotalAdjustment);
    u16 count = static_cast<u16>(kLocalModelEntries);
    X(ar, count);
    if (!g.storing) {
        CheckCount(count, kLocalModelEntries, "local model count above capacity");
        CheckFits(ar, count, 4 + kLocalModelTypeCount + 8 * kLocalModelCoefficientCount);
    }
    auto& c = d.LocalModelCoefficients;
    for (u16 i = 0; i < count; ++i) {
        X(ar, d.LocalModelValues[i]);
        for (auto& types : d.LocalModelTypes) X(ar, types[i]);
        for (auto& coefficients : c) X(ar, coefficients[i]);
        if (!g.converting) continue;
        const auto type = [&](int t) { return d.LocalModelTypes[t - 1][i] != 0; };
        const auto triple = [&](int t, int family, bool quadratic) {
            const std::size_t k = 3 * (t - 1);
            d.ConvertModelCoefficientUnits(&c[k][i], &c[k + 1][i], &c[k + 2][i], family, quadratic, kModelDecimals);
        };
        triple(5, 0, type(2));
        triple(2, 1, type(3));
        triple(1, 2, type(5));
        triple(3, 4, type(4));
        triple(4, 2, type(1));
    }
}

}  // namespace

void CQuorvelDoc::SerializeModelTablesAndReportSettings(CArchive& ar) {
    const Gates g = GatesFor(*this, ar);
    if (g.qv03) {
        std::size_t species = kSpeciesCodeCapacity;
        std::size_t groups = kGroupCapacity;
        if (!g.storing) {
            species = FileLayout.Dims[0];
            groups = FileLayout.GroupCount;
            CheckCount(species, kSpeciesCodeCapacity, "species-code count above capacity");
            CheckCount(groups, kGroupCapacity, "group count above capacity");
        }
        XModelTable(*this, ar, g, SpeciesModels, species);
        XModelTable(*this, ar, g, GroupModels, groups);
    }
    if (g.qv06) {
        XSizeClassLabels(*this, ar, g);
        XCustomReports(*this, ar, g);
    }
    if (g.qv07) {
        XOutputOptions(*this, ar, g);
        XRuns(*this, ar, g);
    }
    if (g.data >= 6) {
        XSwitches(*this, ar, g);
        XExchangeMap(*this, ar, g);
        XCustomFieldDefinitions(*this, ar, g);
    } else {
        VolumePointCost = 4.0f;
        CountPointCost = 1.0f;
        DocumentByte = 0;
        SpecialConvention = 0;
        CustomTractFieldsDefined = 0;
        CustomPlotFieldsDefined = 0;
        CustomTreeFieldsDefined = 0;
        CustomStratumFieldsDefined = 0;
    }
    if (g.data >= 8) {
        XAlternateMeasurement(*this, ar, g);
        XTreeCategories(*this, ar, g);
        XWordLists(*this, ar, g);
        XLocalModels(*this, ar, g);
    }
}
