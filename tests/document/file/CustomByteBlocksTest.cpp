#include "document/file/CustomByteBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/document/ScratchTestSupport.h"

namespace {

double Ref(std::uint16_t count, std::uint32_t offset, std::uint8_t flag) {
    double cell = 0.0;
    EncodeCustomDataRef(&cell, count, offset, flag);
    return cell;
}

std::string Inline(const std::string& block) {
    std::string s(4, '\0');
    s[2] = static_cast<char>(block.size() & 0xFF);
    s[3] = static_cast<char>(block.size() >> 8);
    return s + block;
}

class CustomByteBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->SuppressMessages = 1;
        ASSERT_TRUE(doc->CustomDataFile2.IsOpen());
        doc->CustomDataWritePos = 0;
    }
    std::string Scratch() const { return qvtest::ReadFileBytes(doc->CustomDataFile.GetFilePath()); }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(CustomByteBlocksTest, LoadAppendsEntriesAndStoreWritesThemBack) {
    const std::string blocks[3] = {std::string(10, 'a'), std::string(20, '\0'), std::string(30, 'c')};
    std::string file;
    for (const auto& b : blocks) file += Inline(b);
    // The references as read from a file: their offsets belong to the old scratch file.
    double cells[3] = {Ref(10, 500, 0), Ref(20, 7, 0), Ref(30, 99999, 0)};

    CArchive in(file.data(), file.size());
    for (double& c : cells) LoadCustomBlobField(*doc, 5, c, in);
    EXPECT_EQ(in.RemainingBytes(), 0u);
    EXPECT_EQ(doc->CustomDataWritePos, 72);

    const std::uint32_t expectedOffsets[3] = {0, 14, 38};
    for (int i = 0; i < 3; ++i) {
        std::uint16_t count = 0;
        std::uint32_t offset = 0;
        std::uint8_t flag = 9;
        DecodeCustomDataRef(cells[i], &count, &offset, &flag);
        EXPECT_EQ(count, blocks[i].size());
        EXPECT_EQ(offset, expectedOffsets[i]);
        EXPECT_EQ(flag, 0);
    }
    const std::string scratch = Scratch();
    ASSERT_GE(scratch.size(), 72u);
    EXPECT_EQ(scratch.substr(14, 4), std::string("\x14\0\0\0", 4));
    EXPECT_EQ(scratch.substr(18, 20), blocks[1]);

    std::string out;
    {
        CArchive ar(&out);
        for (double c : cells) StoreCustomBlobField(*doc, 5, c, ar);
        ar.Close();
    }
    EXPECT_EQ(out, file);
}

TEST_F(CustomByteBlocksTest, EmptyRemovedAndOtherTypesMoveNoBytes) {
    struct Case {
        const char* name;
        int type;
        double cell;
        double afterLoad;
    };
    const double number = 123.25;
    const Case cases[] = {
        {"empty reference", 5, Ref(0, 40, 0), 0.0},
        {"removed block", 5, Ref(120, 0, 1), 0.0},
        {"numeric field", 0, number, number},
        {"reference bits in a text field", 1, Ref(10, 0, 0), Ref(10, 0, 0)},
    };
    for (const auto& c : cases) {
        std::string out;
        {
            CArchive ar(&out);
            StoreCustomBlobField(*doc, c.type, c.cell, ar);
            ar.Close();
        }
        EXPECT_TRUE(out.empty()) << c.name;

        const std::string next = "xyz";
        CArchive in(next.data(), next.size());
        double cell = c.cell;
        LoadCustomBlobField(*doc, c.type, cell, in);
        EXPECT_EQ(std::memcmp(&cell, &c.afterLoad, 8), 0) << c.name;
        EXPECT_EQ(in.RemainingBytes(), 3u) << c.name;
        EXPECT_EQ(doc->CustomDataWritePos, 0) << c.name;
    }
    EXPECT_TRUE(Scratch().empty());
}

TEST_F(CustomByteBlocksTest, DamagedInlineBlocksFailWithoutMovingTheEnd) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in the header", std::string("\0\0\x08", 3)},
        {"cut in the block", Inline("12345678").substr(0, 9)},
        {"length differs from the reference", Inline("1234567")},
    };
    for (const auto& c : cases) {
        CArchive in(c.bytes.data(), c.bytes.size());
        double cell = Ref(8, 0, 0);
        EXPECT_THROW(LoadCustomBlobField(*doc, 5, cell, in), CArchiveException) << c.name;
        EXPECT_EQ(doc->CustomDataWritePos, 0) << c.name;
    }
}

TEST_F(CustomByteBlocksTest, StoreOfAReferenceBeyondTheScratchFileFails) {
    std::string out;
    CArchive ar(&out);
    EXPECT_THROW(StoreCustomBlobField(*doc, 5, Ref(16, 4096, 0), ar), CArchiveException);
}

}  // namespace
