// Operations of the show that touch no file.
#include "editor/model/CShowProject.h"

#include <gtest/gtest.h>

using namespace quillet;

namespace {

class FakeGrid : public ShowGridSource {
public:
    std::vector<std::pair<CShowItem, std::string>> items;
    std::size_t count() const override { return items.size(); }
    const CShowItem& entryAt(std::size_t i) const override { return items[i].first; }
    std::string filePathAt(std::size_t i) const override { return items[i].second; }
};

TEST(ShowProject, NewShowState) {
    CShowProject project;
    EXPECT_EQ(project.showFilePath(), "Untitled.ini");
    EXPECT_TRUE(project.hasName());
    EXPECT_FALSE(project.isBound());
    EXPECT_EQ(project.settings(), ShowSettings{});
    EXPECT_EQ(project.settings().bgColor, makeColor(160, 160, 160));
}

TEST(ShowProject, BindingSetsFolderAndKey) {
    CShowProject project;
    project.setModified(true);
    project.bindToFile("C:\\Shows\\Summer\\show.ini");
    EXPECT_EQ(project.showFolder(), "C:\\Shows\\Summer");
    EXPECT_EQ(project.showFolderKey(), "C:\\SHOWS\\SUMMER");
    EXPECT_FALSE(project.isModified());
    EXPECT_TRUE(project.isBound());

    project.bindAsNew("032000");
    EXPECT_FALSE(project.isBound());
    EXPECT_EQ(project.showFilePath(), "Untitled.ini");
    EXPECT_EQ(project.showFolder(), "");
    EXPECT_EQ(project.versionText(), "032000");
}

TEST(ShowProject, CopySettingsLeavesEverythingElse) {
    CShowProject source;
    source.settings().timer = 12;
    source.settings().imagePassword = "secret";
    CShowProject copy;
    copy.bindToFile("/shows/a/show.ini");
    copy.setModified(true);
    copy.showList().add("/shows/a/x.jpg", "", "", 'A', 0, 0);
    copy.copySettingsFrom(source);
    EXPECT_EQ(copy.settings(), source.settings());
    EXPECT_EQ(copy.showFilePath(), "/shows/a/show.ini");
    EXPECT_EQ(copy.showFolder(), "/shows/a");
    EXPECT_EQ(copy.showList().count(), 1u);
    EXPECT_TRUE(copy.isModified());
}

TEST(ShowProject, SynchroniseFromGrid) {
    CShowProject project;
    project.showList().add("/old.jpg", "", "", 'A', 0, 0);
    FakeGrid grid;
    project.synchroniseFromGrid(grid);
    EXPECT_EQ(project.showList().count(), 0u);

    grid.items.push_back({CShowItem("", "info", "/s.wav", 'B', 1, 2), "/thumb/own.jpg"});
    grid.items.push_back({CShowItem("/entry.jpg", "", "", 'A', 0, 0), "/thumb/other.jpg"});
    project.synchroniseFromGrid(grid);
    ASSERT_EQ(project.showList().count(), 2u);
    EXPECT_EQ(*project.showList().at(0), CShowItem("/thumb/own.jpg", "info", "/s.wav", 'B', 1, 2));
    EXPECT_EQ(project.showList().at(1)->image, "/entry.jpg");
}

TEST(ShowProject, ScrambledImagesAndListCursor) {
    CShowProject project;
    project.showList().add("C:\\SHOW\\a.xgp.jpg", "", "", 'A', 0, 0);
    EXPECT_FALSE(project.hasScrambledImages());
    project.showList().add("C:\\SHOW\\a.xgp", "", "", 'A', 0, 0);
    EXPECT_TRUE(project.hasScrambledImages());

    CShowList& list = project.showList();
    list.resetCursor();
    EXPECT_EQ(list.next()->image, "C:\\SHOW\\a.xgp.jpg");
    EXPECT_EQ(list.next()->image, "C:\\SHOW\\a.xgp");
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.at(2), nullptr);
    const CShowItem copy = *list.at(0);
    list.addCopy(copy);
    EXPECT_EQ(*list.at(2), copy);
    EXPECT_NE(list.at(2), list.at(0)); // a new entry, not shared
}

TEST(ShowProject, DesignAndLayout) {
    CShowProject project;
    EXPECT_EQ(project.designAndLayout().design, 0);
    project.setDesignAndLayout(7, 2);
    EXPECT_EQ(project.settings().skin, 2007);
}

} // namespace
