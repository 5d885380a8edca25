#include "core/BitFields.h"

#include <bit>
#include <cstring>

namespace {

// Float to 32-bit integer, truncating toward zero. Values without a 32-bit
// integer part (NaN, out of range) give INT32_MIN, the processor's own
// answer, instead of undefined behaviour.
std::int32_t TruncToInt32(float f) {
    if (!(f > -2147483904.0f && f < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(f);
}

constexpr const char* kPlotStatusLabels[8] = {
    "Keep - Active - Visited",      "Keep - Active - Unvisited",
    "Keep - Inactive - Visited",    "Keep - Inactive - Unvisited",
    "Deleted - Active - Visited",   "Deleted - Active - Unvisited",
    "Deleted - Inactive - Visited", "Deleted - Inactive - Unvisited",
};

}  // namespace

void UnpackByteCode(std::uint16_t* slot, std::uint8_t* code) {
    const std::uint8_t low = static_cast<std::uint8_t>(*slot & 0xFF);
    *code = static_cast<std::uint8_t>(low >> 5);
    *slot = static_cast<std::uint16_t>(low & 31);
}

void UnpackByteCodeUInt(std::uint32_t* slot, std::uint8_t* code) {
    const std::uint8_t low = static_cast<std::uint8_t>(*slot & 0xFF);
    *code = static_cast<std::uint8_t>(low >> 5);
    *slot = low & 31u;
}

void UnpackByteCodeShort(std::int16_t* slot, std::uint8_t* code) {
    const std::uint8_t low = static_cast<std::uint8_t>(*slot & 0xFF);
    if (code) *code = static_cast<std::uint8_t>(low >> 5);
    *slot = static_cast<std::int16_t>(low & 31);
}

std::int32_t PackByteCodeInt(std::int32_t* slot, unsigned code) {
    *slot = static_cast<std::int32_t>(static_cast<std::uint32_t>(*slot) | (code * 32u));
    return *slot;
}

std::uint16_t PackByteCodeUShort(std::uint16_t* slot, unsigned code) {
    *slot = static_cast<std::uint16_t>(*slot | (code * 32u));
    return *slot;
}

void UnpackFloatCodeOpt(float* slot, std::uint8_t* code) {
    const std::int32_t i = TruncToInt32(*slot);
    if (code) *code = static_cast<std::uint8_t>((i >> 10) & 63);
    *slot = static_cast<float>(i & 1023);
}

void UnpackFloatCode(float* slot, std::uint8_t* code) { UnpackFloatCodeOpt(slot, code); }

void UnpackFloatCodeUShort(std::uint16_t* slot, std::uint8_t* code) {
    if (code) *code = static_cast<std::uint8_t>((*slot >> 10) & 63);
    *slot = static_cast<std::uint16_t>(*slot & 1023);
}

float PackFloatCode(float* slot, unsigned code) {
    const std::uint32_t i = static_cast<std::uint32_t>(TruncToInt32(*slot));
    *slot = static_cast<float>(static_cast<std::int32_t>(i | (code * 1024u)));
    return *slot;
}

std::int32_t PackFloatCodeInt(std::int32_t* slot, unsigned code) {
    float f = static_cast<float>(static_cast<std::uint32_t>(*slot));
    PackFloatCode(&f, code);
    *slot = TruncToInt32(f);
    return *slot;
}

std::uint16_t SetBit16(std::uint16_t value, int n) {
    if (n < 0 || n > 15) return value;
    return static_cast<std::uint16_t>(value | (1u << n));
}

std::uint16_t ClearBit16(std::uint16_t value, int n) {
    if (n < 0 || n > 15) return value;
    return static_cast<std::uint16_t>(value & ~(1u << n));
}

int TestBit16(std::uint16_t value, int n) {
    if (n < 0 || n > 15) return 0;
    return (value >> n) & 1;
}

std::uint16_t SetOrClearBit16(std::uint16_t value, int n, int on) {
    return on == 1 ? SetBit16(value, n) : ClearBit16(value, n);
}

std::uint32_t SetBit32(std::uint32_t value, int n) { return value | (1u << (n & 31)); }

std::uint32_t ClearBit32(std::uint32_t value, int n) { return value & ~(1u << (n & 31)); }

int TestBit32(std::uint32_t value, std::int16_t n) { return static_cast<int>((value >> (n & 31)) & 1u); }

std::uint32_t SetOrClearBit32(std::uint32_t value, int n, int on) {
    return on == 1 ? SetBit32(value, n) : ClearBit32(value, n);
}

const char* PlotStatusLabelText(int index) {
    return index >= 0 && index < 8 ? kPlotStatusLabels[index] : "";
}

int FormatPlotStatusLabel(int keep, std::uint8_t status, std::string* label) {
    int index = 2 * ((status >> 6) & 1) + ((status >> 7) & 1);
    if (keep < 1) index += 4;
    if (label) *label = kPlotStatusLabels[index];
    return index;
}

std::uint8_t* EncodePlotStatus(int choice, std::uint8_t value, int* keep, std::uint8_t* status) {
    *keep = choice <= 3 ? 1 : 0;
    std::uint8_t s = static_cast<std::uint8_t>(value & 15);
    switch (choice) {
    case 1:
    case 5: s |= PlotStatusUnvisited; break;
    case 2:
    case 6: s |= PlotStatusInactive; break;
    case 3:
    case 7: s |= PlotStatusInactive | PlotStatusUnvisited; break;
    default: break;
    }
    *status = s;
    return status;
}

void* StoreInt64Bytes(std::int64_t value, void* destination) {
    std::memset(destination, 0, 8);
    std::memcpy(destination, &value, 8);
    return destination;
}

std::int64_t DoubleBitsToInt64(double value) { return std::bit_cast<std::int64_t>(value); }
