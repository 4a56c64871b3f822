// JPEG through libjpeg-turbo, with DCT scaling when the caller needs less than the full size.
#include "platform/imaging/AreaScaler.h"
#include "platform/imaging/FormatDecoders.h"
#include "platform/imaging/ImageTransforms.h"
#include "platform/imaging/JpegEighth.h"
#include "platform/imaging/JpegErrors.h"
#include "platform/imaging/JpegSplit.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::imaging_detail {
namespace {

// Warnings (a truncated file, a damaged entropy segment) are not fatal: what could be decoded is
// shown and the rest stays grey, as in every viewer. They are not printed, only counted, so
// that the result can say the picture is incomplete.
void onJpegMessage(j_common_ptr info, int level) {
    if (level < 0) ++info->err->num_warnings;
}

// The instance's errors jump back to the caller's setjmp; its warnings are counted.
void reportTo(jpeg_decompress_struct& info, JpegErrorHandler& error) {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.emit_message = onJpegMessage;
}

// The lower part of a picture decoded by a second thread from a stream of its own (see
// JpegSplit.h), straight into the rows of the picture below the caller's part. Like JpegJob it
// keeps everything a jump out of the library must not lose; it has its own error manager.
struct LowerJob {
    SplitLayout layout;
    int firstMcuRow = 0;
    // The caller's settings that shape the output.
    unsigned int scaleNum = 1;
    unsigned int scaleDenom = 1;
    boolean fancyUpsampling = FALSE;
    J_DCT_METHOD dctMethod = JDCT_ISLOW;
    RgbaImage* image = nullptr;
    int firstOutputRow = 0;

    std::vector<std::uint8_t> stream;
    jpeg_decompress_struct info{};
    JpegErrorHandler error{};
    bool created = false;
    bool succeeded = false; // written by the thread, read after it was joined
    // Set by the thread when it is done (after `succeeded`), and by the caller when it has
    // decoded every row itself first: the thread then gives up.
    std::atomic<bool> finished{false};
    std::atomic<bool> stop{false};

    LowerJob() = default;
    LowerJob(const LowerJob&) = delete;
    LowerJob& operator=(const LowerJob&) = delete;
    ~LowerJob() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Thread B: true when every row below firstOutputRow was decoded without the least warning.
bool runLower(LowerJob& job) {
    if (splitTurnForTests.load() == SplitTurn::LowerHeld) {
        while (!job.stop.load(std::memory_order_relaxed))
            std::this_thread::yield();
        return false;
    }
    std::optional<std::vector<std::uint8_t>> stream =
        lowerStream(job.layout, job.firstMcuRow, &job.stop);
    if (!stream) return false;
    job.stream = std::move(*stream);
    jpeg_decompress_struct& info = job.info;
    reportTo(info, job.error);
    if (setjmp(job.error.jump)) return false;

    jpeg_create_decompress(&info);
    job.created = true;
    jpeg_mem_src(&info, job.stream.data(), static_cast<unsigned long>(job.stream.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = job.scaleNum;
    info.scale_denom = job.scaleDenom;
    info.do_fancy_upsampling = job.fancyUpsampling;
    info.dct_method = job.dctMethod;
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    RgbaImage& image = *job.image;
    if (static_cast<int>(info.output_width) != image.width() ||
        static_cast<int>(info.output_height) != image.height() - job.firstOutputRow)
        return false;
    while (info.output_scanline < info.output_height) {
        if (job.stop.load(std::memory_order_relaxed)) return false;
        JSAMPROW rows[1] = {image.row(job.firstOutputRow + static_cast<int>(info.output_scanline))};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    }
    jpeg_finish_decompress(&info);
    return job.error.manager.num_warnings == 0;
}

// Everything that has to outlive a jump out of the library lives here, outside the frame that
// calls setjmp; that frame holds only plain values.
struct JpegJob {
    std::span<const std::uint8_t> bytes;
    const DecodeOptions* options = nullptr;
    jpeg_decompress_struct info{};
    JpegErrorHandler error{};
    bool created = false;
    RgbaImage image;
    // After the image: it reads the image's rows, and is stopped and joined before the image
    // goes (a decode that broke off with an error).
    std::optional<FollowingScaler> scaler;
    RgbaImage scaled;
    // The lower part on a second thread, which writes into the image: joined before the image
    // goes, also when the caller's decode broke off with an error.
    LowerJob lower;
    std::jthread lowerThread;
    bool twoThreads = false;
    // The rows below the split that the caller decodes itself while the other thread is not
    // done yet (that thread writes into the image's rows there).
    std::unique_ptr<std::uint8_t[]> aside;
    PixelSize stored;
    int orientation = 1;
    int bitDepth = 0;
    bool tooLarge = false;
    int scansUsed = 0;

    ~JpegJob() {
        lower.stop.store(true, std::memory_order_relaxed); // a decode that broke off
        if (created) jpeg_destroy_decompress(&info);
    }
};

int orientationFromMarkers(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::equal(marker->data, marker->data + 6, "Exif\0\0"))
            return exifOrientation({marker->data, marker->data_length});
    }
    return 1;
}

// The largest divisor of 8, 4 and 2 that still leaves at least the needed size.
unsigned int scaleDivisor(PixelSize stored, PixelSize needed) {
    for (unsigned int divisor : {8u, 4u, 2u}) {
        const int w = static_cast<int>((stored.width + divisor - 1) / divisor);
        const int h = static_cast<int>((stored.height + divisor - 1) / divisor);
        if (w >= needed.width && h >= needed.height) return divisor;
    }
    return 1;
}

// With finer scales: the smallest M of M/8 (1 to 8) that still leaves at least the needed size,
// libjpeg-turbo scaling in the inverse DCT by any eighth.
unsigned int scaleEighths(PixelSize stored, PixelSize needed) {
    for (unsigned int eighths = 1; eighths < 8; ++eighths) {
        const long long w = (static_cast<long long>(stored.width) * eighths + 7) / 8;
        const long long h = (static_cast<long long>(stored.height) * eighths + 7) / 8;
        if (w >= needed.width && h >= needed.height) return eighths;
    }
    return 8;
}

// The size of the inverse DCT that makes a component's output samples.
int idctSize(const jpeg_component_info& component) {
#if JPEG_LIB_VERSION >= 70
    return component.DCT_h_scaled_size;
#else
    return component.DCT_scaled_size;
#endif
}

// Whether every component has what its output at 1/8 needs, at any precision: the luminance
// (and any full-resolution component) only its DC coefficient, which is its 1 x 1 inverse DCT;
// a subsampled colour component is made with a larger inverse DCT so that it needs no
// upsampling, and that reads its AC coefficients too.
bool eighthComplete(const jpeg_decompress_struct& info) {
    for (int c = 0; c < info.num_components; ++c) {
        const int needed = idctSize(info.comp_info[c]) <= 1 ? 1 : DCTSIZE2;
        for (int k = 0; k < needed; ++k)
            if (info.coef_bits[c][k] < 0) return false;
    }
    return true;
}

// A progressive file at 1/8 needs only its first scans: the DC coefficients, and the small
// colour scans; the luminance's AC scans after them, most of the file, are never decoded. The
// picture is the output of the buffered image once those scans are in. Returns the number of scans
// read.
int readDcScans(jpeg_decompress_struct& info) {
    for (;;) {
        const int status = jpeg_consume_input(&info);
        if (status == JPEG_SUSPENDED || status == JPEG_REACHED_EOI) break;
        if (status == JPEG_SCAN_COMPLETED && eighthComplete(info)) break;
    }
    jpeg_start_output(&info, info.input_scan_number);
    return info.input_scan_number;
}

// CMYK as Photoshop writes it (Adobe marker: the values are stored inverted) or plain.
void cmykRowToRgba(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 4) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = static_cast<std::uint8_t>(c * k / 255);
        out[1] = static_cast<std::uint8_t>(m * k / 255);
        out[2] = static_cast<std::uint8_t>(y * k / 255);
        out[3] = 255;
    }
}

// The share of the MCU rows the caller decodes when a second thread takes the rest. The caller
// spends s * D on its rows (D: the whole decode); the other thread first reads the codes of the
// same rows, s * P (P: reading every code without decoding it), and makes its stream, about F,
// then decodes the rest, (1 - s) * D. Both end together for s = (D + F) / (2D - P). Measured on
// a 24-megapixel photograph at 3/8 (bench/jpeg_decode_bench.cpp): P is about 0.37 D, F (the
// unstuffed copy of the data, the second instance's start) about 0.04 D.
constexpr double kParseShareOfDecode = 0.37;
constexpr double kFixedShareOfDecode = 0.04;
constexpr double kTopShare = (1.0 + kFixedShareOfDecode) / (2.0 - kParseShareOfDecode);

// Where the caller stops for the lower part, started here on a second thread when the picture
// is one to split (every output row when it is not).
JDIMENSION startLowerPart(JpegJob& job, std::size_t entropyStart) {
    jpeg_decompress_struct& info = job.info;
    const DecodeOptions& options = *job.options;
    // At a reduced scale without fancy upsampling an output row depends only on the MCU row it
    // lies in, so the two parts meet without a seam.
    if (!options.jpegOnTwoThreads || info.scale_num >= info.scale_denom ||
        info.do_fancy_upsampling || info.out_color_space != JCS_EXT_RGBA ||
        job.error.manager.num_warnings != 0 ||
        static_cast<std::int64_t>(info.image_width) * info.image_height <
            options.jpegTwoThreadsFromPixels)
        return info.output_height;
    std::optional<SplitLayout> layout = splitLayout(info, job.bytes, entropyStart);
    if (!layout || layout->mcuRows < 2) return info.output_height;
    const int firstRow =
        std::clamp(static_cast<int>(layout->mcuRows * kTopShare + 0.5), 1, layout->mcuRows - 1);
    const auto outputRowsPerMcuRow =
        static_cast<JDIMENSION>(info.max_v_samp_factor * info.min_DCT_scaled_size);
    const JDIMENSION splitRow = static_cast<JDIMENSION>(firstRow) * outputRowsPerMcuRow;
    if (splitRow >= info.output_height) return info.output_height;

    LowerJob& lower = job.lower;
    lower.layout = std::move(*layout);
    lower.firstMcuRow = firstRow;
    lower.scaleNum = info.scale_num;
    lower.scaleDenom = info.scale_denom;
    lower.fancyUpsampling = info.do_fancy_upsampling;
    lower.dctMethod = info.dct_method;
    lower.image = &job.image;
    lower.firstOutputRow = static_cast<int>(splitRow);
    try {
        job.lowerThread = std::jthread([&lower] {
            try {
                lower.succeeded = runLower(lower);
            } catch (const std::bad_alloc&) {
                lower.succeeded = false; // the caller decodes the rest
            }
            lower.finished.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return info.output_height; // no thread to be had: one decodes it all
    }
    return splitRow;
}

bool runJpeg(JpegJob& job) {
    jpeg_decompress_struct& info = job.info;
    reportTo(info, job.error);
    if (setjmp(job.error.jump)) return false;

    jpeg_create_decompress(&info);
    job.created = true;
    jpeg_mem_src(&info, job.bytes.data(), static_cast<unsigned long>(job.bytes.size()));
    if (job.options->applyOrientation) jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const std::size_t entropyStart =
        static_cast<std::size_t>(info.src->next_input_byte - job.bytes.data());

    job.stored = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
    job.bitDepth = info.num_components * 8;
    job.orientation = job.options->applyOrientation ? orientationFromMarkers(info) : 1;
    const bool swap = orientationSwapsAxes(job.orientation);
    if (job.options->atLeast) {
        const PixelSize upright =
            swap ? PixelSize{job.stored.height, job.stored.width} : job.stored;
        PixelSize needed = job.options->atLeast(upright);
        if (swap) std::swap(needed.width, needed.height);
        if (job.options->finerScales) {
            info.scale_num = scaleEighths(job.stored, needed);
            info.scale_denom = 8;
        } else {
            info.scale_num = 1;
            info.scale_denom = scaleDivisor(job.stored, needed);
        }
        if (info.scale_num < info.scale_denom) info.do_fancy_upsampling = FALSE;
    }

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&info);
    if (!sizeAllowed(info.output_width, info.output_height)) {
        job.tooLarge = true;
        return false;
    }
    // An eighth of a plain progressive file comes from its first scans alone, without libjpeg's
    // buffer of every coefficient of the picture (see JpegEighth.h).
    const bool plainColours = (info.jpeg_color_space == JCS_YCbCr && info.num_components == 3) ||
                              (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1);
    if (job.options->jpegEighthFromCoefficients && info.progressive_mode && info.scale_num == 1 &&
        info.scale_denom == 8 && plainColours && info.data_precision == 8 && !info.arith_code &&
        job.error.manager.num_warnings == 0) {
        if (std::optional<EighthPicture> eighth = decodeJpegEighth(job.bytes);
            eighth && eighth->image.width() == static_cast<int>(info.output_width) &&
            eighth->image.height() == static_cast<int>(info.output_height)) {
            job.image = std::move(eighth->image);
            job.scansUsed = eighth->scansDecoded;
            return true;
        }
    }
    // Progressive at 1/8: only the DC scans (buffered-image mode lets the output stop there).
    const bool dcOnly = info.progressive_mode && info.scale_num == 1 && info.scale_denom == 8;
    if (dcOnly) {
        info.buffered_image = TRUE;
        info.do_block_smoothing = FALSE; // only the DC coefficient is used at 1/8
    }
    jpeg_start_decompress(&info);
    if (dcOnly) job.scansUsed = readDcScans(info);
    job.image =
        RgbaImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (job.options->scaledCopy && !dcOnly) {
        PixelSize wanted = job.options->scaledCopy(
            swap ? PixelSize{job.stored.height, job.stored.width} : job.stored);
        if (swap) std::swap(wanted.width, wanted.height);
        if (wanted != job.image.size() && AreaScaler::canScale(job.image.size(), wanted))
            job.scaler.emplace(job.image, wanted);
    }
    // The scaler follows the decode in bands of this many rows.
    constexpr JDIMENSION kBand = 32;
    auto rowDone = [&job, &info] {
        if (job.scaler &&
            (info.output_scanline % kBand == 0 || info.output_scanline == info.output_height))
            job.scaler->rowsReady(static_cast<int>(info.output_scanline));
    };

    if (cmyk) {
        JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                      JPOOL_IMAGE, info.output_width * 4, 1);
        while (info.output_scanline < info.output_height) {
            const int y = static_cast<int>(info.output_scanline);
            if (jpeg_read_scanlines(&info, buffer, 1) != 1) break;
            cmykRowToRgba(buffer[0], job.image.row(y), info.output_width, info.saw_Adobe_marker);
            rowDone();
        }
    } else {
        auto readRows = [&info, &job, &rowDone](JDIMENSION end) {
            while (info.output_scanline < end) {
                JSAMPROW rows[1] = {job.image.row(static_cast<int>(info.output_scanline))};
                if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
                rowDone();
            }
        };
        const JDIMENSION splitRow = startLowerPart(job, entropyStart);
        readRows(splitRow);
        if (job.lowerThread.joinable()) {
            // The instance here stays alive until the other one has succeeded, and does not
            // wait for it idle: while it is not done (its core busy elsewhere), the rows below
            // are decoded here too, aside. Whichever side ends first gives the rows.
            const std::size_t stride = job.image.stride();
            const bool wait = splitTurnForTests.load() == SplitTurn::CallerWaits;
            while (!wait && info.output_scanline < info.output_height &&
                   !job.lower.finished.load(std::memory_order_acquire)) {
                if (!job.aside)
                    job.aside.reset(new std::uint8_t[(info.output_height - splitRow) * stride]);
                JSAMPROW rows[1] = {job.aside.get() + (info.output_scanline - splitRow) * stride};
                if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
            }
            if (!wait) job.lower.stop.store(true, std::memory_order_relaxed);
            job.lowerThread.join();
            // Anything doubtful on either side, and the rows decoded here count.
            job.twoThreads = job.lower.succeeded && job.error.manager.num_warnings == 0;
            if (job.twoThreads) {
                if (job.scaler) job.scaler->rowsReady(static_cast<int>(info.output_height));
            } else {
                for (JDIMENSION y = splitRow; y < info.output_scanline; ++y)
                    std::memcpy(job.image.row(static_cast<int>(y)),
                                job.aside.get() + (y - splitRow) * stride, stride);
                if (job.scaler) job.scaler->rowsReady(static_cast<int>(info.output_scanline));
            }
        }
        if (!job.twoThreads) readRows(info.output_height);
    }
    if (job.scaler) {
        job.scaled = job.scaler->finish();
        job.scaler.reset();
    }
    if (dcOnly) {
        jpeg_finish_output(&info);
        jpeg_abort_decompress(&info); // the remaining scans are not needed
    } else if (job.twoThreads) {
        jpeg_abort_decompress(&info); // the rows below were decoded by the other thread
    } else {
        jpeg_finish_decompress(&info);
    }
    return true;
}

} // namespace

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    JpegJob job;
    job.bytes = bytes;
    job.options = &options;
    if (!runJpeg(job)) {
        if (job.tooLarge)
            return decodeFailure(tooLargeText(job.info.output_width, job.info.output_height));
        return decodeFailure(std::string("JPEG: ") + job.error.message);
    }
    DecodedImage out;
    out.format = ImageFormat::Jpeg;
    out.bitDepth = job.bitDepth;
    out.orientation = job.orientation;
    out.scansUsed = job.scansUsed;
    out.incomplete = job.error.manager.num_warnings > 0;
    out.decodedOnTwoThreads = job.twoThreads;
    out.sourceSize = orientationSwapsAxes(job.orientation)
                         ? PixelSize{job.stored.height, job.stored.width}
                         : job.stored;
    out.image = applyOrientation(std::move(job.image), job.orientation);
    if (!job.scaled.empty()) out.scaled = applyOrientation(std::move(job.scaled), job.orientation);
    return {std::move(out), {}};
}

} // namespace platform::imaging_detail
