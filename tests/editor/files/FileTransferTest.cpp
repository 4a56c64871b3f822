/*
 * Tests `transferFiles`, which copies or moves a list of files into one folder and returns a
 * `TransferOutcome`. The outcome sorts each source into `done`, `declined`, `sameFile` or
 * `failures`, and sets `cancelled` or `stopped` if the run ended early. Where a target already
 * exists, a YesAllNoCancel question decides what happens to that file: Yes to all settles the rest
 * of the run, and Cancel ends it. A `WorkControl` carries a stop token and a progress callback.
 * The callback is called once before the first file and once after each file, and the stop is
 * checked before the next file starts. `transferFailureMessage` turns the failures into one text.
 */
#include "editor/files/FileTransfer.h"
#include "editor/res/Strings.h"
#include "platform/ui/Prompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::Answer;
using platform::ScriptedPrompter;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace quillet {
namespace {

class FileTransferTest : public ::testing::Test {
protected:
    // from/ holds a to d and to/ holds a to c, so a, b and c meet an existing target and d never
    // does.
    FileTransferTest() {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            writeFile(dir / "from" / name, std::string("new ") + name);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            writeFile(dir / "to" / name, std::string("old ") + name);
    }
    std::vector<std::string> sources() const {
        return {dir.str("from/a.jpg"), dir.str("from/b.jpg"), dir.str("from/c.jpg"),
                dir.str("from/d.jpg")};
    }
    TempDir dir;
};

// Each answer of the overwrite question, for copies and moves: Yes replaces that file, Yes to
// all the rest without asking again, No keeps it, Cancel stops before it.
TEST_F(FileTransferTest, TheOverwriteQuestionDecidesFileByFile) {
    // questions is how many times the user is asked. a, b and c are the expected prefixes ("new"
    // or "old") of the files in to/ afterwards. dCopied is whether d, which never conflicts,
    // arrives.
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::size_t questions;
        const char* a;
        const char* b;
        const char* c;
        bool dCopied;
        bool cancelled;
    };
    // How each case runs. "yes, no, yes": a is replaced, b kept, c replaced, and d copied without
    // a question, for 3 questions. "yes to all": only a is asked about, then b and c are replaced
    // silently. "cancel": Yes for a, then Cancel at b, so b and c stay old and d is never reached.
    const Case cases[] = {
        {"yes, no, yes",
         {Answer::Yes, Answer::No, Answer::Yes},
         3,
         "new",
         "old",
         "new",
         true,
         false},
        {"yes to all", {Answer::YesToAll}, 1, "new", "new", "new", true, false},
        {"no, yes to all", {Answer::No, Answer::YesToAll}, 2, "old", "new", "new", true, false},
        {"cancel", {Answer::Yes, Answer::Cancel}, 2, "new", "old", "old", false, true},
    };
    for (const bool move : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (move ? " (move)" : " (copy)"));
            // Each case needs untouched files, because an earlier move empties from/. A new
            // temporary folder is built per case instead of reusing the fixture's.
            TempDir fresh;
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
                writeFile(fresh / "from" / name, std::string("new ") + name);
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
                writeFile(fresh / "to" / name, std::string("old ") + name);
            ScriptedPrompter prompter(c.answers);
            const TransferOutcome outcome =
                transferFiles({{fresh.str("from/a.jpg"), fresh.str("from/b.jpg"),
                                fresh.str("from/c.jpg"), fresh.str("from/d.jpg")},
                               fresh.str("to"),
                               move},
                              prompter);
            EXPECT_EQ(prompter.questionCount(), c.questions);
            // a is the first conflicting file, so the first event is always the question about
            // to/a.jpg.
            EXPECT_EQ(prompter.events().front().kind, ScriptedPrompter::Kind::YesAllNoCancel);
            EXPECT_EQ(prompter.events().front().text, replaceQuestion(fresh.str("to/a.jpg")));
            EXPECT_EQ(readFile(fresh / "to/a.jpg"), std::string(c.a) + " a.jpg");
            EXPECT_EQ(readFile(fresh / "to/b.jpg"), std::string(c.b) + " b.jpg");
            EXPECT_EQ(readFile(fresh / "to/c.jpg"), std::string(c.c) + " c.jpg");
            EXPECT_EQ(fs::exists(fresh / "to/d.jpg"), c.dCopied);
            EXPECT_EQ(outcome.cancelled, c.cancelled);
            // A move leaves no source behind for a finished item; a copy leaves it in place.
            for (const TransferItem& item : outcome.done) {
                EXPECT_EQ(fs::exists(item.source), !move) << item.source;
                EXPECT_TRUE(fs::exists(item.target));
            }
            // A file that stayed where it was is still there for a move.
            for (const std::string& declined : outcome.declined)
                EXPECT_TRUE(fs::exists(declined));
        }
    }
}

TEST_F(FileTransferTest, IntoItsOwnFolderNothingHappensAndNothingIsAsked) {
    for (const bool move : {false, true}) {
        ScriptedPrompter prompter;
        const TransferOutcome outcome =
            transferFiles({sources(), dir.str("from/."), move}, prompter);
        EXPECT_EQ(prompter.questionCount(), 0u);
        EXPECT_EQ(outcome.sameFile.size(), 4u);
        EXPECT_TRUE(outcome.done.empty());
        EXPECT_EQ(readFile(dir / "from/a.jpg"), "new a.jpg");
    }
}

TEST_F(FileTransferTest, AFailedFileIsListedAndTheOthersGoOn) {
    // A source that is gone and one that is a folder fail alone; a move keeps what failed.
    fs::create_directories(dir / "from/folder.jpg");
    fs::create_directories(dir / "moved");
    ScriptedPrompter prompter;
    const TransferOutcome moved = transferFiles(
        {{dir.str("from/gone.jpg"), dir.str("from/folder.jpg"), dir.str("from/d.jpg")},
         dir.str("moved"),
         true},
        prompter);
    // The missing source and the folder source each fail on their own, while d.jpg still moves.
    EXPECT_EQ(moved.failures.size(), 2u);
    ASSERT_EQ(moved.done.size(), 1u);
    EXPECT_EQ(readFile(dir / "moved/d.jpg"), "new d.jpg");
    // The folder source is still there after its move failed.
    EXPECT_TRUE(fs::is_directory(dir / "from/folder.jpg"));
    const std::string message = transferFailureMessage(moved, true);
    // The failures are joined with a newline, in the order they occurred, inside the "not moved"
    // text.
    EXPECT_EQ(message, textWith(kFilesNotMoved, moved.failures[0] + "\n" + moved.failures[1]));
    EXPECT_NE(message.find(dir.str("from/gone.jpg")), std::string::npos);

    // A folder that cannot be written: nothing lands there, not even a temporary file.
    fs::create_directories(dir / "locked");
    // Read and execute only, so the folder can be listed but not written to.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // A process that can still write here ignores permission bits. Write access is restored before
    // skipping so the temporary folder can be removed.
    if (::access(dir.str("locked").c_str(), W_OK) == 0) {
        fs::permissions(dir / "locked", fs::perms::owner_all);
        GTEST_SKIP() << "running as root: every folder can be written";
    }
    const TransferOutcome locked = transferFiles(
        {{dir.str("from/a.jpg"), dir.str("from/b.jpg")}, dir.str("locked"), false}, prompter);
    EXPECT_TRUE(locked.done.empty());
    EXPECT_EQ(locked.failures.size(), 2u);
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
    // Write access is restored so the temporary folder can be removed.
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

// Copies run two at a time: many files each land whole and are listed in the order given, and
// a second source of the same name (from another folder) still meets the name taken by the
// first and is asked about, not refused half-way.
TEST_F(FileTransferTest, ManyCopiesLandWholeInOrderAndASecondFileOfTheSameNameIsAsked) {
    std::vector<std::string> given;
    // 40 files, each i × 5000 bytes plus its name, so sizes vary widely. from/a.jpg is slipped in
    // after the 21st, and from/b.jpg and other/a.jpg go last. That gives 43 sources, with two
    // named a.jpg.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "IMG_" + std::to_string(1000 + i) + ".jpg";
        writeFile(dir / "many" / name, std::string(static_cast<std::size_t>(i) * 5000, 'x') + name);
        given.push_back(dir.str("many/" + name));
        if (i == 20) given.push_back(dir.str("from/a.jpg"));
    }
    given.push_back(dir.str("from/b.jpg"));
    writeFile(dir / "other/a.jpg", "other a.jpg");
    given.push_back(dir.str("other/a.jpg"));
    fs::create_directories(dir / "empty");
    // No keeps the first a.jpg and declines other/a.jpg. Yes replaces it with other/a.jpg.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::No ? "no" : "yes");
        fs::remove_all(dir / "empty");
        fs::create_directories(dir / "empty");
        ScriptedPrompter prompter({answer});
        std::vector<std::size_t> reported;
        platform::WorkControl work{
            {}, [&](const platform::Progress& step) { reported.push_back(step.done); }};
        const TransferOutcome outcome =
            transferFiles({given, dir.str("empty"), false}, prompter, work);
        ASSERT_EQ(prompter.questionCount(), 1u);
        EXPECT_EQ(prompter.events().front().text, replaceQuestion(dir.str("empty/a.jpg")));
        EXPECT_TRUE(outcome.failures.empty());
        // With No, 42 files are done and one is declined. With Yes, all 43 are done, and
        // from/a.jpg's target is overwritten later.
        const std::size_t copied = answer == Answer::No ? given.size() - 1 : given.size();
        ASSERT_EQ(outcome.done.size(), copied);
        for (std::size_t i = 0; i < copied; ++i) {
            EXPECT_EQ(outcome.done[i].source, given[i]);
            // empty/a.jpg is skipped here: with Yes it holds other/a.jpg's content, not
            // from/a.jpg's.
            if (outcome.done[i].target != dir.str("empty/a.jpg")) {
                EXPECT_EQ(readFile(outcome.done[i].target), readFile(given[i]));
            }
        }
        EXPECT_EQ(outcome.declined.size(), answer == Answer::No ? 1u : 0u);
        EXPECT_EQ(readFile(dir / "empty/a.jpg"),
                  answer == Answer::No ? "new a.jpg" : "other a.jpg");
        // One report before the first file and one after each, so 44 reports ending at 43.
        EXPECT_EQ(reported.size(), given.size() + 1);
        EXPECT_EQ(reported.back(), given.size());
        // Nothing but the copies: no temporary file is left behind.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "empty"))
            ++files;
        // Two sources share the name a.jpg, so 43 sources leave 42 files.
        EXPECT_EQ(files, given.size() - 1);
    }
}

TEST_F(FileTransferTest, TheStopEndsTheRunBeforeTheNextFileWithProgressPerFile) {
    std::stop_source stop;
    std::vector<std::size_t> reported;
    // The stop is requested when the count reaches 2. Reports of 0, 1 and 2 show the stop is
    // honoured before c.jpg starts, so c.jpg never appears.
    platform::WorkControl work{stop.get_token(), [&](const platform::Progress& step) {
                                   reported.push_back(step.done);
                                   if (step.done == 2) stop.request_stop();
                               }};
    fs::create_directories(dir / "empty");
    ScriptedPrompter prompter;
    const TransferOutcome outcome =
        transferFiles({sources(), dir.str("empty"), false}, prompter, work);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.done.size(), 2u);
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(fs::exists(dir / "empty/c.jpg"));
}

} // namespace
} // namespace quillet
