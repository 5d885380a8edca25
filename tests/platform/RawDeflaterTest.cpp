// The raw deflater: pieces deflated apart and joined inflate (with zlib) to
// the data they were made from, as one stream that ends exactly at its end;
// a stream fed in parts does the same; the checksum is zip's.
#include "platform/RawDeflater.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Inflates a raw deflate stream; "!" and a reason when it is not one whole
// stream (an error, an end before the last byte, or no end at all).
std::string Inflate(const std::string& deflated) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return "!init";
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    zs.avail_in = static_cast<uInt>(deflated.size());
    char buffer[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        result = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - zs.avail_out);
        if (result == Z_BUF_ERROR && zs.avail_in == 0) break;
    }
    const bool ended = result == Z_STREAM_END && zs.avail_in == 0;
    inflateEnd(&zs);
    return ended ? out : "!" + std::to_string(result) + " left " + std::to_string(zs.avail_in);
}

std::string Markup(int rows) {
    std::string x;
    for (int r = 1; r <= rows; ++r)
        x += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 0.37) + "</v></c><c t=\"s\"><v>" +
             std::to_string(r % 17) + "</v></c></row>";
    return x;
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

struct PiecesCase {
    const char* name;
    std::vector<std::string> pieces;
};

TEST(RawDeflater, PiecesDeflatedApartJoinIntoOneStreamAtEveryLevel) {
    const std::string markup = Markup(20000);
    const std::vector<PiecesCase> cases = {
        {"one empty piece", {""}},
        {"one small piece", {"abc"}},
        {"empty pieces around and between", {"", markup.substr(0, 5000), "", "", markup.substr(5000, 9000), ""}},
        {"markup in uneven pieces", {markup.substr(0, 1), markup.substr(1, 300000), markup.substr(300001)}},
        {"data that does not compress", {RandomBytes(300000, 1), RandomBytes(70000, 2), "tail"}},
        {"a repeat that reaches across a piece's start", {std::string(100000, 'x'), std::string(100000, 'x')}},
    };
    for (int level = 0; level <= 3; ++level) {
        platform::RawDeflater deflater(level);
        for (const PiecesCase& c : cases) {
            std::string joined, whole;
            for (std::size_t i = 0; i < c.pieces.size(); ++i) {
                std::string_view deflated;
                ASSERT_TRUE(deflater.Piece(c.pieces[i], i + 1 == c.pieces.size(), deflated)) << c.name;
                joined.append(deflated);
                whole += c.pieces[i];
            }
            const std::string back = Inflate(joined);
            EXPECT_TRUE(back == whole) << c.name << " at level " << level << ": " << back.substr(0, 40);
        }
    }
    EXPECT_THROW(platform::RawDeflater(4), std::invalid_argument);
}

// A piece deflated again by the same deflater comes out the same: nothing of
// an earlier piece is carried into the next, so the output does not depend
// on which thread's deflater made it.
TEST(RawDeflater, APieceDoesNotDependOnWhatTheDeflaterDidBefore) {
    const std::string markup = Markup(5000);
    platform::RawDeflater fresh, used;
    std::string_view deflated;
    ASSERT_TRUE(fresh.Piece(markup, false, deflated));
    const std::string first(deflated);
    ASSERT_TRUE(used.Piece(RandomBytes(200000, 3), true, deflated));
    ASSERT_TRUE(used.Piece(Markup(7000), false, deflated));
    ASSERT_TRUE(used.Piece(markup, false, deflated));
    EXPECT_TRUE(first == deflated);
    // Markup compresses well at the level the workbook uses, as well as at
    // the slowest level.
    EXPECT_LT(first.size(), markup.size() / 4);
    platform::RawDeflater slowest(3);
    ASSERT_TRUE(slowest.Piece(markup, false, deflated));
    EXPECT_LT(static_cast<double>(first.size()), deflated.size() * 1.02);
}

// At levels 1 and 2 a piece is deflated over a history of NUL bytes: one
// that holds NUL bytes itself (which would refer to that history) is
// deflated without it, and inflates with no dictionary at every level.
TEST(RawDeflater, APieceHoldingNulBytesInflatesWithoutADictionary) {
    const std::string nuls = std::string(300, '\0') + "abc" + std::string(5000, '\0') + Markup(50);
    for (int level = 0; level <= 3; ++level) {
        platform::RawDeflater deflater(level);
        std::string_view deflated;
        ASSERT_TRUE(deflater.Piece(nuls, true, deflated));
        EXPECT_TRUE(Inflate(std::string(deflated)) == nuls) << "level " << level;
    }
}

// The bytes are a function of the data alone, not of where the deflater's
// state lies in memory: deflaters made one after another, each with a block
// of 64 KiB kept between it and the next, all give the same bytes for a
// sheet's closing markup as its last piece. At levels 1 and 2 the compressor
// looked for matches before the data's start, among the state's own
// pointers, and found a longer one in it for about one place in 256.
TEST(RawDeflater, ALastPieceComesOutTheSameWhereverTheDeflaterLies) {
    const std::string tail = "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    std::string first;
    std::vector<std::unique_ptr<char[]>> spacers;
    int differing = 0;
    for (int i = 0; i < 2048; ++i) {
        {
            platform::RawDeflater deflater;
            std::string_view deflated;
            ASSERT_TRUE(deflater.Piece(tail, true, deflated));
            if (i == 0) first = deflated;
            differing += deflated != first;
        }
        spacers.push_back(std::make_unique_for_overwrite<char[]>(65536));
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Inflate(first), tail);
}

TEST(RawDeflater, AStreamFedInPartsInflatesToTheWholeData) {
    const std::vector<std::vector<std::string>> feeds = {
        {},
        {"", ""},
        {Markup(3000)},
        {Markup(10), RandomBytes(600000, 4), "", Markup(20000), "end"},
    };
    platform::RawDeflater deflater;
    for (const auto& parts : feeds) {
        std::string out, whole;
        const platform::RawDeflater::Emit emit = [&](const char* data, std::size_t size) { out.append(data, size); };
        deflater.Start();
        for (const std::string& p : parts) {
            ASSERT_TRUE(deflater.Feed(p.data(), p.size(), false, emit));
            whole += p;
        }
        ASSERT_TRUE(deflater.Feed(nullptr, 0, true, emit));
        EXPECT_TRUE(Inflate(out) == whole) << parts.size() << " parts";
    }
}

TEST(RawDeflater, ChecksumIsZipsAndContinuesAcrossParts) {
    // The published check value of CRC-32 (zip, gzip, PNG).
    EXPECT_EQ(platform::Crc32(0, "123456789"), 0xCBF43926u);
    EXPECT_EQ(platform::Crc32(0, ""), 0u);
    const std::string data = RandomBytes(1 << 20, 5) + Markup(1000);
    const std::uint32_t zlibs = static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), data.size()));
    EXPECT_EQ(platform::Crc32(0, data), zlibs);
    const std::string_view view(data);
    EXPECT_EQ(platform::Crc32(platform::Crc32(0, view.substr(0, 12345)), view.substr(12345)), zlibs);
}

}  // namespace
