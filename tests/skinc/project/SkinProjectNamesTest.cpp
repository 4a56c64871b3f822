// File references of a skin project survive a save and a load byte for byte.
#include "skinc/project/CSkinProject.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessel;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

TEST(SkinProjectNames, ReferencesReadBackAsTheyWereSaved) {
    TempDir dir;
    const std::string latin1 = "caf\xE9.bmp"; // a Latin-1 name on disk
    const std::string doubled =
        "\xC3\x83\xC2\xA9.bmp"; // "Ã©.bmp": its Windows-1252 bytes are UTF-8
    writeFile(dir / latin1, "x");
    writeFile(dir / doubled, "x");
    CSkinProject project;
    project.folder = dir.str();
    project.backgroundFile = latin1;
    project.logoFile = doubled;
    ASSERT_TRUE(project.save());

    CSkinProject back;
    ASSERT_TRUE(back.load(dir.str()));
    EXPECT_EQ(back.backgroundFile, latin1);
    EXPECT_EQ(back.logoFile, doubled);
}

} // namespace
