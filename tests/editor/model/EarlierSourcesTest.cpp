// Where the earlier formats' image sources and list entries point, and how much of a file is read.
#include "editor/model/CShowParam.h"
#include "editor/model/CShowProject.h"
#include "editor/model/EarlierShowFile.h"
#include "editor/model/ImageListReader.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace quillet;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::vector<std::string> imagesOf(const CShowList& list) {
    std::vector<std::string> images;
    for (std::size_t i = 0; i < list.count(); ++i)
        images.push_back(list.at(i)->image);
    return images;
}

// Runs the body with the working folder set to the given one, then goes back.
template <typename Body> void inWorkingFolder(const std::filesystem::path& folder, Body body) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    body();
    std::filesystem::current_path(before);
}

TEST(EarlierSources, AnAbsolutePosixSourceStaysAndARelativeOneFindsItsCase) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Old/Pics");
    EXPECT_EQ(completeImageSourcePath("/data/pics", "/home/Ann/Old/show.ini"), "/data/pics");
    EXPECT_EQ(completeImageSourcePath("/data/l.txt", "/home/Ann/Old/show.ini"), "/data/l.txt");
    EXPECT_EQ(completeImageSourcePath("PICS", dir.str("Old/show.ini")), dir.str("Old/Pics"));
    EXPECT_EQ(completeImageSourcePath(".\\pics", dir.str("Old/show.ini")), dir.str("Old/Pics"));
    EXPECT_EQ(completeImageSourcePath("\\pics", "C:\\Old\\show.ini"), "c:\\old\\pics");
}

TEST(EarlierSources, ListEntriesAndIncludesAreRelativeToTheList) {
    TempDir dir;
    const std::string lists = dir.str("lists");
    writeFile(lists + "/main.txt", "a.jpg\r\nImg\\B.jpg\r\n[LIST]=sub\\more.txt\r\n/abs/c.jpg\r\n");
    writeFile(lists + "/img/b.jpg", "x");
    writeFile(lists + "/sub/more.txt", "d.jpg\r\n");
    // A decoy beside the working folder: the earlier editor would have taken this one.
    writeFile(dir / "work/sub/more.txt", "decoy.jpg\r\n");
    CShowList list;
    inWorkingFolder(dir / "work", [&] { ImageListReader().read(lists + "/main.txt", list); });
    EXPECT_EQ(imagesOf(list), (std::vector<std::string>{lists + "/a.jpg", lists + "/img/b.jpg",
                                                        lists + "/sub/d.jpg", "/abs/c.jpg"}));
}

TEST(EarlierSources, HugeAndSpecialFilesAreReadOnlyAsFarAsTheFormatNeeds) {
    TempDir dir;
    // A list of three gigabytes (sparse): only its first 131,072 bytes are looked at.
    const auto list = dir / "big.txt";
    writeFile(list, "first.jpg\r\n");
    std::filesystem::resize_file(list, 3ull << 30);
    CShowList entries;
    ImageListReader().read(list.string(), entries);
    ASSERT_GE(entries.count(), 1u);
    EXPECT_EQ(entries.at(0)->image, dir.str("first.jpg"));

    const auto show = dir / "big.ini";
    writeFile(show, "x\r\n");
    std::filesystem::resize_file(show, 3ull << 30);
    EXPECT_FALSE(isEarlierShowFile(show.string()));
    CShowProject project;
    EXPECT_FALSE(importEarlierShowFile(show.string(), project));

    const auto fifo = dir / "pipe.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(isEarlierShowFile(fifo.string()));
    EXPECT_FALSE(isEarlierShowFile("/dev/zero"));
}

} // namespace
