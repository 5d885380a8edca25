// The document file's stratum list, stratum records, pair lists, tract
// polygon, descriptor texts and growth-simulator stratum data, and the end
// of a settings-only file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/QuietMessageBox.h"
#include "core/CruiseCodes.h"
#include "core/StringHelpers.h"
#include "document/file/CustomByteBlocks.h"
#include "document/model/DataFormatName.h"
#include "document/model/LoadRepairs.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

constexpr u16 kPairListWord = (kPairListCapacity << 8) | kPairListCapacity;  // 5397
constexpr int kReservedWords = 50;
constexpr int kReservedStrings = 48;

void RemoveBlanksAndBars(std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '|') out += c;
    text.swap(out);
}

void CheckFits(const CArchive& ar, std::uint64_t count, std::uint64_t bytesPerEntry) {
    if (count * bytesPerEntry > ar.RemainingBytes())
        throw CArchiveException(CArchiveException::endOfFile, "table longer than the file");
}

// Custom stratum values of the current stratum record (or its alternate set).
// Only the fields whose definitions the settings block carries have values in
// the file: all of them when the definitions are written, none otherwise.
void StoreCustomStratumValues(CQuorvelDoc& d, CArchive& ar, bool alternate) {
    const std::size_t fields = d.CustomStratumFieldsDefined != 0 ? kCustomStratumFieldCapacity : 0;
    for (std::size_t f = 0; f < fields; ++f) {
        if (!d.CustomStratumFieldInUse[f]) continue;
        const double value = alternate ? d.CustomStratumValuesAlt[f] : d.CustomStratumValues[f];
        ar << value << (alternate ? d.CustomStratumTextsAlt[f] : d.CustomStratumTexts[f])
           << (alternate ? d.CustomStratumBytesAlt[f] : d.CustomStratumBytes[f]);
        StoreCustomBlobField(d, d.CustomStratumFieldTypes[f], value, ar);
    }
}

// The load runs over the definitions that the file's settings block held.
void LoadCustomStratumValues(CQuorvelDoc& d, CArchive& ar, bool alternate) {
    const std::size_t fields = std::min<std::size_t>(d.FileLayout.CustomStratumCount, kCustomStratumFieldCapacity);
    for (std::size_t f = 0; f < fields; ++f) {
        if (!d.CustomStratumFieldInUse[f]) continue;
        double& value = alternate ? d.CustomStratumValuesAlt[f] : d.CustomStratumValues[f];
        ar >> value >> (alternate ? d.CustomStratumTextsAlt[f] : d.CustomStratumTexts[f]) >>
            (alternate ? d.CustomStratumBytesAlt[f] : d.CustomStratumBytes[f]);
        LoadCustomBlobField(d, d.CustomStratumFieldTypes[f], value, ar);
    }
}

const char kDefaultDescriptorHeader[] =
    "Login\tPassword\tOwner\tProperty\tForest\tCompartment\tTract\tStand\tTemplateID\tDirectives\tActions\tDataFormat\t";
const char kDefaultDescriptorRow[] = "\t\t\t\t\t\t\t\t\t\t\t\t";

void CleanFormatName(std::string& name) { name = DataFormatNameOnFile(name); }

}  // namespace

void CQuorvelDoc::SerializeStrataBlock(CArchive& ar) {
    SerializeStratumList(ar);
    SerializeModelTablesAndReportSettings(ar);
    SerializeStratumRecordsAndTail(ar);
}

void CQuorvelDoc::SerializeStratumList(CArchive& ar) {
    if (ar.IsStoring()) {
        if (StratumAreas.size() < StratumNames.size()) StratumAreas.resize(StratumNames.size(), 1.0);
        // The count is 16-bit: a longer list would be written as a file that
        // cannot be opened again, so the save is refused and the old file kept.
        if (StratumNames.size() > kStratumListCapacity) {
            QuietMessageBox("The document has more than 65535 strata and cannot be saved. Remove strata and "
                            "save again.");
            throw CArchiveException(CArchiveException::badSchema, "stratum list longer than a file holds");
        }
        ar << static_cast<u16>(StratumNames.size());
        for (std::size_t i = 0; i < StratumNames.size(); ++i) {
            RemoveBlanksAndBars(StratumNames[i]);
            std::string name = StratumNames[i];
            NormalizeCodeCase(StratumIdCase, name, 1);
            // The area's eight bytes travel unchanged inside the text.
            std::string entry(8, '\0');
            std::memcpy(entry.data(), &StratumAreas[i], 8);
            entry += name;
            if (FileLayout.ByteCountedTexts) {
                if (entry.size() > 255) entry.resize(255);
                ar << static_cast<u8>(entry.size());
                ar.Write(entry.data(), entry.size());
            } else {
                ar << entry;
            }
        }
        return;
    }
    if (LoadedVersionTag < MakeDocumentTag("QV03")) return;
    u16 count = 0;
    ar >> count;
    CheckFits(ar, count, 1);
    StratumNames.clear();
    StratumAreas.clear();
    const bool withArea = DataLevel >= 2;
    for (u16 i = 0; i < count; ++i) {
        std::string entry;
        if (FileLayout.ByteCountedTexts && withArea) {
            u8 length = 0;
            ar >> length;
            entry.resize(length);
            ar.Read(entry.data(), length);
        } else {
            ar >> entry;
        }
        double area = 1.0;
        if (withArea) {
            if (entry.size() < 8) throw CArchiveException(CArchiveException::badSchema, "stratum entry too short");
            std::memcpy(&area, entry.data(), 8);
            entry.erase(0, 8);
            if (ConvertingUnits == 1) ConvertFieldUnits(&area, 4, 2);
        }
        NormalizeCodeCase(StratumIdCase, entry, 1);
        RemoveBlanksAndBars(entry);
        StratumNames.push_back(entry);
        StratumAreas.push_back(area);
    }
}

void CQuorvelDoc::SerializeStratumRecordsAndTail(CArchive& ar) {
    const bool alternate = AlternateMeasurement > 0;
    if (ar.IsStoring()) {
        ar << StratumRecordCount;
        for (u16 i = 0; i < StratumRecordCount; ++i) {
            if (!ReadStratumRecord(i, 0))
                throw CArchiveException(CArchiveException::genericException, "stratum record unreadable");
            NormalizeCodeCase(StratumIdCase, StratumId, 1);
            ar << StratumStatus << StratumAcres << StratumId;
            StoreCustomStratumValues(*this, ar, false);
            if (alternate) {
                NormalizeCodeCase(StratumIdCase, StratumIdAlt, 1);
                ar << StratumAcresAlt << StratumIdAlt;
                StoreCustomStratumValues(*this, ar, true);
            }
        }
        for (int i = 0; i < kReservedWords; ++i) ar << u16{0};
        ar << kPairListWord;
        for (std::size_t i = 0; i < kPairListCapacity; ++i) ar << PairListA1[i] << PairListA2[i];
        for (std::size_t i = 0; i < kPairListCapacity; ++i) ar << PairListB1[i] << PairListB2[i];
        ar << static_cast<u16>(TractPolygon.size());
        for (auto& ring : TractPolygon) ring.Serialize(ar);
        for (int i = 0; i < kReservedStrings; ++i) ar << std::string();
        ar << StringOid1 << StringOid2 << AllGroupsText;
        ar << DescriptorHeader << DescriptorRows[0] << DescriptorRows[1] << DescriptorRows[2];
        CleanFormatName(DescriptorDataFormat);
        ar << DescriptorDataFormat;
        ar << static_cast<u32>(FvsStrata.size());
        for (auto& stratum : FvsStrata) stratum.Serialize(ar);
        return;
    }

    if (DataLevel >= 8) {
        u16 count = 0;
        ar >> count;
        CheckFits(ar, count, 11);
        StratumRecordCount = count;
        for (u16 i = 0; i < count; ++i) {
            ar >> StratumStatus >> StratumAcres >> StratumId;
            LoadCustomStratumValues(*this, ar, false);
            if (ConvertingUnits == 1) ConvertFieldUnits(&StratumAcres, 4, 2);
            NormalizeCodeCase(StratumIdCase, StratumId, 1);
            if (alternate) {
                ar >> StratumAcresAlt >> StratumIdAlt;
                LoadCustomStratumValues(*this, ar, true);
                if (ConvertingUnits == 1) ConvertFieldUnits(&StratumAcresAlt, 4, 2);
                NormalizeCodeCase(StratumIdCase, StratumIdAlt, 1);
            }
            if (!WriteStratumRecord(i, 0))
                throw CArchiveException(CArchiveException::genericException, "stratum record not written");
        }
        u16 reserved = 0;
        for (int i = 0; i < kReservedWords; ++i) ar >> reserved;
        u16 pairWord = 0;
        ar >> pairWord;
        const std::size_t countA = pairWord & 0xFF, countB = pairWord >> 8;
        if (countA > kPairListCapacity || countB > kPairListCapacity)
            throw CArchiveException(CArchiveException::badSchema, "pair list longer than its capacity");
        for (std::size_t i = 0; i < countA; ++i) ar >> PairListA1[i] >> PairListA2[i];
        for (std::size_t i = 0; i < countB; ++i) ar >> PairListB1[i] >> PairListB2[i];
        u16 rings = 0;
        ar >> rings;
        CheckFits(ar, rings, 3);
        TractPolygon.clear();
        TractPolygon.resize(rings);
        for (auto& ring : TractPolygon) ring.Serialize(ar);
        std::string text;
        for (int i = 0; i < kReservedStrings; ++i) ar >> text;
        ar >> StringOid1 >> StringOid2 >> text;
        if (!text.empty()) AllGroupsText = text;
        ar >> DescriptorHeader >> DescriptorRows[0] >> DescriptorRows[1] >> DescriptorRows[2];
        if (DescriptorHeader.empty()) {
            DescriptorHeader = kDefaultDescriptorHeader;
            for (auto& row : DescriptorRows) row = kDefaultDescriptorRow;
        }
        ar >> DescriptorDataFormat;
        CleanFormatName(DescriptorDataFormat);
    }

    // Bookkeeping for every file: the scratch layout of the file's plots.
    if (FileLayout.Dims[1] > kPageListCapacity || FileLayout.Dims[3] > kTreeRowCapacity)
        throw CArchiveException(CArchiveException::badSchema, "page dimensions above capacity");
    PageListCapacity = FileLayout.Dims[1];
    RowsPerPage = FileLayout.Dims[3];
    ComputeRecordSizes();
    if (SpecialConvention == SpecialConvention7) RunSetting = 0;
    NextPageNumber = 0;
    SaveDocumentSettings(0);
    SaveSessionSettings(0);

    if (DataLevel >= 8 && FileLayout.GrowthStratumDataFlag != 0) {
        u32 count = 0;
        ar >> count;
        CheckFits(ar, count, 1);
        // Entry by entry: an entry takes far more memory than file bytes, so a
        // damaged count must meet the end of the file before it can allocate.
        FvsStrata.clear();
        for (u32 i = 0; i < count; ++i) {
            FvsGyStratumData stratum;
            stratum.Serialize(ar);
            FvsStrata.push_back(std::move(stratum));
        }
    }

    if (LoadSettingsOnly == 1) {
        PlotCount = 0;
        PagesInUse = 0;
        NumberOfPoints = 0;
        RunFileFlags.fill(0);
        DocumentLoaded = 1;
        if (RemoveStrataListOnNew) StratumRecordCount = 0;
        CleanStratumList(StratumNames, StratumAreas);
        RemoveDuplicateStrata();
    }
}
