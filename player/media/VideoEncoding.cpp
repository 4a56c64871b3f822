/*
 * Wraps GStreamer for the video export. DecodePipeline runs a uridecodebin that routes pads of one
 * kind into a branch ending in an appsink named out and parks every other pad in a fakesink.
 * decodeSound reads that appsink to the end as 48 kHz stereo 16-bit samples, ClipFrames steps
 * through a clip's frames on demand by timestamp, and mediaLength prerolls a playbin to read its
 * duration. VideoEncoder builds one launch pipeline in which two appsrcs feed the encoders, a
 * muxer and a file. After open(), frames and sound are pushed with their own timestamps; then
 * finish() waits for the end, or abort() drops everything.
 */
#include "player/media/VideoEncoding.h"

#include "player/media/MediaStream.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace orvane::media {
namespace {

// The element is stopped before the reference goes, so its streaming threads end first.
struct GstDeleter {
    void operator()(GstElement* e) const {
        if (!e) return;
        gst_element_set_state(e, GST_STATE_NULL);
        gst_object_unref(e);
    }
};
using Pipeline = std::unique_ptr<GstElement, GstDeleter>;

// The GError is freed whether or not the conversion worked.
std::optional<std::string> fileUri(const std::string& path) {
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    std::string out = uri;
    g_free(uri);
    return out;
}

// The debug string is freed unread; only the error text is returned.
std::string takeError(GstMessage* message) {
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    std::string text = error ? error->message : "GStreamer error";
    if (error) g_error_free(error);
    g_free(debug);
    return text;
}

// A pipeline of a uridecodebin on the file, whose pads of `kind` ("audio" or "video") go into
// `branch` (a bin description with a ghost sink pad); the others end in fakesinks.
struct DecodePipeline {
    // What the decoder's pad-added handler needs; it outlives the pipeline.
    struct Link {
        GstElement* bin = nullptr;
        std::string kind;
        std::atomic<bool> allPads{false}; // the decoder has shown every stream
    };
    // Declared before pipeline, so it is destroyed after it, because members are destroyed in
    // reverse order. The handlers hold its raw pointer until the pipeline stops.
    std::unique_ptr<Link> link;
    Pipeline pipeline;
    GstElement* sink = nullptr; // the appsink, owned by the pipeline
    std::string error;

    DecodePipeline(const std::string& path, const char* kind, const char* branch) {
        // Each failure below sets error and returns early, which leaves ok() false.
        if (!mediaAvailable(&error)) return;
        const auto uri = fileUri(path);
        if (!uri) {
            error = "not a file path";
            return;
        }
        GError* gerror = nullptr;
        GstElement* bin = gst_parse_bin_from_description(branch, TRUE, &gerror);
        if (!bin) {
            error = gerror ? gerror->message : "GStreamer error";
            if (gerror) g_error_free(gerror);
            return;
        }
        pipeline.reset(gst_pipeline_new(nullptr));
        // Sinks the floating reference, so the Pipeline deleter's single unref releases it.
        gst_object_ref_sink(pipeline.get());
        GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
        if (!decode) {
            error = "uridecodebin is missing";
            // The branch is not yet inside the pipeline, so it is unreffed here.
            gst_object_unref(bin);
            return;
        }
        g_object_set(decode, "uri", uri->c_str(), nullptr);
        gst_bin_add_many(GST_BIN(pipeline.get()), decode, bin, nullptr);
        // The branch must name its appsink "out"; otherwise sink stays null and ok() is false.
        // get_by_name adds a reference, which is dropped at once.
        sink = gst_bin_get_by_name(GST_BIN(bin), "out");
        if (sink) gst_object_unref(sink); // the bin keeps it
        link = std::make_unique<Link>();
        link->bin = bin;
        link->kind = kind;
        // The + turns the capture-less lambda into a plain function pointer, as G_CALLBACK needs.
        g_signal_connect(decode, "no-more-pads", G_CALLBACK(+[](GstElement*, gpointer data) {
                             static_cast<Link*>(data)->allPads = true;
                         }),
                         link.get());
        g_signal_connect(
            decode, "pad-added", G_CALLBACK(+[](GstElement* element, GstPad* pad, gpointer data) {
                auto* l = static_cast<Link*>(data);
                GstCaps* caps = gst_pad_get_current_caps(pad);
                // Before caps are negotiated, the pad's possible caps are queried instead.
                if (!caps) caps = gst_pad_query_caps(pad, nullptr);
                const gchar* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
                // Matched by the caps name's prefix: "audio/x-raw" starts with "audio".
                const bool wanted = g_str_has_prefix(name, l->kind.c_str());
                gst_caps_unref(caps);
                GstPad* target = wanted ? gst_element_get_static_pad(l->bin, "sink") : nullptr;
                // Only the first matching pad reaches the branch. A second stream of the same
                // kind, and every stream of another kind, ends in a fakesink, so no decoder pad is
                // left unlinked.
                if (target && !gst_pad_is_linked(target)) {
                    gst_pad_link(pad, target);
                } else {
                    GstElement* fake = gst_element_factory_make("fakesink", nullptr);
                    // With sync and async off, the fakesink neither waits on the clock nor holds
                    // up the pipeline's state change.
                    g_object_set(fake, "sync", FALSE, "async", FALSE, nullptr);
                    GstObject* parent = gst_object_get_parent(GST_OBJECT(element));
                    gst_bin_add(GST_BIN(parent), fake);
                    // The fakesink is added while the pipeline is already changing state, so it
                    // has to be brought to its parent's state by hand.
                    gst_element_sync_state_with_parent(fake);
                    GstPad* fakePad = gst_element_get_static_pad(fake, "sink");
                    gst_pad_link(pad, fakePad);
                    gst_object_unref(fakePad);
                    gst_object_unref(parent);
                }
                if (target) gst_object_unref(target);
            }),
            link.get());
        if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
            error = "the file cannot be played";
    }

    bool ok() const { return error.empty() && pipeline && sink; }

    // The file has every stream shown and none of the kind wanted: nothing will come.
    bool nothingOfTheKind() const {
        // Until no-more-pads has come this is false, because a wanted pad could still appear.
        if (!link || !link->allPads) return false;
        GstPad* target = gst_element_get_static_pad(link->bin, "sink");
        const bool linked = target && gst_pad_is_linked(target);
        if (target) gst_object_unref(target);
        return !linked;
    }

    // The bus's error, if one came.
    bool failed() {
        GstBus* bus = gst_element_get_bus(pipeline.get());
        // Takes at most one error message per call; its text replaces error.
        GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        if (!m) return false;
        error = takeError(m);
        gst_message_unref(m);
        return true;
    }
};

} // namespace

// The branch forces 48 kHz interleaved stereo S16LE, so the result alternates left and right
// values. Buffers are pulled with a 100 ms timeout until end of stream. A bus error, or 100
// timeouts in a row, gives nullopt with the reason; a file with no audio stream gives an empty
// vector.
std::optional<std::vector<std::int16_t>> decodeSound(const std::string& path, std::string* error) {
    DecodePipeline d(path, "audio",
                     "audioconvert ! audioresample ! "
                     "audio/x-raw,format=S16LE,rate=48000,channels=2,layout=interleaved ! "
                     "appsink name=out sync=false");
    if (!d.ok()) {
        if (error) *error = d.error;
        return std::nullopt;
    }
    std::vector<std::int16_t> samples;
    bool any = false;
    int waits = 0; // pulls in a row that timed out
    while (true) {
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(d.sink), 100 * GST_MSECOND);
        if (!sample) {
            if (d.failed()) {
                if (error) *error = d.error;
                return std::nullopt;
            }
            if (gst_app_sink_is_eos(GST_APP_SINK(d.sink))) break;
            // A clip without sound never feeds the branch: an empty track.
            if (!any && d.nothingOfTheKind()) break;
            // A decoder that gives nothing for ten seconds will not give more.
            if (++waits > 100) {
                if (error) *error = "the decoder gives no sound";
                return std::nullopt;
            }
            continue;
        }
        any = true;
        waits = 0;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const auto* from = reinterpret_cast<const std::int16_t*>(map.data);
            // map.size / 2 counts 16-bit values: a 3840-byte buffer adds 1920 values, which are
            // 960 stereo frames (20 ms at 48 kHz).
            samples.insert(samples.end(), from, from + map.size / 2);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    return samples;
}

// Prerolls a playbin with fakesinks to PAUSED and waits up to ten seconds for ASYNC_DONE or an
// error before asking for the duration. GStreamer reports nanoseconds and the division by 1000
// gives microseconds, so a 2.5 s clip yields 2500000. The Pipeline deleter stops the playbin on
// every return.
std::optional<std::int64_t> mediaLength(const std::string& path) {
    std::string reason;
    if (!mediaAvailable(&reason)) return std::nullopt;
    const auto uri = fileUri(path);
    if (!uri) return std::nullopt;
    Pipeline playbin(gst_element_factory_make("playbin", nullptr));
    if (!playbin) return std::nullopt;
    // Sinks the floating reference, so the deleter's unref releases the playbin.
    gst_object_ref_sink(playbin.get());
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    GstElement* video = gst_element_factory_make("fakesink", nullptr);
    g_object_set(playbin.get(), "uri", uri->c_str(), "audio-sink", audio, "video-sink", video,
                 nullptr);
    gst_element_set_state(playbin.get(), GST_STATE_PAUSED);
    GstBus* bus = gst_element_get_bus(playbin.get());
    GstMessage* m = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND,
        static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (!m || GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
        if (m) gst_message_unref(m);
        return std::nullopt;
    }
    gst_message_unref(m);
    gint64 duration = -1;
    if (!gst_element_query_duration(playbin.get(), GST_FORMAT_TIME, &duration) || duration < 0)
        return std::nullopt;
    return duration / 1000;
}

// Keeps the last frame taken (pixels, size and time in microseconds) plus at most one sample
// pulled ahead but not yet due. frameAt compares that sample's time with the time asked for.
struct ClipFrames::Impl {
    DecodePipeline decode;
    std::vector<std::uint32_t> current;
    int width = 0, height = 0;
    std::int64_t currentTime = -1;
    GstSample* next = nullptr; // pulled, not yet due
    bool ended = false;
    int waits = 0; // pulls in a row that timed out

    explicit Impl(const std::string& path)
        : decode(path, "video",
                 "videoconvert ! video/x-raw,format=BGRx ! appsink name=out sync=false") {}
    ~Impl() {
        if (next) gst_sample_unref(next);
    }

    // Takes over the caller's reference and unrefs the sample at the end. The row length comes
    // from map.size / height: 1280x720 in 3686400 bytes gives 5120 bytes per row. Alpha is forced
    // to 0xff.
    void take(GstSample* sample) {
        GstCaps* caps = gst_sample_get_caps(sample);
        GstStructure* s = gst_caps_get_structure(caps, 0);
        gst_structure_get_int(s, "width", &width);
        gst_structure_get_int(s, "height", &height);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            const std::size_t stride = map.size / static_cast<std::size_t>(height);
            current.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(map.data + stride * y);
                for (int x = 0; x < width; ++x)
                    current[static_cast<std::size_t>(y * width + x)] = row[x] | 0xff000000u;
            }
            gst_buffer_unmap(buffer, &map);
        }
        // A frame without a timestamp is placed one microsecond after the previous one, so the
        // first such frame gets 0.
        currentTime = GST_BUFFER_PTS_IS_VALID(buffer)
                          ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer) / 1000)
                          : currentTime + 1;
        gst_sample_unref(sample);
    }
};

ClipFrames::ClipFrames(const std::string& path) : impl_(std::make_unique<Impl>(path)) {}
ClipFrames::~ClipFrames() = default;

// Advances until the next frame is later than `time`, so pixels shows the latest frame at or
// before it. The first frame is taken even if it is later, so a clip that starts late still shows
// a picture. Frames already passed are not kept, so an earlier time returns the current frame
// again. pixels points into current and is valid until the next call.
bool ClipFrames::frameAt(std::int64_t time, int& width, int& height, const std::uint32_t*& pixels) {
    Impl& d = *impl_;
    if (!d.decode.ok()) return false;
    while (!d.ended) {
        if (!d.next) {
            d.next = gst_app_sink_try_pull_sample(GST_APP_SINK(d.decode.sink), 100 * GST_MSECOND);
            if (!d.next) {
                // A decoder that gives nothing for ten seconds is taken as ended.
                if (gst_app_sink_is_eos(GST_APP_SINK(d.decode.sink)) || d.decode.failed() ||
                    d.decode.nothingOfTheKind() || ++d.waits > 100)
                    d.ended = true;
                else
                    continue;
                break;
            }
        }
        GstBuffer* buffer = gst_sample_get_buffer(d.next);
        const std::int64_t at = buffer && GST_BUFFER_PTS_IS_VALID(buffer)
                                    ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer) / 1000)
                                    : 0;
        if (at > time && !d.current.empty()) break;
        GstSample* sample = d.next;
        d.next = nullptr;
        d.waits = 0;
        d.take(sample);
    }
    if (d.current.empty()) return false;
    width = d.width;
    height = d.height;
    pixels = d.current.data();
    return true;
}

// For each need, the first name found is enough. When none is found, the first listed name is
// reported; for example, MP4 with neither H.264 encoder reports x264enc. Without GStreamer the
// list is just "gstreamer".
std::vector<std::string> missingEncoderElements(VideoFormat format) {
    std::vector<std::string> missing;
    std::string reason;
    if (!mediaAvailable(&reason)) return {"gstreamer"};
    auto need = [&](std::initializer_list<const char*> anyOf) {
        for (const char* name : anyOf) {
            GstElementFactory* f = gst_element_factory_find(name);
            if (f) {
                gst_object_unref(f);
                return;
            }
        }
        missing.push_back(*anyOf.begin());
    };
    need({"appsrc"});
    need({"videoconvert"});
    need({"audioconvert"});
    if (format == VideoFormat::WebM) {
        need({"vp9enc"});
        need({"opusenc"});
        need({"webmmux"});
    } else {
        need({"x264enc", "openh264enc"});
        need({"avenc_aac", "voaacenc", "fdkaacenc"});
        need({"h264parse"});
        need({"mp4mux"});
    }
    return missing;
}

struct VideoEncoder::Impl {
    Pipeline pipeline;
    // The two appsrcs, borrowed from the pipeline and valid only while it lives.
    GstElement* video = nullptr;
    GstElement* audio = nullptr;
    int fps = 30;
    std::string error;
    bool ended = false;

    // true when no error is queued. Otherwise the error's text is kept and the result is false.
    bool checkBus() {
        GstBus* bus = gst_element_get_bus(pipeline.get());
        GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        if (!m) return true;
        error = takeError(m);
        gst_message_unref(m);
        return false;
    }
};

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {}
VideoEncoder::~VideoEncoder() {
    // Drops any pipeline still open without sending end of stream.
    abort();
}

namespace {

// Empty when no name is found. open() calls this only after missingEncoderElements has found one
// of each list.
std::string firstFactory(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        GstElementFactory* f = gst_element_factory_find(name);
        if (f) {
            gst_object_unref(f);
            return name;
        }
    }
    return {};
}

} // namespace

bool VideoEncoder::open(VideoFormat format, const std::string& path, int width, int height,
                        int fps) {
    Impl& d = *impl_;
    const std::vector<std::string> missing = missingEncoderElements(format);
    if (!missing.empty()) {
        d.error = "missing GStreamer elements:";
        for (const std::string& m : missing)
            d.error += " " + m;
        return false;
    }
    d.fps = fps;
    std::string videoEncoder, audioEncoder, mux;
    if (format == VideoFormat::WebM) {
        // The realtime setting: the fastest of VP9's speeds, rows encoded in parallel, quality
        // held constant with room enough in the rate for it (about 12 Mbit/s at 1080p30).
        const long long rate = std::max(2'000'000LL, 1LL * width * height * fps / 5);
        videoEncoder = "vp9enc deadline=1 cpu-used=8 row-mt=true threads=2 end-usage=cq "
                       "cq-level=10 max-quantizer=40 target-bitrate=" +
                       std::to_string(rate) +
                       " lag-in-frames=0 keyframe-max-dist=" + std::to_string(fps * 2);
        audioEncoder = "opusenc bitrate=128000";
        mux = "webmmux name=mux";
    } else {
        const std::string h264 = firstFactory({"x264enc", "openh264enc"});
        // x264enc works at a constant quantizer of 18; openh264enc, the fallback, works at a fixed
        // 8 Mbit/s. Both go through h264parse before the muxer.
        videoEncoder = h264 == "x264enc"
                           ? "x264enc speed-preset=veryfast pass=quant quantizer=18 ! h264parse"
                           : "openh264enc bitrate=8000000 complexity=low ! h264parse";
        const std::string aac = firstFactory({"avenc_aac", "voaacenc", "fdkaacenc"});
        audioEncoder = aac + " bitrate=160000";
        // faststart puts the MP4 index at the front of the file.
        mux = "mp4mux name=mux faststart=true";
    }
    // Escapes backslashes and quotes so the path survives inside the quoted location below.
    gchar* location = g_strescape(path.c_str(), nullptr);
    // appsrc v carries BGRx at the given size and rate into I420 and the video encoder. appsrc a
    // carries 48 kHz stereo S16LE into the audio encoder. Both reach the muxer named mux and one
    // filesink. With block=true a push waits while its source is full; the audio side's two-second
    // queue gives sound room ahead of the muxer.
    const std::string description =
        "appsrc name=v format=time block=true max-bytes=0 caps=video/x-raw,format=BGRx,width=" +
        std::to_string(width) + ",height=" + std::to_string(height) +
        ",framerate=" + std::to_string(fps) +
        "/1,pixel-aspect-ratio=1/1 "
        "! queue max-size-buffers=8 ! videoconvert ! video/x-raw,format=I420 ! " +
        videoEncoder + " ! queue ! " + mux + " ! filesink location=\"" + location +
        "\" "
        "appsrc name=a format=time block=true max-bytes=0 caps=audio/x-raw,format=S16LE,rate=48000,"
        "channels=2,layout=interleaved ! queue max-size-time=2000000000 ! audioconvert ! "
        "audioresample ! " +
        audioEncoder + " ! queue ! mux.";
    g_free(location);
    GError* gerror = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &gerror);
    // gst_parse_launch can return a pipeline and still set an error; both are treated as failure.
    if (!pipeline || gerror) {
        d.error = gerror ? gerror->message : "GStreamer error";
        if (gerror) g_error_free(gerror);
        if (pipeline) gst_object_unref(pipeline);
        return false;
    }
    d.pipeline.reset(pipeline);
    d.video = gst_bin_get_by_name(GST_BIN(pipeline), "v");
    d.audio = gst_bin_get_by_name(GST_BIN(pipeline), "a");
    // get_by_name added a reference, which is dropped here.
    gst_object_unref(d.video); // the pipeline keeps them
    gst_object_unref(d.audio);
    // Four queued frames make pushFrame wait, which holds the renderer to the encoder's pace.
    g_object_set(d.video, "max-buffers", static_cast<guint64>(4), nullptr);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The pipeline stays in Impl, so abort() or the destructor still tears it down.
        d.checkBus();
        if (d.error.empty()) d.error = "the encoder cannot be started";
        return false;
    }
    return true;
}

// Reads the frame size back from the video source's caps. It copies height rows of width*4 bytes
// from pixels, whose rows lie `stride` bytes apart. At 30 fps, frame 1 starts at 33333333 ns and
// frame 2 at 66666666 ns; each duration is the next start minus this one, so rounding leaves no
// gaps.
bool VideoEncoder::pushFrame(std::int64_t number, const std::uint8_t* pixels, int stride) {
    Impl& d = *impl_;
    if (!d.pipeline || !d.checkBus()) return false;
    GstCaps* caps = gst_app_src_get_caps(GST_APP_SRC(d.video));
    GstStructure* s = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0;
    gst_structure_get_int(s, "width", &width);
    gst_structure_get_int(s, "height", &height);
    gst_caps_unref(caps);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    GstBuffer* buffer =
        gst_buffer_new_allocate(nullptr, row * static_cast<std::size_t>(height), nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    for (int y = 0; y < height; ++y)
        std::memcpy(map.data + row * static_cast<std::size_t>(y),
                    pixels + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y), row);
    gst_buffer_unmap(buffer, &map);
    const auto at = static_cast<guint64>(number);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(at, GST_SECOND, static_cast<guint64>(d.fps));
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(at + 1, GST_SECOND, static_cast<guint64>(d.fps)) -
        GST_BUFFER_PTS(buffer);
    return gst_app_src_push_buffer(GST_APP_SRC(d.video), buffer) == GST_FLOW_OK;
}

bool VideoEncoder::pushSound(std::int64_t firstSample, const std::vector<std::int16_t>& samples) {
    Impl& d = *impl_;
    if (!d.pipeline || !d.checkBus()) return false;
    // An empty push succeeds without sending anything.
    if (samples.empty()) return true;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, samples.size() * 2, nullptr);
    gst_buffer_fill(buffer, 0, samples.data(), samples.size() * 2);
    const auto first = static_cast<guint64>(firstSample);
    // firstSample and count are in sample frames, not int16 values, so pushes line up when each
    // firstSample equals the previous one plus its count.
    const guint64 count = samples.size() / kVideoAudioChannels;
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(first, GST_SECOND, kVideoAudioRate);
    GST_BUFFER_DURATION(buffer) =
        gst_util_uint64_scale(first + count, GST_SECOND, kVideoAudioRate) - GST_BUFFER_PTS(buffer);
    GST_BUFFER_OFFSET(buffer) = first;
    GST_BUFFER_OFFSET_END(buffer) = first + count;
    return gst_app_src_push_buffer(GST_APP_SRC(d.audio), buffer) == GST_FLOW_OK;
}

bool VideoEncoder::finish() {
    Impl& d = *impl_;
    if (!d.pipeline) return false;
    // Both sources must end before the muxer can finish the file. The wait below has no time limit
    // and returns on EOS or on the first error.
    gst_app_src_end_of_stream(GST_APP_SRC(d.video));
    gst_app_src_end_of_stream(GST_APP_SRC(d.audio));
    GstBus* bus = gst_element_get_bus(d.pipeline.get());
    GstMessage* m = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    bool ok = true;
    if (m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
        d.error = takeError(m);
        ok = false;
    }
    if (m) gst_message_unref(m);
    // The pipeline is dropped either way, so later pushes return false.
    d.pipeline.reset();
    return ok;
}

void VideoEncoder::abort() {
    // Drops the pipeline without end of stream, so the file is left unfinished.
    impl_->pipeline.reset();
}

const std::string& VideoEncoder::error() const {
    return impl_->error;
}

} // namespace orvane::media
