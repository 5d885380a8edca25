#pragma once
// Packings that carry a small code beside a value in one record field, bit
// flags of 16- and 32-bit words, the plot status byte, and 64-bit time values
// kept in double-declared fields.
//
// Byte code slot (low byte of the slot): bits 0-4 value 0..31, bits 5-7 code 0..7.
// Float code slot (integer part of a float): bits 0-9 value 0..1023, bits 10-15 code 0..63.
// Packing ORs the code in without clearing first; pack only code-free slots.
#include <cstdint>
#include <string>

// Byte code slots. Unpacking keeps only the value in the slot (everything
// above bit 4 is cleared, the high byte included).
void UnpackByteCode(std::uint16_t* slot, std::uint8_t* code);
void UnpackByteCodeUInt(std::uint32_t* slot, std::uint8_t* code);
// code may be null: then only the slot changes.
void UnpackByteCodeShort(std::int16_t* slot, std::uint8_t* code);
std::int32_t PackByteCodeInt(std::int32_t* slot, unsigned code);
std::uint16_t PackByteCodeUShort(std::uint16_t* slot, unsigned code);

// Float code slots. The float is truncated toward zero to a 32-bit integer.
void UnpackFloatCode(float* slot, std::uint8_t* code);
// code may be null: then only the float changes.
void UnpackFloatCodeOpt(float* slot, std::uint8_t* code);
void UnpackFloatCodeUShort(std::uint16_t* slot, std::uint8_t* code);
float PackFloatCode(float* slot, unsigned code);
// The slot goes through a float and back; values up to 65535 pass exactly.
std::int32_t PackFloatCodeInt(std::int32_t* slot, unsigned code);

// Bits, numbered from 0 (least significant). 16-bit forms: a bit number
// outside 0..15 leaves the value unchanged and tests as 0. 32-bit forms take
// the bit number modulo 32.
std::uint16_t SetBit16(std::uint16_t value, int n);
std::uint16_t ClearBit16(std::uint16_t value, int n);
int TestBit16(std::uint16_t value, int n);
// Sets when on is 1, clears otherwise.
std::uint16_t SetOrClearBit16(std::uint16_t value, int n, int on);
std::uint32_t SetBit32(std::uint32_t value, int n);
std::uint32_t ClearBit32(std::uint32_t value, int n);
int TestBit32(std::uint32_t value, std::int16_t n);
std::uint32_t SetOrClearBit32(std::uint32_t value, int n, int on);

// Plot status byte: bits 0-3 a value of the plot record, bit 6 (0x40)
// inactive, bit 7 (0x80) unvisited; the keep flag (1 kept, 0 deleted) is
// separate. Label index = 2 * bit6 + bit7, plus 4 when deleted (keep < 1).
constexpr std::uint8_t PlotStatusInactive = 0x40;
constexpr std::uint8_t PlotStatusUnvisited = 0x80;

// Returns the label index 0..7; stores its text when label is not null.
int FormatPlotStatusLabel(int keep, std::uint8_t status, std::string* label);
// The label text of an index 0..7 ("" outside).
const char* PlotStatusLabelText(int index);
// Builds keep flag and status byte from a label index 0..7 and a 4-bit value;
// returns status.
std::uint8_t* EncodePlotStatus(int choice, std::uint8_t value, int* keep, std::uint8_t* status);

// 64-bit time values in double-declared fields: the 8 bytes are copied
// unchanged, never used as a floating-point number.
void* StoreInt64Bytes(std::int64_t value, void* destination);
std::int64_t DoubleBitsToInt64(double value);
