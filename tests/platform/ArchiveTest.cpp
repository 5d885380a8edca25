#include "platform/Archive.h"
#include "platform/File.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

std::string Stored(const std::string& text) {
    std::string out;
    CArchive ar(&out);
    ar << text;
    return out;
}

}  // namespace

TEST(Archive, ElementsAreLittleEndianWithoutPadding) {
    std::string out;
    {
        CArchive ar(&out);
        ar << std::uint8_t{0xAB} << std::uint16_t{0x1234} << std::int16_t{-2}
           << std::uint32_t{0x01020304} << std::int32_t{-1} << 1.0f << -2.0;
    }
    EXPECT_EQ(out, Bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF,
                          0x00, 0x00, 0x80, 0x3F,                              // 1.0f
                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}));  // -2.0

    CArchive in(out.data(), out.size());
    std::uint8_t b; std::uint16_t w; std::int16_t sw; std::uint32_t d; std::int32_t sd; float f; double g;
    in >> b >> w >> sw >> d >> sd >> f >> g;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(sw, -2);
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_EQ(sd, -1);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(g, -2.0);
    EXPECT_EQ(in.RemainingBytes(), 0u);
}

TEST(Archive, FloatingPointBitPatternsSurvive) {
    const double values[] = {0.0, -0.0, 1e-310, std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity()};
    std::string out;
    {
        CArchive ar(&out);
        for (double v : values) ar << v << static_cast<float>(v);
    }
    CArchive in(out.data(), out.size());
    for (double v : values) {
        double d; float f;
        in >> d >> f;
        EXPECT_EQ(std::signbit(d), std::signbit(v));
        EXPECT_EQ(d, v);
        EXPECT_EQ(f, static_cast<float>(v));
    }
}

TEST(Archive, StringLengthPrefixForms) {
    struct Case { std::size_t length; std::string prefix; };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const std::string out = Stored(text);
        ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(out.substr(0, c.prefix.size()), c.prefix) << c.length;
        CArchive in(out.data(), out.size());
        std::string back;
        in >> back;
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(Archive, EightBitTextIsKeptByteForByte) {
    const std::string text = "Fr\xE9" "d\x80ric\x00z";
    const std::string withNul(text.data(), 10);
    const std::string out = Stored(withNul);
    CArchive in(out.data(), out.size());
    std::string back;
    in >> back;
    EXPECT_EQ(back, withNul);
}

TEST(Archive, WideFormStringsReadAsEightBit) {
    // "ab" in the wide form: 0xFF, 0xFFFE marker, length 2, two 2-byte characters.
    std::string wide = Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0});
    CArchive in(wide.data(), wide.size());
    std::string s;
    in >> s;
    EXPECT_EQ(s, "ab");

    // Latin-1 and Windows-1252 characters map to their 8-bit codes; others become '?'.
    std::string mixed = Bytes({0xFF, 0xFE, 0xFF, 0x03, 0xE9, 0x00, 0xAC, 0x20, 0x00, 0x4E});
    CArchive in2(mixed.data(), mixed.size());
    in2 >> s;
    EXPECT_EQ(s, "\xE9\x80?");

    // The wide length uses the longer forms too: 300 characters.
    std::string longWide = Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});
    for (int i = 0; i < 300; ++i) longWide += Bytes({'q', 0});
    CArchive in3(longWide.data(), longWide.size());
    in3 >> s;
    EXPECT_EQ(s, std::string(300, 'q'));
}

TEST(Archive, WrongModeRaisesTheModeException) {
    std::string out;
    CArchive storing(&out);
    std::uint8_t b = 0;
    try {
        storing >> b;
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    const std::string data = "x";
    CArchive loading(data.data(), data.size());
    try {
        loading << std::uint8_t{1};
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(Archive, ReadingPastTheEndRaisesEndOfFile) {
    const struct { std::string bytes; } cases[] = {
        {Bytes({0x01})},                    // a WORD from one byte
        {Bytes({0x05, 'a', 'b'})},          // a string shorter than its prefix
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},  // a huge length, never allocated
        {Bytes({0xFF, 0xFE, 0xFF, 0x03, 'a', 0})},             // a short wide string
    };
    for (const auto& c : cases) {
        CArchive in(c.bytes.data(), c.bytes.size());
        try {
            if (c.bytes.size() == 1) {
                std::uint16_t w;
                in >> w;
            } else {
                std::string s;
                in >> s;
            }
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(Archive, FileArchiveCrossesBufferBoundaries) {
    const auto path = (qvtest::MakeTempDir("archive") / "a.bin").string();
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store, 4096);
        for (std::uint32_t i = 0; i < 3000; ++i) ar << i << std::string(i % 7, 'k');
        ar.Close();
        EXPECT_TRUE(f.Close());
    }
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    CArchive ar(&f, CArchive::load, 4096);
    for (std::uint32_t i = 0; i < 3000; ++i) {
        std::uint32_t v;
        std::string s;
        ar >> v >> s;
        ASSERT_EQ(v, i);
        ASSERT_EQ(s, std::string(i % 7, 'k'));
    }
    EXPECT_EQ(ar.RemainingBytes(), 0u);
    std::uint8_t b;
    EXPECT_THROW(ar >> b, CArchiveException);
}

TEST(File, CheckedTransfersReportFailure) {
    const auto dir = qvtest::MakeTempDir("file");
    const auto path = (dir / "f.bin").string();
    CFile f;
    std::string err;
    EXPECT_FALSE(f.Open((dir / "missing" / "x.bin").string(), CFile::modeRead, &err));
    EXPECT_FALSE(err.empty());

    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_TRUE(f.Write("abcdef", 6));
    EXPECT_TRUE(f.Seek(2));
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 4u);  // a short read says how much it got
    EXPECT_EQ(std::string(buf, 4), "cdef");
    EXPECT_TRUE(f.Seek(0));
    EXPECT_TRUE(f.Write("XY", 2));
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_EQ(f.GetLength(), 6u);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(qvtest::ReadFileBytes(path), "XYcdef");

    // Opening without truncation keeps the data.
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 6u);
    f.Close();

    // Writing to a read-only handle fails rather than pretending.
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_FALSE(f.Write("zz", 2) && f.Flush());
    f.Close();
    EXPECT_TRUE(CFile::Remove(path));
    EXPECT_FALSE(CFile::Remove(path));
}
