// The tree form's rows: filling a grid row from the tree table, saving the
// page back, the plot sizes between stored and display units, and the grade
// columns of the listing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/KeptValues.h"
#include "core/BitFields.h"
#include "core/BasalArea.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/file/CustomDataItems.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/SmallRecords.h"
#include "document/model/TreeSegmentString.h"
#include "platform/NumericLocale.h"
#include "platform/grid/SpreadGrid.h"
#include "ui/grids/GridDataOutput.h"
#include "ui/grids/HtInFeetInput.h"
#include "ui/grids/GridText.h"
#include "ui/grids/GridWaitCursor.h"
#include "ui/grids/TreeFormShared.h"

namespace {

constexpr SSCOLORREF kLightYellow = 0x80FFFF;
constexpr SSCOLORREF kLightGreen = 0x82EB91;
constexpr double kSmallSizeAreaLimit = kPlotAreaLimit;

std::string FmtU(unsigned value) { return std::to_string(value); }

double ToNumber(const std::string& text) { return StrtodC(text.c_str(), nullptr); }
long ToLong(const std::string& text) { return static_cast<long>(std::strtol(text.c_str(), nullptr, 10)); }

double HeightDivisor() { return TreeHeightDivisor(); }
float StoredHeight(const std::string& text) { return StoredTreeHeight(text); }
std::string ShownHeight(float value) { return ShownTreeHeight(value); }

template <typename T>
T Clamped(long value, long low, long high) {
    return static_cast<T>(std::clamp(value, low, high));
}

// The texts stored values are shown as (nothing for a value of 0 or less).
// Filling and saving share them: a cell still holding its text keeps the
// stored value it stands for.
std::string DbhText(float inches) {
    return inches > 0.0f ? GridPrintf("%.1f", ConvertUnitsFloatIfMetric(inches, 1, UnitInchCentimetre, ToMetric))
                         : std::string();
}
std::string HeightText(float feet) { return feet > 0.0f ? ShownHeight(feet) : std::string(); }
std::string TopDiameterText(float inches) {
    return inches > 0.0f ? GridPrintf("%.0f", ConvertUnitsFloatIfMetric(inches, 0, UnitInchCentimetre, ToMetric))
                         : std::string();
}
std::string FormClassText(float value) { return value > 0.0f ? GridPrintf("%.0f", value) : std::string(); }
// Radial growth and bark thickness, in hundredths.
std::string SmallDiameterText(float inches) {
    return inches > 0.0f ? GridPrintf("%.2f", ConvertUnitsFloatIfMetric(inches, 2, UnitInchCentimetre, ToMetric))
                         : std::string();
}
std::string StumpHeightText(float feet) {
    return feet > 0.0f ? GridPrintf("%.2f", ConvertUnitsFloatIfMetric(feet, 3, UnitFootDecimetre, ToMetric) /
                                                HeightDivisor())
                       : std::string();
}
float TypedInches(const std::string& text) {
    return ConvertUnitsFloatIfMetric(static_cast<float>(ToNumber(text)), -1, UnitInchCentimetre, ToEnglish);
}

}  // namespace

// ---------------------------------------------------------------------------
// Plot sizes

void CHtInFeetInput::ConvertPlotSizesToMetric() {
    auto remember = [](PlotSizeMemory& m, double stored, double shown, int type, bool isArea) {
        m.Remember(stored, shown, type, isArea);
    };
    if (MeasurementSystem != 1) {
        m_plotMem = m_pwMem = m_reproMem = m_submerchMem = PlotSizeMemory{};
        return;
    }
    const double plot = fields.plotSize;
    fields.plotSize = m_plotTypeIndex == 0 ? ConvertUnits(plot, 4, UnitAcreHectare, ToMetric)
                                           : ConvertUnits(plot, 3, UnitBasalAreaPerAcre, ToMetric);
    remember(m_plotMem, plot, fields.plotSize, m_plotTypeIndex, m_plotTypeIndex == 0);
    const double pw = fields.pwPlotSize;
    if (m_pwTypeIndex == 2)
        fields.pwPlotSize = fields.plotSize;
    else
        fields.pwPlotSize = m_pwTypeIndex == 0 ? ConvertUnits(pw, 4, UnitAcreHectare, ToMetric)
                                               : ConvertUnits(pw, 3, UnitBasalAreaPerAcre, ToMetric);
    remember(m_pwMem, pw, fields.pwPlotSize, m_pwTypeIndex, m_pwTypeIndex == 0);
    // Each small size is shown by the class of its stored value and, left
    // as shown, goes back exactly as it was stored.
    auto small = [&](double& value, PlotSizeMemory& m) {
        const double stored = value;
        const bool area = stored <= kSmallSizeAreaLimit;
        value = area ? ConvertUnits(stored, 6, UnitAcreHectare, ToMetric)
                     : ConvertUnits(stored, 3, UnitBasalAreaPerAcre, ToMetric);
        remember(m, stored, value, 0, area);
    };
    small(m_reproSize, m_reproMem);
    small(m_submerchSize, m_submerchMem);
}

void CHtInFeetInput::ConvertPlotSizesToEnglish() {
    if (MeasurementSystem != 1) return;
    // An unchanged size goes back exactly as stored: the display rounds it.
    auto back = [](double shown, const PlotSizeMemory& m, int type, bool isArea) { return m.Restore(shown, type, isArea); };
    fields.plotSize = back(fields.plotSize, m_plotMem, m_plotTypeIndex, m_plotTypeIndex == 0);
    if (m_pwTypeIndex == 2)
        fields.pwPlotSize = fields.plotSize;
    else
        fields.pwPlotSize = back(fields.pwPlotSize, m_pwMem, m_pwTypeIndex, m_pwTypeIndex == 0);
    // A typed small size is classed by what was typed: up to 0.22956841 an
    // area in hectares, above it a factor in square metres per hectare.
    m_reproSize = back(m_reproSize, m_reproMem, 0, m_reproSize <= kMetricPlotAreaLimit);
    m_submerchSize = back(m_submerchSize, m_submerchMem, 0, m_submerchSize <= kMetricPlotAreaLimit);
    m_plotMem = m_pwMem = m_reproMem = m_submerchMem = PlotSizeMemory{};
}

// ---------------------------------------------------------------------------
// Filling a row

std::string CHtInFeetInput::RowProductList(const std::string& code) const {
    const std::array<std::string, 5> names = GroupProductNames(*document, code);
    std::string list;
    for (std::size_t i = 0; i < 10; ++i) {
        list += i < 5 ? names[i] : "G-" + names[i - 5];
        list += '\t';
    }
    return list + "Cull\t";
}

void CHtInFeetInput::FillTreeRow(int gridRow, int treeRow, int colOffset) {
    if (!document) return;
    CNumericLocaleScope locale;
    CQuorvelDoc& doc = *document;
    const auto i = static_cast<std::size_t>(treeRow);
    HSPREAD h = m_grid.GridWindow();
    auto col = [&](int id) { return ColumnOf(id) + colOffset; };
    auto put = [&](int id, const std::string& text) {
        if (ColumnOf(id) != 0) SSSetData(h, col(id), gridRow, text.c_str());
    };
    auto select = [&](int id, int index) {
        if (ColumnOf(id) != 0) SSSetValue(h, col(id), gridRow, std::to_string(index).c_str());
    };
    const bool metric = MeasurementSystem == 1;

    ColourTreeRow(m_grid, doc, doc.HasAlternateMeasurement(), i, colOffset + 1, colOffset + kTreeGridColumns, gridRow);

    std::string& code = doc.TreeSpecies[i];
    code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == ',' || c == ' '; }), code.end());
    put(kColSpC, code);
    put(kColNum, doc.TreeCount[i] != 0 ? FmtU(static_cast<std::uint16_t>(doc.TreeCount[i])) : std::string());
    if (doc.TreeDbh[i] > 0.0f) put(kColDbh, DbhText(doc.TreeDbh[i]));
    const float* heights[3] = {&doc.TreeMerchHeight[i], &doc.TreeSawHeight[i], &doc.TreePulpHeight[i]};
    for (int k = 0; k < 3; ++k)
        if (*heights[k] > 0.0f) put(kColHm + k, HeightText(*heights[k]));
    if (doc.TreeTm[i] > 0.0f) put(kColTm, TopDiameterText(doc.TreeTm[i]));
    if (doc.TreeFormClass[i] > 0.0f) put(kColFC, FormClassText(doc.TreeFormClass[i]));

    unsigned p = doc.TreeProduct[i];
    const std::string& seg = m_segments[i];
    if (p >= 10 || p == 5) {
        p = 10;
    } else if (seg.size() >= kSegmentStringLength && seg[0] != 0) {
        if (p > 4) p -= 5;
        if (seg[0] != 2) p += 5;
    }
    put(kColPN, FmtU(p));
    if (ColumnOf(kColTreeProduct) != 0 && m_printMode) {
        // The listing shows the name as text: a list per cell of 100,000 rows
        // would cost the grid a cell setting each.
        const std::string list = RowProductList(code);
        std::size_t at = 0;
        for (unsigned k = 0; k < p && at != std::string::npos; ++k) {
            at = list.find('\t', at);
            if (at != std::string::npos) ++at;
        }
        put(kColTreeProduct, at == std::string::npos ? std::string() : list.substr(at, list.find('\t', at) - at));
    } else if (ColumnOf(kColTreeProduct) != 0) {
        m_grid.SetCol(col(kColTreeProduct));
        m_grid.SetRow(gridRow);
        m_grid.SetComboList(RowProductList(code), 0, 12, 64);
        select(kColTreeProduct, static_cast<int>(p));
    }
    if (doc.TreeAge[i] != 0) put(kColAge, FmtU(static_cast<std::uint16_t>(doc.TreeAge[i])));
    if (doc.TreeHeight[i] > 0.0f) put(kColHt, HeightText(doc.TreeHeight[i]));
    if (doc.TreeRadialGrowth[i] > 0.0f) put(kColRdG, SmallDiameterText(doc.TreeRadialGrowth[i]));
    if (doc.TreeBarkThickness[i] > 0.0f) put(kColSgB, SmallDiameterText(doc.TreeBarkThickness[i]));
    if (doc.TreeRp[i] == 1) put(kColRp, "1");
    if (doc.TreeOp[i] == 1) put(kColOp, "1");
    if (doc.TreePo[i] == 1) put(kColPo, "1");
    select(kColTCatA, doc.TreeCategoryA[i] < m_catACount ? doc.TreeCategoryA[i] : -1);
    if (doc.TreeDefect[i] > 0) put(kColDef, std::to_string(doc.TreeDefect[i]));
    select(kColTCatB, doc.TreeCategoryB[i] < m_catBCount ? doc.TreeCategoryB[i] : -1);
    if (doc.TreeExtraFloat1[i] > 0.0f) put(kColSHt, StumpHeightText(doc.TreeExtraFloat1[i]));
    (void)metric;

    m_custom.FillRow(m_grid, doc, [this](int k) { return ColumnOf(kColCustom0 + k); }, colOffset, gridRow, treeRow,
                     m_printMode);
}

// ---------------------------------------------------------------------------
// Saving the page

void CHtInFeetInput::SaveGridPage() {
    if (!document) return;
    GridWaitCursor wait;
    CNumericLocaleScope locale;
    CQuorvelDoc& doc = *document;
    m_reproSize = ReadSizeGrid(m_reproGrid);
    m_submerchSize = ReadSizeGrid(m_submerchGrid);
    ConvertPlotSizesToEnglish();
    fields.plotTypeIndex = m_plotTypeIndex;
    fields.pwPlotKind = static_cast<std::int16_t>(m_pwTypeIndex);
    fields.formClassOption = static_cast<std::uint8_t>(std::max(0, m_formClass));
    fields.reproPlotSize = static_cast<float>(m_reproSize);
    fields.submerchPlotSize = m_submerchSize;

    const int rows = std::clamp(fields.treesPerPage, 0, 500);
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const int row = r + 1;
        auto text = [&](int id) { return ColumnOf(id) ? CellText(ColumnOf(id), row) : std::string(); };
        // A measurement whose cell still shows its stored value keeps that
        // value to the bit, and one whose column the layout leaves out keeps
        // it too: only a typed text is read, in display units.
        auto kept = [&](int id, float stored, const std::string& shown, auto typed) {
            return ColumnOf(id) == 0 ? stored : KeptOrRead(text(id), shown, stored, typed);
        };
        doc.TreeSegments[i] = m_segments[i];
        std::string code = text(kColSpC);
        StripSpecialCharacters(code, 1, 1);
        doc.TreeSpecies[i] = code.substr(0, kTreeSpeciesCodeWidth);
        // Counts and ages fit their 16-bit fields and defects their byte: no wrap.
        doc.TreeCount[i] = Clamped<std::int16_t>(ToLong(text(kColNum)), 0, 32767);
        doc.TreeDbh[i] = kept(kColDbh, doc.TreeDbh[i], DbhText(doc.TreeDbh[i]), TypedInches);
        float* heights[3] = {&doc.TreeMerchHeight[i], &doc.TreeSawHeight[i], &doc.TreePulpHeight[i]};
        for (int k = 0; k < 3; ++k) *heights[k] = kept(kColHm + k, *heights[k], HeightText(*heights[k]), StoredHeight);
        // The top diameter's cell holds both the whole top diameter and the
        // extra diameter read from the same text.
        const std::string tm = text(kColTm);
        if (ColumnOf(kColTm) != 0 && tm != TopDiameterText(doc.TreeTm[i])) {
            doc.TreeTm[i] = ConvertUnitsFloatIfMetric(static_cast<float>(ToLong(tm)), -1, UnitInchCentimetre, ToEnglish);
            doc.TreeExtraDiameter[i] = TypedInches(tm);
        }
        doc.TreeFormClass[i] = kept(kColFC, doc.TreeFormClass[i], FormClassText(doc.TreeFormClass[i]),
                                    [](const std::string& t) { return static_cast<float>(ToLong(t)); });
        // Without a selection the stored product stays, as categories do.
        if (ColumnOf(kColTreeProduct) != 0) {
            const int index = CellIndex(ColumnOf(kColTreeProduct), row);
            if (index >= 0) doc.TreeProduct[i] = static_cast<std::uint16_t>(index > 9 ? 5 : index >= 5 ? index - 5 : index);
        }
        doc.TreeAge[i] = Clamped<std::int16_t>(ToLong(text(kColAge)), 0, 32767);
        doc.TreeHeight[i] = kept(kColHt, doc.TreeHeight[i], HeightText(doc.TreeHeight[i]), StoredHeight);
        doc.TreeRadialGrowth[i] =
            kept(kColRdG, doc.TreeRadialGrowth[i], SmallDiameterText(doc.TreeRadialGrowth[i]), TypedInches);
        doc.TreeBarkThickness[i] =
            kept(kColSgB, doc.TreeBarkThickness[i], SmallDiameterText(doc.TreeBarkThickness[i]), TypedInches);
        doc.TreeRp[i] = ToLong(text(kColRp)) != 0 ? 1 : 0;
        doc.TreeOp[i] = ToLong(text(kColOp)) != 0 ? 1 : 0;
        doc.TreePo[i] = ToLong(text(kColPo)) != 0 ? 1 : 0;
        if (ColumnOf(kColTCatA) != 0) {
            const int a = CellIndex(ColumnOf(kColTCatA), row, doc.TreeCategoryA[i]);
            if (a != -1) doc.TreeCategoryA[i] = static_cast<std::uint8_t>(a);
        }
        doc.TreeDefect[i] = Clamped<std::uint8_t>(ToLong(text(kColDef)), 0, 255);
        if (ColumnOf(kColTCatB) != 0) {
            const int b = CellIndex(ColumnOf(kColTCatB), row, doc.TreeCategoryB[i]);
            if (b != -1) doc.TreeCategoryB[i] = static_cast<std::uint8_t>(b);
        }
        // The stump height is shown only above 0: a blank cell over none
        // stored (the -1 of a tree without one) keeps what is stored.
        doc.TreeExtraFloat1[i] =
            kept(kColSHt, doc.TreeExtraFloat1[i], StumpHeightText(doc.TreeExtraFloat1[i]), [](const std::string& t) {
                return ConvertUnitsFloatIfMetric(static_cast<float>(ToNumber(t) * HeightDivisor()), -1,
                                                 UnitFootDecimetre, ToEnglish);
            });

        m_custom.SaveRow(m_grid, doc, [this](int k) { return ColumnOf(kColCustom0 + k); }, r);
    }
}

// ---------------------------------------------------------------------------
// Grade columns of the listing

void CHtInFeetInput::GroupGradeNames(const std::string& code, std::array<std::string, 10>& names) const {
    const CQuorvelDoc& doc = *document;
    for (std::size_t k = 0; k < 10; ++k) names[k] = doc.GradeNames[k];
    const int s = FindSpeciesCode(code, static_cast<int>(kSpeciesCodeCapacity), doc.SpeciesCodes.data(), 0);
    if (s < 0) return;
    const std::size_t g = doc.SpeciesGroup[static_cast<std::size_t>(s)];
    if (g >= kGroupTextCapacity) return;
    const std::string& line = doc.GroupTexts6[g];
    std::size_t start = 0;
    for (std::size_t k = 0; k < 10 && start <= line.size(); ++k) {
        const std::size_t tab = line.find('\t', start);
        std::string field = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        field.erase(std::remove_if(field.begin(), field.end(), [](char c) { return c == ' '; }), field.end());
        if (!field.empty()) names[k] = field;
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

void CHtInFeetInput::FillGradeRow(int gridRow, int firstGradeCol, const std::string& speciesCode,
                                  const std::string& segment, int colOffset) {
    if (!document || segment.size() < kSegmentStringLength) return;
    CNumericLocaleScope locale;
    HSPREAD h = m_grid.GridWindow();
    const int b = firstGradeCol + colOffset;
    std::array<std::string, 10> names;
    GroupGradeNames(speciesCode, names);
    float top = 0.0f, stump = 0.0f;
    UnpackFloatFromString(2, &top, segment);
    UnpackFloatFromString(10, &stump, segment);
    if (stump > 0.0f)
        SSSetData(h, b, gridRow, GridPrintf("%4.1f", ConvertUnitsFloatIfMetric(stump, 1, UnitFootDecimetre, ToMetric)).c_str());
    static const char* kFixedGrades[4] = {"SW", "PW", "CULL", "TIP"};
    for (int k = 0; k < kSegmentCount; ++k) {
        const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(k);
        const unsigned grade = static_cast<unsigned char>(segment[at]) & 0x1Fu;
        float raw = 0.0f;
        UnpackFloatFromString(static_cast<int>(at + 1), &raw, segment);
        const unsigned feet = static_cast<unsigned>(static_cast<long>(raw)) & 0x3FFu;
        const unsigned defect = static_cast<unsigned char>(segment[at + 5]);
        if (feet == 0) continue;
        const auto length = static_cast<unsigned>(
            ConvertUnitsFloatIfMetric(static_cast<float>(feet), 0, UnitFootDecimetre, ToMetric));
        SSSetData(h, b + 3 * k + 1, gridRow, std::to_string(length).c_str());
        // Grade codes past the group's ten names show their number.
        const std::string name = grade < 4 ? kFixedGrades[grade] : grade < 14 ? names[grade - 4] : std::to_string(grade);
        SSSetData(h, b + 3 * k + 2, gridRow, name.c_str());
        if (defect != 0) SSSetData(h, b + 3 * k + 3, gridRow, std::to_string(defect).c_str());
    }
    static const char* kStemTypes[4] = {"PW", "SW", "HM", "BR"};
    const unsigned stem = static_cast<unsigned char>(segment[1]);
    SSSetData(h, b + 61, gridRow, stem < 4 ? kStemTypes[stem] : std::to_string(stem).c_str());
    // A recorded top shows, even one that rounds down to 0 in display units.
    if (top != 0.0f) {
        const auto shown = static_cast<unsigned>(ConvertUnitsFloatIfMetric(top, 0, UnitInchCentimetre, ToMetric));
        SSSetData(h, b + 62, gridRow, std::to_string(shown).c_str());
    }
}
