#pragma once
// A document in a fresh instance, written to text by the ASCII writer, and
// the written lines split at CR LF.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestSupport.h"

namespace qvtest {

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSystem_ = MeasurementSystem;
        savedRunMode_ = RunMode;
        RunMode = 1;
        MeasurementSystem = 0;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
    }
    void TearDown() override {
        doc.reset();
        MeasurementSystem = savedSystem_;
        RunMode = savedRunMode_;
    }

    // Writes the document and returns the file's bytes; the result code goes to *result.
    std::string Write(int mode = 2, int selector = 0, int* result = nullptr, int categoryAOn = 0,
                      const std::uint8_t* categoryA = nullptr, int keepZeroDbhSecond = 1,
                      int keepZeroDbhFirst = 1, int clearStatus = 0, int carryDbh = 0) {
        const auto path = MakeTempDir("qvr") / "out.qvr";
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        EXPECT_NE(file, nullptr);
        doc->TextFile = file;
        static const std::uint8_t allB[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        const int r = WriteCruiseTextFile(*doc, mode, selector, categoryAOn, categoryA, 0,
                                          categoryA != nullptr ? allB : nullptr, keepZeroDbhSecond,
                                          keepZeroDbhFirst, clearStatus, carryDbh);
        doc->TextFile = nullptr;
        EXPECT_EQ(std::fclose(file), 0);
        if (result != nullptr) *result = r;
        else EXPECT_EQ(r, 0);
        return ReadFileBytes(path);
    }

public:
    // The lines of a written file; fails the test on a line end other than CR LF.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                ADD_FAILURE() << "text does not end in a line end";
                lines.push_back(text.substr(start));
                break;
            }
            EXPECT_TRUE(end > start && text[end - 1] == '\r') << "bare LF after: " << text.substr(start, end - start);
            const std::size_t stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
            EXPECT_EQ(text.substr(start, stop - start).find('\r'), std::string::npos);
            lines.push_back(text.substr(start, stop - start));
            start = end + 1;
        }
        return lines;
    }

    // Lines that begin with the prefix.
    static std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }

protected:
    InstanceFolders folders_;
    RecordingPresenter presenter_;
    std::unique_ptr<CQuorvelDoc> doc;
    int savedSystem_ = 0;
    int savedRunMode_ = 0;
};

}  // namespace qvtest
