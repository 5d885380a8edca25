#include "document/model/SmallRecords.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

template <typename R>
std::string Store(R& r) {
    std::string out;
    CArchive ar(&out);
    r.Serialize(ar);
    return out;
}

template <typename R>
void Load(R& r, const std::string& bytes, std::uint64_t* remaining = nullptr) {
    CArchive in(bytes.data(), bytes.size());
    r.Serialize(in);
    if (remaining) *remaining = in.RemainingBytes();
}

std::string Le(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}

}  // namespace

TEST(PolygonRingOrHoleQV, ThreeVertexRingIsCountKindThenPairs) {
    PolygonRingOrHoleQV ring;
    ring.kind = 1;
    ring.pointCount = 3;
    ring.x = {1.0, 2.0, 3.0};
    ring.y = {-1.0, -2.0, -3.0};
    const std::string b = Store(ring);
    ASSERT_EQ(b.size(), 53u);
    EXPECT_EQ(b.substr(0, 5), Bytes({3, 0, 0, 0, 1}));
    EXPECT_EQ(b.substr(5, 16), Le(1.0) + Le(-1.0));  // x then y, vertex by vertex
    EXPECT_EQ(b.substr(37, 16), Le(3.0) + Le(-3.0));

    PolygonRingOrHoleQV loaded;
    std::uint64_t remaining = 1;
    Load(loaded, b, &remaining);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(loaded.kind, 1);
    EXPECT_EQ(loaded.pointCount, 3);
    EXPECT_EQ(loaded.x, ring.x);
    EXPECT_EQ(loaded.y, ring.y);

    loaded.Clear();
    EXPECT_EQ(loaded.kind, 0);
    EXPECT_EQ(loaded.pointCount, 0);
    EXPECT_TRUE(loaded.x.empty() && loaded.y.empty());
}

TEST(PolygonRingOrHoleQV, CountBelowOneLoadsWithoutArraysAndStoresZero) {
    for (std::int32_t count : {0, -1, -70000}) {
        SCOPED_TRACE(count);
        std::string b;
        {
            CArchive ar(&b);
            ar << count << std::uint8_t{2};
        }
        PolygonRingOrHoleQV ring;
        ring.pointCount = 2;  // arrays held before are replaced
        ring.x = {5.0, 6.0};
        ring.y = {7.0, 8.0};
        std::uint64_t remaining = 1;
        Load(ring, b, &remaining);
        EXPECT_EQ(remaining, 0u);
        EXPECT_EQ(ring.pointCount, 0);
        EXPECT_EQ(ring.kind, 2);
        EXPECT_TRUE(ring.x.empty() && ring.y.empty());
        EXPECT_EQ(Store(ring), Bytes({0, 0, 0, 0, 2}));
    }
}

TEST(PolygonRingOrHoleQV, ShortOrDamagedStreamRaisesEndOfFile) {
    PolygonRingOrHoleQV ring;
    ring.pointCount = 3;
    ring.x = {1, 2, 3};
    ring.y = {4, 5, 6};
    const std::string good = Store(ring);
    std::string huge = good;
    huge[3] = 0x7F;  // 2 billion vertices announced, three present
    for (const std::string& b : {good.substr(0, good.size() - 1), huge}) {
        PolygonRingOrHoleQV loaded;
        try {
            Load(loaded, b);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST(TreeExtraBytes, StoresPresentLengthAndBlock) {
    TreeExtraBytes none;
    EXPECT_EQ(Store(none), Bytes({1, 0}));

    TreeExtraBytes full;
    full.length = 255;
    for (int i = 0; i < 255; ++i) full.bytes.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string b = Store(full);
    ASSERT_EQ(b.size(), 257u);
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), 255);
    EXPECT_EQ(static_cast<unsigned char>(b[256]), 1);

    TreeExtraBytes loaded;
    std::uint64_t remaining = 1;
    Load(loaded, b, &remaining);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(loaded.present, 1);
    EXPECT_EQ(loaded.length, 255);
    EXPECT_EQ(loaded.bytes, full.bytes);

    loaded.present = 7;
    loaded.Clear();
    EXPECT_EQ(loaded.length, 0);
    EXPECT_TRUE(loaded.bytes.empty());
    EXPECT_EQ(loaded.present, 7);  // Clear leaves present alone
}

TEST(TreeExtraBytes, LoadingClearsFirstAndReadsOnlyWhatPresentAnnounces) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t remaining;  // of the stream after the record
        std::uint8_t length;
    };
    const Case cases[] = {
        // Another writer's present 0 has no length byte behind it.
        {"present 0", Bytes({0, 0xAA}), 1, 0},
        {"empty block", Bytes({1, 0, 0xAA}), 1, 0},
        {"two bytes", Bytes({1, 2, 9, 8, 0xAA}), 1, 2},
        {"present other than 1", Bytes({5, 1, 3}), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeExtraBytes r;
        r.present = 0;
        r.length = 3;
        r.bytes = {1, 2, 3};
        std::uint64_t remaining = 99;
        Load(r, c.bytes, &remaining);
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(r.present, 1);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.bytes.size(), c.length);
    }
    TreeExtraBytes r;
    EXPECT_THROW(Load(r, Bytes({1, 4, 1, 2})), CArchiveException);
}

TEST(CustomDataRef, PacksLittleEndianIntoBytes0To6AndKeepsByte7) {
    struct Case {
        std::uint16_t byteCount;
        std::uint32_t storeOffset;
        std::uint8_t refFlag;
        unsigned char byte7;
        std::string expected;
    };
    const Case cases[] = {
        {300, 70000, 0, 0, Bytes({0x2C, 0x01, 0x70, 0x11, 0x01, 0x00, 0x00, 0x00})},
        {0xFFFF, 0xFFFFFFFFu, 0xFF, 0x5A, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x5A})},
        {1, 0x01020304, 2, 0xC3, Bytes({0x01, 0x00, 0x04, 0x03, 0x02, 0x01, 0x02, 0xC3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeOffset);
        unsigned char raw[8] = {0, 0, 0, 0, 0, 0, 0, c.byte7};
        double cell = 0.0;
        std::memcpy(&cell, raw, 8);
        EncodeCustomDataRef(&cell, c.byteCount, c.storeOffset, c.refFlag);
        std::string got(8, '\0');
        std::memcpy(got.data(), &cell, 8);
        EXPECT_EQ(got, c.expected);

        std::uint16_t count = 0;
        std::uint32_t offset = 0;
        std::uint8_t flag = 0;
        DecodeCustomDataRef(cell, &count, &offset, &flag);
        EXPECT_EQ(count, c.byteCount);
        EXPECT_EQ(offset, c.storeOffset);
        EXPECT_EQ(flag, c.refFlag);
    }
}
