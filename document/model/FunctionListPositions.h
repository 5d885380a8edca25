#pragma once
// A species' function code against its position in the species editor's one
// list of every function: built-in and plug-in profiles, imported user
// profiles, plug-in volume equations, user volume tables, volume equations,
// ratio equations and tariffs, each block as long as its used count. The
// secondary list starts with an entry for none (code 0xFFFF).
#include <cstdint>

inline constexpr std::uint16_t kNoSecondaryFunction = 0xFFFF;

// The counts of the blocks after the 248 built-in functions.
struct FunctionListCounts {
    int pluginProfiles = 0;         // P
    int userProfiles = 0;           // U
    int pluginVolumeEquations = 0;  // R
    int volumeTables = 0;           // T
    int volumeEquations = 0;        // E
    int ratioEquations = 0;         // F
    int tariffs = 0;                // X
    // The program's counts, with U as given.
    static FunctionListCounts Current(int userProfiles);
};

// The list position of a code. A code no block lists sets *kindOut to its
// range (1 below 1000, 2 the 1000s, 3 the 2000s, 4 the 3000s, 5 the 4000s,
// 6 the 5000s, 7 from 6000) and gives built-in function 3's position.
// The secondary list's none gives -1 (no selection).
int FunctionCodeToListIndex(std::uint32_t code, int userProfiles, int* kindOut, int secondary);
int FunctionCodeToListIndex(std::uint32_t code, const FunctionListCounts& counts, int* kindOut, int secondary);
// The inverse; positions past the ratio equations are tariffs without bound.
std::uint32_t ListIndexToFunctionCode(int index, int userProfiles, int secondary);
std::uint32_t ListIndexToFunctionCode(int index, const FunctionListCounts& counts, int secondary);
