// A fontconfig configuration of the test's own: a fonts folder with copies of the named faces
// and, when asked, the system's metric-compatible aliases (Arial -> Liberation Sans), set as
// FONTCONFIG_FILE for the test's life. ready() is false when a face is not installed (the
// test skips with the package to install).
#pragma once

#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace testing_support {

inline const std::filesystem::path kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::filesystem::path kNimbusSansCff =
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline const std::filesystem::path kMetricAliases =
    "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf";

class PrivateFontConfig {
public:
    PrivateFontConfig(std::initializer_list<std::filesystem::path> faces, bool metricAliases) {
        std::filesystem::create_directories(dir_ / "fonts");
        for (const std::filesystem::path& face : faces) {
            if (!std::filesystem::exists(face)) {
                missing_ = face.string();
                return;
            }
            std::filesystem::copy_file(face, dir_ / "fonts" / face.filename());
        }
        std::string config = "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + dir_.str("fonts") +
                             "</dir>\n<cachedir>" + dir_.str("cache") + "</cachedir>\n";
        if (metricAliases) {
            if (!std::filesystem::exists(kMetricAliases)) {
                missing_ = kMetricAliases.string();
                return;
            }
            config += "<include>" + kMetricAliases.string() + "</include>\n";
        }
        writeFile(dir_ / "fonts.conf", config + "</fontconfig>\n");
        if (const char* old = std::getenv("FONTCONFIG_FILE")) saved_ = old;
        ::setenv("FONTCONFIG_FILE", dir_.str("fonts.conf").c_str(), 1);
        set_ = true;
    }
    ~PrivateFontConfig() {
        if (!set_) return;
        if (saved_)
            ::setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
    }
    PrivateFontConfig(const PrivateFontConfig&) = delete;
    PrivateFontConfig& operator=(const PrivateFontConfig&) = delete;

    bool ready() const { return set_; }
    // What is not installed (fonts-liberation2, fonts-dejavu-core, fonts-urw-base35, fontconfig).
    const std::string& missing() const { return missing_; }

private:
    TempDir dir_;
    std::optional<std::string> saved_;
    std::string missing_;
    bool set_ = false;
};

} // namespace testing_support
