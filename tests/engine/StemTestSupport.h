#pragma once
// Simple stems for the merchandizing tests: diameters that can be worked out
// by hand, installed on a computation object in place of its profile.
#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/merchandizing/LogRules.h"

namespace qvtest {

// Inside-bark diameter falls linearly from `butt` at the ground by `taper`
// inches per foot (never below 0); outside bark is `bark` inches thicker.
class LinearTaperStem : public StemDiameters {
public:
    LinearTaperStem(float butt, float taper, float bark) : butt_(butt), taper_(taper), bark_(bark) {}
    float Dib(float h) override {
        ++calls;
        const float d = butt_ - taper_ * h;
        return d > 0.0f ? d : 0.0f;
    }
    float Dob(float h) override {
        ++calls;
        const float d = butt_ - taper_ * h;
        return d > 0.0f ? d + bark_ : 0.0f;
    }
    int calls = 0;

private:
    float butt_, taper_, bark_;
};

// A cone whose outside-bark diameter is the tree's Dbh at 4.5 ft and 0 at the
// tree's current TotalHeight (read at every call, as the profiles do); inside
// bark is 0.9 of it.
class ConeStem : public StemDiameters {
public:
    explicit ConeStem(const CCruiseCalc& calc) : calc_(calc) {}
    float Dob(float h) override {
        ++calls;
        const float t = calc_.TotalHeight;
        if (!(t > 4.5f) || h >= t) return 0.0f;
        return calc_.Dbh * (t - h) / (t - 4.5f);
    }
    float Dib(float h) override { return 0.9f * Dob(h); }
    int calls = 0;

private:
    const CCruiseCalc& calc_;
};

// A computation object with a stem installed.
template <typename Stem>
struct CalcWithStem {
    template <typename... Args>
    explicit CalcWithStem(Args... args) : calc(std::make_unique<CCruiseCalc>()), stem(args...) {
        calc->StemOverride = &stem;
    }
    std::unique_ptr<CCruiseCalc> calc;
    Stem stem;
};

}  // namespace qvtest
