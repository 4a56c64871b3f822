// Small shows and images for the player's tests, written with the editor's own show writer.
#pragma once

#include "editor/model/CShowProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::testing_fixtures {

struct EntrySpec {
    std::string image; // path; relative ones are written as they stand
    std::string info = {};
    int fadeIn = 0;
    int fadeOut = 0;
    std::string sound = {};
    char soundClass = 'A';
};

// Writes a show file with the entries; `adjust` may change the settings first.
inline void writeShow(const std::filesystem::path& path, const std::vector<EntrySpec>& entries,
                      void (*adjust)(quillet::ShowSettings&) = nullptr,
                      const std::string& password = {}) {
    quillet::CShowProject project;
    project.bindToFile(path.string());
    if (adjust) project.editSettings([&](quillet::ShowSettings& s) { adjust(s); });
    project.editSettings([&](quillet::ShowSettings& s) { s.imagePassword = password; });
    for (const EntrySpec& e : entries)
        ASSERT_TRUE(project.appendEntry(
            quillet::CShowItem(e.image, e.info, e.sound, e.soundClass, e.fadeIn, e.fadeOut)));
    ASSERT_TRUE(project.save("032000"));
}

// A show that runs by itself quickly in a window: one second an entry, no fades, no background
// sound, no error pages, ended after its last entry.
inline void quickShow(quillet::ShowSettings& s) {
    s.timer = 1;
    s.autoExit = 1;
    s.wrap = 0;
    s.fullScreen = 0;
    s.fadeIn = 0;
    s.fadeOut = 0;
    s.showError = 0;
    s.bgsFile.clear();
}

// A file of any content with the name's type (the playlist looks only at names and existence).
inline std::string touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fputs("x", f);
        std::fclose(f);
    }
    return path.string();
}

} // namespace orvane::testing_fixtures
