#pragma once
// A computation object with one tree loaded, for the stem-profile tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/profiles/StemProfile.h"

namespace qvtest {

class ProfileTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->RefreshBarkRatioRow100();
    }

    // Loads a tree the way the compilation does before computing it.
    void Tree(int number, float dbh, float totalHeight, float formClass = 80.0f)
    {
        CCruiseCalc& c = *calc;
        c.ProfileEquationNumber = number;
        c.Dbh = dbh;
        c.TotalHeight = totalHeight;
        c.FormClass = formClass;
        c.ProfileHeight = totalHeight * 0.6f;
        c.MerchHeight = totalHeight * 0.6f;
        c.MerchTop = 4.0f;
        c.MeasurementTopOut = -1.0f;  // the Behre top is the total height
        c.RefreshBarkRatioRow100();
    }

    float Dob(float h) { return calc->ProfileDob(h); }
    float Dib(float h) { return calc->ProfileDib(h); }

    std::unique_ptr<CCruiseCalc> calc;
};

}  // namespace qvtest
