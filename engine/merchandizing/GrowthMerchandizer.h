#pragma once
// Binding of the growth-simulator merchandizer module
// ("FVSNEMerchandizer_v3_x64.dll") used under special convention 22: its
// entries, the species numbers it knows the metric variable-exponent rows
// and profile numbers by, and the outside- to inside-bark conversion of top
// diameters. The module works in centimetres and metres.
#include <string>

// Entries of the module, in the argument order the engine calls them with.
// calcWeiskittelDOB / calcWeiskittelDIB: species, -1, dbh (cm), total height
// (m), 0.0, 0.0, height (m), out slot the engine ignores -> diameter (cm).
using FvsNeDiameterEntry = double (*)(int species, int flag, double dbhCm, double totalHeightM, double zero1,
                                      double zero2, double heightM, double* unused);
// calcWeiskittelHeight: species, dbh (cm), 14.0, 100.0, 10.0, 1.0, out height
// (m), out status (0 = height valid).
using FvsNeHeightEntry = void (*)(int species, double dbhCm, double a, double b, double c, double d,
                                  double* heightM, int* status);
// DOBtoDIB: species, outside-bark diameter -> inside-bark diameter (same unit).
using FvsNeDobToDibEntry = double (*)(int species, double dob);
// MerchandizeTree_v3: species, -1, dbh (in), merchantable height (ft), 0.0,
// 0.0, product tops, minimum lengths, 8 zeros, product count, nominal log
// length, 0.0, stump height, length step, 3, 4; out: 30 segment lengths, two
// arrays of 30 doubles, 30 product indexes, segment count, a double, 8 bytes.
using FvsNeMerchandizeEntry = void (*)(int species, int flag, double dbh, double merchHeight, double zero1,
                                       double zero2, const int* tops, const int* minLengths, const int* zeros,
                                       int productCount, int nominalLength, double zero3, double stumpHeight,
                                       int lengthStep, int three, int four, int* lengths, double* values1,
                                       double* values2, int* productIndexes, int* segmentCount, double* value,
                                       void* extra);

struct FvsNeMerchandizerBinding {
    void* Module = nullptr;
    FvsNeMerchandizeEntry MerchandizeTree_v3 = nullptr;
    FvsNeHeightEntry calcWeiskittelHeight = nullptr;
    FvsNeDiameterEntry calcWeiskittelDIB = nullptr;
    FvsNeDiameterEntry calcWeiskittelDOB = nullptr;
    void* calcDiameter = nullptr;  // resolved only; nothing calls it
    FvsNeDobToDibEntry DOBtoDIB = nullptr;
};

// Process-wide binding; every entry is null until bound, and each caller
// tests its entry before the call.
extern FvsNeMerchandizerBinding GrowthSimMerchandizer;

inline constexpr const char* kFvsNeMerchandizerModule = "FVSNEMerchandizer_v3_x64.dll";

// Unit factors between the engine's English units and the module's metric ones.
inline constexpr double kInchesToCentimetres = 2.5400000025908;
inline constexpr double kFeetToMetres = 0.304799999536704;
inline constexpr double kCentimetresToInches = 0.393700787;
inline constexpr double kMetresToFeet = 3.2808399;

// Binds the module under convention 22 (once per process): 1 when nothing
// had to be done or the module is bound, 0 when it could not be loaded (the
// next call tries again). The module is looked for only in the program's
// folder and its plug-in folder. The second argument is not used.
int LoadFvsNeMerchandizer(unsigned char specialConvention, int unused = 0);
// The same with the module named explicitly (a name with a folder part is
// looked for in that folder only); for convention 22 callers and tests.
int LoadFvsNeMerchandizerModule(const std::string& moduleName);
// Frees a bound module and clears the handle and every entry.
void UnloadFvsNeMerchandizer();

// The module's species number of a metric variable-exponent row (0-59); 0
// for any other row.
int FvsNeSpeciesOfRow(int row);
// The module's species number of a profile function number (158-193,
// 221-244); -1 for other numbers and for 194-220.
int FvsNeSpeciesIndex(int profileNumber);
// Inside-bark diameter of an outside-bark diameter by species: the module's
// DOBtoDIB when bound, else the built-in bark table.
double FvsNeDobToDib(int species, double dob);
