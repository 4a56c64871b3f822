// The open-file filters of the string table as Qt's file dialog takes them.
#include "editor/files/ImageTypes.h"
#include "editor/res/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillet;

namespace {

using Filters = std::vector<std::string>;

TEST(FileDialogFilters, EveryDescriptionGetsItsPatternsOnceWithBlanks) {
    struct Case {
        const char* text;
        Filters filters;
    };
    const Case cases[] = {
        {"Avi Video (*.avi)|*.avi||", {"Avi Video (*.avi)"}},
        {"BMP Files (*.BMP;*.DIB)|*.BMP;*.DIB||", {"BMP Files (*.BMP *.DIB)"}},
        {"All Image Files|*.JPG;*.GIF|JPG Files (*.JPG)|*.JPG||",
         {"All Image Files (*.JPG *.GIF)", "JPG Files (*.JPG)"}},
        {"Show (*.ini)|*.ini", {"Show (*.ini)"}},        // without the closing bars
        {"No patterns||Text|*.txt||", {"Text (*.txt)"}}, // a description alone is left out
        {"||Text|*.txt||", {}},                          // an empty pair ends the list
        {"No patterns|", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileDialogFilters(c.text), c.filters) << c.text;
}

// The image dialog's filter: every type of the table, each file type on its own.
TEST(FileDialogFilters, TheImageFilterOffersAllTypesFirst) {
    const Filters filters = fileDialogFilters(text(kImageFilterAll));
    ASSERT_EQ(filters.size(), 13u);
    EXPECT_EQ(filters.front().find('('), std::string(text(kImageFilterAll)).find('|') + 1);
    EXPECT_NE(filters.front().find("*.JPG *.GIF"), std::string::npos);
    EXPECT_EQ(filters.back().substr(filters.back().find('(')), "(*.XGP *.XGS)");
}

} // namespace
