// Operations of the show that touch no file: binding, settings, and the entries with their
// limit and change notices.
#include "editor/model/CShowProject.h"
#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

using Kind = ShowChange::Kind;

// Records every notice, and checks that structural ones are announced first.
class RecordingListener : public ShowListener {
public:
    // Notices from showChanged, in the order they arrive.
    std::vector<ShowChange> changes;
    // Notices from showAboutToChange, checked to come only for changes that report
    // changesStructure.
    std::vector<ShowChange> announced;
    void showAboutToChange(const ShowChange& change) override { announced.push_back(change); }
    void showChanged(const ShowChange& change) override { changes.push_back(change); }
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const ShowChange& c : changes)
            out.push_back(c.kind);
        return out;
    }
};

// An entry with only an image path, sound class A and zero fades.
CShowItem entry(const std::string& image) {
    return CShowItem(image, "", "", 'A', 0, 0);
}

std::vector<CShowItem> entries(std::initializer_list<const char*> images) {
    std::vector<CShowItem> out;
    for (const char* image : images)
        out.push_back(entry(image));
    return out;
}

// Concatenates the image paths; with one-letter images this gives a readable order such as "abc".
std::string order(const CShowProject& project) {
    std::string out;
    for (std::size_t i = 0; i < project.entryCount(); ++i)
        out += project.showList().at(i)->image;
    return out;
}

TEST(ShowProject, NewShowState) {
    CShowProject project;
    EXPECT_EQ(project.showFilePath(), "Untitled.ini");
    // An unbound new show still has a name, so hasName is true while isBound is false.
    EXPECT_TRUE(project.hasName());
    EXPECT_FALSE(project.isBound());
    EXPECT_EQ(project.settings(), ShowSettings{});
    EXPECT_EQ(project.settings().bgColor, makeColor(160, 160, 160));
}

TEST(ShowProject, BindingSetsFolderAndKey) {
    CShowProject project;
    project.setModified(true);
    project.bindToFile("C:\\Shows\\Summer\\show.ini");
    // The folder is the path up to its last backslash, and the key is that folder upper-cased;
    // binding also clears the modified flag set just before.
    EXPECT_EQ(project.showFolder(), "C:\\Shows\\Summer");
    EXPECT_EQ(project.showFolderKey(), "C:\\SHOWS\\SUMMER");
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(project.isBound());

    // bindAsNew drops the binding, returns to the new-show name with an empty folder and stores
    // the given version.
    project.bindAsNew("032000");
    EXPECT_FALSE(project.isBound());
    EXPECT_EQ(project.showFilePath(), "Untitled.ini");
    EXPECT_EQ(project.showFolder(), "");
    EXPECT_EQ(project.versionText(), "032000");
}

TEST(ShowProject, CopySettingsLeavesEverythingElse) {
    CShowProject source;
    source.editSettings([](ShowSettings& s) {
        s.timer = 12;
        s.imagePassword = "secret";
    });
    CShowProject copy;
    copy.bindToFile("/shows/a/show.ini");
    ASSERT_TRUE(copy.appendEntry(entry("/shows/a/x.jpg")));
    // Only the settings are copied; the target keeps its path, folder and entries.
    copy.copySettingsFrom(source);
    EXPECT_EQ(copy.settings(), source.settings());
    EXPECT_EQ(copy.showFilePath(), "/shows/a/show.ini");
    EXPECT_EQ(copy.showFolder(), "/shows/a");
    EXPECT_EQ(copy.entryCount(), 1u);
    EXPECT_TRUE(copy.isModified()); // from the entry; the copy itself leaves the flag alone
}

TEST(ShowProject, ScrambledImages) {
    CShowProject project;
    // A name with a further extension after xgp does not count; only a path that ends in .xgp
    // does.
    ASSERT_TRUE(project.appendEntry(entry("C:\\SHOW\\a.xgp.jpg")));
    EXPECT_FALSE(project.hasScrambledImages());
    ASSERT_TRUE(project.appendEntry(entry("C:\\SHOW\\a.xgp")));
    EXPECT_TRUE(project.hasScrambledImages());
    // Index 2 is past the two entries, and the list gives a null pointer for it.
    EXPECT_EQ(project.showList().at(2), nullptr);
}

TEST(ShowProject, DesignAndLayout) {
    CShowProject project;
    EXPECT_EQ(project.designAndLayout().design, 0);
    project.setDesignAndLayout(7, 2);
    // Both choices are packed into the one skin code, here 2007, and the change marks the show
    // modified.
    EXPECT_EQ(project.settings().skin, 2007);
    EXPECT_TRUE(project.isModified());
}

// Every edit sets the modified flag and is told to the listeners with what changed.
TEST(ShowStore, EditsAreModificationsWithNotices) {
    CShowProject project;
    RecordingListener listener;
    project.addListener(listener);

    struct Step {
        const char* what;
        std::function<void()> edit;
        ShowChange expected;
        const char* orderAfter;
    };
    // The steps run in order on one show, each starting from the order the step before left
    // behind.
    const std::vector<Step> steps = {
        {"append",
         [&] {
             ASSERT_TRUE(project.appendEntries(entries({"a", "b", "c"})));
         },
         {Kind::EntriesInserted, 0, 3},
         "abc"},
        {"insert",
         [&] { ASSERT_TRUE(project.insertEntries(1, entries({"x"}))); },
         {Kind::EntriesInserted, 1, 1},
         "axbc"},
        {"move forward",
         [&] { EXPECT_TRUE(project.moveEntries(0, 2, 2)); },
         {Kind::EntriesMoved, 0, 2, 2},
         "bcax"},
        {"move back",
         [&] { EXPECT_TRUE(project.moveEntries(3, 1, 0)); },
         {Kind::EntriesMoved, 3, 1, 0},
         "xbca"},
        {"edit",
         [&] { project.setEntry(1, CShowItem("b", "info", "", 'B', 0, 0)); },
         {Kind::EntryChanged, 1, 1},
         "xbca"},
        {"remove", [&] { project.removeEntries(1, 2); }, {Kind::EntriesRemoved, 1, 2}, "xa"},
        {"replace",
         [&] { ASSERT_TRUE(project.replaceEntries(entries({"q"}))); },
         {Kind::EntriesReset},
         "q"},
        {"settings",
         [&] { project.editSettings([](ShowSettings& s) { s.timer = 9; }); },
         {Kind::SettingsChanged},
         "q"},
        {"clear", [&] { project.clearEntries(); }, {Kind::EntriesReset}, ""},
    };
    for (const Step& step : steps) {
        // The flag and the records are reset before each step, so each step must cause exactly its
        // own notice and then ModifiedChanged for the flag turning true again.
        project.setModified(false);
        listener.changes.clear();
        listener.announced.clear();
        step.edit();
        EXPECT_TRUE(project.isModified()) << step.what;
        EXPECT_EQ(order(project), step.orderAfter) << step.what;
        ASSERT_EQ(listener.kinds(), (std::vector<Kind>{step.expected.kind, Kind::ModifiedChanged}))
            << step.what;
        const ShowChange& got = listener.changes.front();
        EXPECT_EQ(got.first, step.expected.first) << step.what;
        EXPECT_EQ(got.count, step.expected.count) << step.what;
        EXPECT_EQ(got.destination, step.expected.destination) << step.what;
        // A change is announced beforehand, once, only when its kind reports changesStructure.
        EXPECT_EQ(listener.announced.size(), got.changesStructure() ? 1u : 0u) << step.what;
    }
    EXPECT_EQ(project.settings().timer, 9);

    // What changes nothing tells nothing and marks nothing.
    project.setModified(false);
    listener.changes.clear();
    EXPECT_FALSE(project.moveEntries(0, 1, 0));
    project.removeEntries(5);
    project.clearEntries();
    project.editSettings([](ShowSettings&) {});
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(listener.changes.empty());
    project.removeListener(listener);
}

// One limit, kept where entries are added: what does not fit is refused with a message and
// what fits stays; never a silently empty show.
TEST(ShowStore, TheLimitRefusesWhatDoesNotFit) {
    CShowProject project;
    // One entry more than the limit, all copies of the same entry.
    std::vector<CShowItem> many(static_cast<std::size_t>(kMaxShowEntries) + 1, entry("/p/a.jpg"));
    const platform::Result added = project.appendEntries(many);
    EXPECT_FALSE(added);
    EXPECT_NE(added.message().find(textWith(kEntriesNotAdded, "1")), std::string::npos)
        << added.message();
    // The refusal still keeps the first kMaxShowEntries entries.
    EXPECT_EQ(project.entryCount(), static_cast<std::size_t>(kMaxShowEntries));

    // With the show full, even a single inserted entry is refused, and the front entry stays
    // unchanged.
    const platform::Result more = project.insertEntries(0, entries({"x"}));
    EXPECT_FALSE(more);
    EXPECT_EQ(project.entryCount(), static_cast<std::size_t>(kMaxShowEntries));
    EXPECT_EQ(project.showList().at(0)->image, "/p/a.jpg");

    // A replacement over the limit is refused too, and the count stays at the limit.
    const platform::Result replaced = project.replaceEntries(many);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(project.entryCount(), static_cast<std::size_t>(kMaxShowEntries));
}

TEST(ShowStore, BindingAndSavingAreTold) {
    CShowProject project;
    RecordingListener listener;
    project.addListener(listener);
    project.bindToFile("/nowhere/show.ini");
    project.bindAsNew("032000");
    // Each bind, including the one back to a new show, sends one FileBound notice.
    EXPECT_EQ(listener.kinds(), (std::vector<Kind>{Kind::FileBound, Kind::FileBound}));
    project.removeListener(listener);
}

} // namespace
