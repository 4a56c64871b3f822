// The ".TXT" image lists of the earlier editor, with included lists.
#include "editor/model/ImageListReader.h"
#include "platform/ui/Prompter.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// splitLine cuts a line into image, info, sound and sound class. The cases show that the markers
// are found in any order, that the image is whatever comes before the first ';' even when that is
// empty, and that the class stays 'A' unless [SOUNDTYPE]= has a value.
TEST(ImageList, SplittingLines) {
    struct Case {
        std::string line, image, info, sound;
        char soundClass;
    };
    const Case cases[] = {
        {"a.jpg;[INFO]=Hello;[SOUND]=s.wav;[SOUNDTYPE]=B", "a.jpg", "Hello", "s.wav", 'B'},
        {"a.jpg;[INFO]=Hello", "a.jpg", "Hello", "", 'A'},
        {"a.jpg;[INFO]=Hello;[SOUND]=s.wav", "a.jpg", "Hello", "s.wav", 'A'},
        {"a.jpg", "a.jpg", "", "", 'A'},
        {"a.jpg;[INFO]=;[SOUND]=s.wav", "a.jpg", "", "s.wav", 'A'},         // empty info
        {"a.jpg;[SOUND]=s.wav", "a.jpg", "", "s.wav", 'A'},                 // no info marker
        {"a.jpg;[SOUND]=s.wav;[INFO]=late", "a.jpg", "late", "s.wav", 'A'}, // markers out of order
        {"a.jpg;[INFO]=x;[SOUND]=s.wav;[SOUNDTYPE]=", "a.jpg", "x", "s.wav",
         'A'}, // marker at the end
        {";[INFO]=only", "", "only", "", 'A'},
    };
    for (const Case& c : cases) {
        const auto parts = ImageListReader::splitLine(c.line);
        EXPECT_EQ(parts.image, c.image) << c.line;
        EXPECT_EQ(parts.info, c.info) << c.line;
        EXPECT_EQ(parts.sound, c.sound) << c.line;
        EXPECT_EQ(parts.soundClass, c.soundClass) << c.line;
    }
    // These name checks ignore case and refuse a name in which ".txt" is repeated or followed by
    // another suffix.
    EXPECT_TRUE(isImageListName("LIST.TXT"));
    EXPECT_TRUE(isImageListName("list.txt"));
    EXPECT_FALSE(isImageListName("a.txt.txt"));
    EXPECT_FALSE(isImageListName("list.txt.bak"));
}

TEST(ImageList, ReadsLinesUpToTheMarkerAndIncludesLists) {
    TempDir dir;
    const std::string lists = dir.str("lists");
    // Reading stops at the [CRC]= line, so after.jpg never appears. b.jp, the missing list and the
    // .doc list add nothing, and each [LIST]= line puts the included list's entries where that
    // line stood.
    writeFile(lists + "/main.txt", "/img/x.jpg\r\n"
                                   "a.jpg;[INFO]=Hello;[SOUND]=s.wav;[SOUNDTYPE]=B\r\n"
                                   "b.jp\r\n"
                                   "[LIST]=more.txt\r\n"
                                   "[LIST]=sub/deep.txt\r\n"
                                   "[LIST]=missing.txt\r\n"
                                   "[LIST]=notalist.doc\r\n"
                                   "c.jpg\r\n"
                                   "[CRC]=12345\r\n"
                                   "after.jpg\r\n");
    // The last line here has no line end, and it is absent from the expected result.
    writeFile(lists + "/more.txt", "x.jpg\r\n/abs/y.jpg\r\nlast-without-line-end.jpg");
    writeFile(lists + "/sub/deep.txt", "z.jpg\r\n");
    writeFile(lists + "/notalist.doc", "no.jpg\r\n");

    CShowList list;
    // This entry is gone after the read, so read replaces what the list held instead of appending
    // to it.
    list.add("/stale.jpg", "", "", 'A', 0, 0);
    ImageListReader().read(lists + "/main.txt", list);
    std::vector<std::string> images;
    for (std::size_t i = 0; i < list.count(); ++i)
        images.push_back(list.at(i)->image);
    // Entries of the top-level list are relative to its folder, as those of included lists are.
    EXPECT_EQ(images,
              (std::vector<std::string>{"/img/x.jpg", lists + "/a.jpg", lists + "/x.jpg",
                                        "/abs/y.jpg", lists + "/sub/z.jpg", lists + "/c.jpg"}));
    // The sound is resolved against the list's folder just as the image is.
    EXPECT_EQ(*list.at(1), CShowItem(lists + "/a.jpg", "Hello", lists + "/s.wav", 'B', 0, 0));
}

// b.txt includes a.txt and itself, yet only one.jpg and two.jpg are read, so a list that is
// already being read is not opened again.
TEST(ImageList, CyclesAndDepthEnd) {
    TempDir dir;
    writeFile(dir / "a.txt", "one.jpg\r\n[LIST]=b.txt\r\n");
    writeFile(dir / "b.txt", "two.jpg\r\n[LIST]=a.txt\r\n[LIST]=b.txt\r\n");
    CShowList list;
    ImageListReader().read(dir.str("a.txt"), list);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list.at(1)->image, dir.str("two.jpg"));

    // A chain deeper than the nesting limit stops there.
    for (int i = 0; i < 30; ++i)
        writeFile(dir / ("chain" + std::to_string(i) + ".txt"),
                  "img" + std::to_string(i) + ".jpg\r\n[LIST]=chain" + std::to_string(i + 1) +
                      ".txt\r\n");
    // Each chain file adds one image and names the next. kMaxNesting + 1 is the top list plus
    // kMaxNesting levels of inclusion, and the exact count also shows that the two earlier entries
    // were cleared.
    ImageListReader().read(dir.str("chain0.txt"), list);
    EXPECT_EQ(list.count(), static_cast<std::size_t>(ImageListReader::kMaxNesting + 1));
}

TEST(ImageList, OversizedListIsCutWithOneMessage) {
    TempDir dir;
    std::string big;
    while (big.size() < ImageListReader::kMaxListBytes + 1000)
        big += "picture.jpg\r\n";
    writeFile(dir / "big.txt", big);
    writeFile(dir / "main.txt", "[LIST]=big.txt\r\n[LIST]=big.txt\r\n");
    platform::ScriptedPrompter prompter;
    CShowList list;
    ImageListReader(&prompter).read(dir.str("main.txt"), list);
    // Each line is 13 bytes, so each cut copy keeps kMaxListBytes / 13 whole lines; a 130-byte
    // limit would keep 10. Both side-by-side inclusions are read, yet only one message is shown.
    EXPECT_EQ(list.count(), 2 * (ImageListReader::kMaxListBytes / 13));
    EXPECT_EQ(prompter.messageCount(), 1u);

    // A list that cannot be found still leaves the target empty.
    ImageListReader().read(dir.str("missing.txt"), list);
    EXPECT_EQ(list.count(), 0u);
}

} // namespace
