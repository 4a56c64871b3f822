// tessel-make-template OUTPUT_FOLDER: writes OUTPUT_FOLDER/Skin-Template (the template's images
// and project file) and OUTPUT_FOLDER/_OrvaneRes.dll, the template library that holds the
// template's images under the names of the resource table. Run at build time; the output
// depends on nothing but this program.
#include "skinc/build/ResourceTable.h"
#include "skinc/build/TesselFolders.h"
#include "skinc/project/CSkinProject.h"
#include "skinc/tools/TemplateArtwork.h"

#include "platform/file/AtomicFile.h"
#include "platform/pe/ResourceOnlyDll.h"

#include <filesystem>
#include <iostream>

using namespace tessel;

namespace {

// Glyph names in the button table's order, so index i draws buttons[i]. The names also form the
// file names, such as first_i.bmp.
const char* const kGlyphs[kButtonCount] = {"first", "back",       "stop",     "next",
                                           "last",  "info",       "mini",     "menu",
                                           "close", "speakeroff", "speakeron"};

// Reports the failure on stderr and returns false instead of stopping, so the caller can go on
// with the other files.
bool writeOut(const std::filesystem::path& path, const std::string& bytes) {
    std::string error;
    if (platform::writeFileAtomically(path, bytes, &error)) return true;
    std::cerr << "tessel-make-template: " << error << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Exit codes are 2 for wrong usage, 1 for any failure and 0 when every file was written.
    if (argc != 2) {
        std::cerr << "Usage: tessel-make-template OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path templateFolder = output / kTemplateFolderName;
    std::error_code ec;
    std::filesystem::create_directories(templateFolder, ec);
    if (ec) {
        std::cerr << "tessel-make-template: cannot create " << templateFolder << ": "
                  << ec.message() << '\n';
        return 1;
    }

    platform::pe::ResourceTree resources;
    // Each image goes both into the resource tree, under the image type, its name and language 0,
    // and into a file in the template folder. Only the file write decides the return value.
    auto add = [&](std::string_view name, const std::string& file, const std::string& bytes) {
        resources.set({platform::pe::ResourceName::fromText(kImageType),
                       platform::pe::ResourceName::fromText(name), 0},
                      bytes);
        return writeOut(templateFolder / file, bytes);
    };

    CSkinProject project;
    // Setting folder makes projectFilePath and save point at the template folder.
    project.folder = templateFolder.string();
    bool ok = add(kBackgroundName, "background.bmp", artwork::toBmp(artwork::background()));
    project.backgroundFile = "background.bmp";
    project.canvas = {10, 10, 10, 45};
    // Light text on the dark bar; the status bar ends before the volume bar begins.
    project.statusBar = {5, -25, 210, -10};
    project.statusTextColor = rgb(0xD8, 0xE0, 0xF0);
    project.infoTextColor = rgb(0xD8, 0xE0, 0xF0);
    for (std::size_t i = 0; i < kButtonCount; ++i) {
        CSkinButton& button = project.buttons[i];
        // The row's three names are taken in Idle, Over, Down order, matching states.
        const ResourceRow* row = buttonResourceRow(button.resourceId);
        const std::string stem = kGlyphs[i];
        const std::pair<artwork::ButtonState, std::string> states[] = {
            {artwork::ButtonState::Idle, stem + "_i.bmp"},
            {artwork::ButtonState::Over, stem + "_f.bmp"},
            {artwork::ButtonState::Down, stem + "_d.bmp"}};
        // ok gathers every failure with &=, while the remaining images are still written.
        for (std::size_t s = 0; s < 3; ++s)
            ok &= add(row->names[s], states[s].second,
                      artwork::toBmp(artwork::button(stem, states[s].first)));
        button.design = 1;
        button.idleImage = states[0].second;
        button.overImage = states[1].second;
        button.downImage = states[2].second;
    }
    // The two speaker buttons share one place: only one of them shows at a time.
    project.buttons[kSpeakerOnButton].left = project.buttons[kSpeakerOffButton].left;
    ok &= add(kSliderBackgroundName, "slider_bg.bmp", artwork::toBmp(artwork::sliderBackground()));
    ok &= add(kSliderButtonName, "slider_button.bmp", artwork::toBmp(artwork::sliderButton()));
    project.sliderBackgroundFile = "slider_bg.bmp";
    project.sliderButtonFile = "slider_button.bmp";
    project.sliderLeft = -420;
    project.sliderTop = -27;

    // ec is reused, so an error from remove, such as a missing file, is ignored.
    std::filesystem::remove(project.projectFilePath(), ec); // written afresh, never merged
    // A failed project file ends the run before the library is written.
    if (const platform::Result saved = project.save(); !saved) {
        std::cerr << "tessel-make-template: " << saved.message() << '\n';
        return 1;
    }
    // The library is also written when an image file failed, but the exit code is then 1.
    ok &= writeOut(output / kTemplateLibraryName, platform::pe::buildResourceOnlyDll(resources));
    return ok ? 0 : 1;
}
