// Plots and tree pages of the document file. A store streams them out of the
// scratch files through the current-plot fields and the tree-row table and
// applies the save filters; a load rebuilds both scratch files, renumbering
// the pages in load order.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/ListHelpers.h"
#include "core/CruiseCodes.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/file/CustomByteBlocks.h"
#include "document/file/DocumentFile.h"
#include "document/model/StratumListIndex.h"
#include "document/model/LoadRepairs.h"
#include "document/model/MainFrameLink.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchWriteBehind.h"
#include "document/model/TreeSegmentString.h"
#include "platform/Archive.h"

namespace {

constexpr std::uint32_t kQV01 = MakeDocumentTag("QV01");
constexpr std::uint32_t kQV02 = MakeDocumentTag("QV02");
constexpr std::uint32_t kQV03 = MakeDocumentTag("QV03");
constexpr std::uint32_t kQV05 = MakeDocumentTag("QV05");
constexpr std::uint32_t kNoPage = 0xFFFFFFFFu;
constexpr std::int32_t kStoredZeroFrequency = -1;

[[noreturn]] void Corrupt(const char* what) {
    throw CArchiveException(CArchiveException::badSchema, what);
}
[[noreturn]] void ScratchFailed(const char* what) {
    throw CArchiveException(CArchiveException::genericException, what);
}

// What the file being read holds; a store writes everything.
struct Gates {
    bool qv02 = true;
    bool qv03 = true;
    bool qv05 = true;
    bool qv01 = false;
    bool legacy = false;
    bool byteCounted = false;
    int data = 10;
    int settings = 3;
    bool converting = false;
    std::size_t plotFields = kCustomPlotFieldCapacity;
    std::size_t treeFields = kCustomTreeFieldCapacity;
    // The load's index of the stratum list, which every plot's stratum joins.
    StratumListIndex* strata = nullptr;
};

Gates GatesFor(const CQuorvelDoc& doc, const CArchive& ar) {
    Gates g;
    g.byteCounted = doc.FileLayout.ByteCountedTexts != 0;
    if (ar.IsStoring()) return g;
    const std::uint32_t v = doc.LoadedVersionTag;
    g.qv01 = v == kQV01;
    g.qv02 = v >= kQV02;
    g.qv03 = v >= kQV03;
    g.qv05 = v >= kQV05;
    g.legacy = doc.LoadedKindTag == kTagEZQV;
    g.data = doc.DataLevel;
    g.settings = doc.SettingsLevel;
    g.converting = doc.ConvertingUnits == 1;
    return g;
}

void XferReservedWords(CArchive& ar, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint16_t w = 0;
        Transfer(ar, w);
    }
}

void XferReservedStrings(CArchive& ar, int n) {
    for (int i = 0; i < n; ++i) {
        std::string s;
        Transfer(ar, s);
    }
}

// A legacy-kind file keeps some tree measurements as unsigned words.
void XferMeasure(CArchive& ar, const Gates& g, float& v) {
    if (ar.IsStoring() || !g.legacy) {
        Transfer(ar, v);
        return;
    }
    std::uint16_t w = 0;
    ar >> w;
    v = static_cast<float>(w);
}

void XferSegmentString(CArchive& ar, const Gates& g, std::string& s) {
    if (ar.IsStoring()) {
        if (!s.empty() && s[0] == '\0') s.clear();
        if (g.byteCounted) {
            if (s.size() > 255) Corrupt("segment string too long for a byte count");
            ar << static_cast<std::uint8_t>(s.size());
            if (!s.empty()) ar.Write(s.data(), s.size());
        } else {
            ar << s;
        }
        return;
    }
    if (!g.byteCounted) {
        ar >> s;
        return;
    }
    std::uint8_t n = 0;
    ar >> n;
    if (n > ar.RemainingBytes()) throw CArchiveException(CArchiveException::endOfFile);
    s.assign(n, '\0');
    if (n > 0) ar.Read(s.data(), n);
}

const MainFrameDocumentSettings& FrameSettings() {
    static const MainFrameDocumentSettings defaults;
    return MainFrameSettings ? *MainFrameSettings : defaults;
}

std::int16_t FrameLogsToFeet() {
    return MeasurementSystem == 1 ? FrameSettings().LogsToFeetMetric : FrameSettings().LogsToFeet;
}

bool IsUnknownSplitValue(const std::string& v) {
    static const char* const kUnknownTexts[] = {kUnknownWord, "UNKNOWN"};
    return IsNotInStringList(2, kUnknownTexts, v.c_str(), 0) == 0;
}

}  // namespace

// ------------------------------------------------------------ per-tree extras

void CQuorvelDoc::KeepTreeRowExtras(std::uint32_t page, std::size_t rows) {
    rows = std::min<std::size_t>(rows, kTreeRowCapacity);
    if (TreeExtrasByPage.size() <= page) TreeExtrasByPage.resize(std::size_t(page) + 1);
    auto& extras = TreeExtrasByPage[page];
    extras.assign(rows, TreeRowExtras{});
    for (std::size_t r = 0; r < rows; ++r) {
        extras[r].extraFloat3 = TreeExtraFloat3[r];
        extras[r].extraByte1 = TreeExtraByte1[r];
        extras[r].extraByte2 = TreeExtraByte2[r];
        extras[r].extraByte3 = TreeExtraByte3[r];
        extras[r].bytes = TreeExtraBytes[r];
    }
}

void CQuorvelDoc::RestoreTreeRowExtras(std::uint32_t page, std::size_t rows) {
    rows = std::min<std::size_t>(rows, kTreeRowCapacity);
    static const TreeRowExtras kNewRow{};
    const std::vector<TreeRowExtras>* extras =
        page < TreeExtrasByPage.size() ? &TreeExtrasByPage[page] : nullptr;
    for (std::size_t r = 0; r < rows; ++r) {
        const TreeRowExtras& e = extras && r < extras->size() ? (*extras)[r] : kNewRow;
        TreeExtraFloat3[r] = e.extraFloat3;
        TreeExtraByte1[r] = e.extraByte1;
        TreeExtraByte2[r] = e.extraByte2;
        TreeExtraByte3[r] = e.extraByte3;
        TreeExtraBytes[r] = e.bytes;
    }
}

// ------------------------------------------------------------------- sections

namespace {

void KeepPlotExtras(CQuorvelDoc& doc, std::uint32_t plot, std::int16_t maxLogsForZero) {
    if (doc.PlotExtrasByPlot.size() <= plot) doc.PlotExtrasByPlot.resize(std::size_t(plot) + 1);
    auto& e = doc.PlotExtrasByPlot[plot];
    e.maxLogsForZero = maxLogsForZero;
    e.words = doc.PlotExtraWords;
    e.text1 = doc.PlotExtraText1;
    e.text2 = doc.PlotExtraText2;
    e.text3 = doc.PlotExtraText3;
    e.text4 = doc.PlotExtraText4;
    e.extraInt = doc.PlotExtraInt;
    e.altText1 = doc.AltExtraText1;
    e.altText3 = doc.AltExtraText3;
    e.altText4 = doc.AltExtraText4;
    e.altExtraInt = doc.AltExtraInt;
}

// A plot without kept values (made after the load) gets empty ones.
void RestorePlotExtras(CQuorvelDoc& doc, std::uint32_t plot) {
    static const CQuorvelDoc::PlotRecordExtras kNewPlot{};
    const auto& e = plot < doc.PlotExtrasByPlot.size() ? doc.PlotExtrasByPlot[plot] : kNewPlot;
    doc.PlotExtraWords = e.words;
    doc.PlotExtraText1 = e.text1;
    doc.PlotExtraText2 = e.text2;
    doc.PlotExtraText3 = e.text3;
    doc.PlotExtraText4 = e.text4;
    doc.PlotExtraInt = e.extraInt;
    doc.AltExtraText1 = e.altText1;
    doc.AltExtraText3 = e.altText3;
    doc.AltExtraText4 = e.altText4;
    doc.AltExtraInt = e.altExtraInt;
}

}  // namespace

namespace {

// Custom values of the plot fields (current or alternate values).
void XferPlotCustomValues(CQuorvelDoc& doc, CArchive& ar, const Gates& g,
                          std::array<double, kCustomPlotFieldCapacity>& values,
                          std::array<std::string, kCustomPlotFieldCapacity>& texts,
                          std::array<std::uint8_t, kCustomPlotFieldCapacity>& bytes) {
    for (std::size_t f = 0; f < g.plotFields; ++f) {
        if (doc.CustomPlotFieldInUse[f] == 0) continue;
        Transfer(ar, values[f]);
        Transfer(ar, texts[f]);
        Transfer(ar, bytes[f]);
        if (ar.IsStoring())
            StoreCustomBlobField(doc, doc.CustomPlotFieldTypes[f], values[f], ar);
        else
            LoadCustomBlobField(doc, doc.CustomPlotFieldTypes[f], values[f], ar);
    }
}

void XferAlternateBlock(CQuorvelDoc& doc, CArchive& ar, const Gates& g) {
    Transfer(ar, doc.LatitudeAlt);
    Transfer(ar, doc.LongitudeAlt);
    Transfer(ar, doc.AltExtraText1);
    if (ar.IsStoring()) NormalizeCodeCase(doc.PlotIdCase, doc.PlotIdAlt, 1);
    Transfer(ar, doc.PlotIdAlt);
    if (ar.IsLoading()) NormalizeCodeCase(doc.PlotIdCase, doc.PlotIdAlt, 1);
    Transfer(ar, doc.CruiserIdAlt);
    Transfer(ar, doc.AltExtraText2);
    Transfer(ar, doc.AltExtraText3);
    Transfer(ar, doc.AltExtraInt);
    if (ar.IsStoring()) NormalizeCodeCase(doc.StratumIdCase, doc.StratumIdAlt, 1);
    Transfer(ar, doc.StratumIdAlt);
    if (ar.IsLoading()) NormalizeCodeCase(doc.StratumIdCase, doc.StratumIdAlt, 1);
    Transfer(ar, doc.AltExtraText4);
    if (doc.CustomPlotFieldsDefined != 0)
        XferPlotCustomValues(doc, ar, g, doc.CustomPlotValuesAlt, doc.CustomPlotTextsAlt,
                             doc.CustomPlotBytesAlt);
    Transfer(ar, doc.LocationValueAlt);
    XferReservedWords(ar, 1);
    XferReservedStrings(ar, 5);
}

void ConvertTreeRow(CQuorvelDoc& doc, std::size_t r) {
    const bool stump = doc.IsStumpCruise();
    doc.ConvertFloatFieldUnits(&doc.TreeDbh[r], UnitInchCentimetre, 1);
    doc.ConvertFloatFieldUnits(&doc.TreeMerchHeight[r], UnitFootDecimetre, 0);
    if (stump) {
        doc.ConvertFloatFieldUnits(&doc.TreeSawHeight[r], UnitFootDecimetre, 1);
        doc.ConvertFloatFieldUnits(&doc.TreePulpHeight[r], UnitInchCentimetre, 1);
    } else {
        doc.ConvertFloatFieldUnits(&doc.TreeSawHeight[r], UnitFootDecimetre, 0);
        doc.ConvertFloatFieldUnits(&doc.TreePulpHeight[r], UnitFootDecimetre, 0);
    }
    doc.ConvertFloatFieldUnits(&doc.TreeTm[r], UnitInchCentimetre, 0);
    doc.ConvertFloatFieldUnits(&doc.TreeExtraDiameter[r], UnitInchCentimetre, 0);
    doc.ConvertFloatFieldUnits(&doc.TreeHeight[r], UnitFootDecimetre, 0);
    doc.ConvertFloatFieldUnits(&doc.TreeBarkThickness[r], UnitInchCentimetre, 2, 1);
    doc.ConvertFloatFieldUnits(&doc.TreeRadialGrowth[r], UnitInchCentimetre, 2, 1);
}

void XferTreeRow(CQuorvelDoc& doc, CArchive& ar, const Gates& g, std::size_t r) {
    Transfer(ar, doc.TreeCount[r]);
    Transfer(ar, doc.TreeSpecies[r]);
    Transfer(ar, doc.TreeDbh[r]);
    XferMeasure(ar, g, doc.TreeMerchHeight[r]);
    XferMeasure(ar, g, doc.TreeSawHeight[r]);
    XferMeasure(ar, g, doc.TreePulpHeight[r]);
    Transfer(ar, doc.TreeTm[r]);
    XferMeasure(ar, g, doc.TreeExtraDiameter[r]);
    XferMeasure(ar, g, doc.TreeFormClass[r]);
    Transfer(ar, doc.TreeProduct[r]);
    Transfer(ar, doc.TreeAge[r]);
    XferMeasure(ar, g, doc.TreeHeight[r]);
    Transfer(ar, doc.TreeBarkThickness[r]);
    Transfer(ar, doc.TreeRadialGrowth[r]);
    if (ar.IsLoading() && g.legacy && doc.IsStumpCruise()) {
        doc.TreeSawHeight[r] /= 10.0f;
        doc.TreePulpHeight[r] /= 10.0f;
    }

    std::uint16_t flags1 = static_cast<std::uint16_t>((doc.TreeRp[r] & 1) | (doc.TreeDefect[r] & 0x7F) << 1 |
                                                      doc.TreeCategoryA[r] << 8);
    std::uint16_t flags2 = static_cast<std::uint16_t>((doc.TreeOp[r] & 1) | (doc.TreePo[r] & 1) << 1 |
                                                      (doc.TreeRecordType[r] & 15) << 2 |
                                                      doc.TreeCategoryB[r] << 8);
    Transfer(ar, flags1);
    Transfer(ar, flags2);
    if (ar.IsLoading()) {
        doc.TreeRp[r] = flags1 & 1;
        doc.TreeDefect[r] = static_cast<std::uint8_t>((flags1 >> 1) & 0x7F);
        doc.TreeCategoryA[r] = static_cast<std::uint8_t>(flags1 >> 8);
        doc.TreeOp[r] = flags2 & 1;
        doc.TreePo[r] = static_cast<std::uint8_t>((flags2 >> 1) & 1);
        doc.TreeRecordType[r] = static_cast<std::uint8_t>((flags2 >> 2) & 15);
        doc.TreeCategoryB[r] = static_cast<std::uint8_t>(flags2 >> 8);
        if (doc.TreeRecordType[r] != 0) doc.RecordTypesInUse = 1;
    }

    if (g.qv02) {
        XferSegmentString(ar, g, doc.TreeSegments[r]);
        if (ar.IsLoading()) {
            doc.TreeSegments[r] = ConvertSegmentStringToCurrent(doc.TreeSegments[r]);
            if (g.converting)
                ConvertSegmentStringUnits(doc.TreeSegments[r], MeasurementSystem, doc.SourceUnitSystem);
        }
    }
    if (g.qv03) {
        Transfer(ar, doc.TreeExtraByte1[r]);
        Transfer(ar, doc.TreeExtraByte2[r]);
        Transfer(ar, doc.TreeExtraFloat1[r]);
        Transfer(ar, doc.TreeExtraFloat2[r]);
        if (g.data >= 8) {
            XferReservedWords(ar, 11);
            Transfer(ar, doc.TreeExtraFloat3[r]);
            Transfer(ar, doc.TreeExtraByte3[r]);
            doc.TreeExtraBytes[r].Serialize(ar);
            XferReservedStrings(ar, 5);
        }
        if (g.data >= 6 && doc.CustomTreeFieldsDefined != 0) {
            for (std::size_t f = 0; f < g.treeFields; ++f) {
                if (doc.CustomTreeFieldInUse[f] == 0) continue;
                Transfer(ar, doc.CustomTreeValues[f][r]);
                Transfer(ar, doc.CustomTreeTexts[f][r]);
                Transfer(ar, doc.CustomTreeBytes1[f][r]);
                Transfer(ar, doc.CustomTreeBytes2[f][r]);
                if (ar.IsStoring())
                    StoreCustomBlobField(doc, doc.CustomTreeFieldTypes[f], doc.CustomTreeValues[f][r], ar);
                else
                    LoadCustomBlobField(doc, doc.CustomTreeFieldTypes[f], doc.CustomTreeValues[f][r], ar);
            }
        }
    }
    if (ar.IsLoading() && g.converting) ConvertTreeRow(doc, r);
}

// The plot record up to its page list. auditStore: the audit filter's
// substitutions of the cruiser and the visit byte. maxLogs: on a store the
// plot's maximum of logs as its file keeps it; on a load the program's
// maximum, which a plot that stored none (0) takes, noted in *maxLogsForZero.
void XferPlotRecord(CQuorvelDoc& doc, CArchive& ar, const Gates& g, bool auditStore,
                    std::int16_t frameLogsToFeet, std::int16_t maxLogs, std::int16_t* maxLogsForZero = nullptr) {
    const bool storing = ar.IsStoring();
    std::uint16_t status = static_cast<std::uint16_t>(doc.PlotStatus & 0xFFFF);
    Transfer(ar, status);
    std::uint16_t kindAndGrid =
        static_cast<std::uint16_t>((doc.PlotDisplayGrid & 0xFF) << 8 | (doc.PlotKind & 0xFF));
    Transfer(ar, kindAndGrid);
    if (!storing) {
        doc.PlotStatus = status;
        doc.PlotDisplayGrid = static_cast<std::uint16_t>(kindAndGrid >> 8);
        doc.PlotKind = static_cast<std::uint16_t>(kindAndGrid & 0xFF);
    }
    Transfer(ar, doc.PlotSize);
    Transfer(ar, doc.ReproPlotSize);
    if (g.settings >= 1) {
        Transfer(ar, doc.NestedSizeCount);
        if (!storing && g.settings <= 2 && doc.NestedSizeCount != 0) ++doc.NestedSizeCount;
        for (auto& b : doc.NestedSizeIsBaf) Transfer(ar, b);
        for (auto& s : doc.NestedSizes) Transfer(ar, s);
        for (auto& l : doc.NestedSizeLimits) Transfer(ar, l);
    }
    if (g.settings >= 3) {
        Transfer(ar, doc.PlotDefaultSpecies);
        Transfer(ar, doc.PlotDefaultProduct);
    }
    if (!storing && g.converting) {
        if (g.settings >= 1) {
            for (auto& l : doc.NestedSizeLimits) doc.ConvertFloatFieldUnits(&l, UnitInchCentimetre, 2);
            for (std::size_t i = 0; i < doc.NestedSizes.size(); ++i)
                doc.ConvertFieldUnits(&doc.NestedSizes[i],
                                      doc.NestedSizeIsBaf[i] != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, 8);
        }
        const double bafThreshold = doc.SourceUnitSystem == 1 ? 0.22956841 : 0.33333333333;
        doc.ReproSizeIsBaf = doc.ReproPlotSize > bafThreshold ? 1 : 0;
        doc.ConvertFloatFieldUnits(&doc.ReproPlotSize,
                                   doc.ReproSizeIsBaf ? UnitBasalAreaPerAcre : UnitAcreHectare, 8);
        if (doc.PlotKind != 0)
            doc.ConvertFieldUnits(&doc.PlotSize, UnitBasalAreaPerAcre, 4);
        else
            doc.ConvertFieldUnits(&doc.PlotSize, UnitAcreHectare, 5);
    }

    if (g.qv03) {
        Transfer(ar, doc.Latitude);
        Transfer(ar, doc.Longitude);
        for (auto& w : doc.PlotExtraWords) Transfer(ar, w);
        Transfer(ar, doc.PlotExtraText1);
        Transfer(ar, doc.PlotId);
        if (!storing) {
            if (doc.PlotId.empty()) doc.PlotId = kUnknownWord;
            NormalizeCodeCase(doc.PlotIdCase, doc.PlotId, 1);
        }
        Transfer(ar, doc.PlotExtraText2);
        Transfer(ar, doc.SubmerchPlotSize);
        Transfer(ar, doc.SubmerchPlotKind);
        XferReservedWords(ar, 1);
        XferReservedStrings(ar, 1);
        if (auditStore) {
            std::string auditor = doc.AuditorName.empty() ? std::string("Auditor") : doc.AuditorName;
            ar << auditor;
        } else {
            Transfer(ar, doc.CruiserId);
        }
        Transfer(ar, doc.PlotExtraInt);
        Transfer(ar, doc.StratumId);
        if (!storing) {
            NormalizeCodeCase(doc.StratumIdCase, doc.StratumId, 1);
            // A plot without a stratum belongs to the Unknown stratum the list gains for it.
            if (doc.StratumId.empty()) doc.StratumId = kUnknownWord;
            if (g.strata != nullptr)
                g.strata->FindOrAdd(doc.StratumId, -1.0);
            else
                CQuorvelDoc::FindOrAddStratum(doc.StratumNames, doc.StratumId, doc.StratumAreas, -1.0);
        }
        Transfer(ar, doc.PlotExtraText3);
        if (!storing) {
            if (g.data == 0) {
                doc.SubmerchPlotSize = doc.DefaultSubmerchPlotSize;
                doc.SubmerchPlotKind = static_cast<std::int16_t>(doc.DefaultSubmerchPlotKind);
            } else if (g.converting) {
                doc.ConvertFieldUnits(&doc.SubmerchPlotSize, UnitAcreHectare, 6);
            }
        }
    } else {
        doc.SubmerchPlotKind = 0;
        doc.SubmerchPlotSize = doc.DefaultSubmerchPlotSize;
    }

    if (g.qv05) {
        Transfer(ar, doc.PwPlotKind);
        Transfer(ar, doc.PwPlotSize);
        if (!storing && g.converting) {
            if (doc.PwPlotKind == 2)
                doc.PwPlotSize = doc.PlotSize;
            else if (doc.PwPlotKind == 1)
                doc.ConvertFieldUnits(&doc.PwPlotSize, UnitBasalAreaPerAcre, 4);
            else if (doc.PwPlotKind == 0)
                doc.ConvertFieldUnits(&doc.PwPlotSize, UnitAcreHectare, 5);
        }
    } else {
        doc.PwPlotKind = static_cast<std::int16_t>(doc.DefaultPwPlotKind);
        doc.PwPlotSize = doc.DefaultPwPlotSize;
        if (doc.CruiseType == CruiseTypeDoublePoint) doc.PwPlotKind = 1;
        if (doc.CruiseType == CruiseTypeStumpPlot) {
            doc.PwPlotKind = 2;
            doc.PwPlotSize = doc.PlotSize;
            doc.UseSeparatePwPlot = 0;
        }
        if (doc.UseSeparatePwPlot == 0 || g.qv01) {
            doc.PwPlotKind = 2;
            doc.PwPlotSize = doc.PlotSize;
        }
    }

    if (g.data >= 6 && doc.CustomPlotFieldsDefined != 0)
        XferPlotCustomValues(doc, ar, g, doc.CustomPlotValues, doc.CustomPlotTexts, doc.CustomPlotBytes);

    if (g.data < 8) return;
    Transfer(ar, doc.LogsToFeetFactor);
    if (!storing && g.converting && doc.LogsToFeetFactor > 0) doc.LogsToFeetFactor = frameLogsToFeet;
    Transfer(ar, doc.PlotExtraText4);
    if (doc.AlternateMeasurement > 0) XferAlternateBlock(doc, ar, g);
    if (storing) {
        ar << maxLogs;
    } else {
        Transfer(ar, doc.MaxLogs);
        if (doc.MaxLogs == 0) {
            doc.MaxLogs = maxLogs;
            if (maxLogsForZero != nullptr) *maxLogsForZero = maxLogs;
        }
    }
    Transfer(ar, doc.TimeOnPlot);
    Transfer(ar, doc.TimeOnPlotAlt);
    if (auditStore) {
        ar << static_cast<std::uint8_t>(doc.GpsVisitType | 0x80);
    } else {
        Transfer(ar, doc.GpsVisitType);
    }
    Transfer(ar, doc.GpsVisitTypeAlt);
    Transfer(ar, doc.HeightsAreAboveStump);
    std::uint8_t reservedByte = 0;
    Transfer(ar, reservedByte);
    std::int32_t frequency = doc.PlotFrequency == 0 ? kStoredZeroFrequency : doc.PlotFrequency;
    Transfer(ar, frequency);
    if (!storing) doc.PlotFrequency = frequency == kStoredZeroFrequency ? 0 : frequency;
    Transfer(ar, doc.LocationValue);
    XferReservedWords(ar, 3);
    std::uint16_t timesPresent = 1;
    Transfer(ar, timesPresent);
    if (timesPresent != 0) {
        for (DocTime* t : {&doc.BeginTime, &doc.EndTime, &doc.BeginTimeAlt, &doc.EndTimeAlt}) Transfer(ar, *t);
    }
    Transfer(ar, doc.CustomDataString);
    XferReservedStrings(ar, 14);
    if (g.data >= 9) {
        Transfer(ar, doc.FormClassOption);
        Transfer(ar, doc.UseHmForHtIfAgeNotZero);
        Transfer(ar, doc.GrowthInterval);
        Transfer(ar, doc.PlotSpecialConvention);
        Transfer(ar, doc.DbhMeasurementPrecision);
    }
}

void TallyLoadedPlot(CQuorvelDoc& doc) {
    auto& t = doc.PlotTallies;
    const bool bigKind = doc.PlotKind > 2;
    if (doc.PlotStatus != 1 || CQuorvelDoc::IsVisitDeactivated(doc.GpsVisitType)) {
        ++t[3];
        ++t[bigKind ? 6 : 7];
        return;
    }
    ++t[2];
    ++t[bigKind ? 4 : 5];
    if (doc.PlotDisplayGrid == 0)
        ++t[1];
    else if (doc.PlotDisplayGrid == 1)
        ++t[0];
}

bool PlotPassesFilters(CQuorvelDoc& doc, std::uint32_t plot) {
    if (doc.SaveFilter == 1) {
        const std::string& v = doc.SplitValue;
        const bool unknown = IsUnknownSplitValue(v);
        if (doc.SplitByPerson > 0) {
            if (doc.SplitKind == 0) {
                const std::string t = TrimWhiteSpace(doc.SplitByPerson == 2 ? doc.CruiserIdAlt : doc.CruiserId);
                const bool differs = EqualsNoCase(t, v) == 0;
                if (!unknown && differs) return false;
                if (unknown && !t.empty() && differs) return false;
            }
        } else {
            const std::string t = doc.SplitKind == 0   ? doc.StratumId
                                  : doc.SplitKind == 1 ? doc.PlotId
                                                       : doc.GetCustomPlotValueText(doc.SplitCustomField);
            if (!unknown && t != v) return false;
            // The Unknown file also takes the plots without a key, as the split counted them.
            if (unknown && t != v && !t.empty()) return false;
        }
    }
    if (doc.SaveFilter == 2 || doc.SaveFilter == 3) {
        // A plot the selection does not reach is not selected.
        if (plot >= doc.PlotSelection.size() || doc.PlotSelection[plot] == 0) return false;
    }
    if (PlotSaveFilterMode == 3 && doc.VisitedOnlySave == 1 && CQuorvelDoc::IsVisitNotVisited(doc.GpsVisitType))
        return false;
    return true;
}

void StorePlots(CQuorvelDoc& doc, CArchive& ar, const Gates& g) {
    const std::size_t pages = doc.PagesPerPlot;
    const std::size_t rows = doc.RowsPerPage;
    if (pages > kPageListCapacity || rows > kTreeRowCapacity) Corrupt("page layout beyond the capacities");
    const bool audit = doc.SaveFilter == 3;
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < doc.PlotCount; ++i) {
        if (doc.ReadPlotHeader(i) == 0) ScratchFailed("plot header unreadable");
        RestorePlotExtras(doc, i);
        NormalizeCodeCase(doc.StratumIdCase, doc.StratumId, 1);
        NormalizeCodeCase(doc.PlotIdCase, doc.PlotId, 1);
        if (!PlotPassesFilters(doc, i)) continue;
        XferPlotRecord(doc, ar, g, audit, 0, doc.MaxLogsOnFile(i));
        for (std::size_t j = 0; j < pages; ++j) {
            const std::uint32_t page = audit ? kNoPage : doc.PageList[j];
            ar << page;
            if (static_cast<std::int32_t>(page) < 0) continue;
            if (doc.ReadTreePage(page, 0) == 0) ScratchFailed("tree page unreadable");
            doc.RestoreTreeRowExtras(page, rows);
            for (std::size_t r = 0; r < rows; ++r) XferTreeRow(doc, ar, g, r);
        }
        ++written;
    }
    // The settings block announced the plot count; a file whose plots do not
    // match it could not be read back.
    if (written != doc.FileLayout.PlotCount) Corrupt("plots written differ from the announced count");
}

void CheckDefaultSpecies(const CQuorvelDoc& doc) {
    // The same exact test that refuses a new plot, so that the warning comes
    // whenever creating a plot would fail.
    if (doc.IsDefaultSpeciesListed()) return;
    // Shown even while the document's messages are suppressed.
    QuietMessageBox("Default species code is not in the code list. Edit the params and correct before "
                    "creating a plot.");
}

void LoadPlots(CQuorvelDoc& doc, CArchive& ar, const Gates& gates) {
    StratumListIndex strata(doc.StratumNames, doc.StratumAreas);
    Gates g = gates;
    g.strata = &strata;
    const std::size_t pages = doc.PagesPerPlot;
    const std::size_t rows = doc.RowsPerPage;
    if (pages > kPageListCapacity || rows > kTreeRowCapacity) Corrupt("page layout beyond the capacities");
    const std::uint32_t plotCount = doc.FileLayout.PlotCount;
    // Every plot record holds at least its first four elements and its page list.
    const std::uint64_t minimumPlotBytes = 16 + 4 * pages;
    if (std::uint64_t(plotCount) * minimumPlotBytes > ar.RemainingBytes())
        throw CArchiveException(CArchiveException::endOfFile, "fewer plots than announced");

    doc.NextPageNumber = 0;
    doc.PlotTallies.fill(0);
    doc.TreeExtrasByPage.clear();
    doc.PlotExtrasByPlot.clear();
    doc.InitNewPlotHeader(0);
    doc.ResetTreeRows(static_cast<int>(rows), -1, -1, std::string());
    const std::int16_t frameLogsToFeet = FrameLogsToFeet();
    const std::int16_t frameMaxLogs = FrameSettings().MaxLogs;

    // The plots and their pages reach the scratch files from a thread of
    // their own while the next ones are read.
    ScratchWriteBehind behind;
    for (std::uint32_t i = 0; i < plotCount; ++i) {
        doc.PagesInUse = 0;
        doc.LogsToFeetFactor = frameLogsToFeet;
        doc.MaxLogs = frameMaxLogs;
        std::int16_t maxLogsForZero = 0;
        XferPlotRecord(doc, ar, g, false, frameLogsToFeet, frameMaxLogs, &maxLogsForZero);
        if (g.data >= 8) TallyLoadedPlot(doc);

        for (std::size_t j = 0; j < pages; ++j) {
            std::uint32_t stored = 0;
            ar >> stored;
            if (static_cast<std::int32_t>(stored) < 0) {
                doc.PageList[j] = kNoPage;
                continue;
            }
            const std::uint32_t page = doc.NextPageNumber;
            doc.PageList[j] = page;
            ++doc.NextPageNumber;
            ++doc.PagesInUse;
            for (std::size_t r = 0; r < rows; ++r) XferTreeRow(doc, ar, g, r);
            if (doc.WriteTreePage(page, 0) == 0) ScratchFailed("tree page not written");
            doc.KeepTreeRowExtras(page, rows);
        }
        for (std::size_t j = pages; j < doc.PageList.size(); ++j) doc.PageList[j] = kNoPage;
        if (doc.WritePlotHeader(i) == 0) ScratchFailed("plot header not written");
        KeepPlotExtras(doc, i, maxLogsForZero);
    }
    if (!behind.Finish()) ScratchFailed("plots not written");
    doc.PlotCount = plotCount;
    // The plots keep their strata; only the list, which a document file could
    // not hold, goes without the ones beyond its capacity.
    if (strata.Refused())
        QuietMessageBox("The plots name more strata than a document can list (65535). The strata beyond "
                        "are left out of the stratum list.");

    CheckDefaultSpecies(doc);
    CleanStratumList(doc.StratumNames, doc.StratumAreas);
    doc.RemoveDuplicateStrata();
}

}  // namespace

void CQuorvelDoc::SerializePlotsBlock(CArchive& ar) {
    const Gates g = GatesFor(*this, ar);
    if (ar.IsStoring()) {
        if (StoreSettingsOnly == 1) return;
        StorePlots(*this, ar, g);
    } else {
        if (LoadSettingsOnly == 1) return;
        LoadPlots(*this, ar, g);
    }
}
