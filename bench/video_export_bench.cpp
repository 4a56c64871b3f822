// A show exported as a video file: 20 pictures of 1920 x 1080, three seconds each, a change of
// pictures between each (the effects in turn), a looping background sound, written as WebM at
// 1920 x 1080 and 30 frames per second with the encoder at its realtime setting. Prints the
// show's length, the export's time, their ratio (1x = as fast as the show plays) and the
// process's peak resident memory. Runs once; the run is the measurement.
//
//   build/release/bin/video_export_bench                    the full show
//   QUILLET_BENCH_SHORT=1 build/release/bin/video_export_bench   3 pictures at 320 x 240 (a check)
//   QUILLET_BENCH_KEEP=DIR ...                             keeps the show and the video in DIR
#include "editor/model/CShowItem.h"
#include "editor/model/CShowProject.h"
#include "player/gui/VideoExport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a mono 16-bit PCM WAV file at 44100 Hz holding a 440 Hz sine of amplitude 8000. The
// samples are made first, because the header needs their byte count.
void writeTone(const fs::path& path, double seconds) {
    constexpr std::uint32_t rate = 44100;
    std::string data;
    // The count is seconds × rate, truncated: 20.0 s gives 882000 samples, which is 1,764,000
    // bytes.
    for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * rate); ++i) {
        const auto v = static_cast<std::int16_t>(
            8000 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
        // Low byte first, as WAV stores samples little-endian. The mask keeps one byte of a
        // negative sample's shifted value.
        data += static_cast<char>(v & 0xff);
        data += static_cast<char>((v >> 8) & 0xff);
    }
    // Appends v as `bytes` little-endian bytes.
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b)
            s += static_cast<char>((v >> (8 * b)) & 0xff);
    };
    std::string file = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (8 + 16)
    // and the data header (8), which make the 36, plus the samples.
    put(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    // fmt chunk of 16 bytes: format 1 (PCM), 1 channel, the rate, a byte rate of 88200 (two bytes
    // per mono sample), a block of 2 bytes, and 16 bits per sample.
    put(file, 16, 4);
    put(file, 1, 2);
    put(file, 1, 2);
    put(file, rate, 4);
    put(file, rate * 2, 4);
    put(file, 2, 2);
    put(file, 16, 2);
    file += "data";
    put(file, static_cast<std::uint32_t>(data.size()), 4);
    std::ofstream(path, std::ios::binary) << file << data;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication is made, which picks its platform at construction.
    // Offscreen lets the benchmark run without a display, unless the caller chose another
    // platform.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // Any value, even an empty one, selects the short run.
    const bool shortRun = std::getenv("QUILLET_BENCH_SHORT") != nullptr;
    const int entries = shortRun ? 3 : 20;
    const int width = shortRun ? 320 : 1920;
    const int height = shortRun ? 240 : 1080;
    const char* keep = std::getenv("QUILLET_BENCH_KEEP");
    // A kept folder is used as given and left in place at the end. Otherwise the folder name
    // carries the process id, so simultaneous runs do not share files.
    const fs::path dir =
        keep ? fs::path(keep)
             : fs::temp_directory_path() / ("video_export_bench." + std::to_string(getpid()));
    fs::create_directories(dir);

    // Twenty seconds of tone, which the show repeats as its background sound.
    writeTone(dir / "background.wav", 20.0);
    quillet::CShowProject project;
    project.bindToFile((dir / "bench.ini").string());
    project.editSettings([&](quillet::ShowSettings& s) {
        s.timer = 3;
        s.fadeIn = 23; // every effect in turn
        s.fadeOut = 0;
        s.bgsFile = (dir / "background.wav").string();
        s.bgsRepeat = 1;
        s.bgsMute = 1;
        s.autoExit = 1;
        s.wrap = 0;
        s.showError = 0;
    });
    for (int i = 0; i < entries; ++i) {
        // The pictures are always 1920 x 1080, even in the short run; only the export's size
        // shrinks. The shift by i in red and blue, and the number drawn in the centre, make each
        // picture differ.
        QImage picture(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb((x * 255 / 1920 + i * 40) & 255, (y * 255 / 1080) & 255,
                              ((x ^ y) + i * 13) & 255);
        }
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(120);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i + 1));
        painter.end();
        const fs::path file = dir / ("picture" + std::to_string(i + 1) + ".jpg");
        picture.save(QString::fromStdString(file.string()), "JPEG", 90);
        (void)project.appendEntry(quillet::CShowItem(file.string(), "", "", 'A', 0, 0));
    }
    if (!project.save("032000")) {
        std::fprintf(stderr, "the show was not saved\n");
        return 1;
    }

    orvane::VideoExportRequest request;
    request.show = (dir / "bench.ini").string();
    request.output = (dir / "bench.webm").string();
    request.width = width;
    request.height = height;
    request.fps = 30;
    // The show's length comes from the saved show and is planned before the clock starts, so the
    // timing covers the export alone. The duration is divided by 1e6 to give seconds.
    const orvane::Playlist playlist = orvane::buildShowPlaylist(request.show);
    orvane::ShowSound sound;
    const double showSeconds =
        static_cast<double>(orvane::planShowVideo(playlist, sound).duration) / 1e6;

    const auto start = std::chrono::steady_clock::now();
    const platform::Result result = orvane::exportShowVideo(request);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read after the export, so ru_maxrss includes the export's peak. Linux reports it in
    // kilobytes, which gives megabytes after dividing by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (!result) {
        std::fprintf(stderr, "export failed: %s\n", result.message().c_str());
        return 1;
    }
    std::printf("video_export_bench: %d entries, %d x %d, 30 fps, WebM\n", entries, width, height);
    std::printf("  show length      %8.2f s\n", showSeconds);
    std::printf("  export time      %8.2f s\n", seconds);
    // Above 1 the export is faster than the show plays: a 60 s show exported in 30 s gives 2.00.
    std::printf("  speed            %8.2f x real time\n", showSeconds / seconds);
    std::printf("  peak memory      %8.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("  file size        %8.1f MB\n",
                static_cast<double>(fs::file_size(request.output)) / (1024.0 * 1024.0));
    // Only the temporary folder is removed; a kept folder holds the show and the video.
    if (!keep) fs::remove_all(dir);
    return 0;
}
