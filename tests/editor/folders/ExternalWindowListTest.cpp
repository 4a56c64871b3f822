/*
 * Exercises CExternalWindowList, which starts one separate program per folder and keeps a numbered
 * list of them. Each start takes the next number and passes the arguments "-F" and "[n]folder". A
 * folder that is already open is shown instead of started again. An OnFolderExit message on the
 * folder channel removes that window's entry. The fixture wires the list to a
 * LocalFolderMessageChannel and to a start function that only records, so the tests can read the
 * arguments of each start, the messages heard on the channel and the counts reported after each
 * change. Further tests cover the cascade positions of arrange, a list that sends through its own
 * paced sender, and the parsing of "[n]folder" entries.
 */
#include "editor/folders/CExternalWindowList.h"
#include "editor/folders/FolderWindowSwitch.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace quillet;
using testing_support::TempDir;

namespace {

// The main window's side: its list, a channel within the process that records every message,
// and a start that records its arguments and succeeds or fails as told.
class ExternalWindowListTest : public testing::Test {
protected:
    // Four real folders, one with a blank in its name, because open answers Opened::Nothing for a
    // path that is not an existing folder.
    ExternalWindowListTest() {
        for (const char* name : {"a", "b", "c", "d e"})
            std::filesystem::create_directories(dir / name);
        // Every message broadcast on the channel lands in heard, including the ones an unpaced
        // list sends itself.
        channel.listen([this](const FolderMessage& message) { heard.push_back(message); });
        // The listener runs after each change in the number of open windows, so a failed start or
        // a repeated exit adds nothing here.
        list.setCountListener([this](int count) { counts.push_back(count); });
    }

    std::string folder(const char* name) const { return dir.str(name); }
    // Plays the message a folder window sends as it closes; the list hears it through the same
    // channel.
    void exitOf(int window) {
        FolderMessage message;
        message.kind = FolderMessageKind::OnFolderExit;
        message.window = window;
        channel.broadcast(message);
    }

    TempDir dir;
    LocalFolderMessageChannel channel;
    std::vector<FolderMessage> heard;
    std::vector<std::vector<std::string>> starts;
    std::vector<int> counts;
    bool startSucceeds = true;
    // Declared after channel and the recording vectors so that they are built before the list and
    // outlive it. The start function reads startSucceeds at each call, so a test can change it
    // between opens.
    CExternalWindowList list{channel, [this](const std::vector<std::string>& arguments) {
                                 starts.push_back(arguments);
                                 return startSucceeds;
                             }};
};

} // namespace

TEST_F(ExternalWindowListTest, OpeningTheSameFolderTwiceStartsOneWindowAndShowsItTheSecondTime) {
    EXPECT_EQ(list.open(folder("a")), CExternalWindowList::Opened::Started);
    EXPECT_EQ(list.open(folder("d e")), CExternalWindowList::Opened::Started);
    EXPECT_EQ(list.open(folder("a")), CExternalWindowList::Opened::Shown);

    // Numbers are handed out 1 then 2 in the order of the starts, and the folder follows the
    // bracket exactly as given, blank included, in one argument.
    const std::vector<std::vector<std::string>> expectedStarts{{"-F", "[1]" + folder("a")},
                                                               {"-F", "[2]" + folder("d e")}};
    EXPECT_EQ(starts, expectedStarts);
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"[1]" + folder("a"), "[2]" + folder("d e")}));
    // The second open of a makes no start; it is answered by a single Show message for window 1 on
    // the channel.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, FolderMessageKind::Show);
    EXPECT_EQ(heard[0].window, 1);
    // Only the two starts change the count.
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    // The started program reads its switch back as the number and folder it was given.
    const auto request = findFolderWindowSwitch(starts[1]);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->number, 2);
    EXPECT_EQ(request->folder, folder("d e"));
}

TEST_F(ExternalWindowListTest, WhatOpensAndWhatDoesNot) {
    struct Case {
        const char* label;
        std::string folder;
        bool startSucceeds;
        CExternalWindowList::Opened opened;
        int counter; // after the open
        std::size_t entries;
    };
    // One after the other on the same list: a failed start uses up its number.
    const Case cases[] = {
        {"missing folder", dir.str("missing"), true, CExternalWindowList::Opened::Nothing, 0, 0},
        {"empty path", "", true, CExternalWindowList::Opened::Nothing, 0, 0},
        {"a file, not a folder", dir.str("a/x.jpg"), true, CExternalWindowList::Opened::Nothing, 0,
         0},
        {"failed start", folder("a"), false, CExternalWindowList::Opened::StartFailed, 1, 0},
        {"the same folder again, started", folder("a"), true, CExternalWindowList::Opened::Started,
         2, 1},
        {"another spelling is another folder", folder("a") + "/", true,
         CExternalWindowList::Opened::Started, 3, 2},
        {"failed start of a new folder", folder("b"), false,
         CExternalWindowList::Opened::StartFailed, 4, 2},
        {"an open folder is shown without a start", folder("a"), false,
         CExternalWindowList::Opened::Shown, 4, 2},
    };
    // The file must exist before the loop, so that the "a file, not a folder" case meets a real
    // file rather than a missing path.
    testing_support::writeFile(dir / "a" / "x.jpg", "x");
    // The cases share one list. The counter rises by one for every start tried, whether it
    // succeeds or not, and never for Nothing or Shown. After the failed start of a (1), the next
    // start of a is window 2, and a/ becomes 3.
    for (const Case& c : cases) {
        startSucceeds = c.startSucceeds;
        EXPECT_EQ(list.open(c.folder), c.opened) << c.label;
        EXPECT_EQ(list.counter(), c.counter) << c.label;
        EXPECT_EQ(list.entries().size(), c.entries) << c.label;
    }
    // Numbers 1 and 4 went to failed starts and left no entry; the spelling with a trailing slash
    // is an entry of its own.
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"[2]" + folder("a"), "[3]" + folder("a") + "/"}));
    // Four starts were tried: the two failures and the two successes. Shown and Nothing call no
    // start.
    EXPECT_EQ(starts.size(), 4u);
    EXPECT_EQ(counts, (std::vector<int>{1, 2})); // a failed start changes no count
}

TEST_F(ExternalWindowListTest, AnExitRemovesThatWindowOnly) {
    // Windows 1, 2 and 3, in that order.
    for (const char* name : {"a", "b", "c"})
        list.open(folder(name));
    struct Step {
        int exitingWindow;
        std::vector<std::string> left;
    };
    const Step steps[] = {
        {2, {"[1]" + folder("a"), "[3]" + folder("c")}},
        {2, {"[1]" + folder("a"), "[3]" + folder("c")}}, // twice: nothing more
        {7, {"[1]" + folder("a"), "[3]" + folder("c")}}, // a number nobody owns
        {0, {"[1]" + folder("a"), "[3]" + folder("c")}},
        {3, {"[1]" + folder("a")}},
        {1, {}},
    };
    // Only an exit naming a number still in the list removes anything; repeats, unused numbers and
    // 0 leave the list as it is.
    for (const Step& step : steps) {
        exitOf(step.exitingWindow);
        EXPECT_EQ(list.entries(), step.left) << step.exitingWindow;
    }
    // Three opens, then one count for each real removal; the repeated 2, the 7 and the 0 report
    // nothing.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 2, 1, 0}));
    // The folder of a closed window starts a new window with the next number.
    list.open(folder("b"));
    // Numbers are never reused: the counter stands at 3, so b, closed earlier, comes back as
    // window 4.
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"[4]" + folder("b")}));
}

TEST_F(ExternalWindowListTest, OtherMessagesLeaveTheListAlone) {
    list.open(folder("a"));
    // Only OnFolderExit removes an entry; every other kind is ignored by the list, even when it
    // carries the window's number.
    for (FolderMessageKind kind :
         {FolderMessageKind::Minimize, FolderMessageKind::Close, FolderMessageKind::CloseAll,
          FolderMessageKind::Show, FolderMessageKind::OnFolderOpen,
          FolderMessageKind::FolderUpdate}) {
        FolderMessage message;
        message.kind = kind;
        message.window = 1;
        channel.broadcast(message);
    }
    EXPECT_EQ(list.entries().size(), 1u);
}

// Positions go by place k in the list. Within a cascade of ten, each step moves 10 right and 25
// down from (1, 1), so k = 9 is (91, 226). k = 10 and k = 20 start new cascades at x = 201 and x =
// 401, with y back at 1.
TEST(ArrangePosition, CascadesOfTenEachFurtherRight) {
    struct Case {
        int k;
        WindowPosition position;
    };
    const Case cases[] = {
        {0, {1, 1}},     {1, {11, 26}},    {2, {21, 51}},  {9, {91, 226}},   {10, {201, 1}},
        {11, {211, 26}}, {19, {291, 226}}, {20, {401, 1}}, {25, {451, 126}}, {30, {501, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangePosition(c.k), c.position) << c.k;
}

TEST_F(ExternalWindowListTest, ArrangeMovesEachWindowToItsPlaceInTheListsOrderWithPauses) {
    std::vector<std::pair<FolderMessage, bool>> sent;
    // The third argument takes the channel's place for everything the list sends: each message
    // goes to the sender with a flag asking for a pause after it.
    CExternalWindowList paced(
        channel, [](const std::vector<std::string>&) { return true; },
        [&](const FolderMessage& message, bool pauseAfter) {
            sent.emplace_back(message, pauseAfter);
        });
    // Alternating b and a, with one more slash every two opens, gives eleven different spellings,
    // so all eleven start new windows 1 to 11; window 1 is b.
    for (int i = 0; i < 11; ++i)
        paced.open(folder(i % 2 ? "a" : "b") + std::string(i / 2, '/'));
    ASSERT_EQ(paced.entries().size(), 11u);
    exitOf(4); // the list closes up: the fifth place goes to window 5
    paced.arrange();
    // Arrange walks the entries in list order and gives each its place k, not its number. After
    // the exit of 4, window 5 goes to arrangePosition(3), and every Arrange asks for a pause.
    ASSERT_EQ(sent.size(), 10u);
    const int windows[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(sent[k].first.kind, FolderMessageKind::Arrange) << k;
        EXPECT_EQ(sent[k].first.window, windows[k]) << k;
        EXPECT_EQ(sent[k].first.x, arrangePosition(k).x) << k;
        EXPECT_EQ(sent[k].first.y, arrangePosition(k).y) << k;
        EXPECT_TRUE(sent[k].second) << k;
    }
    EXPECT_EQ(sent[0].first.x, 1);
    EXPECT_EQ(sent[1].first.x, 11);
    EXPECT_EQ(sent[1].first.y, 26);
    EXPECT_EQ(sent[2].first.x, 21);
    EXPECT_EQ(sent[2].first.y, 51);

    sent.clear();
    paced.open(folder("b")); // open already: brought to the front, then a pause
    // MinimizeAll and CloseAll address no single window (window 0) and ask for no pause.
    paced.minimizeAll();
    paced.closeAll();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first.kind, FolderMessageKind::Show);
    EXPECT_EQ(sent[0].first.window, 1);
    EXPECT_TRUE(sent[0].second);
    EXPECT_EQ(sent[1].first.kind, FolderMessageKind::MinimizeAll);
    EXPECT_EQ(sent[1].first.window, 0);
    EXPECT_FALSE(sent[1].second);
    EXPECT_EQ(sent[2].first.kind, FolderMessageKind::CloseAll);
    EXPECT_FALSE(sent[2].second);
    EXPECT_TRUE(heard.size() == 1u && heard[0].kind == FolderMessageKind::OnFolderExit)
        << "a paced list sends only through its sender";
}

TEST_F(ExternalWindowListTest, ElevenWindowsArrangeIntoASecondCascade) {
    for (int i = 0; i < 11; ++i)
        list.open(folder("c") + std::string(i, '/'));
    heard.clear();
    // Without a sender the list broadcasts the Arrange messages on the channel. heard is cleared
    // first so only these are counted; the eleventh, at place 10, opens the second cascade at
    // (201, 1).
    list.arrange();
    ASSERT_EQ(heard.size(), 11u);
    EXPECT_EQ(heard[10].window, 11);
    EXPECT_EQ(heard[10].x, 201);
    EXPECT_EQ(heard[10].y, 1);
}

TEST(FolderWindowEntry, ParsingEdgeCases) {
    struct Case {
        std::string entry;
        bool valid;
        int number;
        std::string folder;
    };
    // An entry is valid once a "[" is followed later by a "]", and text before the "[" is ignored.
    // The number between them is read as leniently as atoi but becomes 0 outside the int range.
    // The folder is everything after the first "]".
    const Case cases[] = {
        {"[3]/pics", true, 3, "/pics"},
        {"[12]/my pics/[1]", true, 12, "/my pics/[1]"}, // the first "]" ends the number
        {"[3]", true, 3, ""},
        {"[]/pics", true, 0, "/pics"},
        {"[ 4]/pics", true, 4, "/pics"}, // read like atoi: blanks first
        {"[+5]/pics", true, 5, "/pics"},
        {"[-5]/pics", true, -5, "/pics"},
        {"[6x]/pics", true, 6, "/pics"},
        {"[x6]/pics", true, 0, "/pics"},
        {"[2147483647]/pics", true, 2147483647, "/pics"},
        {"[2147483648]/pics", true, 0, "/pics"}, // beyond an int: no number
        {"[99999999999999999999999]/pics", true, 0, "/pics"},
        {"[-2147483648]/pics", true, -2147483647 - 1, "/pics"},
        {"a[7]/pics", true, 7, "/pics"},
        {"/pics", false, 0, ""},
        {"3]/pics", false, 0, ""},
        {"]3[/pics", false, 0, ""},
        {"[3/pics", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = parseFolderWindowEntry(c.entry);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.entry;
        if (!parsed) continue;
        EXPECT_EQ(parsed->number, c.number) << c.entry;
        EXPECT_EQ(parsed->folder, c.folder) << c.entry;
    }
    // A number beyond an int never starts a folder window.
    EXPECT_FALSE(findFolderWindowSwitch({"-F", "[4294967297]/pics"}).has_value());
    // folderWindowArguments builds the same pair of arguments the list passes to its start
    // function.
    EXPECT_EQ(folderWindowArguments(3, "/my pics"),
              (std::vector<std::string>{"-F", "[3]/my pics"}));
}
