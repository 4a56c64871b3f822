/*
 * Drives one GStreamer playbin for each MediaStream. play() builds it on the file's URI,
 * optionally with an audio sink made from a description and, for clips, an appsink that receives
 * BGRx frames. Impl holds the pipeline, its state and error text, and a loop counter that the
 * streaming thread raises. poll() drains end-of-stream and error messages from the bus and drops
 * the pipeline once the stream has ended or failed, so takeFrame and positionMs then find nothing.
 * Volume and mute live in Impl and are applied again to every new pipeline.
 */
#include "player/media/MediaStream.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace orvane::media {
namespace {

// Starts GStreamer at most once per process. Every later call returns the first outcome and, when
// that failed, copies the saved reason into `reason` if one is given.
bool initGStreamer(std::string* reason) {
    static std::once_flag once;
    static bool ok = false;
    static std::string why;
    std::call_once(once, [] {
        GError* error = nullptr;
        ok = gst_init_check(nullptr, nullptr, &error);
        // The reason is kept in a static so every later caller can be told why, not only the
        // first.
        if (!ok) why = error ? error->message : "GStreamer could not be started";
        if (error) g_error_free(error);
    });
    if (!ok && reason) *reason = why;
    return ok;
}

// GStreamer's playbin flags: video, audio, soft volume. Without "video" the clip's pictures
// are not decoded at all.
constexpr guint kFlagVideo = 1u << 0;
constexpr guint kFlagAudio = 1u << 1;
constexpr guint kFlagSoftVolume = 1u << 4;

} // namespace

bool mediaAvailable(std::string* reason) {
    return initGStreamer(reason);
}

struct MediaStream::Impl {
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr; // owned by the pipeline
    std::string uri;
    std::string error;
    StreamState state = StreamState::Stopped;
    // Written by aboutToFinish on a streaming thread and read by loops() on the owner's thread,
    // hence atomic; play() resets it to 0.
    std::atomic<int> loops{0};
    double volume = 1.0;
    bool muted = false;

    static void aboutToFinish(GstElement* playbin, gpointer data) {
        // Called on a streaming thread shortly before the end: the same file again joins
        // seamlessly. The URI was set before playing and does not change while it plays.
        auto* self = static_cast<Impl*>(data);
        // Setting the URI inside about-to-finish queues it as the next item, so playbin goes
        // straight on with it when the current one ends.
        g_object_set(playbin, "uri", self->uri.c_str(), nullptr);
        self->loops.fetch_add(1);
    }

    // The pipeline goes to NULL before the unref so its threads stop. videoSink belongs to the
    // pipeline, so it is only cleared here, not unreffed. Without a pipeline this does nothing.
    void release() {
        if (!pipeline) return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        pipeline = nullptr;
        videoSink = nullptr;
    }

    // Volume and mute are stored even when there is no pipeline. play() calls this after building
    // a new one, so the last values carry over.
    void applyVolume() {
        if (pipeline)
            g_object_set(pipeline, "volume", volume, "mute", muted ? TRUE : FALSE, nullptr);
    }
};

MediaStream::MediaStream() : impl_(std::make_unique<Impl>()) {}

MediaStream::~MediaStream() {
    impl_->release();
}

bool MediaStream::play(const std::string& path, const StreamOptions& options) {
    Impl& s = *impl_;
    // The state starts as Failed, so every early return below leaves the stream Failed with
    // error() set. Only the final success sets Playing.
    s.release();
    s.error.clear();
    s.loops = 0;
    s.state = StreamState::Failed;
    if (!initGStreamer(&s.error)) return false;
    std::error_code ec;
    // A missing file, a folder or any other non-regular path fails here at once with a plain
    // message, not later on the bus. Filesystem errors are absorbed through ec.
    if (!std::filesystem::is_regular_file(path, ec)) {
        s.error = "the file does not exist";
        return false;
    }
    GError* gerror = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &gerror);
    if (!uri) {
        s.error = gerror ? gerror->message : "the file name cannot be used";
        if (gerror) g_error_free(gerror);
        return false;
    }
    s.uri = uri;
    g_free(uri);

    s.pipeline = gst_element_factory_make("playbin", nullptr);
    if (!s.pipeline) {
        s.error = "GStreamer's playbin is missing (gstreamer1.0-plugins-base)";
        return false;
    }
    // With video off the flags are 2|16 = 18; with video on they are 19.
    guint flags = kFlagAudio | kFlagSoftVolume | (options.video ? kFlagVideo : 0u);
    g_object_set(s.pipeline, "uri", s.uri.c_str(), "flags", flags, nullptr);

    // Order of choice: options.audioSink, then the environment variable, else playbin's own
    // default sink.
    std::string sinkDescription = options.audioSink;
    if (sinkDescription.empty())
        if (const char* fromEnvironment = std::getenv("ORVANE_AUDIO_SINK"))
            sinkDescription = fromEnvironment;
    if (!sinkDescription.empty()) {
        // TRUE ghosts the bin's unlinked pads, so a chain of several elements acts as one sink.
        GstElement* sink = gst_parse_bin_from_description(sinkDescription.c_str(), TRUE, &gerror);
        if (!sink) {
            s.error = "audio output \"" + sinkDescription +
                      "\": " + (gerror ? gerror->message : "cannot be made");
            if (gerror) g_error_free(gerror);
            s.release();
            return false;
        }
        g_object_set(s.pipeline, "audio-sink", sink, nullptr);
    }
    if (options.video) {
        s.videoSink = gst_element_factory_make("appsink", nullptr);
        if (!s.videoSink) {
            s.error = "GStreamer's appsink is missing (gstreamer1.0-plugins-base)";
            s.release();
            return false;
        }
        // BGRx gives takeFrame a fixed four-byte pixel layout. Two buffers with drop keep only the
        // newest frames when the owner polls slowly, and sync holds frames to the clock.
        GstCaps* caps =
            gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
        g_object_set(s.videoSink, "caps", caps, "sync", TRUE, "max-buffers", 2u, "drop", TRUE,
                     nullptr);
        gst_caps_unref(caps);
        g_object_set(s.pipeline, "video-sink", s.videoSink, nullptr);
    }
    if (options.loop)
        g_signal_connect(s.pipeline, "about-to-finish", G_CALLBACK(Impl::aboutToFinish), &s);
    s.applyVolume();
    if (gst_element_set_state(s.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        s.state = StreamState::Failed;
        // Because state is already Failed, poll() cannot turn an EOS into Ended. An error found on
        // the bus fills error first, and the fallback text is used only when the bus had nothing.
        poll(); // the bus usually says why
        if (s.error.empty()) s.error = "the file cannot be played";
        s.release();
        return false;
    }
    s.state = StreamState::Playing;
    return true;
}

void MediaStream::pause() {
    if (impl_->pipeline && impl_->state == StreamState::Playing) {
        gst_element_set_state(impl_->pipeline, GST_STATE_PAUSED);
        impl_->state = StreamState::Paused;
    }
}

void MediaStream::resume() {
    if (impl_->pipeline && impl_->state == StreamState::Paused) {
        gst_element_set_state(impl_->pipeline, GST_STATE_PLAYING);
        impl_->state = StreamState::Playing;
    }
}

void MediaStream::stop() {
    impl_->release();
    // An Ended or Failed state stays as it was, so the owner still sees how the stream finished.
    if (impl_->state == StreamState::Playing || impl_->state == StreamState::Paused)
        impl_->state = StreamState::Stopped;
}

void MediaStream::setVolume(double volume) {
    // Clamped to 0..1: for example 1.5 becomes 1 and -0.2 becomes 0.
    impl_->volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    impl_->applyVolume();
}

void MediaStream::setMuted(bool muted) {
    impl_->muted = muted;
    impl_->applyVolume();
}

StreamState MediaStream::poll() {
    Impl& s = *impl_;
    if (!s.pipeline) return s.state;
    GstBus* bus = gst_element_get_bus(s.pipeline);
    // Never waits: it pops only the EOS and error messages already queued and leaves other types
    // on the bus. An EOS after a failure does not hide it, and the first error text is kept over
    // later ones.
    while (GstMessage* message = gst_bus_pop_filtered(
               bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            if (s.state != StreamState::Failed) s.state = StreamState::Ended;
        } else {
            GError* gerror = nullptr;
            gst_message_parse_error(message, &gerror, nullptr);
            if (s.error.empty()) s.error = gerror ? gerror->message : "the file cannot be played";
            if (gerror) g_error_free(gerror);
            s.state = StreamState::Failed;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    if (s.state == StreamState::Ended || s.state == StreamState::Failed) {
        // Frames already decoded are dropped with the pipeline; the end is what counts now.
        s.release();
    }
    return s.state;
}

StreamState MediaStream::state() const {
    return impl_->state;
}

const std::string& MediaStream::error() const {
    return impl_->error;
}

bool MediaStream::takeFrame(VideoFrame& frame) {
    Impl& s = *impl_;
    if (!s.videoSink) return false;
    GstSample* newest = nullptr;
    // Drains the appsink without waiting and keeps only the last sample, unreffing the older ones,
    // so a slow caller skips frames instead of falling behind.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(s.videoSink), 0)) {
        if (newest) gst_sample_unref(newest);
        newest = sample;
    }
    if (!newest) return false;
    bool ok = false;
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(newest);
    GstBuffer* buffer = gst_sample_get_buffer(newest);
    GstMapInfo map;
    if (caps && buffer && gst_video_info_from_caps(&info, caps) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int width = GST_VIDEO_INFO_WIDTH(&info);
        const int height = GST_VIDEO_INFO_HEIGHT(&info);
        const std::size_t stride = static_cast<std::size_t>(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0));
        // The mapped size must cover height-1 full strides plus one last row of width*4 bytes. For
        // example, 640x480 with a stride of 2560 needs at least 2560*479+2560 = 1228800 bytes.
        if (width > 0 && height > 0 && stride >= static_cast<std::size_t>(width) * 4 &&
            map.size >= stride * static_cast<std::size_t>(height - 1) +
                            static_cast<std::size_t>(width) * 4) {
            frame.width = width;
            frame.height = height;
            frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y) {
                const guint8* row = map.data + stride * static_cast<std::size_t>(y);
                std::uint32_t* out = frame.pixels.data() +
                                     static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
                for (int x = 0; x < width; ++x) {
                    // A pixel with bytes B=10, G=20, R=30 becomes 0xff1e140a.
                    const guint8* p = row + 4 * x; // B G R x
                    out[x] = 0xff000000u | (std::uint32_t{p[2]} << 16) |
                             (std::uint32_t{p[1]} << 8) | p[0];
                }
            }
            ok = true;
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(newest);
    return ok;
}

int MediaStream::loops() const {
    return impl_->loops.load();
}

long long MediaStream::positionMs() const {
    gint64 position = 0;
    // After stop(), or after poll() has seen the end or a failure, there is no pipeline, so the
    // result is -1. The nanosecond position is divided down: 2.5 s gives 2500.
    if (!impl_->pipeline ||
        !gst_element_query_position(impl_->pipeline, GST_FORMAT_TIME, &position))
        return -1;
    return position / GST_MSECOND;
}

} // namespace orvane::media
