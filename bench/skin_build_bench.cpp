// The skin build of the template project (37 resources, a library of about 1 MB): the build as
// Tessel runs it -- the template read once, every resource added in memory, the library written
// once -- next to the former way, one read and atomic rewrite of the library per resource.
// Both include the fsyncs of their atomic writes. Run from <build>/bin: the template comes from
// <build>/share/tessel.
#include "skinc/build/CSkinBuilder.h"
#include "skinc/build/PlayerConfig.h"
#include "skinc/build/ResourceTable.h"
#include "skinc/project/CSkinProject.h"

#include "platform/file/AtomicFile.h"
#include "platform/pe/ResourceUpdate.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tessel;

// A fresh project seeded from the installed template, removed again at the end.
class TemplateProject {
public:
    TemplateProject() {
        folder_ = fs::temp_directory_path() / ("skin_build_bench." + std::to_string(::getpid()));
        fs::create_directories(folder_);
        seedFromTemplate(tesselShareFolder() / kTemplateFolderName, folder_);
        loaded_ = !project_.load(folder_.string()).failed();
    }
    ~TemplateProject() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    TemplateProject(const TemplateProject&) = delete;
    TemplateProject& operator=(const TemplateProject&) = delete;

    bool loaded() const { return loaded_; }
    CSkinProject& project() { return project_; }
    fs::path library() const { return folder_ / kLibraryName; }

private:
    fs::path folder_;
    CSkinProject project_;
    bool loaded_ = false;
};

void BM_SkinBuildOneUpdate(benchmark::State& state) {
    TemplateProject skin;
    if (!skin.loaded()) return state.SkipWithError("the template project is missing");
    for (auto _ : state) {
        CSkinBuilder builder(skin.project());
        if (!builder.build()) return state.SkipWithError("the build failed");
    }
}
BENCHMARK(BM_SkinBuildOneUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkinBuildOneRewritePerResource(benchmark::State& state) {
    TemplateProject skin;
    if (!skin.loaded()) return state.SkipWithError("the template project is missing");
    CSkinProject& project = skin.project();
    CSkinBuilder builder(project);
    if (!builder.save()) return state.SkipWithError("the project cannot be saved");

    // The resources of the build, in its order.
    struct Resource {
        std::string_view type, name;
        std::string file;
    };
    std::vector<Resource> resources = {
        {kTextType, kPlayerConfigName, (fs::path(project.folder) / kPlayerConfigFileName).string()},
        {kImageType, kBackgroundName, project.resolve(project.backgroundFile)}};
    for (const CSkinButton& button : project.buttons) {
        const ResourceRow* row =
            button.design == 1 ? buttonResourceRow(button.resourceId) : nullptr;
        if (!row) continue;
        for (int i = 0; i < 3; ++i)
            resources.push_back({row->type, row->names[static_cast<std::size_t>(i)],
                                 project.resolve(i == 0   ? button.idleImage
                                                 : i == 1 ? button.overImage
                                                          : button.downImage)});
    }
    resources.push_back(
        {kImageType, kSliderBackgroundName, project.resolve(project.sliderBackgroundFile)});
    resources.push_back({kImageType, kSliderButtonName, project.resolve(project.sliderButtonFile)});
    if (project.logoType == 2)
        resources.push_back({kImageType, kLogoName, project.resolve(project.logoFile)});

    for (auto _ : state) {
        if (!builder.save()) return state.SkipWithError("the skin project cannot be saved");
        platform::copyFileAtomically(tesselShareFolder() / kTemplateLibraryName, skin.library());
        for (const Resource& resource : resources) {
            auto bytes = platform::readWholeFile(resource.file);
            auto update = platform::pe::ResourceUpdate::begin(skin.library());
            if (!bytes || !update) return state.SkipWithError("a resource cannot be read");
            update->add(resource.type, resource.name, kResourceLanguage, std::move(*bytes));
            if (!update->commit()) return state.SkipWithError("the library cannot be written");
        }
    }
    state.counters["resources"] = static_cast<double>(resources.size());
}
BENCHMARK(BM_SkinBuildOneRewritePerResource)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
