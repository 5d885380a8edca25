#include "document/model/ScratchRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "document/model/QuorvelDoc.h"

namespace {

// Little-endian writer over a byte buffer of the exact record size.
class FieldWriter {
public:
    explicit FieldWriter(std::size_t size) : bytes_(size, 0) {}
    void U8(std::uint8_t v) { bytes_[pos_++] = v; }
    void U16(std::uint16_t v) { Put<2>(v); }
    void I16(std::int16_t v) { Put<2>(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) { Put<4>(v); }
    void I32(std::int32_t v) { Put<4>(static_cast<std::uint32_t>(v)); }
    void I64(std::int64_t v) { Put<8>(static_cast<std::uint64_t>(v)); }
    void F32(float v) { Put<4>(std::bit_cast<std::uint32_t>(v)); }
    void F64(double v) { Put<8>(std::bit_cast<std::uint64_t>(v)); }
    // Blank-padded to the width, no terminator.
    void Text(const std::string& text, std::size_t width) {
        const std::size_t n = std::min(width, text.size());
        std::memcpy(&bytes_[pos_], text.data(), n);
        std::memset(&bytes_[pos_ + n], ' ', width - n);
        pos_ += width;
    }
    void Raw(const std::string& bytes, std::size_t width) {
        // The buffer is zeroed, so a shorter text is followed by zero bytes.
        std::memcpy(&bytes_[pos_], bytes.data(), std::min(width, bytes.size()));
        pos_ += width;
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    template <int N>
    void Put(std::uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bytes_[pos_], &v, N);
            pos_ += N;
        } else {
            for (int i = 0; i < N; ++i) bytes_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Little-endian reader; the caller checks the size before decoding.
class FieldReader {
public:
    explicit FieldReader(const std::uint8_t* data) : data_(data) {}
    std::uint8_t U8() { return data_[pos_++]; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Get<2>()); }
    std::int16_t I16() { return static_cast<std::int16_t>(Get<2>()); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Get<4>()); }
    std::int32_t I32() { return static_cast<std::int32_t>(Get<4>()); }
    std::int64_t I64() { return static_cast<std::int64_t>(Get<8>()); }
    float F32() { return std::bit_cast<float>(static_cast<std::uint32_t>(Get<4>())); }
    double F64() { return std::bit_cast<double>(Get<8>()); }
    // Trimmed of blanks and control characters at both ends.
    std::string Text(std::size_t width) {
        std::string t = TrimCopyString(std::string_view(Chars(), width));
        pos_ += width;
        return t;
    }
    // Text(width) into out; a field of blanks, or one that starts with its
    // zero byte, empties out without making a string.
    void TextInto(std::string& out, std::size_t width) {
        const char* p = Chars();
        if (width == 0 || p[0] == '\0' || AllBlanks(p, width)) {
            out.clear();
            pos_ += width;
            return;
        }
        out = Text(width);
    }
    std::string_view View(std::size_t width) {
        std::string_view v(Chars(), width);
        pos_ += width;
        return v;
    }

private:
    const char* Chars() const { return reinterpret_cast<const char*>(data_ + pos_); }
    static bool AllBlanks(const char* p, std::size_t n) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            if (w != kBlanks) return false;
        }
        for (; i < n; ++i)
            if (p[i] != ' ') return false;
        return true;
    }
    // N bytes, least significant first; on a little-endian machine that is
    // the bytes' own order.
    template <int N>
    std::uint64_t Get() {
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_ + pos_, N);
            pos_ += N;
        } else {
            for (int i = 0; i < N; ++i) v |= std::uint64_t(data_[pos_++]) << (8 * i);
        }
        return v;
    }
    const std::uint8_t* data_;
    std::size_t pos_ = 0;
};

std::string CleanIdentifier(std::string& member) {
    RemoveBlanksCommasBars(member);
    return member;
}

// An identifier field trimmed, its blanks, commas and bars removed. Mostly
// it is one word of characters above the blank, none a comma or bar,
// followed by blanks to the width or by its zero byte (or no word at all):
// that word is the answer, found without trimming and erasing.
std::string ReadIdentifier(FieldReader& in) {
    const std::string_view field = in.View(kIdentifierWidth);
    std::size_t n = 0;
    while (n < field.size() && static_cast<unsigned char>(field[n]) > ' ' && field[n] != ',' && field[n] != '|') ++n;
    const std::string_view rest = field.substr(n);
    if (rest.empty() || rest[0] == '\0' || rest.find_first_not_of(' ') == std::string_view::npos)
        return std::string(field.substr(0, n));
    std::string text = TrimCopyString(field);
    RemoveBlanksCommasBars(text);
    return text;
}

template <std::size_t N>
void PutCustomBlock(FieldWriter& out, const std::array<double, N>& values,
                    const std::array<std::uint8_t, N>& bytes, const std::array<std::string, N>& texts) {
    for (double v : values) out.F64(v);
    for (std::uint8_t b : bytes) out.U8(b);
    for (const std::string& t : texts) out.Text(t, kCustomTextWidth);
}

template <std::size_t N>
void GetCustomBlock(FieldReader& in, std::array<double, N>& values, std::array<std::uint8_t, N>& bytes,
                    std::array<std::string, N>& texts) {
    for (double& v : values) v = in.F64();
    for (std::uint8_t& b : bytes) b = in.U8();
    for (std::string& t : texts) in.TextInto(t, kCustomTextWidth);
}

}  // namespace

// ---------------------------------------------------------------- plot header

std::vector<std::uint8_t> PlotHeaderRecord::Encode(CQuorvelDoc& doc, std::size_t pageSlots,
                                                   bool withAlternate) {
    pageSlots = std::min(pageSlots, doc.PageList.size());
    FieldWriter out(UsedBytes(pageSlots, withAlternate));
    out.I32(doc.PlotStatus);
    out.I16(doc.LogsToFeetFactor);
    out.U16(static_cast<std::uint16_t>((doc.PlotKind & 0xFF) | ((doc.PlotDisplayGrid & 0xFF) << 8)));
    out.F64(doc.PlotSize);
    out.I16(doc.PwPlotKind);
    out.F64(doc.PwPlotSize);
    out.I16(doc.SubmerchPlotKind);
    out.F64(doc.SubmerchPlotSize);
    out.F32(doc.ReproPlotSize);
    out.F64(doc.Longitude);
    out.F64(doc.Latitude);
    out.F64(doc.LocationValue);
    out.U8(doc.FormClassOption);
    out.U8(doc.UseHmForHtIfAgeNotZero);
    out.U8(doc.GrowthInterval);
    out.U8(doc.PlotSpecialConvention);
    out.U16(doc.DbhMeasurementPrecision);
    out.I16(doc.MaxLogs);
    out.I16(doc.PlotDefaultProduct);
    out.I16(doc.TimeOnPlot);
    out.I16(doc.TimeOnPlotAlt);
    out.U8(doc.GpsVisitType);
    out.U8(doc.GpsVisitTypeAlt);
    out.U8(doc.HeightsAreAboveStump);
    out.I32(doc.PlotFrequency);
    out.U8(doc.SetCountToOneIfDbhGTZero);
    out.I64(doc.BeginTime);
    out.I64(doc.EndTime);
    out.I64(doc.BeginTimeAlt);
    out.I64(doc.EndTimeAlt);
    out.U8(doc.NestedSizeCount);
    for (std::uint8_t b : doc.NestedSizeIsBaf) out.U8(b);
    for (double v : doc.NestedSizes) out.F64(v);
    for (float v : doc.NestedSizeLimits) out.F32(v);
    out.Text(CleanIdentifier(doc.StratumId), kIdentifierWidth);
    out.Text(CleanIdentifier(doc.PlotId), kIdentifierWidth);
    out.Text(CleanIdentifier(doc.CruiserId), kIdentifierWidth);
    out.Text(CleanIdentifier(doc.CruiserIdAlt), kIdentifierWidth);
    out.Text(doc.PlotDefaultSpecies, kSpeciesCodeWidth);
    out.Text(doc.CustomDataString, 64);
    for (std::size_t k = 0; k < pageSlots; ++k) out.U32(doc.PageList[k]);
    PutCustomBlock(out, doc.CustomPlotValues, doc.CustomPlotBytes, doc.CustomPlotTexts);
    if (withAlternate) {
        out.F64(doc.LongitudeAlt);
        out.F64(doc.LatitudeAlt);
        out.F64(doc.LocationValueAlt);
        out.Text(CleanIdentifier(doc.StratumIdAlt), kIdentifierWidth);
        out.Text(CleanIdentifier(doc.PlotIdAlt), kIdentifierWidth);
        out.Text(doc.CruiserIdAlt, kIdentifierWidth);  // second copy, cleaned above
        out.Text(CleanIdentifier(doc.AltExtraText2), kIdentifierWidth);
        PutCustomBlock(out, doc.CustomPlotValuesAlt, doc.CustomPlotBytesAlt, doc.CustomPlotTextsAlt);
    }
    return out.Take();
}

namespace {

// The fields up to the page list's end into doc.
void GetHead(FieldReader& in, CQuorvelDoc& doc, std::size_t pageSlots) {
    doc.PlotStatus = in.I32();
    doc.LogsToFeetFactor = in.I16();
    const std::uint16_t kindAndGrid = in.U16();
    doc.PlotKind = kindAndGrid & 0xFF;
    doc.PlotDisplayGrid = kindAndGrid >> 8;
    doc.PlotSize = in.F64();
    doc.PwPlotKind = in.I16();
    doc.PwPlotSize = in.F64();
    doc.SubmerchPlotKind = in.I16();
    doc.SubmerchPlotSize = in.F64();
    doc.ReproPlotSize = in.F32();
    doc.Longitude = in.F64();
    doc.Latitude = in.F64();
    doc.LocationValue = in.F64();
    doc.FormClassOption = in.U8();
    doc.UseHmForHtIfAgeNotZero = in.U8();
    doc.GrowthInterval = in.U8();
    doc.PlotSpecialConvention = in.U8();
    doc.DbhMeasurementPrecision = in.U16();
    doc.MaxLogs = in.I16();
    doc.PlotDefaultProduct = in.I16();
    doc.TimeOnPlot = in.I16();
    doc.TimeOnPlotAlt = in.I16();
    doc.GpsVisitType = in.U8();
    doc.GpsVisitTypeAlt = in.U8();
    doc.HeightsAreAboveStump = in.U8();
    doc.PlotFrequency = in.I32();
    doc.SetCountToOneIfDbhGTZero = in.U8();
    doc.BeginTime = in.I64();
    doc.EndTime = in.I64();
    doc.BeginTimeAlt = in.I64();
    doc.EndTimeAlt = in.I64();
    doc.NestedSizeCount = in.U8();
    for (std::uint8_t& b : doc.NestedSizeIsBaf) b = in.U8();
    for (double& v : doc.NestedSizes) v = in.F64();
    for (float& v : doc.NestedSizeLimits) v = in.F32();
    doc.StratumId = ReadIdentifier(in);
    doc.PlotId = ReadIdentifier(in);
    doc.CruiserId = ReadIdentifier(in);
    doc.CruiserIdAlt = ReadIdentifier(in);
    in.TextInto(doc.PlotDefaultSpecies, kSpeciesCodeWidth);
    in.TextInto(doc.CustomDataString, 64);
    for (std::size_t k = 0; k < pageSlots; ++k) doc.PageList[k] = in.U32();
}

// The custom block, and the alternate block when asked, into to: the
// document or a PlotHeaderTail.
template <class To>
void GetTail(FieldReader& in, To& to, bool withAlternate) {
    GetCustomBlock(in, to.CustomPlotValues, to.CustomPlotBytes, to.CustomPlotTexts);
    if (withAlternate) {
        to.LongitudeAlt = in.F64();
        to.LatitudeAlt = in.F64();
        to.LocationValueAlt = in.F64();
        to.StratumIdAlt = ReadIdentifier(in);
        to.PlotIdAlt = ReadIdentifier(in);
        to.CruiserIdAlt = ReadIdentifier(in);
        to.AltExtraText2 = ReadIdentifier(in);
        GetCustomBlock(in, to.CustomPlotValuesAlt, to.CustomPlotBytesAlt, to.CustomPlotTextsAlt);
    }
}

}  // namespace

bool PlotHeaderRecord::Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size,
                              std::size_t pageSlots, bool withAlternate) {
    pageSlots = std::min(pageSlots, doc.PageList.size());
    if (data == nullptr || size < UsedBytes(pageSlots, withAlternate)) return false;
    FieldReader in(data);
    GetHead(in, doc, pageSlots);
    GetTail(in, doc, withAlternate);
    return true;
}

bool PlotHeaderRecord::DecodeTail(const std::uint8_t* data, std::size_t size, PlotHeaderTail& tail) {
    if (data == nullptr || size < kCustomBlockBytes) return false;
    FieldReader in(data);
    tail.Bytes = size;
    tail.Alternate = size >= kCustomBlockBytes + kAlternateBlockBytes;
    GetTail(in, tail, tail.Alternate);
    return true;
}

void PlotHeaderRecord::DecodeSplit(CQuorvelDoc& doc, const std::uint8_t* head, std::size_t pageSlots,
                                   const PlotHeaderTail& tail, bool withAlternate) {
    FieldReader in(head);
    GetHead(in, doc, pageSlots);
    doc.CustomPlotValues = tail.CustomPlotValues;
    doc.CustomPlotBytes = tail.CustomPlotBytes;
    doc.CustomPlotTexts = tail.CustomPlotTexts;
    if (withAlternate) {
        doc.LongitudeAlt = tail.LongitudeAlt;
        doc.LatitudeAlt = tail.LatitudeAlt;
        doc.LocationValueAlt = tail.LocationValueAlt;
        doc.StratumIdAlt = tail.StratumIdAlt;
        doc.PlotIdAlt = tail.PlotIdAlt;
        doc.CruiserIdAlt = tail.CruiserIdAlt;
        doc.AltExtraText2 = tail.AltExtraText2;
        doc.CustomPlotValuesAlt = tail.CustomPlotValuesAlt;
        doc.CustomPlotBytesAlt = tail.CustomPlotBytesAlt;
        doc.CustomPlotTextsAlt = tail.CustomPlotTextsAlt;
    }
}

bool PlotHeaderRecord::DecodeSummary(const std::uint8_t* data, std::size_t size, std::size_t pageSlots,
                                     Summary& out) {
    if (data == nullptr || size < UsedBytes(pageSlots, false)) return false;
    FieldReader in(data);
    out.PlotStatus = in.I32();
    // The fields up to the visit byte, as Decode reads them.
    in.I16();
    in.U16();
    in.F64();
    in.I16();
    in.F64();
    in.I16();
    in.F64();
    in.F32();
    in.F64();
    in.F64();
    in.F64();
    for (int i = 0; i < 4; ++i) in.U8();
    in.U16();
    for (int i = 0; i < 4; ++i) in.I16();
    out.GpsVisitType = in.U8();
    in.U8();
    in.U8();
    in.I32();
    in.U8();
    for (int i = 0; i < 4; ++i) in.I64();
    in.U8();
    for (std::size_t k = 0; k < kNestedSizeCapacity; ++k) in.U8();
    for (std::size_t k = 0; k < kNestedSizeCapacity; ++k) in.F64();
    for (std::size_t k = 0; k < kNestedSizeCapacity; ++k) in.F32();
    out.StratumId = ReadIdentifier(in);
    out.Pages.resize(pageSlots);
    FieldReader pages(data + kPageListOffset);
    for (std::size_t k = 0; k < pageSlots; ++k) out.Pages[k] = pages.U32();
    return true;
}

// ------------------------------------------------------------------ tree page

std::vector<std::uint8_t> TreePage::Encode(const CQuorvelDoc& doc, std::size_t firstRow,
                                           std::size_t rows, bool withCustom,
                                           const std::string& emptySegment) {
    const std::size_t r0 = firstRow;
    const std::size_t r1 = firstRow + rows;
    FieldWriter out(UsedBytes(rows, withCustom));
    for (std::size_t r = r0; r < r1; ++r) out.I16(doc.TreeCount[r]);
    for (std::size_t r = r0; r < r1; ++r) {
        out.Text(doc.TreeSpecies[r], kSpeciesCodeWidth);
        const std::string& segment = doc.TreeSegments[r];
        out.Raw(segment.size() > kSegmentStringWidth ? emptySegment : segment, kSegmentStringWidth);
    }
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeDbh[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeMerchHeight[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeSawHeight[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreePulpHeight[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeTm[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeExtraDiameter[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeFormClass[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U16(doc.TreeProduct[r]);
    for (std::size_t r = r0; r < r1; ++r) out.I32(doc.TreeRp[r]);
    for (std::size_t r = r0; r < r1; ++r) out.I16(doc.TreeAge[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeHeight[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeRadialGrowth[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeBarkThickness[r]);
    for (std::size_t r = r0; r < r1; ++r) out.I32(doc.TreeOp[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U8(doc.TreePo[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U8(doc.TreeRecordType[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U8(doc.TreeDefect[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U8(doc.TreeCategoryA[r]);
    for (std::size_t r = r0; r < r1; ++r) out.U8(doc.TreeCategoryB[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeExtraFloat1[r]);
    for (std::size_t r = r0; r < r1; ++r) out.F32(doc.TreeExtraFloat2[r]);
    if (withCustom) {
        for (std::size_t j = 0; j < kCustomFields; ++j) {
            for (std::size_t r = r0; r < r1; ++r) out.F64(doc.CustomTreeValues[j][r]);
            for (std::size_t r = r0; r < r1; ++r) out.U8(doc.CustomTreeBytes1[j][r]);
            for (std::size_t r = r0; r < r1; ++r) out.U8(doc.CustomTreeBytes2[j][r]);
        }
        for (std::size_t j = 0; j < kCustomFields; ++j)
            for (std::size_t r = r0; r < r1; ++r) out.Text(doc.CustomTreeTexts[j][r], kCustomTextWidth);
    }
    return out.Take();
}

bool TreePage::HasStoredSegments(const std::uint8_t* data, std::size_t size, std::size_t rows) {
    const std::size_t perRow = kSpeciesCodeWidth + kSegmentStringWidth;
    const std::size_t start = 2 * rows;  // the rows' counts come first
    if (data == nullptr || size < start + rows * perRow) return false;
    for (std::size_t r = 0; r < rows; ++r)
        if (data[start + r * perRow + kSpeciesCodeWidth] != 0) return true;
    return false;
}

namespace {

// A tree page into rows firstRow .. of doc, a document or columns kept
// apart under the same names.
template <class Rows>
bool DecodeTreeRows(Rows& doc, const std::uint8_t* data, std::size_t size, std::size_t firstRow,
                    std::size_t rows, bool withCustom, const std::string& emptySegment) {
    constexpr std::size_t kCustomFields = TreePage::kCustomFields;
    if (data == nullptr || size < TreePage::UsedBytes(rows, withCustom)) return false;
    const std::size_t r0 = firstRow;
    const std::size_t r1 = firstRow + rows;
    FieldReader in(data);
    for (std::size_t r = r0; r < r1; ++r) doc.TreeCount[r] = in.I16();
    for (std::size_t r = r0; r < r1; ++r) {
        // The species code loses every blank, inside it too; a zero ends it.
        const std::string_view species = in.View(kSpeciesCodeWidth);
        char code[kSpeciesCodeWidth];
        std::size_t length = 0;
        for (char c : species) {
            if (c == '\0') break;
            if (c != ' ') code[length++] = c;
        }
        doc.TreeSpecies[r].assign(code, length);
        const std::string_view stored = in.View(kSegmentStringWidth);
        if (stored[0] == '\0') {
            doc.TreeSegments[r].clear();
        } else {
            std::string segment = emptySegment;
            const std::size_t n = std::min(segment.size(), stored.size());
            std::memcpy(segment.data(), stored.data(), n);
            doc.TreeSegments[r] = std::move(segment);
        }
    }
    for (std::size_t r = r0; r < r1; ++r) doc.TreeDbh[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeMerchHeight[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeSawHeight[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreePulpHeight[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeTm[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeExtraDiameter[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeFormClass[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeProduct[r] = in.U16();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeRp[r] = in.I32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeAge[r] = in.I16();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeHeight[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeRadialGrowth[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeBarkThickness[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeOp[r] = in.I32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreePo[r] = in.U8();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeRecordType[r] = in.U8();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeDefect[r] = in.U8();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeCategoryA[r] = in.U8();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeCategoryB[r] = in.U8();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeExtraFloat1[r] = in.F32();
    for (std::size_t r = r0; r < r1; ++r) doc.TreeExtraFloat2[r] = in.F32();
    if (withCustom) {
        for (std::size_t j = 0; j < kCustomFields; ++j) {
            for (std::size_t r = r0; r < r1; ++r) doc.CustomTreeValues[j][r] = in.F64();
            for (std::size_t r = r0; r < r1; ++r) doc.CustomTreeBytes1[j][r] = in.U8();
            for (std::size_t r = r0; r < r1; ++r) doc.CustomTreeBytes2[j][r] = in.U8();
        }
        for (std::size_t j = 0; j < kCustomFields; ++j)
            for (std::size_t r = r0; r < r1; ++r) in.TextInto(doc.CustomTreeTexts[j][r], kCustomTextWidth);
    }
    return true;
}

}  // namespace

bool TreePage::Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size,
                      std::size_t firstRow, std::size_t rows, bool withCustom,
                      const std::string& emptySegment) {
    return DecodeTreeRows(doc, data, size, firstRow, rows, withCustom, emptySegment);
}

bool TreePage::Decode(const TreeRowColumns& columns, const std::uint8_t* data, std::size_t size,
                      std::size_t rows, bool withCustom, const std::string& emptySegment) {
    return DecodeTreeRows(columns, data, size, 0, rows, withCustom, emptySegment);
}

// -------------------------------------------------------------------- stratum

std::vector<std::uint8_t> StratumRecord::Encode(CQuorvelDoc& doc, bool nameOnly, bool withAlternate) {
    FieldWriter out(UsedBytes(nameOnly, withAlternate));
    out.I16(doc.StratumStatus);
    out.F64(doc.StratumAcres);
    out.Text(CleanIdentifier(doc.StratumId), kIdentifierWidth);
    if (nameOnly) return out.Take();
    PutCustomBlock(out, doc.CustomStratumValues, doc.CustomStratumBytes, doc.CustomStratumTexts);
    if (withAlternate) {
        out.F64(doc.StratumAcresAlt);
        out.Text(CleanIdentifier(doc.StratumIdAlt), kIdentifierWidth);
        PutCustomBlock(out, doc.CustomStratumValuesAlt, doc.CustomStratumBytesAlt,
                       doc.CustomStratumTextsAlt);
    }
    return out.Take();
}

bool StratumRecord::Decode(CQuorvelDoc& doc, const std::uint8_t* data, std::size_t size,
                           bool nameOnly, bool withAlternate) {
    if (data == nullptr || size < UsedBytes(nameOnly, withAlternate)) return false;
    FieldReader in(data);
    doc.StratumStatus = in.I16();
    doc.StratumAcres = in.F64();
    doc.StratumId = ReadIdentifier(in);
    if (nameOnly) return true;
    GetCustomBlock(in, doc.CustomStratumValues, doc.CustomStratumBytes, doc.CustomStratumTexts);
    if (withAlternate) {
        doc.StratumAcresAlt = in.F64();
        doc.StratumIdAlt = ReadIdentifier(in);
        GetCustomBlock(in, doc.CustomStratumValuesAlt, doc.CustomStratumBytesAlt,
                       doc.CustomStratumTextsAlt);
    }
    return true;
}
