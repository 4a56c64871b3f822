// quillet-cli export-video SHOW.ini OUT.webm: the show written as a video file with the
// player's own pictures, transitions and sounds, drawn offscreen (no display is needed).
#include "editor/cli/Commands.h"
#include "editor/cli/ProgressLine.h"
#include "editor/res/Strings.h"

#include "player/gui/VideoExport.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace quillet::cli {
namespace {

// Accepts only a whole decimal int: from_chars must consume every character, so "30fps" or an
// empty text fail, and a value out of int's range is an error instead of wrapping.
bool parseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits "WxH" at the first x or X, so "1280x720" gives 1280 by 720. Each side must be at least
// 16, with width at most 7680 and height at most 4320. "1280x" fails because the empty height does
// not parse.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseInt(std::string_view(text).substr(0, x), width) &&
           parseInt(std::string_view(text).substr(x + 1), height) && width >= 16 && height >= 16 &&
           width <= 7680 && height <= 4320;
}

// A value of "-" means one line read from standard input, with a trailing carriage return from
// CRLF input dropped. Any other value is used as given.
std::string secretFrom(std::string value) {
    if (value != "-") return value;
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

int exportVideoCommand(CliArgs& args) {
    orvane::VideoExportRequest request;
    // All options are taken before positionals are read, because taking removes them from the
    // argument list.
    const auto size = args.takeOption("--size");
    const auto fps = args.takeOption("--fps");
    const auto format = args.takeOption("--format");
    const auto password = args.takeOption("--password");
    const auto files = args.positionals();
    if (files.size() != 2 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageExportVideo) << '\n';
        return 2;
    }
    // Without --size or --fps the request keeps its own default values.
    if (size && !parseSize(*size, request.width, request.height)) {
        std::cerr << "quillet-cli: " << textWith(kCliVideoSizeWanted, *size) << '\n';
        return 2;
    }
    if (fps && (!parseInt(*fps, request.fps) || request.fps < 1 || request.fps > 120)) {
        std::cerr << "quillet-cli: " << textWith(kCliVideoFpsWanted, *fps) << '\n';
        return 2;
    }
    request.show = std::filesystem::absolute(files[0]).string();
    request.output = std::filesystem::absolute(files[1]).string();
    // The format by the option, else by the file's extension.
    std::string formatName =
        format ? *format : std::filesystem::path(files[1]).extension().string();
    if (!formatName.empty() && formatName[0] == '.') formatName.erase(0, 1);
    for (char& c : formatName)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (formatName == "mp4") {
        request.format = orvane::media::VideoFormat::Mp4;
    } else if (formatName == "webm" || !format) {
        request.format = orvane::media::VideoFormat::WebM;
    } else {
        std::cerr << "quillet-cli: " << textWith(kCliVideoFormatWanted, *format) << '\n';
        return 2;
    }
    // The password is read only after every usage check has passed, so a wrong command line
    // consumes no input line.
    if (password) request.password = secretFrom(*password);

    // The frames are drawn with Qt's painter; fonts need a GUI application, not a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt requires argc and argv to stay valid for the application's whole lifetime; these locals
    // live as long as app.
    int argc = 1;
    char name[] = "quillet-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    ProgressLine progress(std::string(text(kProgressExporting)));
    const platform::Result result = orvane::exportShowVideo(request, progress.control());
    progress.finish();
    if (!result) {
        std::cerr << "quillet-cli: " << result.message() << '\n';
        return 1;
    }
    // On success the absolute output path is the only line written to standard output.
    std::cout << request.output << '\n';
    return 0;
}

} // namespace quillet::cli
