// Shows whose entry names differ in case from the files (as shows edited by hand on Windows
// have them): the editor's show reader and the player's playlist over 1,000 and 10,000 such
// entries, next to resolving the same names one by one, which lists the folder for every name.
#include "editor/model/CShowProject.h"
#include "platform/text/Paths.h"
#include "player/Playlist.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A folder of `count` files "IMGnnnnn.JPG" and a show that names them "imgnnnnn.jpg".
struct MixedCaseShow {
    std::filesystem::path folder;
    std::string show;
    std::vector<std::string> names; // the entries' joined paths as the show spells them
    explicit MixedCaseShow(int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillet-case-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        show = (folder / "show.ini").string();
        // Written by the editor's own writer, then the files take names in upper case.
        std::vector<quillet::CShowItem> entries;
        char name[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "img%05d.jpg", i);
            std::ofstream(folder / name) << 'x';
            names.push_back((folder / name).string());
            entries.emplace_back(names.back(), "", "", 'A', 0, 0);
        }
        quillet::CShowProject writer;
        writer.bindToFile(show);
        if (!writer.appendEntries(std::move(entries)) || !writer.save("032000")) std::abort();
        for (int i = 0; i < count; ++i) {
            char upper[32];
            std::snprintf(name, sizeof name, "img%05d.jpg", i);
            std::snprintf(upper, sizeof upper, "IMG%05d.JPG", i);
            std::filesystem::rename(folder / name, folder / upper);
        }
    }
    ~MixedCaseShow() { std::filesystem::remove_all(folder); }
};

void BM_EditorReadsShow(benchmark::State& state) {
    const MixedCaseShow fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        quillet::CShowProject project;
        project.bindToFile(fixture.show);
        if (!project.load()) state.SkipWithError("cannot read the show");
        if (project.showList().count() != fixture.names.size()) state.SkipWithError("lost entries");
    }
}

void BM_PlayerBuildsPlaylist(benchmark::State& state) {
    const MixedCaseShow fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const orvane::Playlist playlist = orvane::buildShowPlaylist(fixture.show);
        if (playlist.entries.size() != fixture.names.size()) state.SkipWithError("lost entries");
    }
}

// The names resolved one at a time, each with a listing of its own: the cost of a reader that
// does not share one index over the read.
void BM_ResolvingEachNameAlone(benchmark::State& state) {
    const MixedCaseShow fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const std::string& name : fixture.names)
            benchmark::DoNotOptimize(platform::resolveCaseInsensitively(name));
}

} // namespace

BENCHMARK(BM_EditorReadsShow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerBuildsPlaylist)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolvingEachNameAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
