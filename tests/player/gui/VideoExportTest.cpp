// A show written as a video file and read back with ffprobe and ffmpeg: the container and its
// codecs, the length the timeline plans, frames equal to the player's own pictures of the same
// instants, the background sound's tone, Cancel; and the player's window drawing the same
// picture as the video's renderer.
#include "player/gui/VideoExport.h"

#include "player/gui/PlayerPicture.h"
#include "player/gui/PlayerWindow.h"
#include "player/res/Strings.h"

#include "editor/scrambler/CScrambler.h"
#include "tests/TestPaths.h"
#include "tests/player/PlayerRuns.h"
#include "tests/player/ShowFixtures.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WavFile.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stop_token>

// GLib replaces its table of quarks by a larger one when it fills up and keeps the old one
// alive on purpose for readers without a lock: once GStreamer's plugins have registered their
// names, the first table shows as a leak of GLib's own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\n";
}

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 25;
constexpr double kToneHz = 1000.0;

bool haveTool(const char* name) {
    return testing_support::runExecutable("/bin/sh", {"-c", std::string("command -v ") + name})
               .exitCode == 0;
}

// A picture with edges and colour areas, so that a wrong frame or a shifted one shows.
void writePicture(const fs::path& path, QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width / 2, height / 2), colour.darker(200));
    painter.fillRect(QRect(width / 2, height / 2, width / 2, height / 2), colour.lighter(150));
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

// A sine tone at kToneHz, `seconds` long.
void writeTone(const fs::path& path, double seconds) {
    constexpr int rate = 44100;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            12000 * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(i) / rate));
    testing_support::writeMonoWav(path, samples, rate);
}

void smallShowSettings(quillet::ShowSettings& s) {
    testing_fixtures::quickShow(s);
    s.timer = 1;
    s.fadeIn = 3; // a mask effect: the change takes one phase
    s.fadeOut = 0;
    s.bgsRepeat = 1;
    s.bgsMute = 1;
    s.cpr = "(c) Quillet test";
}

// The background sound of the show being written (the show writer takes a plain function).
std::string backgroundSound;

// Three pictures, a change between each, a background sound with a tone.
struct SmallShow {
    TempDir dir;
    std::string show;
    SmallShow() {
        writePicture(dir / "red.png", QColor(200, 40, 30), 400, 300);
        writePicture(dir / "green.png", QColor(30, 160, 60), 300, 400);
        writePicture(dir / "blue.png", QColor(40, 60, 200), 640, 360);
        writeTone(dir / "tone.wav", 1.5);
        backgroundSound = dir.str("tone.wav");
        show = dir.str("small.ini");
        testing_fixtures::writeShow(
            show, {{dir.str("red.png")}, {dir.str("green.png"), "", 0, 7}, {dir.str("blue.png")}},
            [](quillet::ShowSettings& s) {
                smallShowSettings(s);
                s.bgsFile = backgroundSound;
            });
    }
};

// The peak signal-to-noise ratio of the brightness (BT.601 luma), as video codecs are measured:
// the colour of a 4:2:0 video is stored at half the resolution, so sharp colour edges differ
// by the format itself, not by the encoder.
double psnr(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size()) return 0;
    auto luma = [](const uchar* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            const double d = luma(p + 3 * i) - luma(q + 3 * i);
            sum += d * d;
        }
    }
    const double mse = sum / (static_cast<double>(x.width()) * x.height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The frame of the file at frame number `n`, as ffmpeg decodes it.
QImage frameOfFile(const std::string& file, int n) {
    const testing_support::ProgramResult r = testing_support::runExecutable(
        "/usr/bin/ffmpeg",
        {"-v", "error", "-i", file, "-vf", "select=eq(n\\," + std::to_string(n) + ")", "-frames:v",
         "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (r.exitCode != 0 || r.out.size() != static_cast<std::size_t>(kWidth * kHeight * 3))
        return {};
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    for (int row = 0; row < kHeight; ++row)
        std::memcpy(image.scanLine(row), r.out.data() + row * kWidth * 3, kWidth * 3);
    return image;
}

// The strength of one frequency in a mono signal (Goertzel).
double strengthAt(const std::vector<std::int16_t>& samples, double hz, int rate) {
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (const std::int16_t v : samples) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(samples.size());
}

class VideoExportFile : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTool("ffprobe") || !haveTool("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is not installed (scripts/extra-packages.txt)";
        const auto missing = media::missingEncoderElements(media::VideoFormat::WebM);
        ASSERT_TRUE(missing.empty()) << "GStreamer elements missing: " << missing.front();
    }
};

TEST_F(VideoExportFile, AWebmOfASmallShowHasTheCodecsTheLengthAndThePlayersPictures) {
    SmallShow show;
    VideoExportRequest request;
    request.show = show.show;
    request.output = show.dir.str("small.webm");
    request.width = kWidth;
    request.height = kHeight;
    request.fps = kFps;
    const platform::Result result = exportShowVideo(request);
    ASSERT_TRUE(result) << result.message();
    ASSERT_TRUE(fs::exists(request.output));
    // Nothing of the temporary file stays beside it.
    for (const auto& f : fs::directory_iterator(show.dir.path()))
        EXPECT_EQ(f.path().string().find(".part"), std::string::npos) << f.path();

    const Playlist playlist = buildShowPlaylist(show.show);
    ShowSound sound;
    const VideoTimeline timeline = planShowVideo(playlist, sound);
    ASSERT_EQ(timeline.entries.size(), 3u);
    // 1 s, a change of one phase, 1 s, a change of two phases (7 out, 3 in), 1 s.
    EXPECT_EQ(timeline.duration, 3'000'000 + 3 * kTransitionPhaseUs);

    const auto probe = testing_support::runExecutable(
        "/usr/bin/ffprobe",
        {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", request.output});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    const nlohmann::json info = nlohmann::json::parse(probe.out);
    EXPECT_NE(info["format"]["format_name"].get<std::string>().find("webm"), std::string::npos);
    std::map<std::string, std::string> codecs;
    for (const auto& stream : info["streams"])
        codecs[stream["codec_type"].get<std::string>()] = stream["codec_name"].get<std::string>();
    EXPECT_EQ(codecs["video"], "vp9");
    EXPECT_EQ(codecs["audio"], "opus");
    const double duration = std::stod(info["format"]["duration"].get<std::string>());
    EXPECT_NEAR(duration, static_cast<double>(timeline.duration) / 1e6, 1.0 / kFps);

    // Frames in the middle of a picture, during a fade-in, during a fade-out and at the end,
    // against the player's pictures of the same instants.
    VideoFrameRenderer renderer(playlist, timeline, QSize(kWidth, kHeight), {});
    for (const int n : {5, 30, 48, 60, 80, 100}) {
        const std::int64_t time = static_cast<std::int64_t>(n) * 1'000'000 / kFps;
        const QImage expected = renderer.frameAt(time).copy();
        const QImage got = frameOfFile(request.output, n);
        ASSERT_FALSE(got.isNull()) << "frame " << n;
        const double measured = psnr(expected, got);
        EXPECT_GE(measured, 35.0) << "frame " << n;
        // The picture of another entry is far off: the measure tells frames apart.
        if (n == 100) {
            EXPECT_LT(psnr(renderer.frameAt(0).copy(), got), 30.0);
        }
    }

    // The background sound's tone is in the file: the first second, before any change.
    const auto pcm = testing_support::runExecutable(
        "/usr/bin/ffmpeg", {"-v", "error", "-i", request.output, "-t", "1", "-vn", "-ac", "1",
                            "-ar", "48000", "-f", "s16le", "-"});
    ASSERT_EQ(pcm.exitCode, 0) << pcm.err;
    std::vector<std::int16_t> samples(pcm.out.size() / 2);
    std::memcpy(samples.data(), pcm.out.data(), samples.size() * 2);
    ASSERT_GT(samples.size(), 40000u);
    const double tone = strengthAt(samples, kToneHz, 48000);
    EXPECT_GT(tone, 2000.0);
    for (const double other : {440.0, 1500.0, 3000.0})
        EXPECT_LT(strengthAt(samples, other, 48000), tone / 20) << other << " Hz";
}

TEST_F(VideoExportFile, CancelLeavesNoFile) {
    SmallShow show;
    VideoExportRequest request;
    request.show = show.show;
    request.output = show.dir.str("cancelled.webm");
    request.width = kWidth;
    request.height = kHeight;
    request.fps = kFps;
    std::stop_source stop;
    std::size_t seen = 0;
    platform::WorkControl control{stop.get_token(), [&](const platform::Progress& p) {
                                      seen = p.done;
                                      if (p.done == 10) stop.request_stop();
                                  }};
    const platform::Result result = exportShowVideo(request, control);
    EXPECT_TRUE(result.wasCancelled());
    EXPECT_EQ(seen, 10u);
    EXPECT_FALSE(fs::exists(request.output));
    for (const auto& f : fs::directory_iterator(show.dir.path()))
        EXPECT_EQ(f.path().string().find(".part"), std::string::npos)
            << "left behind: " << f.path();
}

TEST_F(VideoExportFile, AnMp4HasH264AndAacOrSaysWhatIsMissing) {
    SmallShow show;
    VideoExportRequest request;
    request.show = show.show;
    request.output = show.dir.str("small.mp4");
    request.width = kWidth;
    request.height = kHeight;
    request.fps = kFps;
    request.format = media::VideoFormat::Mp4;
    const auto missing = media::missingEncoderElements(media::VideoFormat::Mp4);
    const platform::Result result = exportShowVideo(request);
    if (!missing.empty()) {
        // Refused before anything is written, naming the elements.
        ASSERT_TRUE(result.failed());
        EXPECT_NE(result.message().find(missing.front()), std::string::npos) << result.message();
        EXPECT_FALSE(fs::exists(request.output));
        return;
    }
    ASSERT_TRUE(result) << result.message();
    const auto probe = testing_support::runExecutable(
        "/usr/bin/ffprobe",
        {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", request.output});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    const nlohmann::json info = nlohmann::json::parse(probe.out);
    EXPECT_NE(info["format"]["format_name"].get<std::string>().find("mp4"), std::string::npos);
    std::map<std::string, std::string> codecs;
    for (const auto& stream : info["streams"])
        codecs[stream["codec_type"].get<std::string>()] = stream["codec_name"].get<std::string>();
    EXPECT_EQ(codecs["video"], "h264");
    EXPECT_EQ(codecs["audio"], "aac");
}

TEST_F(VideoExportFile, AScrambledPictureIsExportedOnlyWithItsPassword) {
    TempDir dir;
    writePicture(dir / "plain.png", QColor(90, 90, 90), 100, 100);
    const std::string plain = testing_fixtures::copyTestPicture(dir, "quarters.jpg", "locked.jpg");
    quillet::CScrambler scrambler;
    ASSERT_TRUE(scrambler.scrambleFile(plain, "Sesame", "nonpublic"));
    fs::remove(plain);
    const std::string locked = scrambler.outputPath();
    const std::string show = dir.str("locked.ini");
    testing_fixtures::writeShow(show, {{dir.str("plain.png")}, {locked}},
                                [](quillet::ShowSettings& s) { testing_fixtures::quickShow(s); });
    VideoExportRequest request;
    request.show = show;
    request.output = dir.str("locked.webm");
    request.width = kWidth;
    request.height = kHeight;
    struct Case {
        const char* password;
        bool written;
    };
    for (const Case c : {Case{"", false}, Case{"Wrong", false}, Case{"Sesame", true}}) {
        SCOPED_TRACE(c.password);
        request.password = c.password;
        const platform::Result result = exportShowVideo(request);
        EXPECT_EQ(fs::exists(request.output), c.written);
        if (c.written) {
            EXPECT_TRUE(result) << result.message();
        } else {
            ASSERT_TRUE(result.failed());
            EXPECT_EQ(result.message(), textWith(kVideoNeedsPassword, {locked}));
        }
    }
}

// The player's window and the video's renderer draw the same picture of an entry.
class WindowAndVideo : public PlaybackListener {
public:
    void entryPainted(std::size_t index) override { painted = static_cast<int>(index); }
    int painted = -1;
};

TEST(VideoFramesAndWindow, TheWindowShowsWhatTheVideoShows) {
    TempDir dir;
    writePicture(dir / "a.png", QColor(200, 120, 30), 500, 300);
    writePicture(dir / "b.png", QColor(20, 120, 200), 200, 300);
    Playlist playlist;
    testing_fixtures::quickShow(playlist.settings);
    playlist.settings.timer = 0;
    playlist.settings.width = kWidth;
    playlist.settings.height = kHeight;
    playlist.settings.cpr = "(c) window";
    for (const char* name : {"a.png", "b.png"}) {
        PlaylistEntry e;
        e.path = dir.str(name);
        e.showPath = dir.str("show.ini");
        playlist.entries.push_back(e);
    }
    WindowAndVideo listener;
    PlayerWindowOptions options;
    options.playMedia = false;
    options.askForPasswords = false;
    options.copyright = QString::fromStdString(playlist.settings.cpr);
    PlayerWindow window(playlist, options, &listener);
    window.start();
    ShowSound sound;
    const VideoTimeline timeline = planShowVideo(playlist, sound);
    for (int entry = 0; entry < 2; ++entry) {
        if (entry == 1) window.next();
        ASSERT_TRUE(QTest::qWaitFor([&] { return listener.painted == entry; }, 30000));
        QTest::qWait(50);
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        VideoFrameRenderer renderer(playlist, timeline, shown.size(), {});
        const QImage video = renderer.frameAt(timeline.entries[entry].start).copy();
        EXPECT_GE(psnr(shown, video), 50.0) << "entry " << entry;
    }
    window.leave("test");
}

// A show whose info window opens by itself has the entry's info text in its video, in the
// show's text colour over the info window's place; without it that place shows the picture.
TEST(VideoFramesAndWindow, TheInfoTextShowsWhereTheInfoWindowOpens) {
    TempDir dir;
    writePicture(dir / "a.png", QColor(30, 30, 200), 640, 480);
    struct Case {
        bool autoOpen;
        bool redText;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Playlist playlist;
        testing_fixtures::quickShow(playlist.settings);
        playlist.settings.infoAutoOpen = c.autoOpen ? 1 : 0;
        playlist.settings.infoTextColor = quillet::makeColor(255, 0, 0);
        playlist.settings.infoFontSize = 40;
        playlist.settings.showButtons = 0;
        playlist.settings.showPath = 0;
        PlaylistEntry e;
        e.path = dir.str("a.png");
        e.info = "WWWWWWWW<BR>WWWWWWWW";
        playlist.entries.push_back(e);
        ShowSound sound;
        const VideoTimeline timeline = planShowVideo(playlist, sound);
        VideoFrameRenderer renderer(playlist, timeline, QSize(640, 480), {});
        const QImage frame = renderer.frameAt(0).copy();
        int red = 0;
        const QRect panel(kInfoWindowOffset, infoWindowSize(playlist.settings));
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            for (int x = panel.left(); x <= panel.right(); ++x) {
                const QColor p = frame.pixelColor(x, y);
                red += p.red() > 200 && p.green() < 80 && p.blue() < 80;
            }
        EXPECT_EQ(red > 200, c.redText) << "auto open " << c.autoOpen << ": " << red;
    }
}

} // namespace
} // namespace orvane
