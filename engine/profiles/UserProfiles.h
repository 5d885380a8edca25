#pragma once
// User profile equations: taper equations whose form the user picks from a
// fixed catalogue of numbered forms and whose coefficients come from the
// profile store. Function number 1000 + k names row k of UserProfileTable.
//
// The evaluators here take the tree's dbh, total height and form class as
// arguments; CCruiseCalc::UserProfileDob / UserProfileDib / UserProfileDbhib
// pass the current tree's fields. The evaluation switches are program-wide
// and belong to the diameter request in progress (one at a time, on the
// compilation's thread).
#include <cstdint>

inline constexpr int kUserProfileRowCount = 100;
inline constexpr int kUserProfileNumberBase = 1000;

struct UserProfileRow {
    // The form; a negative value selects the form of its absolute value with
    // the square-root switch on.
    std::int32_t UserProfileFormNumber = 0;
    // Packed options (see DecodeUserProfileOptions).
    std::int32_t UserProfileOptionWord = 0;
    double UserOutsideBarkCoefficients[10] = {};
    double UserInsideBarkCoefficients[10] = {};
    // (a, b): inside-bark dbh = a + b x dbh.
    double UserInsideBarkDbhLine[2] = {};
    // (c, d): inside-bark form class = c + d x form class (percent).
    double UserFormClassLine[2] = {};
};

// Filled from the profile store; rows at and above the store's count keep
// what an earlier load left (zero in a fresh process).
extern UserProfileRow UserProfileTable[kUserProfileRowCount];

// Evaluation switches of the diameter request in progress; each computation
// keeps its own (CCruiseCalc::UserSwitches).
struct UserProfileSwitches {
    int SquareRoot = 0;
    float FormClassHeight = 0.0F;    // feet; 0 = the default 17.3 ft
    int InsideBarkOnOutsideDbh = 0;  // 0 or 1
};

// Flag per absolute form number 0-47: the form is a form-class form. Read it
// through UserFormClassFlag, which is bounded.
extern const std::uint8_t UserFormClassFlags[48];
int UserFormClassFlag(int form);

// Bits 5-19 / 100 into FormClassHeight, bit 23 into InsideBarkOnOutsideDbh.
void DecodeUserProfileOptions(std::int32_t word, UserProfileSwitches& switches);

// True for 0 <= k < kUserProfileRowCount.
bool IsUserProfileRow(int k);

// Steps taken for a user row before any evaluation: sets the square-root
// switch when the row's form number is negative and decodes its option word.
// Returns the absolute form number, or -1 (nothing changed) for a row index
// outside the table.
int SelectUserProfileRow(int k, UserProfileSwitches& switches);

// Forms with diameter evaluators: 1-14, 16-32, 51, 52. Every other form is
// served by the dispatcher's default.
bool UserProfileFormHasEvaluator(int form);
// Forms with an inside-bark dbh: 1-53.
bool UserProfileFormHasDbhib(int form);

struct UserProfileTree {
    float Dbh = 0.0F;          // inches
    float TotalHeight = 0.0F;  // feet
    float FormClass = 0.0F;    // percent
};

// Diameter (inches) at height h (feet) of user row k with the switches as
// they stand (call SelectUserProfileRow first). 0 for a row outside the
// table, a form without an evaluator, a tree without dbh or height, and any
// value that would not be finite.
double EvaluateUserProfileDob(int k, const UserProfileTree& tree, float h, const UserProfileSwitches& switches);
double EvaluateUserProfileDib(int k, const UserProfileTree& tree, float h, const UserProfileSwitches& switches);
// a + b x dbh of the row's inside-bark dbh line, never below 0 (0 for a row
// outside the table).
double EvaluateUserProfileDbhib(int k, float dbh);
