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

// The count comes from the settings file: within [100,000, 10,000,000] a
// digest is checked (the keys below are Python's hashlib.pbkdf2_hmac for
// "open sesame" and the salt 00..0f); outside it, it is refused uncomputed,
// so a 1-round digest does not verify and 2^31-1 rounds end at once.
TEST(PasswordHash, OnlyCountsWithinTheRangeAreChecked) {
    const std::string salt = "$000102030405060708090a0b0c0d0e0f$";
    const std::string key100000 = "63786974f6be8b6bf76b56780cd622095eb7ca7cdf0bfa7b1bce77826299d9a8";
    const std::string key1 = "c8eafb11e311eff3c168b5cabe960581692641c9a5e9317c92b93e1cb6c55fce";
    const struct {
        const char* what;
        std::string digest;
        bool verifies, current;
    } cases[] = {
        {"100,000 rounds", "pbkdf2-sha256$100000" + salt + key100000, true, true},
        {"1 round", "pbkdf2-sha256$1" + salt + key1, false, false},
        {"99,999 rounds", "pbkdf2-sha256$99999" + salt + key100000, false, false},
        {"10,000,001 rounds", "pbkdf2-sha256$10000001" + salt + key100000, false, true},
        {"2^31-1 rounds", "pbkdf2-sha256$2147483647" + salt + key100000, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsPasswordHash(c.digest)) << c.what;
        EXPECT_EQ(VerifyPasswordHash(c.digest, "open sesame"), c.verifies) << c.what;
        EXPECT_EQ(MatchesKeptPassword(c.digest, "open sesame"), c.verifies) << c.what;
        EXPECT_EQ(PasswordHashIsCurrent(c.digest), c.current) << c.what;
    }
    EXPECT_TRUE(PasswordHashIsCurrent(HashPassword("x")));
}

TEST(PasswordHash, AKeptClearPasswordIsComparedWhole) {
    const struct {
        const char* kept;
        const char* typed;
        bool match;
    } cases[] = {
        {"", "", true},           {"", "x", false},         {"Tall Pine", "Tall Pine", true},
        {"Tall Pine", "tall Pine", false}, {"Tall Pine", "Tall Pinf", false}, {"Tall Pine", "Tall Pin", false},
        {"Tall Pine", "Tall Pine ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesKeptPassword(c.kept, c.typed), c.match) << c.kept << " / " << c.typed;
        EXPECT_EQ(SecretsEqual(c.kept, c.typed), std::string(c.kept) == c.typed) << c.kept << " / " << c.typed;
    }
}

TEST(PrivateFile, IsOwnerOnlyAndReplacesTheOldContents) {
    const fs::path dir = qvtest::MakeTempDir("private");
    const std::string path = (dir / "secret").string();
    ASSERT_TRUE(WritePrivateFile(path, "first").Ok());
    // A secret an older version left readable by others is closed again.
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(WritePrivateFile(path, "second").Ok());
    EXPECT_EQ(ReadPrivateFile(path), "second");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "a temporary file stayed";
    EXPECT_EQ(ReadPrivateFile((dir / "missing").string()), "");
}

TEST(PrivateFile, WriteBelowARegularFileFailsAndLeavesNothing) {
    const fs::path dir = qvtest::MakeTempDir("private");
    qvtest::WriteFileBytes(dir / "plain", "x");
    EXPECT_FALSE(WritePrivateFile((dir / "plain" / "secret").string(), "pw").Ok());
    EXPECT_EQ(qvtest::ReadFileBytes(dir / "plain"), "x");
}
