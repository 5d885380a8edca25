// New files of the user's get 0666 less the umask, whichever writer makes
// them (each writes a temporary file and renames it into place): a cruise
// document, a workbook and a text file, under a private umask and a usual one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/model/QuorvelDoc.h"
#include "platform/UserFile.h"
#include "platform/FileModes.h"
#include "platform/XlsxWorkbook.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Sets the umask for as long as it lives.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : saved(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved); }
    mode_t saved;
};

TEST(NewFileModes, NewFilesKeepTheUmask) {
    for (const mode_t mask : {mode_t{077}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        const fs::path dir = qvtest::MakeTempDir("modes");
        const ScopedUmask scoped(mask);
        const unsigned expected = 0666 & ~mask;
        EXPECT_EQ(NewFileMode(), expected);

        CQuorvelDoc doc;
        doc.ResetDocumentDefaults(1);
        ASSERT_EQ(doc.WriteDocumentToPath((dir / "stand.qvd").string()), 1);
        EXPECT_EQ(ModeOf(dir / "stand.qvd"), expected);

        xlsx::Workbook book;
        book.AddSheet("Trees").SetText(0, 0, "DBH");
        std::string error;
        ASSERT_TRUE(book.SaveAs((dir / "trees.xlsx").string(), &error)) << error;
        EXPECT_EQ(ModeOf(dir / "trees.xlsx"), expected);

        ASSERT_TRUE(WriteUserFile(UserFileWriter::TextExport, (dir / "stand.qvr").string(),
                                  [](std::FILE* f) { return std::fputs("x\r\n", f) >= 0; }).Ok());
        EXPECT_EQ(ModeOf(dir / "stand.qvr"), expected);

        // A file that is replaced keeps its own permissions.
        fs::permissions(dir / "stand.qvr", fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(WriteUserFile(UserFileWriter::TextExport, (dir / "stand.qvr").string(),
                                  [](std::FILE* f) { return std::fputs("y\r\n", f) >= 0; }).Ok());
        EXPECT_EQ(ModeOf(dir / "stand.qvr"), 0600u);
    }
}

}  // namespace
