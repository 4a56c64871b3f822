/*
 * Renders a show into a video file. exportShowVideo builds the playlist and plans a timeline whose
 * entry lengths come from clip and sound durations. It checks that each scrambled picture opens,
 * then for each frame time takes a picture from the renderer and mixed samples up to that frame's
 * end, and feeds both to the encoder. Output is written to a hidden file beside the target, which
 * is renamed over the target only after the encoder finishes and removed on failure or cancel.
 * ShowSound and the renderer's Impl keep decoded sounds, the recent canvases and the open clip
 * between calls, suited to frames asked for in rising time order.
 */
#include "player/gui/VideoExport.h"

#include "editor/model/ScrambledFile.h"
#include "player/PictureSource.h"
#include "player/gui/DesignPainter.h"
#include "player/gui/PlayerPicture.h"
#include "player/res/Strings.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

namespace orvane {

// ---- sound

const std::vector<std::int16_t>* ShowSound::samples(const std::string& path) {
    auto it = decoded_.find(path);
    // The result is cached whether or not decoding succeeded, so each path is decoded at most
    // once.
    if (it == decoded_.end()) it = decoded_.emplace(path, media::decodeSound(path, nullptr)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<std::int64_t> ShowSound::length(const std::string& path) {
    const std::vector<std::int16_t>* pcm = samples(path);
    if (!pcm) return std::nullopt;
    // Sample frames are the values divided by the channel count; multiplying by a million before
    // dividing by the rate gives microseconds without losing the fraction.
    return static_cast<std::int64_t>(pcm->size() / media::kVideoAudioChannels) * 1'000'000 /
           media::kVideoAudioRate;
}

// first and count are in sample frames. Each segment's samples are added into 32-bit sums, so
// overlapping sounds can't wrap before the final clamp; the output is interleaved by channel.
std::vector<std::int16_t> ShowSound::mix(const VideoTimeline& timeline, std::int64_t first,
                                         std::int64_t count) {
    constexpr std::int64_t channels = media::kVideoAudioChannels;
    std::vector<std::int32_t> sum(static_cast<std::size_t>(count * channels), 0);
    auto toSample = [](std::int64_t us) { return us * media::kVideoAudioRate / 1'000'000; };
    for (const AudioSegment& segment : timeline.sounds) {
        // Only the overlap of the segment with the requested window is mixed; no overlap means
        // nothing to add.
        const std::int64_t from = std::max(first, toSample(segment.start));
        const std::int64_t to = std::min(first + count, toSample(segment.end));
        if (from >= to) continue;
        const std::vector<std::int16_t>* pcm = samples(segment.path);
        if (!pcm || pcm->empty()) continue;
        const std::int64_t frames = static_cast<std::int64_t>(pcm->size()) / channels;
        const std::int64_t offset = toSample(segment.offset);
        for (std::int64_t s = from; s < to; ++s) {
            // The position inside the sound is its offset plus the samples elapsed since the
            // segment began. A segment starting at 2 s with a 0.5 s offset plays its 1.5 s mark at
            // 3 s.
            std::int64_t at = offset + (s - toSample(segment.start));
            // A looping segment wraps around its length; a non-looping one falls silent past its
            // end.
            if (segment.loop) at %= frames;
            if (at < 0 || at >= frames) continue;
            for (std::int64_t c = 0; c < channels; ++c)
                sum[static_cast<std::size_t>((s - first) * channels + c)] +=
                    (*pcm)[static_cast<std::size_t>(at * channels + c)];
        }
    }
    std::vector<std::int16_t> out(sum.size());
    std::transform(sum.begin(), sum.end(), out.begin(), [](std::int32_t v) {
        // Sums beyond 16 bits are pinned: 30000 + 10000 = 40000 becomes 32767.
        return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
    });
    return out;
}

VideoTimeline planShowVideo(const Playlist& playlist, ShowSound& sound) {
    // Paths used by clip entries take their length from the media; every other path takes it from
    // decoded sound.
    std::set<std::string> clips;
    for (const PlaylistEntry& entry : playlist.entries)
        if (entry.kind == EntryKind::Clip) clips.insert(entry.path);
    return planVideoTimeline(playlist, [&](const std::string& path) {
        // A clip runs as long as its pictures; a sound as long as its samples.
        return clips.contains(path) ? media::mediaLength(path) : sound.length(path);
    });
}

// ---- pictures

struct VideoFrameRenderer::Impl {
    const Playlist& playlist;
    const VideoTimeline& timeline;
    QSize size;
    std::string password;
    DesignLayout layout;
    QSize canvasSize;
    QString copyright;
    // canvas() drops every position more than one behind the one asked for, keeping the leaving
    // canvas a transition needs.
    std::map<std::size_t, QImage> canvases; // by timeline position; only the latest two kept
    QImage background;
    QImage change; // a frame of a transition
    QImage frame;
    // The maximum value means no clip has been opened yet.
    std::size_t clipPosition = static_cast<std::size_t>(-1);
    std::unique_ptr<media::ClipFrames> clip;

    // canvasSize is at least 1x1 even when the layout gives no canvas; background is the empty
    // canvas transitions blend through.
    Impl(const Playlist& p, const VideoTimeline& t, QSize s, std::string pw)
        : playlist(p), timeline(t), size(s), password(std::move(pw)),
          layout(designLayoutFor(p.settings, s.width(), s.height())),
          canvasSize(std::max(1, layout.canvas.width), std::max(1, layout.canvas.height)),
          copyright(QString::fromStdString(p.settings.cpr)),
          background(emptyCanvas(canvasSize, p.settings)), frame(s, QImage::Format_RGB32) {}

    // The entry's own password is tried first, then the export's, and the latter only when the
    // first attempt asks for one.
    DisplayPicture read(const PlaylistEntry& entry) const {
        DisplayPicture picture = readDisplayPicture(entry.path, entry.password,
                                                    {canvasSize.width(), canvasSize.height()});
        if (picture.needsPassword && !password.empty())
            picture =
                readDisplayPicture(entry.path, password, {canvasSize.width(), canvasSize.height()});
        return picture;
    }

    const QImage& canvas(std::size_t position) {
        auto it = canvases.find(position);
        if (it != canvases.end()) return it->second;
        // Asking for position 5 keeps 4 and anything from 5 on, and drops 3 and earlier.
        for (auto old = canvases.begin(); old != canvases.end();)
            old = old->first + 1 < position ? canvases.erase(old) : std::next(old);
        const PlaylistEntry& entry = playlist.entries[timeline.entries[position].index];
        CanvasContent content;
        // Pictures that can't be read become error text on the canvas instead of failing the
        // export.
        if (entry.kind == EntryKind::Image) {
            const DisplayPicture picture = read(entry);
            if (picture.needsPassword)
                content.error = QString::fromUtf8(text(kWrongPassword));
            else if (!picture.ok())
                content.error = QString::fromStdString(picture.error);
            else
                content.picture = fittedPicture(picture, canvasSize, PictureFit::Canvas);
            content.incomplete = picture.incomplete;
        } else if (entry.kind == EntryKind::Clip && !timeline.entries[position].clip) {
            content.clipError = QString::fromUtf8(text(kCannotBeRead));
        }
        return canvases
            .emplace(position,
                     composeCanvas(canvasSize, playlist.settings, entry, content, copyright))
            .first->second;
    }

    QImage clipFrame(std::size_t position, std::int64_t into) {
        const TimelineEntry& e = timeline.entries[position];
        if (!e.clip) return {};
        // A new frame source is opened only when the position changes, so the frames of one clip
        // share a single decoder.
        if (clipPosition != position) {
            clip = std::make_unique<media::ClipFrames>(playlist.entries[e.index].path);
            clipPosition = position;
        }
        int w = 0, h = 0;
        const std::uint32_t* pixels = nullptr;
        if (!clip->frameAt(into, w, h, pixels)) return {};
        // A QImage built on a data pointer does not copy it, so this image reads the pixels
        // frameAt handed out; frameAt paints it before the next call.
        return QImage(reinterpret_cast<const uchar*>(pixels), w, h, w * 4, QImage::Format_RGB32);
    }
};

VideoFrameRenderer::VideoFrameRenderer(const Playlist& playlist, const VideoTimeline& timeline,
                                       QSize size, std::string password)
    : impl_(std::make_unique<Impl>(playlist, timeline, size, std::move(password))) {}
VideoFrameRenderer::~VideoFrameRenderer() = default;

QImage VideoFrameRenderer::canvasOf(std::size_t position) {
    return impl_->canvas(position);
}

// Returns the path of the first scrambled picture that neither its own password nor the export's
// opens, or an empty string when every one opens.
std::string VideoFrameRenderer::pictureNeedingPassword() {
    Impl& d = *impl_;
    for (const TimelineEntry& e : d.timeline.entries) {
        const PlaylistEntry& entry = d.playlist.entries[e.index];
        if (entry.kind != EntryKind::Image || !quillet::isScrambledFileName(entry.path)) continue;
        // The smallest decode tells whether a password opens it.
        DisplayPicture picture = readDisplayPicture(entry.path, entry.password, {1, 1});
        if (picture.needsPassword && !d.password.empty())
            picture = readDisplayPicture(entry.path, d.password, {1, 1});
        if (picture.needsPassword) return entry.path;
    }
    return {};
}

const QImage& VideoFrameRenderer::frameAt(std::int64_t time) {
    Impl& d = *impl_;
    const TimelineMoment m = momentAt(d.timeline, time);
    QImage shown;
    QImage clip;
    // Stays 0 for an empty timeline, which then paints only the backdrop and design.
    std::size_t statusEntry = 0;
    if (!d.timeline.entries.empty()) {
        statusEntry = d.timeline.entries[m.entry].index;
        switch (m.kind) {
        case TimelineMoment::Kind::Still:
        case TimelineMoment::Kind::End:
            shown = d.canvas(m.entry);
            // For an image entry the clip frame is empty; for a clip it is drawn over the canvas.
            clip = d.clipFrame(m.entry, m.intoEntry);
            break;
        case TimelineMoment::Kind::FadeOut:
        case TimelineMoment::Kind::FadeIn: {
            const QImage& leaving = d.canvas(m.leaving);
            const QImage& coming = d.canvas(m.entry);
            // The transition buffer is reused between frames and allocated again only when its
            // size differs.
            if (d.change.size() != d.canvasSize)
                d.change = QImage(d.canvasSize, QImage::Format_ARGB32_Premultiplied);
            composeChange(d.timeline.entries[m.entry].transition,
                          m.kind == TimelineMoment::Kind::FadeOut, m.progress, leaving,
                          d.background, coming, d.change);
            shown = d.change;
            // The status line names the coming entry once the change has begun.
            break;
        }
        }
    }
    // Painted into the same image each call; the returned reference is overwritten by the next
    // frameAt.
    QPainter painter(&d.frame);
    paintBackdrop(painter, d.size, d.playlist.settings, d.layout, nullptr, shown, clip);
    DesignPaintState state;
    state.fullScreen = false; // the window as it stands at the video's size
    state.status = statusLine(d.playlist, statusEntry, false);
    paintDesign(painter, d.playlist.settings.skin % 1000, d.layout, state);
    // A show whose info window opens by itself shows it over the window all along.
    if (d.playlist.settings.infoAutoOpen && !d.playlist.entries.empty())
        paintInfoPanel(
            painter, QRect(kInfoWindowOffset, infoWindowSize(d.playlist.settings)),
            d.playlist.settings,
            QString::fromStdString(infoTextForDisplay(d.playlist.entries[statusEntry].info)),
            QGuiApplication::palette().color(QPalette::Window));
    painter.end();
    return d.frame;
}

// ---- the file

namespace {

// "show.mp4" becomes something like ".show.mp4.123456.part" in the same folder, so the final
// rename stays within one directory.
std::string temporaryBeside(const std::filesystem::path& target) {
    std::random_device random;
    const std::string name =
        "." + target.filename().string() + "." + std::to_string(random() % 1000000) + ".part";
    return (target.parent_path() / name).string();
}

} // namespace

platform::Result exportShowVideo(const VideoExportRequest& request,
                                 const platform::WorkControl& control) {
    // All missing elements are named in one message, separated by commas.
    const std::vector<std::string> missing = media::missingEncoderElements(request.format);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing)
            names += (names.empty() ? "" : ", ") + m;
        return platform::Result::failure(textWith(kVideoElementsMissing, {names}));
    }
    const Playlist playlist = buildShowPlaylist(request.show);
    if (!playlist.ok()) return platform::Result::failure(playlist.error);
    ShowSound sound;
    const VideoTimeline timeline = planShowVideo(playlist, sound);
    if (timeline.duration <= 0)
        return platform::Result::failure(std::string(text(kShowHasNoEntries)));
    // Width and height are rounded down to even and kept at 16 or more: 641 becomes 640, and 10
    // becomes 16.
    const int width = std::max(16, request.width / 2 * 2);
    const int height = std::max(16, request.height / 2 * 2);
    const int fps = std::clamp(request.fps, 1, 120);
    VideoFrameRenderer renderer(playlist, timeline, QSize(width, height), request.password);
    if (const std::string locked = renderer.pictureNeedingPassword(); !locked.empty())
        return platform::Result::failure(textWith(kVideoNeedsPassword, {locked}));

    const std::filesystem::path target(request.output);
    const std::string partial = temporaryBeside(target);
    // Every failure after this point removes the partial file before reporting.
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return platform::Result::failure(textWith(kVideoWriteFailed, {request.output, why}));
    };
    media::VideoEncoder encoder;
    if (!encoder.open(request.format, partial, width, height, fps)) return fail(encoder.error());
    // Rounds up, so the last part of a frame still gets one: 1,000,001 µs at 25 fps gives 26
    // frames.
    const std::int64_t frames = (timeline.duration * fps + 999'999) / 1'000'000;
    std::int64_t soundDone = 0;
    for (std::int64_t n = 0; n < frames; ++n) {
        const std::int64_t time = n * 1'000'000 / fps;
        const TimelineMoment m = momentAt(timeline, time);
        const std::string& current = timeline.entries.empty()
                                         ? request.show
                                         : playlist.entries[timeline.entries[m.entry].index].path;
        // next() reports progress and says whether to go on; on cancel the encoder is aborted and
        // the partial file removed.
        if (!control.next(static_cast<std::size_t>(n), static_cast<std::size_t>(frames), current)) {
            encoder.abort();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return platform::Result::cancelled();
        }
        const QImage& frame = renderer.frameAt(time);
        if (!encoder.pushFrame(n, frame.constBits(), static_cast<int>(frame.bytesPerLine())))
            return fail(encoder.error());
        // The sound up to the end of this frame, so that both streams go in step.
        const std::int64_t soundTo = (n + 1) * media::kVideoAudioRate / fps;
        // Running totals give each frame its share of samples, so sound and pictures never drift,
        // even when the rate isn't a multiple of fps.
        if (soundTo > soundDone) {
            if (!encoder.pushSound(soundDone, sound.mix(timeline, soundDone, soundTo - soundDone)))
                return fail(encoder.error());
            soundDone = soundTo;
        }
    }
    // The last frames are flushed here, so only afterwards is the file complete.
    if (!encoder.finish()) return fail(encoder.error());
    // Cancel pressed while the encoder flushed its last frames (seconds for a large video): the
    // user asked for no video, so none appears.
    if (control.stopRequested()) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return platform::Result::cancelled();
    }
    std::error_code error;
    // The target appears only when the rename succeeds; a failure removes the partial file.
    std::filesystem::rename(partial, target, error);
    if (error) return fail(error.message());
    // A final report at frames of frames, since the loop's last next() call came before the last
    // frame was written.
    control.report(static_cast<std::size_t>(frames), static_cast<std::size_t>(frames));
    return platform::Result::success();
}

} // namespace orvane
