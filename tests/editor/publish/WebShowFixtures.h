// Small pictures for the publishing tests: real GIF files of a chosen size, written here so
// that every width the pages depend on is at hand.
#pragma once

#include "editor/files/UserFolders.h"
#include "editor/publish/CWebShowGenerator.h"
#include "tests/TestPaths.h"
#include "tests/support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace publish_test {

// The generator's inputs for a show "Trip" in the web project folder: the user's and the
// installed templates, the texts and colours of a new show, and a back link.
inline quillet::WebShowInputs sampleWebShowInputs(const std::filesystem::path& web) {
    quillet::WebShowInputs inputs;
    inputs.templates = {
        (std::filesystem::path(quillet::userDataFolder()) / "web_template").string(),
        std::string(QUILLET_SHARE_DIR) + "/quillet/web_template"};
    inputs.projectFolder = web.string();
    inputs.showTitle = "Trip";
    inputs.description = "Show Prolog";
    inputs.copyright = "Copyright (c) John Doe";
    inputs.backgroundColour = "#000000";
    inputs.frameWidth = "20";
    inputs.frameColour = "#FFFFFF";
    inputs.backLink = "../home.htm";
    return inputs;
}

// A one-colour GIF of the size. The picture data uses 8-bit LZW codes with a clear code every
// 100 pixels, so no code ever grows past a byte and the stream can be written directly.
inline std::string gifBytes(int width, int height) {
    std::string out = "GIF87a";
    const auto word = [&](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    word(width);
    word(height);
    out += '\x80'; // global colour table of two entries
    out += '\0';
    out += '\0';
    out += std::string("\x30\x60\x90\xFF\xFF\xFF", 6);
    out += '\x2C';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';
    constexpr int kMinCodeSize = 7;
    constexpr char kClear = '\x80';
    constexpr char kEnd = '\x81';
    out += static_cast<char>(kMinCodeSize);
    std::string codes;
    const long long pixels = static_cast<long long>(width) * height;
    for (long long i = 0; i < pixels; ++i) {
        if (i % 100 == 0) codes += kClear;
        codes += '\0';
    }
    codes += kEnd;
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

inline void writeGif(const std::filesystem::path& path, int width, int height) {
    std::filesystem::create_directories(path.parent_path());
    testing_support::writeFile(path, gifBytes(width, height));
}

} // namespace publish_test
