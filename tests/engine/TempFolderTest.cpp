// The tests' scratch folder: fresh and unique under the system's temporary directory, gone with
// everything in it at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsFreshAndGoesWithWhatItHolds) {
    fs::path first, inner;
    {
        const engine::testing::TempFolder a("holeshot-scratch"), b("holeshot-scratch");
        first = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().parent_path(), fs::temp_directory_path());
        EXPECT_EQ(a.path().filename().string().rfind("holeshot-scratch-", 0), 0u) << a.path();
        EXPECT_TRUE(fs::is_empty(a.path()));
        inner = a / "sub" / "file.txt";
        fs::create_directories(inner.parent_path());
        std::ofstream(inner) << "kept until the end";
    }
    EXPECT_FALSE(fs::exists(inner));
    EXPECT_FALSE(fs::exists(first));
}

}  // namespace
