/*
 * Tests parsePlayerCommandLine with a table. Each CommandCase lists the arguments and the expected
 * mode, path, auto-exit flag and trace path, and one parameterised test compares them. The cases
 * cover slash and dash prefixes in either letter case, quoted paths, and a folder path split over
 * several arguments that is joined again with single blanks. They also cover --trace placed
 * before, after or with '=', and the forms that must be Invalid. DesignPreviewNumbers separately
 * checks the numbers of the /T preview form.
 */
#include "player/PlayerCommandLine.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// autoExit and trace have defaults, so most cases list only name, arguments, mode and path.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    LaunchMode mode;
    std::string path;
    bool autoExit = false;
    std::string trace = {};
};

// Named in test output by its case name rather than its bytes.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerCommandLineTable : public testing::TestWithParam<CommandCase> {};

TEST_P(PlayerCommandLineTable, ReadsTheForms) {
    const CommandCase& c = GetParam();
    const PlayerCommand command = parsePlayerCommandLine(c.args);
    // The parser's error text is printed when the mode differs, which shows why a form was
    // refused.
    EXPECT_EQ(command.mode, c.mode) << command.error;
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.autoExit, c.autoExit);
    EXPECT_EQ(command.tracePath, c.trace);
}

// The last argument names each test after its case, so every case name must be unique and usable
// as a test name. Among the cases, "/T1/x" after /folder is a path rather than a skin preview, and
// /AUTOEXIT alone is Invalid.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlayerCommandLineTable,
    testing::Values(
        CommandCase{"none", {}, LaunchMode::ShowBesidePlayer, ""},
        CommandCase{"view", {"/view", "/shows/Trip.ini"}, LaunchMode::View, "/shows/Trip.ini"},
        CommandCase{
            "viewUpperDash", {"-VIEW", "/shows/Trip.ini"}, LaunchMode::View, "/shows/Trip.ini"},
        CommandCase{"viewQuotedWithBlank",
                    {"/view", "\"/my shows/Trip.ini\""},
                    LaunchMode::View,
                    "/my shows/Trip.ini"},
        CommandCase{"viewOneArgument",
                    {"/view \"/my shows/Trip.ini\""},
                    LaunchMode::View,
                    "/my shows/Trip.ini"},
        CommandCase{"plainPath", {"/shows/Trip.ini"}, LaunchMode::View, "/shows/Trip.ini"},
        CommandCase{"plainRelative", {"Trip.ini"}, LaunchMode::View, "Trip.ini"},
        CommandCase{"currentFolder",
                    {"/AUTOEXIT", "/FOLDER", "\"/photos/2007\""},
                    LaunchMode::Folder,
                    "/photos/2007",
                    true},
        CommandCase{"folderSplit",
                    {"/Autoexit", "/folder", "/home/u/My", "Photos"},
                    LaunchMode::Folder,
                    "/home/u/My Photos",
                    true},
        CommandCase{"folderSplitThreeBlanks",
                    {"/Autoexit", "/folder", "/a", "b", "c"},
                    LaunchMode::Folder,
                    "/a b c",
                    true},
        CommandCase{
            "folderDash", {"-autoexit", "-folder", "/photos"}, LaunchMode::Folder, "/photos", true},
        CommandCase{
            "folderWithoutAutoExit", {"/folder", "/photos"}, LaunchMode::Folder, "/photos", false},
        CommandCase{"folderStartingWithT",
                    {"/Autoexit", "/folder", "/T1/x"},
                    LaunchMode::Folder,
                    "/T1/x",
                    true},
        CommandCase{"traceBefore",
                    {"--trace", "/tmp/t.jsonl", "/view", "/s.ini"},
                    LaunchMode::View,
                    "/s.ini",
                    false,
                    "/tmp/t.jsonl"},
        CommandCase{"traceAfterSplitFolder",
                    {"/Autoexit", "/folder", "/a", "b", "--trace", "t.jsonl"},
                    LaunchMode::Folder,
                    "/a b",
                    true,
                    "t.jsonl"},
        CommandCase{"traceEquals",
                    {"--trace=t.jsonl", "/view", "/s.ini"},
                    LaunchMode::View,
                    "/s.ini",
                    false,
                    "t.jsonl"},
        CommandCase{"skinPreview", {"/T"}, LaunchMode::SkinPreview, ""},
        CommandCase{"skinPreviewLower", {"-t"}, LaunchMode::SkinPreview, ""},
        CommandCase{"help", {"--help"}, LaunchMode::Help, ""},
        CommandCase{"unknown", {"-x"}, LaunchMode::Invalid, ""},
        CommandCase{"viewWithoutPath", {"/view"}, LaunchMode::Invalid, ""},
        CommandCase{"autoExitAlone", {"/AUTOEXIT"}, LaunchMode::Invalid, ""},
        CommandCase{"traceWithoutFile", {"/view", "/s.ini", "--trace"}, LaunchMode::Invalid, ""}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// canvas is nullopt when the argument gives only a skin and a background.
struct PreviewCase {
    const char* arg;
    bool valid;
    int skin;
    quillet::ColorRef background;
    std::optional<quillet::ColorRef> canvas;
};

// A design preview takes a skin number and then a background, with an optional canvas. Leading
// zeros are allowed, as in 0004 reading as 4. One number, four numbers, a non-number or the skin
// 9999 are refused.
TEST(PlayerCommandLine, DesignPreviewNumbers) {
    const PreviewCase cases[] = {
        {"/T1006,10526880", true, 1006, quillet::makeColor(160, 160, 160), std::nullopt},
        {"/T0004,0", true, 4, 0, std::nullopt},
        {"-t2001,255,65280", true, 2001, quillet::makeColor(255, 0, 0),
         quillet::makeColor(0, 255, 0)},
        {"/T0004", false, 0, 0, std::nullopt},
        {"/T0004,1,2,3", false, 0, 0, std::nullopt},
        {"/T0004,x", false, 0, 0, std::nullopt},
        {"/T9999,0", false, 0, 0, std::nullopt},
    };
    for (const PreviewCase& c : cases) {
        const PlayerCommand command = parsePlayerCommandLine({c.arg});
        // A refused form must also carry an error text.
        if (!c.valid) {
            EXPECT_EQ(command.mode, LaunchMode::Invalid) << c.arg;
            EXPECT_FALSE(command.error.empty()) << c.arg;
            continue;
        }
        // Asserted, so skin and colors are compared only when the mode is right.
        ASSERT_EQ(command.mode, LaunchMode::DesignPreview) << c.arg << ": " << command.error;
        EXPECT_EQ(command.skin, c.skin) << c.arg;
        EXPECT_EQ(command.background, c.background) << c.arg;
        EXPECT_EQ(command.canvas, c.canvas) << c.arg;
    }
}

} // namespace
} // namespace orvane
