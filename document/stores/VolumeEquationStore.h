#pragma once
// The stores of user volume equations (VolumeEquation.bin, entries 2000-2099)
// and volume ratio equations (VolumeRatioEquation.bin, entries 5000-5099):
// record formats, the conversion of the older equation store, the unit
// conversion of coefficients for metric entry, and record reads and writes.
//
// Both files: block 0 is the header, record i is block i + 1 of the record
// size; little-endian, no padding; 100 records. Coefficients are always kept
// in English units (inches, feet, cubic feet, pounds, board feet).
#include <array>
#include <cstdint>
#include <string>

#include "document/stores/SideStoreFiles.h"

class CFile;

// ---- VolumeEquation.bin, version 2 (version 1 is converted when opened) ----
constexpr std::uint16_t kVolumeEquationStoreVersion = 2;
constexpr std::uint32_t kVolumeEquationRecordSize = 524;
constexpr std::uint32_t kVolumeEquationRecordSizeV1 = 424;
constexpr int kVolumeEquationsPerRecord = 9;
constexpr int kVolumeEquationsPerRecordV1 = 7;
constexpr int kVolumeEquationCoefficients = 5;

int VolumeEquationRecordSize();       // 524
int VolumeRatioEquationRecordSize();  // 1198

// One equation (50 bytes): model 0 power V = a + b D^c H^d FC^e, 1 Honer
// V = D^2 / (a + b / H).
struct VolumeEquationEntry {
    std::uint16_t model = 0;
    std::uint16_t formClassType = 0;  // 0 outside bark, 1 inside bark
    std::uint16_t validity = 0;       // 1 used
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::array<double, kVolumeEquationCoefficients> coefficients{};
};

// Equations 0-8: pulpwood cubic ob, cubic ib, green weight; sawtimber cubic
// ob, cubic ib, green weight; International 1/8, Doyle, Scribner.
struct VolumeEquationRecord {
    std::string name;
    std::uint16_t metricFlag = 0;  // the user entered metric values
    double formClassRatio = 1.075;
    std::array<VolumeEquationEntry, kVolumeEquationsPerRecord> equations{};
};

void DecodeVolumeEquationRecord(const unsigned char* bytes, VolumeEquationRecord& record);
void EncodeVolumeEquationRecord(const VolumeEquationRecord& record, unsigned char* bytes);
// Record index (0-99) of an open store; false when it cannot be read or written.
bool ReadVolumeEquationRecord(CFile& file, int index, VolumeEquationRecord& record);
bool WriteVolumeEquationRecord(CFile& file, int index, const VolumeEquationRecord& record);
// The record is in use: the 16-bit sum of the validity flags is not zero.
bool VolumeEquationRecordInUse(const VolumeEquationRecord& record);

// Unit kind of each equation for ChangeVolumeEquationCoefficientUnits:
// 0 cubic, 1 weight, 2 none (board feet).
int VolumeEquationUnitKind(int equation);
// Converts the coefficients of every equation of the record between English
// (direction 1: metric to English) and metric, as the editor shows them.
void ConvertVolumeEquationUnits(VolumeEquationRecord& record, int decimals, int direction);

// ---- VolumeRatioEquation.bin, version 1 ----
constexpr std::uint16_t kVolumeRatioEquationStoreVersion = 1;
constexpr std::uint32_t kVolumeRatioEquationRecordSize = 1198;
constexpr int kRatioEquationSlots = 9;         // 6 used, 3 reserved
constexpr int kRatioEquationsUsed = 6;
constexpr int kRatioEquationCoefficients = 7;  // a to e and two spares

// One base equation with its ratio equation (124 bytes).
struct VolumeRatioEquationEntry {
    std::uint16_t baseModel = 0;      // 0 power, 1 Honer
    std::uint16_t ratioModel = 0;     // 1 exponential, 2 height, other subtractive
    std::uint16_t formClassType = 0;
    std::uint16_t validity = 0;
    std::uint16_t heightSetting = 0;
    std::uint16_t ratioType = 0;      // 0 as measured, 1 top / ratio, 2 top and dbh / ratio
    std::array<double, kRatioEquationCoefficients> baseCoefficients{};
    std::array<double, kRatioEquationCoefficients> ratioCoefficients{};
};

// Equations 0-2 cubic ob, cubic ib, green weight (sawtimber and pulpwood);
// 3-5 International 1/8, Doyle, Scribner (sawtimber); 6-8 reserved.
struct VolumeRatioEquationRecord {
    std::string name;
    std::uint16_t metricFlag = 0;
    double barkRatio = 1.075;  // outside- over inside-bark form class and diameter
    double reserved = 0.0;
    std::array<VolumeRatioEquationEntry, kRatioEquationSlots> equations{};
};

void DecodeVolumeRatioEquationRecord(const unsigned char* bytes, VolumeRatioEquationRecord& record);
void EncodeVolumeRatioEquationRecord(const VolumeRatioEquationRecord& record, unsigned char* bytes);
bool ReadVolumeRatioEquationRecord(CFile& file, int index, VolumeRatioEquationRecord& record);
bool WriteVolumeRatioEquationRecord(CFile& file, int index, const VolumeRatioEquationRecord& record);
bool VolumeRatioEquationRecordInUse(const VolumeRatioEquationRecord& record);
// Unit kind of ratio equation 0-5 (0 cubic, 1 weight, 2 none).
int RatioEquationUnitKind(int equation);
// Converts the base coefficients (power model) and the ratio coefficient a of
// equations 0-5 between English and metric.
void ConvertRatioEquationUnits(VolumeRatioEquationRecord& record, int decimals, int direction);
