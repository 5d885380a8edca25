#include "engine/merchandizing/ProductClass.h"

#include <cmath>
#include <cstring>

#include "core/BitFields.h"
#include "core/CruiseCodes.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"

// ---- Sawlog product class and weight factors ----

int CCruiseCalc::SawlogProductClass(int /*productCategory*/, int group) {
    const int cat = ProductCategory;
    if (cat < 2 || cat > 4) return 1;
    if (SpecialConvention != SpecialConvention7) {
        const int r = SawlogProductRedirector[cat - 2];
        return r >= 4 ? r - 2 : 1;
    }
    switch (group) {
    case 0: case 1: case 10: case 11:
        return cat == 2 ? 6 : cat == 3 ? 5 : 4;
    case 3: case 4: case 5: case 6: case 7: case 9: case 12: case 14: case 15:
        return cat == 2 ? 4 : cat == 3 ? 3 : 2;
    default:
        return 1;
    }
}

int CCruiseCalc::GetProductWeightFactors(int productCategory, float& weightPerCubic, float& weightPerCord) {
    const int k = productCategory >= ProductSmallSawlog && productCategory <= ProductLargeSawlog ? productCategory - 1 : 0;
    weightPerCubic = ProductWeightPerCubicUnit[k];
    weightPerCord = ProductWeightPerCord[k];
    return ProductWeightIsInsideBark[k];
}

// ---- Product category ----

int CCruiseCalc::DefaultProductCategory(float pulpwood, float small, float medium, float large) {
    if (ProductEnabled[3] == 1 && large <= Dbh) return 4;
    if (ProductEnabled[2] == 1 && medium <= Dbh) return 3;
    if (ProductEnabled[1] == 1 && small <= Dbh) return 2;
    if (ProductEnabled[0] == 1 && pulpwood <= Dbh) return 1;
    return 0;
}

int CCruiseCalc::IsProductDisabled(int category) {
    if (category >= 1 && category <= 4) return ProductEnabled[category - 1] == 0 ? 1 : 0;
    return category == 5 ? 0 : 1;
}

int CCruiseCalc::AssignProductCategory(int recorded, int mode) {
    TreeStatusCode = 0;
    if (recorded == 5) return 5;
    int d = DefaultProductCategory(ProductThresholdDbh[0], ProductThresholdDbh[1], ProductThresholdDbh[2],
                                   ProductThresholdDbh[3]);

    if ((SpecialConvention == SpecialConvention9 || SpecialConvention == SpecialConvention15) && recorded == 0 && CustomProcedureIdEntry) {
        const int id = CustomProcedureIdEntry(-1, SpecialConvention, ProgramFolder.c_str(), nullptr);
        if ((id == 9 || id == 15) && CustomProcedureEntry) {
            CustomProcedureTreeRequest req;
            std::memset(&req, 0, sizeof req);
            req.StratumCode = StratumCodeByte;
            req.TreeGroup = TreeGroup;
            req.TreeClassCode = TreeClassCode;
            req.CategoryNameA = FirstTreeCategoryNameA.c_str();
            req.Dbh = Dbh;
            req.HeightRecordTop = HeightRecordTop;
            for (int k = 0; k < 4; ++k) {
                req.ProductEnabled[k] = ProductEnabled[k];
                req.ProductThresholdDbh[k] = ProductThresholdDbh[k];
                req.ProductTops[k] = ProductTopDiameter[3 - k];
                req.ProductPulpwoodTop[k] = ProductPulpwoodTop[k];
                req.ProductMinUsableMerchHeight[k] = ProductMinUsableMerchHeight[k];
            }
            CustomProcedureTreeReply reply;
            std::memset(&reply, 0, sizeof reply);
            if (CustomProcedureEntry(0, SpecialConvention, &req, &reply) == 1) {
                TreeStatusCode = reply.StatusCode;
                HeightRecordTop = reply.HeightRecordTop;
                for (int k = 0; k < 4; ++k) {
                    ProductTopDiameter[3 - k] = reply.ProductTops[k];
                    ProductPulpwoodTop[k] = reply.ProductPulpwoodTop[k];
                    ProductMinUsableMerchHeight[k] = reply.ProductMinUsableMerchHeight[k];
                    ProductThresholdDbh[k] = reply.ProductThresholdDbh[k];
                    ProductEnabled[k] = reply.ProductEnabled[k];
                    RoundedProductTop[k] = static_cast<unsigned short>(std::floor(reply.ProductTops[k] + 0.49f));
                }
                if (reply.ProductCategory == ProductCull) return 5;
                if (reply.ProductCategory >= ProductNone) {
                    d = reply.ProductCategory;
                    const int kept = ProductCategory;
                    ProductCategory = d;
                    SetProductLimits(reply.ProductTops[0], reply.ProductTops[1], reply.ProductTops[2],
                                     reply.ProductTops[3]);
                    ProductCategory = kept;
                }
            }
        }
    }

    if (mode == 1) return d;
    if (recorded == 0) return d > 0 && PulpwoodOnly ? 1 : d;
    return d == 0 ? 0 : recorded;
}

float CCruiseCalc::TreeStumpHeight() {
    const int k = AssignProductCategory(ProductCategory, 0);
    float b = k >= 1 && k <= 4 ? ProductStumpHeights[k - 1] : 0.5f;
    if (!(b >= 0.0f)) b = 0.0f;
    if (b > 999.5f) b = 999.5f;
    ProductStumpHeight = b;
    return StumpHeight > 0.0f ? StumpHeight : b;
}

// ---- Quick-grade pattern ----

int CCruiseCalc::ReadQuickGradePattern(float& merchHeight, float& top, float& stump) {
    merchHeight = 0.0f;
    top = 9999.9f;
    const std::string& s = CurrentSegmentString;
    if (s.size() < kSegmentStringLength || static_cast<unsigned char>(s[0]) != 1) return -1;

    int kind = static_cast<unsigned char>(s[1]);
    float broken = 0.0f, segStump = 0.0f;
    UnpackFloatFromString(2, &broken, s);
    UnpackFloatFromString(10, &segStump, s);
    if (segStump > 0.0f) StumpHeightUsed = segStump;
    merchHeight = StumpHeightUsed;
    stump = StumpHeightUsed;

    float sum = 0.0f;
    for (int i = 0; i < kSegmentCount; ++i) {
        const int at = static_cast<int>(kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i));
        std::uint16_t grade = static_cast<unsigned char>(s[static_cast<std::size_t>(at)]);
        std::uint8_t defectType = 0;
        UnpackByteCode(&grade, &defectType);
        float len = 0.0f;
        UnpackFloatFromString(at + 1, &len, s);
        std::uint8_t sort = 0;
        UnpackFloatCode(&len, &sort);
        if (PlotSpecialConvention == SpecialConvention17 && grade == 4) len = len / 9.0f * 8.583f;
        sum += len;
    }
    if (sum <= 0.0f) return -2;

    merchHeight = StumpHeightUsed + sum;
    top = HeightRecordTop;
    const int b = static_cast<int>(broken);
    if (SpecialConvention != SpecialConvention4) {
        if (kind == 3 && b != 0) {
            top = static_cast<float>(b);
        } else if (kind == 0) {
            top = PulpwoodTop;
        } else if (kind == 1) {
            top = SawlogTop;
        } else if (kind == 3) {
            kind = 2;
            top = HeightRecordTop;
        }
    } else if (b != 0) {
        if (kind == 3) {
            top = static_cast<float>(b);
        } else {
            kind = 2;
            top = HeightRecordTop;
        }
    }
    if (MerchHeight > merchHeight && kind <= 2) {
        merchHeight = MerchHeight;
        kind = 2;
        top = MerchTop;
    }
    return kind;
}
