#include "core/BitFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(BitFieldsTest, ByteCodeUnpackReadsOnlyTheLowByte) {
    // 0x01E5: high byte 0x01 is dropped; low byte 111 00101 = code 7, value 5.
    std::uint16_t s16 = 0x01E5;
    std::uint8_t code = 0;
    UnpackByteCode(&s16, &code);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(s16, 5);

    std::uint32_t s32 = 0xABCD4Fu;  // low byte 010 01111
    UnpackByteCodeUInt(&s32, &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(s32, 15u);

    std::int16_t sh = static_cast<std::int16_t>(0xFF3F);  // negative; low byte 001 11111
    UnpackByteCodeShort(&sh, &code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(sh, 31);
    std::int16_t noCode = 0x00E5;
    UnpackByteCodeShort(&noCode, nullptr);
    EXPECT_EQ(noCode, 5);
}

TEST(BitFieldsTest, ByteCodePackOrsTheCodeIntoBitsFiveToSeven) {
    std::uint16_t u = 5;
    EXPECT_EQ(PackByteCodeUShort(&u, 7), 0xE5);
    EXPECT_EQ(u, 0xE5);
    EXPECT_EQ(PackByteCodeUShort(&u, 1), 0xE5);  // codes are OR-ed, not replaced

    std::int32_t i = 17;
    EXPECT_EQ(PackByteCodeInt(&i, 3), 0x71);
    EXPECT_EQ(i, 0x71);
    // Out-of-range codes spill upward; a 16-bit slot keeps only 16 bits.
    std::uint16_t big = 0;
    EXPECT_EQ(PackByteCodeUShort(&big, 0x800), 0);  // 0x800 * 32 = 0x10000
    std::int32_t spill = 0;
    EXPECT_EQ(PackByteCodeInt(&spill, 8), 0x100);

    // Every value and code survives a pack and unpack.
    for (unsigned value = 0; value < 32; ++value) {
        for (unsigned c = 0; c < 8; ++c) {
            std::uint16_t slot = static_cast<std::uint16_t>(value);
            PackByteCodeUShort(&slot, c);
            std::uint8_t got = 0xFF;
            UnpackByteCode(&slot, &got);
            ASSERT_EQ(got, c);
            ASSERT_EQ(slot, value);
        }
    }
}

struct FloatUnpackCase {
    float slot;
    int code;
    float value;
};

TEST(BitFieldsTest, FloatCodeUnpackTruncatesTowardZero) {
    const FloatUnpackCase cases[] = {
        {2059.7f, 2, 11.0f},         // 2059 = 2 * 1024 + 11
        {-1.5f, 63, 1023.0f},        // integer -1: all low bits set
        {-0.9f, 0, 0.0f},            // truncates to 0, not -1
        {1023.99f, 0, 1023.0f},
        {65535.0f, 63, 1023.0f},
        {65536.0f + 1024.0f * 5 + 7, 5, 7.0f},  // bits above 15 are ignored
        {0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        float f = c.slot;
        std::uint8_t code = 0xFF;
        UnpackFloatCode(&f, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(f, c.value);
        float g = c.slot;
        UnpackFloatCodeOpt(&g, nullptr);
        EXPECT_EQ(g, c.value);
    }
}

TEST(BitFieldsTest, FloatCodeUShortAndPackForms) {
    std::uint16_t s = 0x0C05;  // code 3, value 5
    UnpackFloatCodeUShort(&s, nullptr);
    EXPECT_EQ(s, 5);
    s = 0x0C05;
    std::uint8_t code = 0;
    UnpackFloatCodeUShort(&s, &code);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(s, 5);

    float f = 11.0f;
    EXPECT_EQ(PackFloatCode(&f, 2), 2059.0f);
    EXPECT_EQ(f, 2059.0f);
    float frac = 11.8f;  // the fraction goes: the slot holds whole numbers
    EXPECT_EQ(PackFloatCode(&frac, 1), 1035.0f);
    float ored = 2059.0f;
    EXPECT_EQ(PackFloatCode(&ored, 1), 3083.0f);  // code 2 | 1 = 3

    std::int32_t slot = 1023;
    EXPECT_EQ(PackFloatCodeInt(&slot, 63), 65535);
    EXPECT_EQ(slot, 65535);

    for (unsigned value : {0u, 1u, 512u, 1023u}) {
        for (unsigned c : {0u, 1u, 31u, 63u}) {
            float v = static_cast<float>(value);
            PackFloatCode(&v, c);
            std::uint8_t got = 0;
            UnpackFloatCode(&v, &got);
            ASSERT_EQ(got, c);
            ASSERT_EQ(v, static_cast<float>(value));
        }
    }
}

TEST(BitFieldsTest, FloatSlotsWithoutAnIntegerPartDoNotCrash) {
    float huge = 3.0e10f;
    std::uint8_t code = 0xFF;
    UnpackFloatCode(&huge, &code);  // INT32_MIN: code 0, value 0
    EXPECT_EQ(code, 0);
    EXPECT_EQ(huge, 0.0f);
    std::int32_t all = -1;  // taken as 4294967295, beyond a 32-bit integer part
    PackFloatCodeInt(&all, 0);
    EXPECT_EQ(all, INT32_MIN);
}

TEST(BitFieldsTest, Bits16) {
    EXPECT_EQ(TestBit16(0x8000, 15), 1);
    EXPECT_EQ(TestBit16(0x8000, 14), 0);
    EXPECT_EQ(TestBit16(0xFFFF, 16), 0);
    EXPECT_EQ(TestBit16(0xFFFF, 40), 0);
    EXPECT_EQ(SetBit16(0x0001, 4), 0x0011);
    EXPECT_EQ(SetBit16(0x0000, 15), 0x8000);
    EXPECT_EQ(ClearBit16(0xFFFF, 0), 0xFFFE);
    // Numbers beyond the word leave it unchanged, also at 32 and beyond where
    // a raw shift would wrap around to bit 0.
    for (int n : {16, 31, 32, 33, -1}) {
        EXPECT_EQ(SetBit16(0x1234, n), 0x1234) << n;
        EXPECT_EQ(ClearBit16(0x1234, n), 0x1234) << n;
    }
    EXPECT_EQ(SetOrClearBit16(0x0000, 3, 1), 0x0008);
    EXPECT_EQ(SetOrClearBit16(0x0008, 3, 0), 0x0000);
    EXPECT_EQ(SetOrClearBit16(0x0008, 3, 2), 0x0000);  // only 1 sets
}

TEST(BitFieldsTest, Bits32TakeTheNumberModulo32) {
    EXPECT_EQ(TestBit32(0x80000000u, 31), 1);
    EXPECT_EQ(TestBit32(0x80000000u, 30), 0);
    EXPECT_EQ(TestBit32(0x00000002u, 33), 1);
    EXPECT_EQ(SetBit32(0, 31), 0x80000000u);
    EXPECT_EQ(SetBit32(0, 32), 1u);
    EXPECT_EQ(ClearBit32(0xFFFFFFFFu, 63), 0x7FFFFFFFu);
    EXPECT_EQ(SetOrClearBit32(0, 5, 1), 0x20u);
    EXPECT_EQ(SetOrClearBit32(0x20u, 5, -1), 0u);
}

struct PlotStatusCase {
    int keep;
    std::uint8_t status;
    int index;
};

TEST(BitFieldsTest, PlotStatusLabels) {
    const PlotStatusCase cases[] = {
        {1, 0x00, 0}, {1, 0x80, 1}, {1, 0x40, 2}, {1, 0xC0, 3},
        {0, 0x00, 4}, {0, 0x8F, 5}, {0, 0x4A, 6}, {0, 0xC3, 7},
        {-3, 0x30, 4},  // bits 4-5 and 0-3 play no part; keep below 1 is deleted
        {2, 0xC0, 3},
    };
    for (const auto& c : cases) {
        std::string label = "unchanged";
        EXPECT_EQ(FormatPlotStatusLabel(c.keep, c.status, &label), c.index)
            << "keep " << c.keep << " status 0x" << std::hex << int(c.status);
        EXPECT_EQ(label, PlotStatusLabelText(c.index));
        EXPECT_EQ(FormatPlotStatusLabel(c.keep, c.status, nullptr), c.index);
    }
    std::string label;
    FormatPlotStatusLabel(0, 0xC3, &label);
    EXPECT_EQ(label, "Deleted - Inactive - Unvisited");
    FormatPlotStatusLabel(1, 0x80, &label);
    EXPECT_EQ(label, "Keep - Active - Unvisited");
    FormatPlotStatusLabel(0, 0x40, &label);
    EXPECT_EQ(label, "Deleted - Inactive - Visited");
}

struct EncodeCase {
    int choice;
    int keep;
    std::uint8_t status;
};

TEST(BitFieldsTest, EncodePlotStatusBuildsTheByteAndInvertsTheLabel) {
    const EncodeCase cases[] = {
        {0, 1, 0x0F}, {1, 1, 0x8F}, {2, 1, 0x4F}, {3, 1, 0xCF},
        {4, 0, 0x0F}, {5, 0, 0x8F}, {6, 0, 0x4F}, {7, 0, 0xCF},
        {8, 0, 0x0F}, {-1, 1, 0x0F},  // other choices: value only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        int keep = -7;
        std::uint8_t status = 0xFF;
        EXPECT_EQ(EncodePlotStatus(c.choice, 0x1F, &keep, &status), &status);  // value keeps 4 bits
        EXPECT_EQ(keep, c.keep);
        EXPECT_EQ(status, c.status);
        if (c.choice >= 0 && c.choice <= 7) {
            EXPECT_EQ(FormatPlotStatusLabel(keep, status, nullptr), c.choice);
        }
    }
}

TEST(BitFieldsTest, Int64TravelsInADoubleFieldUnchanged) {
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{1700000000}, std::int64_t{-1},
                           std::int64_t{0x7FF8000000000001}, INT64_MIN}) {
        double field = 123.0;
        EXPECT_EQ(StoreInt64Bytes(t, &field), &field);
        EXPECT_EQ(DoubleBitsToInt64(field), t);
    }
    unsigned char bytes[8];
    std::memset(bytes, 0xAA, sizeof bytes);
    StoreInt64Bytes(0x0102030405060708, bytes);
    const unsigned char littleEndian[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(bytes, littleEndian, 8), 0);
}

}  // namespace
