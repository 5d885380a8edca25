#include "platform/Secrets.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(PasswordHash, VerifiesOnlyTheSamePasswordAndSaltsEachDigest) {
    const std::string digest = HashPassword("Tall Pine 42");
    EXPECT_TRUE(IsPasswordHash(digest));
    EXPECT_EQ(digest.find("Tall Pine"), std::string::npos);
    EXPECT_TRUE(VerifyPasswordHash(digest, "Tall Pine 42"));
    EXPECT_FALSE(VerifyPasswordHash(digest, "tall pine 42"));
    EXPECT_FALSE(VerifyPasswordHash(digest, ""));
    // A fresh salt each time: equal passwords do not show as equal digests.
    EXPECT_NE(HashPassword("Tall Pine 42"), digest);
}

TEST(PasswordHash, ClearTextsAndDamagedDigestsAreNotDigests) {
    const std::string digest = HashPassword("x");
    const std::string damaged[] = {
        "",  "secret", "pbkdf2-sha256$100000$zz$00", digest.substr(0, digest.size() - 2),
        "pbkdf2-sha1" + digest.substr(13), "pbkdf2-sha256$0" + digest.substr(digest.find('$', 14)),
    };
    for (const std::string& text : damaged) {
        EXPECT_FALSE(IsPasswordHash(text)) << text;
        EXPECT_FALSE(VerifyPasswordHash(text, text)) << text;
    }
}

TEST(PrivateFile, IsOwnerOnlyAndReplacesTheOldContents) {
    const fs::path dir = qvtest::MakeTempDir("private");
    const std::string path = (dir / "secret").string();
    ASSERT_TRUE(WritePrivateFile(path, "first"));
    ASSERT_TRUE(WritePrivateFile(path, "second"));
    EXPECT_EQ(ReadPrivateFile(path), "second");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(ReadPrivateFile((dir / "missing").string()), "");
}

TEST(PrivateFile, WriteBelowARegularFileFailsAndLeavesNothing) {
    const fs::path dir = qvtest::MakeTempDir("private");
    qvtest::WriteFileBytes(dir / "plain", "x");
    EXPECT_FALSE(WritePrivateFile((dir / "plain" / "secret").string(), "pw"));
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "plain"), "x");
}
