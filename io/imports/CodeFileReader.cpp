#include "io/imports/CodeFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/CruiseCodes.h"
#include "core/Parsing.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "core/UnitConversion.h"
#include "document/model/BuiltinFunctions.h"
#include "document/model/DataFormatName.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/MainFrameLink.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiNumbers.h"
#include "platform/NumericLocale.h"

namespace {

constexpr const char* kSignature = "QuorvelStandardAsciiCodesParametersExportFile";
constexpr const char* kProfessionalTag = "QVWinCEProfessionalEdition";
constexpr const char* kGenericQuestion =
    "Create generic document? Answer no to keep the current document template settings.";
constexpr int kMaxCount = 200;
constexpr int kDescriptorRows = 12;

// A value of the file into the document's English units: a metric file's
// value is converted, then given the precision the program shows.
template <class T>
void SnapValue(CQuorvelDoc& doc, int fileMetric, T& value, int kind, int decimals) {
    double v = static_cast<double>(value);
    if (fileMetric != 0) v = ConvertUnits(v, -1, kind, ToEnglish);
    doc.ConvertFieldUnits(&v, kind, decimals);
    value = static_cast<T>(v);
}

// A failed load: the loader turns it into its result.
struct LoadFailure {
    int result;
};

}  // namespace

std::string CodeFileText::Field(int k) const {
    if (k < 0 || k >= fieldCount) return {};
    std::string out;
    for (int i = starts[static_cast<std::size_t>(k)]; i <= starts[static_cast<std::size_t>(k) + 1] - 2; ++i)
        if (line[static_cast<std::size_t>(i)] != ' ') out.push_back(line[static_cast<std::size_t>(i)]);
    return out;
}

int CutCodeFileLine(int position, int length, std::string& buffer) {
    for (int i = position; i < length; ++i) {
        if (buffer[static_cast<std::size_t>(i)] != '\r') continue;
        buffer[static_cast<std::size_t>(i)] = '\0';
        if (i + 1 < length && buffer[static_cast<std::size_t>(i) + 1] == '\n') {
            buffer[static_cast<std::size_t>(i) + 1] = '\0';
            return i + 2;
        }
        return -1;
    }
    return -1;
}

int ReadCodeFileFields(CodeFileText& text, bool comma) {
    const int next = CutCodeFileLine(text.position, text.length, text.buffer);
    if (next < 0) throw CExceptionQV();
    text.line.assign(text.buffer.c_str() + text.position);
    // The field table grows to the line's fields, so that a long value line
    // keeps its whole text and every field.
    const int n = static_cast<int>(text.line.size());
    std::size_t fields = 0;
    for (std::size_t i = 0; i < text.line.size(); ++i)
        if (comma ? text.line[i] == ',' : text.line[i] != ' ' && (i == 0 || text.line[i - 1] == ' ')) ++fields;
    if (text.starts.size() < fields + 2) text.starts.resize(fields + 2);
    text.fieldCount = comma ? FindDelimitedFieldStarts(text.starts.data(), text.line.c_str(), n, ',')
                            : FindBlankSeparatedFieldStarts(text.starts.data(), text.line.c_str(), n);
    text.position = next;
    return text.fieldCount;
}

int CheckFixedWidthEntry(int position, std::string& buffer, int width) {
    const std::size_t at = static_cast<std::size_t>(position);
    if (at + static_cast<std::size_t>(width) + 2 > buffer.size()) return -1;
    for (int i = 0; i < width; ++i) {
        // Accented letters (128 and up) are text the writer puts in codes.
        const unsigned char c = static_cast<unsigned char>(buffer[at + static_cast<std::size_t>(i)]);
        if (c < 32 || c == 127) return -1;
    }
    const std::size_t end = at + static_cast<std::size_t>(width);
    if (buffer[end] != '\r' || buffer[end + 1] != '\n') return -2;
    buffer[end] = buffer[end + 1] = '\0';
    const std::string entry = buffer.substr(at, static_cast<std::size_t>(width));
    // The writer marks an empty code by a run of '~' as wide as the entry.
    const bool tildes = entry.find_first_not_of('~') == std::string::npos;
    return entry == "   " || tildes ? 0 : 1;
}

namespace {

// The loader's reading of one value per line.
class Lines {
public:
    explicit Lines(CodeFileText& text) : t_(text) {}
    int Fields(bool comma = false) { return ReadCodeFileFields(t_, comma); }
    std::string Text() {
        Fields();
        return t_.line;
    }
    std::int64_t Long() { return AsciiToLong(Text()); }
    double Double() { return AsciiToDouble(Text()); }
    std::string Field(int k) const { return t_.Field(k); }
    const std::string& Line() const { return t_.line; }
    bool AtEnd() const { return t_.position >= t_.length; }
    // Skips n lines.
    void Skip(int n) {
        for (int i = 0; i < n; ++i) Fields();
    }
    CodeFileText& Raw() { return t_; }

private:
    CodeFileText& t_;
};

std::string TrimBars(std::string text) {
    std::replace(text.begin(), text.end(), '|', ' ');
    return TrimCopyString(text);
}

std::string Cleaned(std::string text) {
    StripSpecialCharacters(text, 1, 1);
    return text;
}

std::string CodeText(std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

class Loader {
public:
    Loader(CQuorvelDoc& doc, CodeFileText& text) : d_(doc), t_(text), in_(text) {}
    int Run();

private:
    void Fail(int result = kCodeFileMalformed) { throw LoadFailure{result}; }
    void Header();
    void CodeEntries();
    void CruiseParameters();
    bool SectionLine();  // false: the file ended cleanly
    void Professional();
    void StratumList(int count, double area);
    bool Extension();    // false: stop without the finishing step
    void Finish();
    void Snap(double& v, int kind, int decimals) { SnapValue(d_, t_.metric, v, kind, decimals); }
    void Snap(float& v, int kind, int decimals) { SnapValue(d_, t_.metric, v, kind, decimals); }
    void CategoryNames(std::array<std::string, kTreeCategoryCapacity>& names, const std::vector<const char*>& fallback);
    template <class Set>
    void Definitions(const Set& set, int count);

    CQuorvelDoc& d_;
    CodeFileText& t_;
    Lines in_;
    int version_ = 1;
    int speciesWidth_ = 5;
    int speciesCount_ = 50;
    int productWidth_ = 3;
    int groupCount_ = 50;
    int metric_ = 0;
    int unitsDiffer_ = 0;
    bool professional_ = false;
    std::vector<std::string> species_, products_;
};

void Loader::Header() {
    const int n = in_.Fields();
    (void)n;
    const std::string& line = in_.Line();
    const std::size_t tag = std::strlen(kSignature);
    if (line.compare(0, tag, kSignature) != 0) Fail();
    if (line.compare(tag, 3, "Ver") != 0) return;
    version_ = line.size() > tag + 3 && line[tag + 3] >= '0' && line[tag + 3] <= '9' ? line[tag + 3] - '0' : 0;
    if (version_ == 3) {
        const std::size_t at = tag + 5;
        if (at >= line.size()) Fail();
        speciesWidth_ = static_cast<int>(AsciiToLong(line.c_str() + at));
        if (speciesWidth_ > 5 || speciesWidth_ < 1) Fail();
        metric_ = line.find("-Metric", at) != std::string::npos ? 1 : 0;
    }
    // The counts follow a version mark only.
    const std::string counts = in_.Text();
    if (!counts.empty() && counts[0] == ':') Fail();
    speciesCount_ = static_cast<int>(AsciiToLong(counts));
    const std::size_t colon = counts.find(':');
    productWidth_ = colon == std::string::npos ? 3 : static_cast<int>(AsciiToLong(counts.c_str() + colon + 1));
    groupCount_ = static_cast<int>(in_.Long());
    in_.Skip(1);
    if (speciesCount_ > kMaxCount || groupCount_ > kMaxCount || speciesCount_ < 0 || groupCount_ < 0 ||
        productWidth_ < 1 || productWidth_ > 64)
        Fail();
}

void Loader::CodeEntries() {
    // Files without a width in their header were written with entries of 3
    // or 5 characters: the first entry's line end tells which.
    if (version_ != 3) {
        const std::size_t cr = t_.buffer.find('\r', static_cast<std::size_t>(t_.position));
        const std::size_t width = cr == std::string::npos ? 0 : cr - static_cast<std::size_t>(t_.position);
        if (width >= 1 && width <= 5) speciesWidth_ = static_cast<int>(width);
    }
    const long need = 10L * (productWidth_ + 2) + static_cast<long>(speciesCount_) * (speciesWidth_ + 2);
    if (t_.length - t_.position < need) Fail();
    const auto entries = [&](int count, int width, std::vector<std::string>& kept) {
        for (int i = 0; i < count; ++i) {
            const int r = CheckFixedWidthEntry(t_.position, t_.buffer, width);
            if (r < 0) Fail();
            if (r == 1 && kept.size() < kSpeciesCodeCapacity)
                kept.push_back(t_.buffer.substr(static_cast<std::size_t>(t_.position), static_cast<std::size_t>(width)));
            t_.position += width + 2;
        }
    };
    entries(speciesCount_, speciesWidth_, species_);
    entries(10, productWidth_, products_);
    if (species_.empty() || products_.empty()) Fail();
}

void Loader::CruiseParameters() {
    std::array<std::string, 33> v;
    for (std::string& line : v) line = TrimBars(in_.Text());
    const auto l = [&](int i) { return AsciiToLong(v[static_cast<std::size_t>(i)]); };
    const auto f = [&](int i) { return AsciiToDouble(v[static_cast<std::size_t>(i)]); };
    CQuorvelDoc& d = d_;
    d.CruiseType = static_cast<std::uint16_t>(l(1));
    d.DefaultPlotSize = f(3);
    if (d.CruiseType == CruiseTypePlot || d.CruiseType == CruiseTypeStumpPlot)
        Snap(d.DefaultPlotSize, UnitAcreHectare, 5);
    else
        Snap(d.DefaultPlotSize, UnitBasalAreaPerAcre, 4);
    d.UseSeparatePwPlot = static_cast<std::int32_t>(l(4));
    d.DefaultPwPlotKind = static_cast<std::uint16_t>(l(5));
    d.DefaultPwPlotSize = f(6);
    if (d.DefaultPwPlotKind == 0)
        Snap(d.DefaultPwPlotSize, UnitAcreHectare, 5);
    else
        Snap(d.DefaultPwPlotSize, UnitBasalAreaPerAcre, 4);
    const double areaLimit = metric_ ? 0.22956841 : 0.33333333333;
    // The size is held as a float before it meets the limit, as the cruise file's sizes are.
    const auto smallSize = [&](double value) {
        float size = static_cast<float>(value);
        Snap(size, static_cast<double>(size) <= areaLimit ? UnitAcreHectare : UnitBasalAreaPerAcre, 6);
        return size;
    };
    d.DefaultReproPlotSize = smallSize(f(7));
    d.DbhPrecision = static_cast<std::uint16_t>(l(8));
    d.FormClassIsInsideBark = static_cast<std::uint8_t>(l(9));
    d.UseTotalBaForDoubleSampling = static_cast<std::int32_t>(l(10));
    if (d.UseTotalBaForDoubleSampling == 1 && d.CruiseType == CruiseTypeDoublePoint) d.UseSeparatePwPlot = 0;
    d.ConfidencePercent = static_cast<std::uint16_t>(SaturateToInt32(f(11)));
    d.DefaultGrowthInterval = static_cast<std::uint16_t>(l(12));
    d.DefaultTreeCount = static_cast<std::uint16_t>(std::clamp<std::int64_t>(l(13), 0, 999));
    d.DefaultProduct = static_cast<std::uint16_t>(l(14));
    d.DefaultSpecies = CodeText(v[15]);
    d.SiteIndexSpecies = CodeText(v[16]);
    d.SiteIndexOption = static_cast<std::uint16_t>(l(18));
    float sub = smallSize(f(19));
    if (sub <= 0.000001f || sub > 1000.0f) sub = MeasurementSystem == 1 ? 0.01875f : 0.05f;
    d.DefaultSubmerchPlotSize = sub;
    d.CruiseDate = v[20];
    d.Cruisers = v[21];
    d.TractId = v[22];
    d.TractOwners = v[23];
    d.TractLocation = v[24];
    d.OtherTractInfo = v[25];
    if (!v[31].empty()) d.DefaultSegmentGrade = static_cast<std::int16_t>(std::min<std::int64_t>(l(31), 13));
    if (!v[32].empty()) d.DefaultSegmentFormat = static_cast<std::int16_t>(std::min<std::int64_t>(l(32), 3));

    for (std::size_t i = 0; i < kSpeciesCodeCapacity; ++i) {
        d.SpeciesLongNames[i] = "TBA";
        d.SpeciesCodes[i].clear();
    }
    for (std::size_t i = 0; i < species_.size(); ++i) d.SpeciesCodes[i] = Cleaned(species_[i]);
    d.ProductCodes[5] = "CL";
    for (std::size_t i = 0; i < products_.size() && i < 5; ++i) d.ProductCodes[i] = Cleaned(products_[i]);
    d.SetModifiedFlag(true);
}

bool Loader::SectionLine() {
    int n = 0;
    while (true) {
        if (in_.AtEnd()) return false;
        n = in_.Fields();
        if (!TrimCopyString(in_.Line()).empty()) break;
    }
    if (n == 2 && in_.Field(0) == kProfessionalTag) {
        professional_ = true;
        Professional();
        return true;
    }
    // A third field is the land area of the Unknown stratum (the writer puts
    // one there); any other field count is no section line.
    if (n != 2 && n != 3) Fail();
    double area = 1.0;
    if (n == 3) {
        area = AsciiToDouble(in_.Field(2));
        Snap(area, UnitAcreHectare, 2);
    }
    StratumList(static_cast<int>(AsciiToLong(in_.Field(0))), area);
    return true;
}

void Loader::StratumList(int count, double area) {
    CQuorvelDoc& d = d_;
    d.StratumNames.clear();
    d.StratumAreas.clear();
    if (count < 0) Fail();
    for (int i = 0; i < count; ++i) {
        if (in_.Fields(true) != 2) Fail();
        if (i == 0) {
            std::string unknown = "Unknown";
            NormalizeCodeCase(d.StratumIdCase, unknown, 1);
            CQuorvelDoc::FindOrAddStratum(d.StratumNames, unknown, d.StratumAreas, area);
        }
        // The name keeps its inner blanks: a stratum name may hold them.
        const std::string& line = in_.Line();
        const std::size_t comma = line.find(',');
        std::string name = TrimCopyString(line.substr(0, comma));
        double value = AsciiToDouble(line.c_str() + comma + 1);
        // A metric file gives its areas in hectares, as it does the first line's.
        if (t_.metric != 0) Snap(value, UnitAcreHectare, 2);
        if (EqualsNoCase(name, "Unknown") != 0) {
            std::string unknown = "Unknown";
            NormalizeCodeCase(d.StratumIdCase, unknown, 1);
            CQuorvelDoc::FindOrAddStratum(d.StratumNames, unknown, d.StratumAreas, area);
            continue;
        }
        NormalizeCodeCase(d.StratumIdCase, name, 1);
        if (CQuorvelDoc::FindOrAddStratum(d.StratumNames, name, d.StratumAreas, value) < 0) Fail();
    }
}

void Loader::Professional() {
    CQuorvelDoc& d = d_;
    if (in_.Fields() != 6) Fail();
    std::array<std::string, 6> header;
    for (int k = 0; k < 6; ++k) header[static_cast<std::size_t>(k)] = in_.Field(k);
    for (std::size_t k = 0; k < 5; ++k) d.ProductCodes[k] = header[k];
    const std::size_t groups = static_cast<std::size_t>(groupCount_);
    for (std::size_t g = 0; g < groups; ++g) {
        if (in_.Fields() != 6) Fail();
        std::string text;
        for (int k = 0; k < 6; ++k) {
            const std::string field = in_.Field(k);
            if (k >= 1 && field != header[static_cast<std::size_t>(k)]) text += field;
            text += '\t';
        }
        d.GroupTexts5[g] = text + "\t\t";
    }
    if (in_.Fields() != 24) Fail();
    std::array<std::string, 24> grades;
    for (int k = 0; k < 24; ++k) grades[static_cast<std::size_t>(k)] = in_.Field(k);
    for (std::size_t k = 0; k < 10; ++k) d.GradeNames[k] = grades[4 + 2 * k];
    for (std::size_t g = 0; g < groups; ++g) {
        if (in_.Fields() != 24) Fail();
        std::string text;
        for (int k = 0; k < 24; ++k) {
            if (k >= 4 && (k - 4) % 2 != 0) continue;
            const std::string field = in_.Field(k);
            if (field != grades[static_cast<std::size_t>(k)]) text += field;
            text += '\t';
        }
        d.GroupTexts6[g] = text + "\t";
    }

    for (std::size_t g = 0; g < groups; ++g) {
        const auto four = [&](int count = 4) {
            in_.Fields();
            std::array<float, 5> v{};
            for (int k = 0; k < count; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(AsciiToDouble(in_.Field(k)));
            return v;
        };
        in_.Fields();
        d.GroupNames[g] = in_.Field(0);
        const auto compute = four();
        std::array<std::int32_t*, 4> calc = {&d.CalculatePulpwood[g], &d.CalculateCsOrTie[g], &d.CalculatePeeler[g],
                                             &d.CalculateSawlog[g]};
        for (std::size_t c = 0; c < 4; ++c) *calc[c] = static_cast<std::int32_t>(compute[c]) & 0xFF;
        // The compute line is written as four two-digit columns without blanks between wide values.
        const auto set = [&](std::array<float, 5> v, std::array<float*, 4> to, int kind, int decimals) {
            for (std::size_t c = 0; c < 4; ++c) {
                Snap(v[c], kind, decimals);
                *to[c] = v[c];
            }
        };
        set(four(), {&d.PulpwoodThresholdDbh[g], &d.CsOrTieThresholdDbh[g], &d.PeelerThresholdDbh[g],
                     &d.SawlogThresholdDbh[g]}, UnitInchCentimetre, 1);
        // A maximum end diameter is held to what the specifications take, in
        // the file's own units: 99.9 inches, or 255.0 centimetres in a metric
        // file (the metric default), before it is converted.
        auto maxEnd = four();
        for (float& v : maxEnd) {
            v = std::min(v, t_.metric != 0 ? 255.0f : 99.9f);
            Snap(v, UnitInchCentimetre, 1);
        }
        d.PulpwoodMaxEndDiameter[g] = maxEnd[0];
        d.CsOrTieMaxEndDiameter[g] = maxEnd[1];
        d.PeelerMaxEndDiameter[g] = maxEnd[2];
        d.SawlogMaxEndDiameter[g] = maxEnd[3];
        set(four(), {&d.PulpwoodBoltLength[g], &d.CsOrTieLogLength[g], &d.PeelerLogLength[g], &d.SawlogLogLength[g]},
            UnitFootDecimetre, 1);
        set(four(), {&d.PulpwoodMinTopDiameter[g], &d.CsOrTieMinTopDiameter[g], &d.PeelerMinTopDiameter[g],
                     &d.SawlogMinTopDiameter[g]}, UnitInchCentimetre, 1);
        const auto perProduct = [&](std::array<std::array<float, kGroupCapacity>, kMerchProductCount>& table) {
            return std::array<float*, 4>{&table[0][g], &table[1][g], &table[2][g], &table[3][g]};
        };
        set(four(), perProduct(d.ProductTopLimits), UnitInchCentimetre, 1);
        set(four(), perProduct(d.ProductStumpHeight), UnitFootDecimetre, 1);
        // The fifth weights are the group's own, where the file carries them.
        const auto weights = [&](std::array<std::array<float, kGroupCapacity>, kMerchProductCount>& table,
                                 float& group, int kind) {
            auto v = four(5);
            const bool fifth = in_.Raw().fieldCount >= 5;
            for (float& w : v) Snap(w, kind, 1);
            for (std::size_t c = 0; c < 4; ++c) table[c][g] = v[c];
            group = fifth ? v[4] : v[0];
        };
        weights(d.ProductWeightPerCubicUnit, d.WeightPerCubicUnit[g], UnitPoundPerCubicFoot);
        weights(d.ProductWeightPerCord, d.WeightPerCord[g], UnitPoundKilogram);
        auto htTop = four(5);
        for (std::size_t c = 0; c < 5; ++c) Snap(htTop[c], UnitInchCentimetre, 0);
        for (std::size_t c = 0; c < 4; ++c) d.ProductHeightRecordTopDiameter[c][g] = htTop[c];
        d.HeightRecordTopDiameter[g] = htTop[4];
        const auto fc = four(5);
        for (std::size_t c = 0; c < 4; ++c) d.ProductGirardFormClass[c][g] = std::floor(fc[c] + 0.5f);
        d.GroupGirardFormClass[g] = std::floor(fc[4] + 0.5f);
        if (version_ >= 3) {
            set(four(), {&d.GroupLengthLimits1[g], &d.GroupLengthLimits2[g], &d.GroupLengthLimits3[g],
                         &d.GroupLengthLimits4[g]}, UnitFootDecimetre, 0);
            in_.Skip(2);
        }
        if (unitsDiffer_ == 1) {
            for (std::size_t c = 0; c < 4; ++c) {
                float& pulpTop = d.ProductTopLimits[c][g];
                pulpTop = std::max(pulpTop, d.ProductHeightRecordTopDiameter[c][g]);
            }
            d.PulpwoodMinTopDiameter[g] = d.ProductTopLimits[0][g];
            const std::array<float*, 3> sawTops = {&d.CsOrTieMinTopDiameter[g], &d.PeelerMinTopDiameter[g],
                                                   &d.SawlogMinTopDiameter[g]};
            for (std::size_t c = 1; c < 4; ++c)
                d.ProductTopLimits[c][g] = std::min(d.ProductTopLimits[c][g], *sawTops[c - 1]);
        }
    }

    const std::size_t species = static_cast<std::size_t>(speciesCount_);
    if (version_ >= 3) {
        for (std::size_t s = 0; s < species; ++s) {
            in_.Fields();
            if (s >= kSpeciesCodeCapacity) continue;
            d.SpeciesExtraCodes[s] = static_cast<std::int16_t>(AsciiToLong(in_.Field(0)) & 0xFF);
            d.SpeciesFunction[s] = static_cast<std::uint16_t>(AsciiToLong(in_.Field(2)));
            d.SpeciesVolumeParam1[s] = static_cast<float>(AsciiToDouble(in_.Field(3)));
            d.SpeciesVolumeParam2[s] = static_cast<float>(AsciiToLong(in_.Field(4)));
            d.SpeciesVolumeFunctions[s] = static_cast<std::int16_t>(static_cast<std::uint16_t>(AsciiToLong(in_.Field(5))));
        }
    }
    for (std::size_t s = 0; s < species; ++s) {
        in_.Fields();
        if (s >= kSpeciesCodeCapacity) continue;
        std::int64_t group = AsciiToLong(in_.Field(0));
        const std::string code = in_.Field(1);
        const std::string blanks(static_cast<std::size_t>(speciesWidth_), '~');
        if (code.empty() || code.substr(0, blanks.size()) == blanks) group = 0;
        // A group the document cannot hold falls back to the first group.
        if (group < 0 || group >= static_cast<std::int64_t>(kGroupCapacity)) group = 0;
        d.SpeciesGroup[s] = static_cast<std::uint16_t>(group);
        // The long name is the rest of the line after the code: it may hold blanks.
        const std::string& line = in_.Line();
        std::size_t at = line.find_first_not_of(' ');
        for (int skip = 0; skip < 2 && at != std::string::npos; ++skip) {
            at = line.find(' ', at);
            if (at != std::string::npos) at = line.find_first_not_of(' ', at);
        }
        d.SpeciesLongNames[s] = at == std::string::npos ? std::string() : TrimCopyString(line.substr(at));
    }
    if (version_ == 1) return;
    const int n = in_.Fields();
    if (n == 2 || n == 3) {
        double area = 1.0;
        if (n == 3) {
            area = AsciiToDouble(in_.Field(2));
            Snap(area, UnitAcreHectare, 2);
        }
        StratumList(static_cast<int>(AsciiToLong(in_.Field(0))), area);
    }
}

void Loader::CategoryNames(std::array<std::string, kTreeCategoryCapacity>& names,
                           const std::vector<const char*>& fallback) {
    for (std::string& n : names) n.clear();
    const std::int64_t count = in_.Long();
    std::size_t taken = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        in_.Fields();
        const std::string& line = in_.Line();
        // Names beyond the list's capacity are read and dropped.
        if (line.empty() || line[0] == '~' || taken >= names.size()) continue;
        names[taken++] = in_.Field(0);
    }
    if (taken == 0)
        for (std::size_t i = 0; i < fallback.size() && i < names.size(); ++i) names[i] = fallback[i];
}

// One level's custom-field definitions, as the writer lists them.
struct DefinitionTarget {
    std::string* names;
    std::int16_t* types;
    std::string* items;
    std::string* defaultTexts;
    std::uint8_t* flags1;
    double* minimums;
    double* maximums;
    double* defaults;
    std::uint8_t* decimals;
    std::uint8_t* flags2;
    std::uint8_t* inUse;
    std::int16_t* words1;
    std::int16_t* words2;
    std::uint8_t* defaultBytes;
    std::size_t capacity;
    std::string* textCopies;   // none for the tree level, whose values are per tree row
    double* valueCopies;
    std::uint8_t* byteCopies;
};

template <class Set>
void Loader::Definitions(const Set& s, int count) {
    for (int i = 0; i < count; ++i) {
        std::string name = in_.Text();
        const auto type = in_.Long();
        std::string items = in_.Text();
        std::string defaultText = in_.Text();
        const auto flags1 = in_.Long();
        const double minimum = in_.Double(), maximum = in_.Double(), value = in_.Double();
        const auto decimals = in_.Long(), flags2 = in_.Long(), inUse = in_.Long();
        const auto words1 = in_.Long(), words2 = in_.Long(), defaultByte = in_.Long();
        // Definitions beyond the level's capacity are read and dropped.
        if (static_cast<std::size_t>(i) >= s.capacity) continue;
        const std::size_t k = static_cast<std::size_t>(i);
        s.names[k] = std::move(name);
        s.types[k] = static_cast<std::int16_t>(type);
        s.items[k] = std::move(items);
        s.defaultTexts[k] = defaultText;
        s.flags1[k] = static_cast<std::uint8_t>(flags1);
        s.minimums[k] = minimum;
        s.maximums[k] = maximum;
        s.defaults[k] = value;
        s.decimals[k] = static_cast<std::uint8_t>(decimals);
        s.flags2[k] = static_cast<std::uint8_t>(flags2);
        s.inUse[k] = static_cast<std::uint8_t>(inUse);
        s.words1[k] = static_cast<std::int16_t>(words1);
        s.words2[k] = static_cast<std::int16_t>(words2);
        s.defaultBytes[k] = static_cast<std::uint8_t>(defaultByte);
        if (s.textCopies != nullptr) {
            s.textCopies[k] = defaultText;
            s.valueCopies[k] = value;
            s.byteCopies[k] = static_cast<std::uint8_t>(defaultByte);
        }
    }
}

#define QV_DEFINITION_TARGET(names, prefix, decimals, capacity, copies)                                        \
    DefinitionTarget {                                                                                         \
        d.names.data(), d.prefix##FieldTypes.data(), d.prefix##Texts2.data(), d.prefix##DefaultTexts.data(),  \
            d.prefix##Flags1.data(), d.prefix##Numbers1.data(), d.prefix##Numbers2.data(),                     \
            d.prefix##DefaultValues.data(), d.decimals.data(), d.prefix##Flags2.data(),                        \
            d.prefix##FieldInUse.data(), d.prefix##Words1.data(), d.prefix##Words2.data(),                     \
            d.prefix##DefaultBytes.data(), capacity, copies                                                   \
    }
#define QV_NO_COPIES nullptr, nullptr, nullptr
#define QV_COPIES(prefix) d.prefix##Texts.data(), d.prefix##Values.data(), d.prefix##Bytes.data()

bool Loader::Extension() {
    CQuorvelDoc& d = d_;
    in_.Fields();
    if (TrimCopyString(in_.Line()) != "QVExtentA") return true;
    const auto e1 = in_.Long();
    const auto e2 = in_.Long();
    // The values are already held in English units; the byte records the
    // system the file's program was kept in.
    d.DocumentByte = static_cast<std::uint8_t>(in_.Long());
    d.SpecialConvention = static_cast<std::uint8_t>(in_.Long());
    // Convention 4 never applies the logs-to-feet factor, as choosing it in the options does.
    if (d.SpecialConvention == SpecialConvention4) d.LogsToFeetEnabled = 0;
    d.VolumePointCost = static_cast<float>(in_.Double());
    d.CountPointCost = static_cast<float>(in_.Double());
    const bool stump = d.CruiseType == CruiseTypeStumpPlot;
    if (e1 > 4)
        CategoryNames(d.TreeCategoryANames, stump ? std::vector<const char*>{"Cut", "Resid"}
                                                  : std::vector<const char*>{"Leav", "Cut"});
    if (e1 > 5) {
        std::string templateText = in_.Text();
        std::replace(templateText.begin(), templateText.end(), '^', ' ');
        d.TemplatePath = templateText;
        d.UseHmForHtIfTop0 = static_cast<std::uint16_t>(in_.Long());
        d.ExchangeMapByte1 = static_cast<std::uint8_t>(in_.Long());
        d.ExchangeMapByte2 = static_cast<std::uint8_t>(in_.Long());
        CategoryNames(d.TreeCategoryBNames, {"TBA", "PlpMl", "SawMl"});
        if (e2 != 0)
            for (std::size_t c = 0; c < kExchangeMapEntries; ++c)
                for (std::size_t b = 0; b < kExchangeMapByteCount; ++b)
                    d.ColumnSettingBytes[b][c] = static_cast<std::uint8_t>(in_.Long());
    }
    if (e2 != 0) {
        for (std::size_t c = 0; c < kExchangeMapEntries; ++c) {
            d.StandardColumnNames[c] = in_.Text();
            for (std::size_t v = 0; v < 4; ++v) d.ColumnSettingValues[v][c] = in_.Double();
            d.StumpColumnNames[c] = in_.Text();
            for (std::size_t v = 4; v < 8; ++v) d.ColumnSettingValues[v][c] = in_.Double();
        }
    }
    in_.Skip(1);
    if (!professional_) return true;
    // The custom definitions of a cruise that has plots stay as they are:
    // its plots hold values by them.
    if (d.PlotCount > 0) return false;

    if (in_.Long() > 0) {
        for (std::int32_t& word : d.TreeFieldDesignerOptions) {
            const std::string bits = in_.Text();
            if (bits.size() != 32) continue;
            std::uint32_t value = 0;
            for (int b = 0; b < 32; ++b)
                if (bits[static_cast<std::size_t>(b)] == '1') value |= 1u << b;
            word = static_cast<std::int32_t>(value);
        }
    }
    d.CustomTractFieldsDefined = static_cast<std::int16_t>(in_.Long());
    d.CustomPlotFieldsDefined = static_cast<std::int16_t>(in_.Long());
    d.CustomTreeFieldsDefined = static_cast<std::int16_t>(in_.Long());
    const int tractCount = static_cast<int>(in_.Long());
    const int plotCount = static_cast<int>(in_.Long());
    const int treeCount = static_cast<int>(in_.Long());
    if (d.CustomTractFieldsDefined != 0)
        Definitions(QV_DEFINITION_TARGET(CustomTractFieldNames, CustomTract, CustomTractDecimals,
                                         kCustomTractFieldCapacity, QV_COPIES(CustomTract)),
                    tractCount);
    if (d.CustomPlotFieldsDefined != 0)
        Definitions(QV_DEFINITION_TARGET(CustomPlotFieldNames, CustomPlot, CustomPlotFieldDecimals,
                                         kCustomPlotFieldCapacity, QV_COPIES(CustomPlot)),
                    plotCount);
    if (d.CustomTreeFieldsDefined != 0) {
        Definitions(QV_DEFINITION_TARGET(CustomTreeFieldNames, CustomTree, CustomTreeDecimals,
                                         kCustomTreeFieldCapacity, QV_NO_COPIES),
                    treeCount);
        // The tree level's copies are its rows' values: every row of the
        // tree page takes each definition's default text, value and code.
        const std::size_t defined = std::min<std::size_t>(static_cast<std::size_t>(std::max(treeCount, 0)),
                                                          kCustomTreeFieldCapacity);
        for (std::size_t k = 0; k < defined; ++k)
            for (std::size_t r = 0; r < kTreeRowCapacity; ++r) {
                d.CustomTreeTexts[k][r] = d.CustomTreeDefaultTexts[k];
                d.CustomTreeValues[k][r] = d.CustomTreeDefaultValues[k];
                d.CustomTreeBytes2[k][r] = d.CustomTreeDefaultBytes[k];
            }
    }
    const auto e3 = in_.Long();
    if (e3 != 0) {
        d.CustomStratumFieldsDefined = static_cast<std::int16_t>(in_.Long());
        const int stratumCount = static_cast<int>(in_.Long());
        if (d.CustomStratumFieldsDefined != 0)
            Definitions(QV_DEFINITION_TARGET(CustomStratumLabels, CustomStratum, CustomStratumDecimals,
                                             kCustomStratumFieldCapacity, QV_COPIES(CustomStratum)),
                        stratumCount);
    }
    if (e3 > 1) {
        for (std::size_t g = 0; g < static_cast<std::size_t>(groupCount_); ++g) {
            in_.Fields();
            std::array<float*, 4> to = {&d.GroupLengths1[g], &d.GroupLengths2[g], &d.GroupLengths3[g],
                                        &d.GroupLengths4[g]};
            for (int c = 0; c < 4; ++c) {
                float v = static_cast<float>(AsciiToDouble(in_.Field(c)));
                Snap(v, UnitFootDecimetre, 0);
                *to[static_cast<std::size_t>(c)] = v;
            }
        }
    }
    if (e3 > 2) {
        MainFrameDocumentSettings scratch;
        MainFrameDocumentSettings& f = MainFrameSettings != nullptr ? *MainFrameSettings : scratch;
        f.QVColumnOrder = in_.Text();
        f.QVSCColumnOrder = in_.Text();
        for (std::uint32_t* v : {&f.QVColumns, &f.QVSCColumns, &f.QVColumns2, &f.QVSCColumns2})
            *v = static_cast<std::uint32_t>(in_.Long());
        f.QVColumnOrderSMPCYL = in_.Text();
        f.QVColumnOrderDBLCYL = in_.Text();
        for (std::uint32_t* v : {&f.QVColumnsSMPCYL, &f.QVColumnsDBLCYL, &f.QVColumnsSMPCYL2, &f.QVColumnsDBLCYL2,
                                 &f.QVSMPCYL, &f.QVDBLCYL, &f.QVDoSMPCYL, &f.QVDoDBLCYL})
            *v = static_cast<std::uint32_t>(in_.Long());
        // The window keeps the imported column settings in its profile at
        // once: a hidden server window writes nothing when it closes.
        if (CMainFrameSettings* frame = InstalledMainFrameSettings(); frame != nullptr && frame == &f)
            frame->SaveSettings();
    }
    if (e3 > 3) {
        d.RequiredInputFields = static_cast<std::int32_t>(in_.Long());
        for (auto* labels : {&d.TractFieldLabels, &d.PlotFieldLabels}) {
            const auto count = in_.Long();
            for (std::int64_t i = 0; i < count; ++i) {
                std::string label = in_.Text();
                if (static_cast<std::size_t>(i) < labels->size()) (*labels)[static_cast<std::size_t>(i)] = label;
            }
        }
    }
    if (e3 > 4) {
        const int n = in_.Fields();
        const std::int64_t flags = AsciiToLong(in_.Field(0));
        d.DefaultHeightsAreAboveStump = static_cast<std::uint8_t>(flags & 1);
        d.DefaultSetCountToOne = static_cast<std::uint8_t>((flags >> 1) & 0x7F);
        if (n >= 3) {
            d.DefaultLogLengthFeet = static_cast<float>(AsciiToDouble(in_.Field(1)));
            d.DefaultLogLengthDecimetres = static_cast<float>(AsciiToDouble(in_.Field(2)));
            QuickGradeLogLengthFeet = d.DefaultLogLengthFeet;
            QuickGradeLogLengthDecimetres = d.DefaultLogLengthDecimetres;
        }
        if (n >= 4) {
            d.DescriptorDataFormat = DataFormatNameOnFile(in_.Field(3)).substr(0, 64);
        }
        if (n >= 5) {
            // The writer lists the rows the descriptor holds: at most twelve.
            const auto rows = AsciiToLong(in_.Field(4));
            if (rows < 0 || rows > kDescriptorRows) Fail(kCodeFileBadDescriptor);
            std::array<std::string, 4> columns;
            for (std::int64_t r = 0; r < rows; ++r) {
                if (in_.Fields(true) != 4) Fail(kCodeFileBadDescriptor);
                const std::string& line = in_.Line();
                std::size_t from = 0;
                for (std::size_t c = 0; c < 4; ++c) {
                    const std::size_t comma = c < 3 ? line.find(',', from) : std::string::npos;
                    columns[c] += TrimCopyString(line.substr(from, comma == std::string::npos ? std::string::npos
                                                                                              : comma - from)) +
                                  "\t";
                    from = comma == std::string::npos ? line.size() : comma + 1;
                }
            }
            d.DescriptorHeader = columns[0];
            for (std::size_t c = 0; c < 3; ++c) d.DescriptorRows[c] = columns[c + 1];
        }
    }
    if (e3 > 6) {
        d.DefaultNestedSizeCount = static_cast<std::uint8_t>(in_.Long());
        for (std::uint8_t& kind : d.DefaultNestedSizeIsBaf) kind = static_cast<std::uint8_t>(in_.Long());
        for (std::size_t i = 0; i < kNestedSizeCapacity; ++i) {
            double size = in_.Double();
            Snap(size, d.DefaultNestedSizeIsBaf[i] != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, 8);
            d.DefaultNestedSizes[i] = size;
        }
        for (float& limit : d.DefaultNestedSizeLimits) {
            limit = static_cast<float>(in_.Double());
            Snap(limit, UnitInchCentimetre, 2);
        }
    }
    if (e3 > 7) {
        d.NestedSizeOption = static_cast<std::uint8_t>(in_.Long());
        d.DefaultNestedSizeCount = static_cast<std::uint8_t>(in_.Long());
        // The second record follows only an extended first one.
        ReadPlotSizesRecordLines(d, t_, d.DbhLimitPlotSizes);
        if (d.DbhLimitPlotSizes.version != 0) ReadPlotSizesRecordLines(d, t_, d.EnhancedProductPlotSizes);
        const auto count = in_.Long();
        if (count < 0 || count > 65535) Fail();
        std::vector<StratumPlotSizes> list(static_cast<std::size_t>(count));
        for (StratumPlotSizes& record : list) ReadPlotSizesRecordLines(d, t_, record);
        d.StratumPlotSizeList = std::move(list);
    }
    return true;
}

void Loader::Finish() {
    CQuorvelDoc& d = d_;
    d.ComputeRecordSizes();
    if (d.DefaultNestedSizeCount != 0) {
        if (d.CruiseType == CruiseTypeStumpPlot) d.DefaultNestedSizeCount = 0;
        if (d.CruiseType == CruiseTypeDoublePoint) d.DefaultNestedSizeCount = 2;
    }
    d.SaveDocumentSettings(0);
    d.SaveSessionSettings(0);
}

int Loader::Run() {
    Header();
    if (d_.SuppressMessages == 0 && QuietMessageBox(kGenericQuestion, MB_YESNO, IDYES) == static_cast<int>(IDYES))
        d_.ResetDocumentDefaults(1);
    // Values are converted as they are read (SnapValue): the document's own
    // rounding then sees English values.
    t_.metric = metric_;
    d_.SourceUnitSystem = 0;
    unitsDiffer_ = metric_ != (MeasurementSystem == 1 ? 1 : 0) ? 1 : 0;
    CodeEntries();
    CruiseParameters();
    SectionLine();
    if (version_ >= 2 && !in_.AtEnd() && !Extension()) return kCodeFileLoaded;
    Finish();
    return kCodeFileLoaded;
}

}  // namespace

int ReadPlotSizesRecordLines(CQuorvelDoc& doc, CodeFileText& text, StratumPlotSizes& r) {
    Lines in(text);
    const auto byte = [&] { return static_cast<std::uint8_t>(in.Long()); };
    const auto snapSize = [&](double v, std::uint8_t isBaf) {
        SnapValue(doc, text.metric, v, isBaf != 0 ? UnitBasalAreaPerAcre : UnitAcreHectare, 8);
        return v;
    };
    // A first byte of 0 marks the short record: the values of the extended
    // record (below, each under `extended`) are not in the file.
    r.version = byte();
    const bool extended = r.version != 0;
    r.optionByte4 = byte();
    r.stratumName = in.Text();
    r.optionByte3 = byte();
    for (std::size_t i = 0; i < 3; ++i) r.mainSlotKind[i] = byte();
    if (extended) r.cruiseType = byte();
    r.plotType = byte();
    for (std::size_t i = 0; i < 3; ++i) r.mainSlotSize[i] = snapSize(in.Double(), r.mainSlotKind[i]);
    r.mainSlotSize[3] = snapSize(in.Double(), 0);
    r.useSeparatePwPlot = byte();
    if (extended) {
        r.defaultSpecies = in.Text();
        r.icon = in.Text();
    }
    for (std::uint8_t& kind : r.nestedSlotKind) kind = byte();
    for (std::size_t i = 0; i < r.nestedSlotSize.size(); ++i) r.nestedSlotSize[i] = snapSize(in.Double(), r.nestedSlotKind[i]);
    for (float& limit : r.nestedDbhLimit) {
        limit = static_cast<float>(in.Double());
        SnapValue(doc, text.metric, limit, UnitInchCentimetre, 2);
    }
    if (!extended) {
        NormalizeCodeCase(doc.StratumIdCase, r.stratumName, 1);
        return 1;
    }
    r.stratumIdSolo = in.Text();
    r.assignmentType = byte();
    r.plotFrequency = static_cast<std::int32_t>(in.Long());
    for (std::int32_t& v : r.optionInts) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Long()));
    r.plotIdSolo = in.Text();
    r.cruiserIdSolo = in.Text();
    r.defaultProduct = byte();
    r.optionFloatA = static_cast<float>(in.Double());
    r.optionFloatB = static_cast<float>(in.Double());
    r.optionByte488 = byte();
    for (std::int32_t* v : {&r.codeA, &r.codeE, &r.codeF, &r.codeI, &r.codeJ, &r.codeK, &r.codeL, &r.codeC, &r.codeD,
                            &r.codeG, &r.codeH})
        *v = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Long()));
    for (std::string& t : r.codeTexts) t = in.Text();
    r.codeM = static_cast<std::int32_t>(in.Long());
    r.codeN = static_cast<std::int32_t>(in.Long());
    r.plotId = in.Text();
    r.cruiserId = in.Text();
    for (std::string& t : r.auxTexts) t = in.Text();
    r.latitude = in.Double();
    r.longitude = in.Double();
    r.elevation = in.Double();
    SnapValue(doc, text.metric, r.elevation, UnitFootMetre, 3);
    r.logsToFeet = static_cast<double>(static_cast<std::int32_t>(in.Long()));
    r.codeB = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Long()));
    NormalizeCodeCase(doc.StratumIdCase, r.stratumName, 1);
    NormalizeCodeCase(doc.PlotIdCase, r.plotId, 1);
    return 1;
}

int LoadParameterCodeFileInPlace(CQuorvelDoc& doc, const std::string& fileText) {
    CNumericLocaleScope cLocale;
    CodeFileText text;
    text.buffer = fileText;
    text.buffer.push_back('\0');
    text.length = static_cast<int>(fileText.size());
    const int sourceUnits = doc.SourceUnitSystem;
    int result = kCodeFileLoaded;
    try {
        Loader loader(doc, text);
        result = loader.Run();
    } catch (const CExceptionQV&) {
        result = kCodeFileMalformed;
    } catch (const LoadFailure& failure) {
        result = failure.result;
    }
    doc.SourceUnitSystem = sourceUnits;
    return result;
}

int LoadParameterCodeFile(CQuorvelDoc& doc, const std::string& fileText) {
    // A load that fails puts back the document it found: written aside
    // first, read back whole.
    const std::string keptPath = doc.WorkFilePath("qvc_restore.qvd");
    const std::string pathName = doc.GetPathName(), title = doc.GetTitle();
    const bool modified = doc.IsModified();
    // Without the view's callbacks: the copy must not ask for a dbh precision.
    DocumentViewCallbacks* callbacks = GetDocumentViewCallbacks();
    SetDocumentViewCallbacks(nullptr);
    const bool kept = doc.WriteDocumentToPath(keptPath) == 1;
    doc.SetPathName(pathName);
    doc.SetTitle(title);
    doc.SetModifiedFlag(modified);

    const int result = LoadParameterCodeFileInPlace(doc, fileText);
    if (result != kCodeFileLoaded && kept) {
        doc.LoadDocumentChecked(keptPath, 1);
        doc.SetPathName(pathName);
        doc.SetTitle(title);
        doc.SetModifiedFlag(modified);
    }
    SetDocumentViewCallbacks(callbacks);
    std::error_code ec;
    std::filesystem::remove(keptPath, ec);
    return result;
}

int ReadParameterCodeFile(CQuorvelDoc& doc, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return 0;
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return LoadParameterCodeFile(doc, text) == kCodeFileLoaded ? 1 : -1;
}
