#include <gtest/gtest.h>

#include <memory>

#include "document/file/CustomByteBlocks.h"
#include "document/model/QuorvelDoc.h"
#include "platform/Archive.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

class CustomDataStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->SuppressMessages = 0;
        doc->CustomDataWritePos = 0;
    }
    std::string ScratchPath() const { return doc->CustomDataFile.GetFilePath(); }
    std::string Scratch() const { return qvtest::ReadFileBytes(ScratchPath()); }
    void WriteScratch(const std::string& bytes) {
        ASSERT_TRUE(doc->CustomDataFile.SeekToBegin());
        ASSERT_TRUE(doc->CustomDataFile.Write(bytes.data(), bytes.size()));
        ASSERT_TRUE(doc->CustomDataFile.Flush());
    }
    double LoadBlock(const std::string& block, CArchive& ar) {
        double cell = 0.0;
        EncodeCustomDataRef(&cell, static_cast<std::uint16_t>(block.size()), 12345, 0);
        LoadCustomBlobField(*doc, 5, cell, ar);
        return cell;
    }
    std::string BlockOf(double cell) {
        std::string out;
        {
            CArchive ar(&out);
            StoreCustomBlobField(*doc, 5, cell, ar);
            ar.Close();
        }
        return out.substr(4);
    }

    qvtest::InstanceFolders folders;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(CustomDataStreamTest, StoreCopiesTheWholeScratchFile) {
    for (std::size_t size : {std::size_t{0}, std::size_t{5000}}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + 3);
        doc->CustomDataFile.SetLength(0);
        WriteScratch(content);
        std::string out;
        CArchive ar(&out);
        EXPECT_TRUE(doc->StoreCustomDataStream(ar));
        ar.Close();
        EXPECT_EQ(out, content) << size;
    }
    EXPECT_EQ(presenter.Count(), 0u);
}

// The load of the plots, strata and tract appends every referenced block to
// the scratch file at a new offset; the stream that follows must not move the
// bytes under those references.
TEST_F(CustomDataStreamTest, ReferencesStayValidAfterTheStream) {
    WriteScratch(std::string(9000, 'j'));  // left from an earlier document
    std::string file;
    {
        CArchive w(&file);
        for (const char* block : {"first block", "second"}) {
            const std::string b = block;
            w << std::uint16_t{0} << static_cast<std::uint16_t>(b.size());
            w.Write(b.data(), b.size());
        }
        // The stream: the old scratch file, whose layout differs from the new one.
        const std::string stream = std::string(4, '\x06') + "second" + std::string(4, '\x0b') + "first block" +
                                   std::string(3000, 's');
        w.Write(stream.data(), stream.size());
        w.Close();
    }
    CArchive ar(file.data(), file.size());
    const double first = LoadBlock("first block", ar);
    const double second = LoadBlock("second", ar);
    EXPECT_TRUE(doc->LoadCustomDataStream(ar));
    EXPECT_EQ(ar.RemainingBytes(), 0u);

    EXPECT_EQ(BlockOf(first), "first block");
    EXPECT_EQ(BlockOf(second), "second");
    EXPECT_EQ(Scratch().size(), static_cast<std::size_t>(doc->CustomDataWritePos));

    // Stored again, the stream is exactly the blocks of this document.
    std::string out;
    CArchive again(&out);
    EXPECT_TRUE(doc->StoreCustomDataStream(again));
    again.Close();
    EXPECT_EQ(out, Scratch());
}

TEST_F(CustomDataStreamTest, EmptyStreamLoads) {
    const std::string none;
    CArchive ar(none.data(), 0);
    EXPECT_TRUE(doc->LoadCustomDataStream(ar));
    EXPECT_TRUE(Scratch().empty());
}

TEST_F(CustomDataStreamTest, FailuresReportTheirNumberUnlessSuppressed) {
    doc->CustomDataFile.Close();
    const std::string bytes = "abc";
    for (int suppress : {0, 1}) {
        presenter.Clear();
        doc->SuppressMessages = suppress;
        std::string out;
        CArchive store(&out);
        EXPECT_FALSE(doc->StoreCustomDataStream(store));
        CArchive load(bytes.data(), bytes.size());
        EXPECT_FALSE(doc->LoadCustomDataStream(load));
        if (suppress) {
            EXPECT_EQ(presenter.Count(), 0u);
        } else {
            ASSERT_EQ(presenter.Count(), 2u);
            EXPECT_EQ(presenter.Boxes()[0].text,
                      "An unrecoverable error (1) was encountered while storing the document custom data");
            EXPECT_EQ(presenter.Boxes()[1].text,
                      "An unrecoverable error (3) was encountered while restoring the document custom data");
        }
    }
}

TEST_F(CustomDataStreamTest, ArchiveErrorOnStoreIsNumberTwo) {
    WriteScratch("data");
    const std::string bytes = "abc";
    CArchive loading(bytes.data(), bytes.size());
    EXPECT_FALSE(doc->StoreCustomDataStream(loading));  // the archive refuses the bytes
    ASSERT_EQ(presenter.Count(), 1u);
    EXPECT_EQ(presenter.LastText(),
              "An unrecoverable error (2) was encountered while storing the document custom data");
}

}  // namespace
