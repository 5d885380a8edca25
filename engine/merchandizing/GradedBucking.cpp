#include "engine/merchandizing/GradedBucking.h"

#include <cmath>
#include <cstring>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "document/model/TreeSegmentString.h"
#include "engine/merchandizing/Bucking.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/GradePatterns.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/profiles/StemProfile.h"

namespace {

// A whole number handed to the merchandizer module. Settings come from the
// document file, so a wild size (or NaN) is held to a bound instead of being
// converted as it stands, which would be undefined.
int HeldWhole(double v) {
    constexpr double kBound = 1.0e6;
    if (std::isnan(v)) return 0;
    if (v > kBound) return static_cast<int>(kBound);
    if (v < -kBound) return -static_cast<int>(kBound);
    return static_cast<int>(v);
}

}  // namespace

PatternSegment ReadPatternSegment(const std::string& pattern, int slot) {
    PatternSegment seg;
    const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(slot);
    if (slot < 0 || slot >= kSegmentCount || pattern.size() < at + kSegmentBytes) return seg;
    std::uint16_t gradeSlot = static_cast<unsigned char>(pattern[at]);
    std::uint8_t defectType = 0;
    UnpackByteCode(&gradeSlot, &defectType);
    seg.GradeCode = gradeSlot;
    seg.DefectType = defectType;
    float len = 0.0f;
    UnpackFloatFromString(static_cast<int>(at) + 1, &len, pattern);
    std::uint8_t sort = 0;
    UnpackFloatCode(&len, &sort);
    seg.Length = len;
    seg.SortCode = sort;
    seg.DefectPercent = static_cast<unsigned char>(pattern[at + 5]);
    return seg;
}

double SegmentVolumeFactor(int defectType, int defectPercent) {
    if (defectType > 0 && defectPercent != 0) return defectType * 1000.0 + defectPercent;
    double x = (100.0 - defectPercent) / 100.0;
    if (x < 0.01) x = 0.01;
    if (x > 1.0) x = 1.0;
    return x;
}

int GradeCodeClass(int g) {
    if (g == 0) return 1;
    if (g == 1) return 0;
    if (g >= 4 && g <= 13) return g - 2;
    return -1;
}

namespace {

bool IsMerchandizerProfile(int n) { return (n >= 158 && n <= 193) || (n >= 221 && n <= 244); }

int PatternState(const std::string& s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

// Grade table columns 2 and 3: the weight-basis copy of column 0 or 1.
void SetWeightBasis(CCruiseCalc& c, double* row, int category) {
    float perCubic, perCord;
    const int insideBark = c.GetProductWeightFactors(category, perCubic, perCord);
    row[2] = row[3] = insideBark ? row[1] : row[0];
}

}  // namespace

std::string CCruiseCalc::BuildProductStepPattern(int& patternKind) {
    // Large, medium and small sawlog, then pulpwood. Tops and nominal lengths
    // are held large first, minimum lengths and step codes pulpwood first.
    GradePatternEntry entries[4];
    int n = 0;
    for (int k = 3; k >= 1; --k) {
        if (ProductEnabled[k] > 0 && ProductCategory > ProductPulpwood) {
            GradePatternEntry& e = entries[n++];
            e.TopDiameter = ProductTopDiameter[3 - k];
            e.MinLogLength = ProductMinLogLength[k];
            e.NominalLogLength = ProductNominalLogLength[3 - k];
            e.LengthStepCode = ProductLengthStepCode[k];
            e.SegmentCode = static_cast<unsigned char>(k == 3 ? 4 : k == 2 ? 5 : 6);
        }
    }
    if (ProductEnabled[0] > 0) {
        GradePatternEntry& e = entries[n++];
        e.TopDiameter = ProductTopDiameter[3];
        e.MinLogLength = ProductMinLogLength[0];
        e.NominalLogLength = ProductNominalLogLength[3];
        e.LengthStepCode = ProductLengthStepCode[0];
        e.SegmentCode = 1;
    }
    patternKind = 3;
    return BuildSteppedGradePattern(MerchHeight, entries, n);
}

std::string CCruiseCalc::BuildMerchandizerPattern(int& patternKind) {
    const int s = FvsNeSpeciesIndex(ProfileEquationNumber);
    if (s < 1) return std::string();
    patternKind = 3;
    LengthStep = LengthStepCode != 0 ? LogLengthStep(LengthStepCode, NominalLogLength) : 1.0f;

    int tops[4] = {}, minLengths[4] = {}, codes[4] = {};
    int n = 0;
    // Large, medium, small sawlog, then pulpwood; the top arrays are held
    // large first, the minimum lengths pulpwood first.
    for (int k = 3; k >= 1; --k) {
        if (ProductEnabled[k] > 0 && ProductCategory > ProductPulpwood) {
            tops[n] = HeldWhole(std::floor(FvsNeDobToDib(s, ProductTopDiameter[3 - k]) + 0.5));
            minLengths[n] = HeldWhole(ProductMinLogLength[k]);
            codes[n] = k == 3 ? 4 : k == 2 ? 5 : 6;
            ++n;
        }
    }
    if (ProductEnabled[0] > 0) {
        tops[n] = HeldWhole(std::floor(FvsNeDobToDib(s, ProductTopDiameter[3]) + 0.5));
        minLengths[n] = HeldWhole(ProductMinLogLength[0]);
        codes[n] = 1;
        ++n;
    }

    int lengths[30] = {}, indexes[30] = {}, count = 0;
    double values1[30] = {}, values2[30] = {}, value = 0.0;
    int zeros[8] = {};
    unsigned char extra[8] = {};
    if (GrowthSimMerchandizer.MerchandizeTree_v3)
        GrowthSimMerchandizer.MerchandizeTree_v3(s, -1, Dbh, MerchHeight, 0.0, 0.0, tops, minLengths, zeros, n,
                                                 HeldWhole(std::floor(NominalLogLength + 0.5)), 0.0,
                                                 StumpHeightUsed, HeldWhole(std::floor(LengthStep + 0.5)), 3,
                                                 4, lengths, values1, values2, indexes, &count, &value, extra);
    if (count > 20) count = 20;
    if (count < 0) count = 0;

    float h = StumpHeightUsed;
    for (int i = 0; i < count; ++i) h += static_cast<float>(lengths[i]);
    std::string out(kSegmentStringLength, '\0');
    out[1] = 3;
    PackFloatIntoString(2, StemDob(h), out);
    PackFloatIntoString(6, 0.0f, out);
    PackFloatIntoString(10, StumpHeightUsed, out);
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        // A negative index stands for the second entry, which a single-entry
        // list does not have (code 0); one past the list is the last entry.
        int code = 0;
        if (n > 0) {
            int index = indexes[i];
            if (index < 0)
                index = n > 1 ? 1 : -1;
            else if (index >= n)
                index = n - 1;
            code = index >= 0 ? codes[index] : 0;
        }
        const int length = lengths[i] < 1 ? 1 : lengths[i];
        const std::size_t at = kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i);
        out[at] = static_cast<char>(code);
        // Whole feet in either measurement system, as the segment string holds them.
        PackFloatIntoString(static_cast<int>(at) + 1, static_cast<float>(length), out);
        sum += static_cast<float>(length);
    }
    out[0] = sum > 0.0f ? 1 : 0;
    return out;
}

void CCruiseCalc::BuckBySegmentPattern(int patternKind, int heightsOnly) {
    // Fresh results.
    ClearBuckingResults(*this);
    std::memset(TreeWeightValues, 0, sizeof TreeWeightValues);
    std::memset(TreeGradeVolumes, 0, sizeof TreeGradeVolumes);

    // A pattern is built where the convention calls for one.
    if (SpecialConvention == SpecialConvention22 && CurrentSegmentString.empty()) {
        CurrentSegmentString = IsMerchandizerProfile(ProfileEquationNumber) ? BuildMerchandizerPattern(patternKind)
                                                                            : BuildProductStepPattern(patternKind);
        patternKind = 3;
    }
    const int state = PatternState(CurrentSegmentString);
    if (SpecialConvention == SpecialConvention29 && (state == 0 || state == 2) && ProductCategory >= ProductSmallSawlog && ProductCategory <= ProductLargeSawlog &&
        TreeSpeciesIndex >= 1 && TreeSpeciesIndex <= 3 && Dbh >= 10.0f && MerchHeight >= 50.0f)
        CurrentSegmentString = BuildConvention29GradePattern();

    // The broken-top fields describe this tree's pattern only.
    PatternBrokenTopDiameter = 0.0f;
    PatternSegmentLengthSum = 0.0f;
    // Without a usable grade pattern there is nothing to buck.
    SegmentPatternUsed = -1;
    const std::string pattern = CurrentSegmentString;
    if (pattern.size() < kSegmentStringLength || PatternState(pattern) != 1) return;
    SegmentPatternUsed = 1;

    const bool type4 = IsVolumeFunctionProfile(ProfileEquationNumber);
    const bool pulpTree = ProductCategory == ProductPulpwood;
    const bool conv28 = SpecialConvention == SpecialConvention28;

    // Whether the top above the pattern is kept as pulpwood.
    if (pulpTree)
        PulpwoodInTops = ProductEnabled[0];
    else if (PulpwoodInTopsOptions[4] == 1 || ProductEnabled[0] != 0)
        PulpwoodInTops = type4 ? PulpwoodInTopsOptions[1] : PulpwoodInTopsOptions[3];
    else
        PulpwoodInTops = 0;

    // The pattern's header: what stopped it, the broken-top diameter and the
    // stump height.
    const int stopper = static_cast<unsigned char>(pattern[1]);
    float broken = 0.0f, s0 = 0.0f;
    UnpackFloatFromString(2, &broken, pattern);
    UnpackFloatFromString(10, &s0, pattern);
    if (stopper == 3) PatternBrokenTopDiameter = broken;
    if (!(s0 > 0.0f)) s0 = StumpHeightUsed;

    // The top reported for the tree follows what stopped the pattern; under
    // convention 28 the reported top gives the Behre top ratio instead.
    if (!conv28) {
        switch (stopper) {
        case 0: MeasurementTopOut = PulpwoodTop; break;
        case 1: MeasurementTopOut = SawlogTop; break;
        case 2: MeasurementTopOut = MerchTop; break;
        case 3: MeasurementTopOut = broken; break;
        default: break;
        }
    } else {
        BehreTopRatio = MeasurementTopOut > 20.0f ? MeasurementTopOut / 100.0f
                                                  : MeasurementTopOut / (FormClass / 100.0f * Dbh);
    }

    // Sums over the segments.
    TreePulpLength = TreeSawLength = 0.0;
    double pulpOb = 0, pulpIb = 0, sawOb = 0, sawIb = 0, intlSum = 0, doyleSum = 0, scribSum = 0;

    auto setDiameters = [&](TreeLogDataDistribution& r, float top, float butt) {
        r.TopDib = StemDib(top);
        r.TopDob = StemDob(top);
        r.ButtDib = StemDib(butt);
        r.ButtDob = StemDob(butt);
        r.MidDib = StemDib((butt + top) / 2.0f);
        r.MidDob = StemDob((butt + top) / 2.0f);
    };
    auto append = [&](const TreeLogDataDistribution& r) {
        TreeLogs.push_back(r);
        if (conv28) TreeLogsUnscaled.push_back(r);
    };
    auto coded = [&](int defectType, int sortCode) {
        return conv28 ? ProductCategory + defectType * 256 + sortCode * 65536 : ProductCategory;
    };
    // A defect type counts only with a defect percent; without one the
    // segment is sound, in its factor and in its coded category alike.
    auto effectiveDefectType = [](const PatternSegment& seg) {
        return seg.DefectType > 0 && seg.DefectPercent != 0 ? seg.DefectType : 0;
    };

    // The stump piece.
    LogRecord.Init(ProductCategory, 102, 1, 0, s0, 1.0, -1, 0);
    LogRecord.TopDib = StemDib(s0);
    LogRecord.TopDob = StemDob(s0);
    if (s0 > StumpHeightUsed) {
        LogRecord.ButtDib = StemDib(StumpHeightUsed);
        LogRecord.ButtDob = StemDob(StumpHeightUsed);
        LogRecord.MidDib = StemDib((s0 + StumpHeightUsed) / 2.0f);
        LogRecord.MidDob = StemDob((s0 + StumpHeightUsed) / 2.0f);
        LogRecord.Length = s0 - StumpHeightUsed;
    } else {
        LogRecord.ButtDib = LogRecord.MidDib = LogRecord.TopDib;
        LogRecord.ButtDob = LogRecord.MidDob = LogRecord.TopDob;
    }
    append(LogRecord);
    BuckedSawlogHeight = BuckedPulpwoodHeight = BuckedMerchHeight = s0;

    // The segments.
    float bottom = s0;
    float last = s0;
    PatternSegment lastSlot;
    for (int i = 0; i < kSegmentCount; ++i) {
        PatternSegment seg = ReadPatternSegment(pattern, i);
        lastSlot = seg;
        int g = seg.GradeCode;
        float len = seg.Length;
        if (PlotSpecialConvention == SpecialConvention17) {
            if (g == 5) g = 1;
            else if (g == 4) len = len / 9.0f * 8.583f;
        }
        const float top = bottom + len;
        if (stopper == 3) PatternSegmentLengthSum += len;
        if (len > 0.0f) {
            const double x = SegmentVolumeFactor(seg.DefectType, seg.DefectPercent);
            const int defectType = effectiveDefectType(seg);
            int cls = GradeCodeClass(g);
            if (pulpTree && cls >= 0) cls = 0;
            if (cls >= 1) {
                // A sawlog segment is cut into logs.
                double intl = 0, co = 0, ci = 0, loglen = 0, tco = 0, tci = 0, tlen = 0;
                int count = 0;
                TreeInternational = TreeDoyle = TreeScribner = 0.0;
                if (!heightsOnly) {
                    const bool byTable =
                        (ProductCategory > ProductPulpwood && SpecialConvention == SpecialConvention3) ||
                        (SpecialConvention == SpecialConvention7 && !IsGroupProductCategory(TreeGroup, ProductCategory, cls));
                    if (byTable)
                        CutLogsByLengthTable(x, 1, cls, bottom, top, intl, co, ci, loglen, count, tco, tci, tlen, g,
                                             i + 1);
                    else
                        CutLogsByNominalLength(x, 1, cls, bottom, top, intl, co, ci, loglen, count, tco, tci, tlen,
                                               g, i + 1, seg.DefectPercent, defectType, seg.SortCode);
                }
                SettleSawlogTrim(TrimDisposition, PulpwoodInTops, co, ci, loglen, tco, tci, tlen);
                TreePulpLength += tlen;
                TreeSawLength += loglen;
                pulpOb += tco;
                pulpIb += tci;
                sawOb += co;
                sawIb += ci;
                TreeTotalCubicOb += co + tco;
                TreeTotalCubicIb += ci + tci;
                intlSum += TreeInternational;
                doyleSum += TreeDoyle;
                scribSum += TreeScribner;
                const double dibTop = StemDib(top);
                double* row = TreeGradeVolumes[cls];
                row[0] += co;
                row[1] += ci;
                SetWeightBasis(*this, row, ProductCategory);
                row[4] += TreeInternational;
                row[5] += TreeDoyle;
                row[6] += TreeScribner;
                row[7] += count;
                row[8] += loglen;
                row[9] += dibTop;
                double* pulpRow = TreeGradeVolumes[0];
                pulpRow[0] += tco;
                pulpRow[1] += tci;
                SetWeightBasis(*this, pulpRow, ProductCategory);
                pulpRow[7] += 1;
                pulpRow[8] += tlen;
                pulpRow[9] += dibTop;
                BuckedSawlogHeight = BuckedPulpwoodHeight = BuckedMerchHeight = top;
            } else {
                // One piece for a pulpwood, cull, tip or other segment.
                double co = 0.0, ci = 0.0;
                if (!heightsOnly) {
                    CubicVolumeBetweenHeights(bottom, top, co, ci, 0.0f, 0.0f);
                    TreeTotalCubicOb += co;
                    TreeTotalCubicIb += ci;
                }
                const bool pulpwood = cls == 0;
                if (pulpwood) {
                    pulpOb += co;
                    pulpIb += ci;
                }
                double* row = TreeGradeVolumes[pulpwood ? 0 : g == 2 ? 12 : 13];
                row[0] += co;
                row[1] += ci;
                SetWeightBasis(*this, row, 1);
                row[7] += 1;
                row[8] += len;
                row[9] += StemDib(top);
                const double factor = pulpwood ? x : g == 2 ? -1.0 : x;
                LogRecord.Init(coded(defectType, seg.SortCode), pulpwood ? 0 : 98 + g, 1, 0, 0.0, factor, g, i + 1);
                setDiameters(LogRecord, top, bottom);
                LogRecord.Length = top - bottom;
                LogRecord.PulpCubicOb = co;
                LogRecord.PulpCubicIb = ci;
                append(LogRecord);
                if (pulpwood) {
                    TreePulpLength += top - bottom;
                    BuckedPulpwoodHeight = BuckedMerchHeight = top;
                } else if (g == 2) {
                    TreePulpLength += top - bottom;
                    BuckedSawlogHeight = BuckedPulpwoodHeight = BuckedMerchHeight = top;
                } else {
                    BuckedMerchHeight = top;
                }
            }
        }
        bottom = top;
        last = top;
    }

    // Above the pattern: the top piece and the topwood.
    BuckedMerchHeight = bottom;
    float barkFactor = 0.0f;
    const bool rh = type4 || (patternKind == 2 && SawlogHeightsUsable != 0);

    // The top pulpwood piece above the pattern [bottom, p] (the rule of both
    // sawlog top computations); returns whether it is merchantable.
    auto topPiece = [&](float p, double co, double ci) {
        const bool merch = p - bottom >= MinTopPulpwoodPiece;
        LogRecord.Init(coded(effectiveDefectType(lastSlot), lastSlot.SortCode), merch ? 0 : 100, 0, 0, 0.0, 1.0, merch ? 1 : 2,
                       100);
        setDiameters(LogRecord, p, bottom);
        LogRecord.Length = p - bottom;
        LogRecord.PulpCubicOb = co;
        LogRecord.PulpCubicIb = ci;
        if (merch) {
            pulpOb += co;
            pulpIb += ci;
            TreeGradeVolumes[0][0] += co;
            TreeGradeVolumes[0][1] += ci;
            SetWeightBasis(*this, TreeGradeVolumes[0], 1);
            TreePulpLength += p - bottom;
        }
        append(LogRecord);
        BuckedPulpwoodHeight = BuckedMerchHeight = p;
        return merch;
    };
    auto topwood = [&](float from, float to) {
        if (heightsOnly) return;
        double co, ci;
        CubicVolumeBetweenHeights(from, to, co, ci, barkFactor, 0.0f);
        TreeTotalCubicOb += co;
        TreeTotalCubicIb += ci;
    };

    if (!pulpTree && !rh) {
        // Sawlog tree, standard profile.
        if (SawlogTop > PulpwoodTop && PulpwoodInTops != 0 && PulpwoodTop > broken && stopper == 1 &&
            StemDob(bottom) > PulpwoodTop) {
            const float p = HeightToTopDiameter(PulpwoodTop, bottom, TotalHeight);
            if (p > bottom) {
                double co = 0.0, ci = 0.0;
                if (!heightsOnly) {
                    CubicVolumeBetweenHeights(bottom, p, co, ci, 0.0f, 0.0f);
                    TreeTotalCubicOb += co;
                    TreeTotalCubicIb += ci;
                }
                last = p;
                topPiece(p, co, ci);
            }
        }
        if (TotalHeight > last) {
            topwood(last, TotalHeight);
            last = TotalHeight;
        }
    } else {
        // Recorded heights, or a pulpwood tree; a volume-function
        // profile is measured with profile 3 for its top.
        const float savedTotal = TotalHeight, savedProfile = ProfileHeight;
        const int savedNumber = ProfileEquationNumber;
        if (type4) barkFactor = VolumeProfileBarkFactor(*this);
        const float dB = StemDob(bottom);
        if (type4) ProfileEquationNumber = kFallbackProfileNumber;
        if (!pulpTree) {
            if (dB > PulpwoodTop && (stopper == 1 || heightsOnly == 1)) {
                if (type4) TotalHeight = SolveTotalHeight(dB, bottom);
                if (TotalHeight > bottom) {
                    const float p = HeightToTopDiameter(PulpwoodTop, bottom, TotalHeight);
                    if (p > bottom) {
                        if (PulpwoodInTops == 1) {
                            double co = 0.0, ci = 0.0;
                            if (!heightsOnly) CubicVolumeBetweenHeights(bottom, p, co, ci, barkFactor, 0.0f);
                            last = p;
                            if (p - bottom >= MinTopPulpwoodPiece) {
                                TreeTotalCubicOb += co;
                                TreeTotalCubicIb += ci;
                            } else {
                                last = bottom;
                                if (TotalHeight > bottom) {
                                    topwood(bottom, TotalHeight);
                                    last = TotalHeight;
                                }
                            }
                            topPiece(p, co, ci);
                        } else if (TotalHeight > last) {
                            topwood(last, TotalHeight);
                            last = TotalHeight;
                        }
                    }
                }
            }
        } else {
            last = bottom;
            if (dB > 0.0f) {
                if (type4) TotalHeight = SolveTotalHeight(dB, bottom);
                if (TotalHeight > bottom) {
                    topwood(bottom, TotalHeight);
                    last = TotalHeight;
                }
            }
        }
        if (heightsOnly && !(RecordedTotalHeight > 0.0f)) RecordedTotalHeight = TotalHeight;
        ProfileEquationNumber = savedNumber;
        TotalHeight = savedTotal;
        ProfileHeight = savedProfile;
    }

    // Totals.
    TreePulpCubicOb = pulpOb;
    TreePulpCubicIb = pulpIb;
    TreeSawCubicOb = sawOb;
    TreeSawCubicIb = sawIb;
    TreeInternational = intlSum;
    TreeDoyle = doyleSum;
    TreeScribner = scribSum;
    if (!(BuckedSawlogHeight > s0)) BuckedSawlogHeight = 0.0f;
    if (!(BuckedPulpwoodHeight > s0)) BuckedPulpwoodHeight = 0.0f;
    if (!(BuckedMerchHeight > s0)) BuckedMerchHeight = 0.0f;
    if (TotalHeight > last) topwood(last, TotalHeight);
}
