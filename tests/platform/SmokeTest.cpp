#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TestSupport, RootIsFreshFolderNamedByEnvironment) {
    const char* root = std::getenv("QUORVEL_ROOT");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(qvtest::TestRoot().string(), root);
    EXPECT_TRUE(std::filesystem::is_directory(qvtest::TestRoot()));
    auto a = qvtest::MakeTempDir("x");
    auto b = qvtest::MakeTempDir("x");
    EXPECT_NE(a, b);
}
