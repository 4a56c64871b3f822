// A project folder with images, and a compiler folder with a template library, for build tests.
#pragma once

#include "skinc/build/CSkinBuilder.h"
#include "skinc/build/ResourceTable.h"
#include "skinc/build/TesselFolders.h"

#include "platform/pe/PeImage.h"
#include "platform/pe/ResourceOnlyDll.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tessel::testing {

// Builds the resource key that tests look up from the type and name as text; the type defaults to
// the image type.
inline platform::pe::ResourceKey imageKey(std::string_view name,
                                          std::string_view type = kImageType) {
    return {platform::pe::ResourceName::fromText(type), platform::pe::ResourceName::fromText(name),
            0};
}

// Each test gets a fresh temp folder. It holds a project folder with three images and a compiler
// folder with a template library. The test builds through CSkinBuilder and reads resources back
// from the built library.
class SkinBuildTest : public ::testing::Test {
public:
    void SetUp() override {
        project_folder = dir / "project";
        compiler_folder = dir / "compiler";
        std::filesystem::create_directories(project_folder);
        std::filesystem::create_directories(compiler_folder);
        // The template holds an image under every name of the table.
        platform::pe::ResourceTree templ;
        // Each template image holds "template " plus its name, so a test can tell a template image
        // from one the project supplied; empty slots in a row's names are skipped.
        for (const ResourceRow& row : resourceTable())
            for (std::string_view name : row.names)
                if (!name.empty())
                    templ.set(imageKey(name, row.type), "template " + std::string(name));
        testing_support::writeFile(compiler_folder / kTemplateLibraryName,
                                   platform::pe::buildResourceOnlyDll(templ));

        project = CSkinProject{};
        project.folder = project_folder.string();
        project.backgroundFile = image("back.bmp");
        project.sliderBackgroundFile = image("slider_bg.bmp");
        project.sliderButtonFile = image("slider_but.gif");
    }

    // Writes an image file into the project folder and returns its reference.
    std::string image(const std::string& name) {
        testing_support::writeFile(project_folder / name, "image " + name);
        return name;
    }
    // Turns a button to design 1 and gives it idle, over and down images named by the stem plus
    // _i, _f and _d.
    void giveOwnImages(CSkinButton& button, const std::string& stem) {
        button.design = 1;
        button.idleImage = image(stem + "_i.bmp");
        button.overImage = image(stem + "_f.bmp");
        button.downImage = image(stem + "_d.bmp");
    }

    // Fixes the operating system text and the local time so that every build gives the same
    // output; the time is a zeroed tm with day 1 and year 126, that is 1 January 2026 at 00:00.
    BuildEnvironment
    environment(std::string operatingSystem = "Debian GNU/Linux 12 (bookworm) - 6.1.0-18-amd64") {
        BuildEnvironment env;
        env.compilerFolder = compiler_folder;
        env.operatingSystemText = [operatingSystem] { return operatingSystem; };
        env.localTime = [] {
            std::tm t{};
            t.tm_mday = 1;
            t.tm_year = 126;
            return t;
        };
        return env;
    }

    platform::Result build(std::string operatingSystem = {}) {
        // An empty argument picks the default operating system text, so an empty text can't be
        // passed through this helper.
        CSkinBuilder builder(project, operatingSystem.empty() ? environment()
                                                              : environment(operatingSystem));
        return builder.build();
    }

    std::optional<platform::pe::PeImage> library() const {
        return platform::pe::PeImage::load(project_folder / kLibraryName);
    }
    // Returns placeholder text instead of bytes when the library doesn't load or lacks the key, so
    // a failed comparison shows which of the two went wrong.
    std::string resource(std::string_view name, std::string_view type = kImageType) const {
        const auto lib = library();
        if (!lib) return "<no library>";
        const auto* data = lib->resources().find(imageKey(name, type));
        return data ? data->bytes : "<missing>";
    }

    testing_support::TempDir dir;
    std::filesystem::path project_folder;
    std::filesystem::path compiler_folder;
    CSkinProject project;
};

} // namespace tessel::testing
