/*
 * Checks CPictureHolder, which picks a loader by path (a program resource, the picture object or
 * the imaging kit), loads the picture and keeps its full size next to the decoded bitmap. Errors
 * set lastError and reach a prompter only when one is given through setShowErrors. A password set
 * on the holder opens files scrambled by CScrambler, and PictureGeometry's fittedRect and
 * stretchedRect give the rectangles that the holder's draw calls return.
 */
#include "editor/views/pictures/CPictureHolder.h"
#include "editor/views/pictures/PictureGeometry.h"

#include "editor/res/Strings.h"
#include "editor/scrambler/CScrambler.h"
#include "platform/ui/Prompter.h"
#include "tests/editor/views/ViewsFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace quillet;
using views_test::fixture;

TEST(PictureHolder, LoaderChoice) {
    struct Case {
        std::string path;
        PictureLoader loader;
    };
    // A RESSOURCE: prefix picks the resource loader. jpg, bmp, xgp and emf endings in any case
    // pick the picture object. jpeg, other endings and names without an ending go to the imaging
    // kit, even under a folder whose name has a dot.
    const Case cases[] = {
        {"RESSOURCE:00165:BITMAP", PictureLoader::Resource},
        {"/p/a.jpg", PictureLoader::ObjectPicture},
        {"C:\\P\\A.JPG", PictureLoader::ObjectPicture},
        {"/p/a.Bmp", PictureLoader::ObjectPicture},
        {"/p/a.xgp", PictureLoader::ObjectPicture},
        {"/p/a.emf", PictureLoader::ObjectPicture},
        {"/p/a.jpeg", PictureLoader::ImagingKit}, // not one of the picture object's types
        {"/p/a.png", PictureLoader::ImagingKit},
        {"/p/a.tif", PictureLoader::ImagingKit},
        {"/p/a.bm", PictureLoader::ImagingKit},
        {"/p/noextension", PictureLoader::ImagingKit},
        {"/p.jpg/noextension", PictureLoader::ImagingKit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureLoaderFor(c.path), c.loader) << c.path;
}

TEST(PictureHolder, LoadsEveryTypeWithItsSize) {
    struct Case {
        std::string file;
        Size size;
        bool objectPicture;
    };
    const Case cases[] = {
        {"quarters.bmp", {48, 32}, true},      {"quarters.dib", {48, 32}, true},
        {"quarters.gif", {48, 32}, true},      {"quarters.ico", {32, 32}, true},
        {"quarters.jpg", {48, 32}, true},      {"quarters.wmf", {48, 32}, true},
        {"quarters.png", {48, 32}, false},     {"quarters.tif", {48, 32}, false},
        {"quarters.tga", {48, 32}, false},     {"quarters.pcx", {48, 32}, false},
        {"quarters.psd", {48, 32}, false},     {"quarters.pcd", {768, 512}, false},
        {"orientation-8.jpg", {32, 48}, true},
    };
    for (const Case& c : cases) {
        CPictureHolder holder;
        EXPECT_TRUE(holder.load(fixture(c.file))) << c.file << ": " << holder.lastError();
        EXPECT_TRUE(holder.loaded()) << c.file;
        EXPECT_EQ(holder.size(), c.size) << c.file;
        EXPECT_EQ(holder.usesObjectPicture(), c.objectPicture) << c.file;
        EXPECT_EQ(holder.picture().size(), (platform::PixelSize{c.size.width, c.size.height}));
    }
}

TEST(PictureHolder, ReducedDecodingKeepsTheFullSize) {
    CPictureHolder holder;
    // The callback gets the full pixel size and returns the wanted one. Decoding stops at 200 by
    // 150, an eighth of 1600 by 1200 and not below the 195 by 146 asked, while size() keeps the
    // full size and pictureAt gives exactly the asked size.
    ASSERT_TRUE(holder.load(fixture("large.jpg"), [](platform::PixelSize) {
        return platform::PixelSize{195, 146};
    }));
    EXPECT_EQ(holder.size(), (Size{1600, 1200}));
    EXPECT_EQ(holder.picture().size(), (platform::PixelSize{200, 150}));
    EXPECT_EQ(holder.pictureAt({195, 146}).size(), (platform::PixelSize{195, 146}));
}

TEST(PictureHolder, ProgramResources) {
    platform::ScriptedPrompter prompter;
    CPictureHolder holder;
    holder.setShowErrors(&prompter);
    ASSERT_TRUE(holder.load("RESSOURCE:00165:BITMAP"));
    EXPECT_EQ(holder.size(), (Size{56, 44}));
    EXPECT_TRUE(holder.usesObjectPicture());
    ASSERT_TRUE(holder.load("RESSOURCE:00166|bitmap")); // any separator, type in any case

    // An unknown number fails, clears loaded and size, sets lastError and sends one message with
    // the picture error caption.
    EXPECT_FALSE(holder.load("RESSOURCE:00999:BITMAP"));
    EXPECT_FALSE(holder.loaded());
    EXPECT_EQ(holder.size(), (Size{0, 0}));
    EXPECT_EQ(holder.lastError(), text(kPictureResourceNotFound));
    ASSERT_EQ(prompter.messageCount(), 1u);
    EXPECT_EQ(prompter.events()[0].caption, text(kPictureErrorCaption));
    EXPECT_EQ(prompter.events()[0].text, text(kPictureResourceNotFound));
    // The GIF type and a bare prefix are refused too.
    EXPECT_FALSE(holder.load("RESSOURCE:00165:GIF"));
    EXPECT_FALSE(holder.load("RESSOURCE:"));
}

TEST(PictureHolder, ErrorsAreShownOnlyWhenAsked) {
    testing_support::TempDir dir;
    using namespace std::string_literals;
    testing_support::writeFile(dir / "drawing.emf", "\x01\0\0\0 EMF is not decoded here"s);
    testing_support::writeFile(dir / "broken.gif",
                               testing_support::readFile(fixture("truncated.gif")));
    testing_support::writeFile(dir / "broken.png",
                               testing_support::readFile(fixture("truncated.png")));

    CPictureHolder silent;
    // Without setShowErrors, a failure is seen only through lastError.
    EXPECT_FALSE(silent.load(dir.str("drawing.emf")));
    EXPECT_EQ(silent.lastError(), text(kPictureInterfaceNotSupported));

    platform::ScriptedPrompter prompter;
    CPictureHolder holder;
    holder.setShowErrors(&prompter);
    EXPECT_FALSE(holder.load(dir.str("broken.gif")));
    EXPECT_EQ(holder.lastError(), text(kPictureInterfaceNotSupported));
    EXPECT_FALSE(holder.load(dir.str("missing.jpg")));
    EXPECT_EQ(holder.lastError(), "No such file or directory");
    // Two messages, one for the broken GIF and one for the missing file, whose lastError is the
    // system error text.
    EXPECT_EQ(prompter.messageCount(), 2u);
    // The imaging kit's loader reports failure without a message.
    EXPECT_FALSE(holder.load(dir.str("broken.png")));
    EXPECT_EQ(prompter.messageCount(), 2u);
}

TEST(PictureHolder, ScrambledFilesNeedTheirPassword) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "photo.jpg",
                               testing_support::readFile(fixture("quarters.jpg")));
    testing_support::writeFile(dir / "open.gif",
                               testing_support::readFile(fixture("quarters.gif")));
    // One copy is scrambled with Sesame and one without a password; outputPath is read after each
    // call to get that call's file.
    CScrambler scrambler{defaultScramblerSecrets()};
    ASSERT_TRUE(scrambler.scrambleFile(dir.str("photo.jpg"), "Sesame", "nonpublic"));
    const std::string withPassword = scrambler.outputPath();
    ASSERT_TRUE(scrambler.scrambleFile(dir.str("open.gif"), "", "nonpublic"));
    const std::string withoutPassword = scrambler.outputPath();

    CPictureHolder holder;
    // Without a password, or with a wrong one, the scrambled photo does not load.
    EXPECT_FALSE(holder.load(withPassword));
    holder.setPassword("wrong");
    EXPECT_FALSE(holder.load(withPassword));
    holder.setPassword("Sesame");
    ASSERT_TRUE(holder.load(withPassword)) << holder.lastError();
    EXPECT_EQ(holder.size(), (Size{48, 32}));
    // A file scrambled without a password loads even while Sesame is set.
    ASSERT_TRUE(holder.load(withoutPassword)) << holder.lastError();
    EXPECT_EQ(holder.size(), (Size{48, 32}));
}

TEST(PictureGeometry, FittedAndStretched) {
    struct Case {
        Size picture;
        Rect target;
        Rect drawn;
    };
    // A picture that fits keeps its size and is centred; a larger one is scaled to fill the width
    // or height and keep its shape. 200 by 100 in a 100-square at 10,10 becomes 100 by 50 at top
    // 10 + 25 = 35, and 100 by 400 becomes 25 by 100 at left (100 - 25) / 2 = 37. A zero size
    // gives an empty rect at the target's top-left.
    const Case cases[] = {
        {{40, 20}, {0, 0, 100, 100}, {30, 40, 70, 60}},      // fits: own size, centred
        {{100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}},    // exactly
        {{200, 100}, {10, 10, 110, 110}, {10, 35, 110, 85}}, // wide: full width
        {{100, 400}, {0, 0, 100, 100}, {37, 0, 62, 100}},    // tall: full height
        {{101, 50}, {0, 0, 100, 100}, {0, 25, 100, 74}},     {{0, 0}, {5, 5, 50, 50}, {5, 5, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedRect(c.picture, c.target), c.drawn);
    EXPECT_EQ(stretchedRect({10, 10}, {1, 2, 3, 4}), (Rect{1, 2, 3, 4}));

    CPictureHolder holder;
    ASSERT_TRUE(holder.load(fixture("quarters.png")));
    // quarters.png, 48 by 32, fitted to 24 by 100 becomes 24 by 16 at top (100 - 16) / 2 = 42;
    // drawRect keeps the last drawn rect.
    EXPECT_EQ(holder.drawFitted({0, 0, 24, 100}), (Rect{0, 42, 24, 58}));
    EXPECT_EQ(holder.drawRect(), (Rect{0, 42, 24, 58}));
    EXPECT_EQ(holder.drawStretched({0, 0, 5, 5}), (Rect{0, 0, 5, 5}));
}
