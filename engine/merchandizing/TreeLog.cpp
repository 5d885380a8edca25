#include "engine/merchandizing/TreeLog.h"

#include <cstring>

void TreeLogDataDistribution::Init(std::int32_t productCategory, std::int32_t productClass, std::int32_t graded,
                                   std::int32_t pieceKind, double trim, double volumeFactor,
                                   std::int32_t gradeCode, std::int32_t segmentNumber) {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    ProductCategory = productCategory;
    ProductClass = productClass;
    Graded = graded;
    PieceKind = pieceKind;
    Trim = trim;
    VolumeFactor = volumeFactor;
    GradeCode = gradeCode;
    SegmentNumber = segmentNumber;
}

float LogLengthStep(int stepCode, float nominalLogLength) {
    static constexpr float kDivisors[11] = {1, 2, 4, 5, 8, 10, 16, 20, 25, 32, 50};
    if (stepCode >= 1 && stepCode <= 11) return nominalLogLength / kDivisors[stepCode - 1];
    if (stepCode >= 12 && stepCode <= 36) return static_cast<float>(stepCode - 11);
    return 1.0f;
}

// ---------------------------------------------------------------------------
// Log-volume routines of the computation object.
// ---------------------------------------------------------------------------
#include <cmath>

#include "core/CruiseCodes.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/LogRules.h"

namespace {

// Total section length, then up to six log lengths from the butt.
constexpr float kLengthTableConvention3[42][7] = {
    {7, 7},           {8, 8},           {10, 10},         {12, 12},         {14, 14},
    {16, 16},         {18, 18},         {20, 10, 10},     {22, 12, 10},     {24, 14, 10},
    {26, 16, 10},     {28, 16, 12},     {30, 16, 14},     {32, 16, 16},     {34, 18, 16},
    {36, 12, 12, 12}, {38, 16, 12, 10}, {40, 16, 14, 10}, {42, 16, 16, 10}, {44, 16, 16, 12},
    {46, 16, 16, 14}, {48, 16, 16, 16}, {50, 16, 18, 16}, {52, 16, 12, 12, 12},
    {54, 16, 16, 12, 10},         {56, 16, 16, 14, 10},         {58, 16, 16, 16, 10},
    {60, 16, 16, 16, 12},         {62, 16, 16, 16, 14},         {64, 16, 16, 16, 16},
    {66, 16, 16, 18, 16},         {68, 16, 16, 12, 12, 12},     {70, 16, 16, 16, 12, 10},
    {72, 16, 16, 16, 14, 10},     {74, 16, 16, 16, 16, 10},     {76, 16, 16, 16, 16, 12},
    {78, 16, 16, 16, 16, 14},     {80, 16, 16, 16, 16, 16},     {82, 16, 16, 16, 18, 16},
    {84, 16, 16, 16, 12, 12, 12}, {86, 16, 16, 16, 14, 12, 12}, {88, 16, 16, 16, 16, 12, 12},
};

constexpr float kLengthTableConvention7[42][7] = {
    {7.58f, 7},          {8.58f, 8},          {10.33f, 10},        {12.33f, 12},
    {14.33f, 14},        {16.33f, 16},        {18.33f, 18},        {20.33f, 20},
    {22.67f, 12, 10},    {24.67f, 12, 12},    {26.67f, 14, 12},    {28.67f, 14, 14},
    {30.67f, 16, 14},    {32.67f, 16, 16},    {34.67f, 16, 18},    {36.67f, 16, 20},
    {39, 16, 12, 10},    {41, 16, 12, 12},    {43, 16, 14, 12},    {45, 16, 14, 14},
    {47, 16, 16, 14},    {49.9f, 16, 16, 16}, {51, 16, 16, 18},    {53, 16, 16, 20},
    {55.33f, 16, 16, 12, 10},     {57.33f, 16, 16, 12, 12},     {59.33f, 16, 16, 14, 12},
    {61.33f, 16, 16, 14, 14},     {63.33f, 16, 16, 16, 14},     {65.33f, 16, 16, 16, 16},
    {67.33f, 16, 16, 16, 18},     {69.33f, 16, 16, 16, 20},     {71.67f, 16, 16, 16, 12, 10},
    {73.67f, 16, 16, 16, 12, 12}, {75.67f, 16, 16, 16, 14, 12}, {77.67f, 16, 16, 16, 14, 14},
    {79.67f, 16, 16, 16, 16, 14}, {81.67f, 16, 16, 16, 16, 16}, {85, 16, 16, 16, 12, 12, 10},
    {87, 16, 16, 16, 14, 12, 10}, {89, 16, 16, 16, 16, 12, 10}, {89, 16, 16, 16, 16, 12, 10},
};

}  // namespace

// Diameters of the staging record: top end at `top`, butt end at `butt`,
// mid diameters at `mid`.
static void SetPieceDiameters(CCruiseCalc& c, TreeLogDataDistribution& r, float top, float butt, float mid) {
    float dob, dib;
    c.StemBoth(top, dob, dib, true);
    r.TopDib = dib;
    r.TopDob = dob;
    c.StemBoth(butt, dob, dib, true);
    r.ButtDib = dib;
    r.ButtDob = dob;
    c.StemBoth(mid, dob, dib, true);
    r.MidDib = dib;
    r.MidDob = dob;
}

void CCruiseCalc::CutLogsByNominalLength(double volumeFactor, int graded, int productClass, float bottom, float top,
                                         double& international, double& cubicOb, double& cubicIb,
                                         double& logLength, int& logCount, double& trimCubicOb,
                                         double& trimCubicIb, double& trimLength, int gradeCode,
                                         int segmentNumber, double defectValue, int defectType, int sortCode) {
    international = cubicOb = cubicIb = logLength = 0.0;
    trimCubicOb = trimCubicIb = trimLength = 0.0;
    logCount = 0;
    TreeDoyle = 0.0;
    TreeScribner = 0.0;
    TreeInternational = 0.0;

    const bool conv28 = SpecialConvention == SpecialConvention28;
    float b = bottom;
    const float t = top;
    float c = NominalLogLength;
    double boardMult = volumeFactor;
    double cubicMult = 1.0;
    float w = 0.0f;           // convention 28: extension above each log
    float deduction = 0.0f;   // convention 28: diameter deduction
    if (conv28 && graded == 1) {
        if (defectType == 1) {
            c = (t - b) - static_cast<float>(defectValue);
            w = static_cast<float>(defectValue);
            if ((t - b) / 2.0f + 0.001f > c) {
                c = (t - b) / 2.0f + 0.001f;
                w = (t - b) / 2.0f - 0.001f;
            }
            boardMult = cubicMult = 1.0;
        } else if (defectType == 2) {
            c = t - b;
            deduction = static_cast<float>(defectValue);
            boardMult = cubicMult = 1.0;
        } else {
            c = t - b;
            boardMult = cubicMult = volumeFactor;
        }
    } else if (graded == 1 && t - b < c) {
        c = t - b;
    }

    // A log length of 0 or less (from the merchandising specification) could
    // never advance along the section: nothing is cut.
    if (!(c > 0.0f)) {
        if (!(NominalLogLength > 0.0f))
            LogTreeErrorText("Could not cut logs. Nominal log length is 0 or less.", 0);
        return;
    }

    const int category = conv28 ? ProductCategory + defectType * 256 + sortCode * 65536 : ProductCategory;
    const bool pulpTree = ProductCategory == ProductPulpwood;
    // Fills LogRecord with the piece's volumes and diameters and appends it.
    auto fillVolumes = [&](TreeLogDataDistribution& r, double co, double ci, double o, double p, double q) {
        if (pulpTree) {
            r.PulpCubicOb = co;
            r.PulpCubicIb = ci;
        } else {
            r.SawCubicOb = co;
            r.SawCubicIb = ci;
            r.Doyle = o;
            r.Scribner = p;
            r.International = q;
        }
    };
    auto scale = [&](TreeLogDataDistribution& r) {
        r.PulpCubicOb *= cubicMult;
        r.PulpCubicIb *= cubicMult;
        r.SawCubicOb *= cubicMult;
        r.SawCubicIb *= cubicMult;
        r.International *= boardMult;
        r.Doyle *= boardMult;
        r.Scribner *= boardMult;
    };

    float k = b + c;
    while (t >= k) {
        ++logCount;
        logLength += c;
        double o, p, q, co, ci;
        if (!conv28) {
            const float d = StemDib(k);
            LastTopDib = d;
            o = DoyleBoardFeet(d, c, SouthernDoyle != 0);
            p = ScribnerFormulaBoardFeet(d, c, ScribnerFormula);
            q = InternationalQuarterInchVolume(b, k, 0.0f);
            CubicVolumeBetweenHeights(b, k, co, ci, 0.0f, 0.0f);
        } else {
            const float raw = StemDib(k + w);
            LastTopDib = raw;
            const float d = std::floor(raw - deduction);
            o = DoyleBoardFeet(d, c - 1.0f, SouthernDoyle != 0);
            p = ScribnerByTable(d, c - 1.0f);
            if (p < 0.0) p = 0.0;
            q = InternationalQuarterInchVolume(b, k - 1.0f, deduction);
            CubicVolumeBetweenHeights(b, k + w - 1.0f, co, ci, 0.0f, deduction);
        }
        TreeDoyle += o;
        TreeScribner += p;
        international += q;
        cubicOb += co;
        cubicIb += ci;

        LogRecord.Init(category, productClass, graded, 0, 0.0, volumeFactor, gradeCode, segmentNumber);
        fillVolumes(LogRecord, co, ci, o, p, q);
        SetPieceDiameters(*this, LogRecord, k, b, (b + k) / 2.0f);
        if (conv28) LogRecord.TopDib = LastTopDib;
        LogRecord.Length = c;
        if (conv28 && defectType == 0) TreeLogsUnscaled.push_back(LogRecord);
        scale(LogRecord);
        TreeLogs.push_back(LogRecord);

        if (conv28 && defectType > 0) {
            // The extended piece of length c + w, unscaled, for the export only.
            const float ext = c + w;
            const float d2 = std::floor(StemDib(k + w) - deduction);
            double o2 = (static_cast<double>(d2) - 4.0) * (d2 - 4.0) * (ext - 1.0) / 16.0;
            if (SouthernDoyle != 0 && d2 <= 7.5f) o2 = ext;
            double p2 = ScribnerByTable(d2, ext - 1.0f);
            if (p2 < 0.0) p2 = 0.0;
            const double saved = TreeInternational;
            const double q2 = InternationalQuarterInchVolume(b, k + w - 1.0f, 0.0f);
            double co2, ci2;
            CubicVolumeBetweenHeights(b, k + w - 1.0f, co2, ci2, 0.0f, 0.0f);
            TreeInternational = saved;
            TreeLogDataDistribution ex;
            ex.Init(category, productClass, graded, 0, 0.0, volumeFactor, gradeCode, segmentNumber);
            fillVolumes(ex, co2, ci2, o2, p2, q2);
            SetPieceDiameters(*this, ex, k + w, b, (b + k + w) / 2.0f);
            ex.TopDib = LastTopDib;
            ex.Length = ext;
            TreeLogsUnscaled.push_back(ex);
        }

        const float next = k + c;
        if (!(next > k)) break;  // the step vanished in float precision
        b = k;
        k = next;
    }

    const float r = t - b;
    if (!conv28 && r > 0.0f) {
        ++logCount;
        logLength += r;
        const float d = StemDib(t);
        LastTopDib = d;
        const double o = DoyleBoardFeet(d, r, SouthernDoyle != 0);
        const double p = ScribnerFormulaBoardFeet(d, r, ScribnerFormula);
        TreeDoyle += o;
        TreeScribner += p;
        const double q = InternationalQuarterInchVolume(t - r, t, 0.0f);
        international += q;
        double co, ci;
        CubicVolumeBetweenHeights(t - r, t, co, ci, 0.0f, 0.0f);
        cubicOb += co;
        cubicIb += ci;
        if (r < 8.0f && logCount > 1) {
            // A short remainder joins the last log.
            TreeLogDataDistribution& last = TreeLogs.back();
            last.TopDib = StemDib(t);
            last.TopDob = StemDob(t);
            last.Length += r;
            if (pulpTree) {
                last.PulpCubicOb += co * cubicMult;
                last.PulpCubicIb += ci * cubicMult;
            } else {
                last.SawCubicOb += co * cubicMult;
                last.SawCubicIb += ci * cubicMult;
                last.Doyle += o * boardMult;
                last.Scribner += p * boardMult;
                last.International += q * boardMult;
            }
        } else {
            LogRecord.Init(category, productClass, graded, 0, 0.0, volumeFactor, gradeCode, segmentNumber);
            fillVolumes(LogRecord, co, ci, o, p, q);
            SetPieceDiameters(*this, LogRecord, t, t - r, t - r / 2.0f);
            LogRecord.Length = r;
            scale(LogRecord);
            TreeLogs.push_back(LogRecord);
        }
    }

    TreeInternational = international;
    cubicOb *= cubicMult;
    cubicIb *= cubicMult;
    trimCubicOb *= cubicMult;
    trimCubicIb *= cubicMult;
    TreeInternational *= boardMult;
    TreeDoyle *= boardMult;
    TreeScribner *= boardMult;
    international = TreeInternational;
}

void CCruiseCalc::CutLogsByLengthTable(double volumeFactor, int graded, int productClass, float bottom, float top,
                                       double& international, double& cubicOb, double& cubicIb, double& logLength,
                                       int& logCount, double& trimCubicOb, double& trimCubicIb,
                                       double& trimLength, int gradeCode, int segmentNumber) {
    international = cubicOb = cubicIb = logLength = 0.0;
    trimCubicOb = trimCubicIb = trimLength = 0.0;
    logCount = 0;
    TreeDoyle = 0.0;
    TreeScribner = 0.0;
    TreeInternational = 0.0;
    const auto& table = SpecialConvention == SpecialConvention7 ? kLengthTableConvention7 : kLengthTableConvention3;
    const double x = volumeFactor;
    const float b = bottom;
    const float t = top;

    float len = t - b;
    if (len < table[0][0]) {
        // The whole section is one short piece, reported as trim.
        trimLength = len;
        CubicVolumeBetweenHeights(b, t, trimCubicOb, trimCubicIb, 0.0f, 0.0f);
        LogRecord.Init(ProductCategory, 0, graded, 1, 0.0, x, gradeCode, segmentNumber);
        SetPieceDiameters(*this, LogRecord, t, b, (b + t) / 2.0f);
        LogRecord.Length = len;
        LogRecord.PulpCubicOb = x * trimCubicOb;
        LogRecord.PulpCubicIb = x * trimCubicIb;
        TreeLogs.push_back(LogRecord);
    } else {
        // Longer sections lose whole feet until the last row fits (counted at
        // once, so a huge section cannot spin).
        if (len > table[41][0]) len -= static_cast<float>(std::ceil(static_cast<double>(len) - table[41][0]));
        int row = 0;
        for (int i = 0; i < 42; ++i)
            if (table[i][0] <= len) row = i;
        int n = 0;
        float sum = 0.0f;
        for (int j = 1; j < 7; ++j)
            if (table[row][j] != 0.0f) {
                ++n;
                sum += table[row][j];
            }
        const float extra = table[row][0] - sum;
        const float t0 = (extra > 0.0f ? extra : 0.0f) / static_cast<float>(n);
        const float h = t0 / 2.0f;
        float p = b;
        for (int j = 1; j <= n; ++j) {
            const float logLen = table[row][j];
            float q = p + logLen + t0;
            if (q > t) q = t;
            double tpo = 0.0, tpi = 0.0;
            if (t0 > 0.0f) {
                double lo, li;
                CubicVolumeBetweenHeights(p, p + h, lo, li, 0.0f, 0.0f);
                CubicVolumeBetweenHeights(q - h, q, tpo, tpi, 0.0f, 0.0f);
                trimCubicOb += lo + tpo;
                trimCubicIb += li + tpi;
                trimLength += t0;
            }
            double co, ci;
            CubicVolumeBetweenHeights(p + h, q - h, co, ci, 0.0f, 0.0f);
            cubicOb += co;
            cubicIb += ci;
            logLength += logLen;
            const float d = StemDib(q);
            LastTopDib = d;
            const double o = DoyleBoardFeet(d, logLen, SouthernDoyle != 0);
            const double pp = ScribnerFormulaBoardFeet(d, logLen, ScribnerFormula);
            TreeDoyle += o;
            TreeScribner += pp;
            const double qv = InternationalQuarterInchVolume(p + h, q - h, 0.0f);
            international += qv;
            LogRecord.Init(ProductCategory, productClass, graded, 1, t0, x, gradeCode, segmentNumber);
            SetPieceDiameters(*this, LogRecord, q - h, p + h, (p + q) / 2.0f);
            LogRecord.Length = logLen;
            LogRecord.PulpCubicOb = x * tpo;
            LogRecord.PulpCubicIb = x * tpi;
            LogRecord.SawCubicOb = x * co;
            LogRecord.SawCubicIb = x * ci;
            LogRecord.Doyle = x * o;
            LogRecord.Scribner = x * pp;
            LogRecord.International = x * qv;
            TreeLogs.push_back(LogRecord);
            p = q;
        }
        if (t > p) {
            trimLength += t - p;
            double lo, li;
            CubicVolumeBetweenHeights(p, t, lo, li, 0.0f, 0.0f);
            trimCubicOb += lo;
            trimCubicIb += li;
            LogRecord.Init(ProductCategory, 0, graded, 2, 0.0, x, gradeCode, segmentNumber);
            SetPieceDiameters(*this, LogRecord, t, p, (p + t) / 2.0f);
            LogRecord.Length = t - p;
            LogRecord.PulpCubicOb = x * lo;
            LogRecord.PulpCubicIb = x * li;
            TreeLogs.push_back(LogRecord);
        }
        logCount = n;
    }

    TreeInternational = international;
    trimCubicOb *= x;
    trimCubicIb *= x;
    cubicOb *= x;
    cubicIb *= x;
    TreeInternational *= x;
    TreeDoyle *= x;
    TreeScribner *= x;
    international = TreeInternational;
}
