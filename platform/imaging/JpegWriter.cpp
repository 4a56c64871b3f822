/*
 * Compresses an RGBA picture into a baseline JPEG in memory with libjpeg, then writes those bytes
 * to the path atomically. writeJpeg refuses an empty picture, hands a JpegWriteJob to compress,
 * and on failure returns the message the error handler left in the job. compress installs the
 * error handler and its jump point before any library call, then feeds the rows one at a time as
 * RGB. The job's destructor destroys the compressor only once it was created and frees the output
 * buffer on every path.
 */
#include "platform/imaging/JpegWriter.h"

#include "platform/file/AtomicFile.h"
#include "platform/imaging/JpegErrors.h"
#include "platform/text/PlatformTexts.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace platform {
namespace {

// What has to outlive a jump out of the library lives here, outside the frame of setjmp.
struct JpegWriteJob {
    jpeg_compress_struct info{};
    imaging_detail::JpegErrorHandler error{};
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<JSAMPLE> row;

    ~JpegWriteJob() {
        if (created) jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

bool compress(JpegWriteJob& job, const RgbaImage& image, int quality) {
    job.info.err = jpeg_std_error(&job.error.manager);
    job.error.manager.error_exit = imaging_detail::onJpegError;
    // A library error jumps back here with a nonzero value, so compress returns false; everything
    // the library touched lives in the job, so nothing in this frame has to survive the jump.
    if (setjmp(job.error.jump)) return false;
    jpeg_create_compress(&job.info);
    // Set right after creation so that the destructor never destroys a compressor that was never
    // made.
    job.created = true;
    jpeg_mem_dest(&job.info, &job.buffer, &job.size);
    job.info.image_width = static_cast<JDIMENSION>(image.width());
    job.info.image_height = static_cast<JDIMENSION>(image.height());
    job.info.input_components = 3;
    job.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.info);
    // Out-of-range quality is clamped: 150 becomes 100 and 0 becomes 1.
    jpeg_set_quality(&job.info, std::clamp(quality, 1, 100), TRUE);
    job.info.optimize_coding = TRUE;
    jpeg_start_compress(&job.info, TRUE);
    // One RGB row is reused for every scanline: three bytes per pixel.
    job.row.resize(static_cast<std::size_t>(image.width()) * 3);
    while (job.info.next_scanline < job.info.image_height) {
        const std::uint8_t* source = image.row(static_cast<int>(job.info.next_scanline));
        for (int x = 0; x < image.width(); ++x) {
            // The fourth byte of each source pixel (alpha) is skipped: for x = 2, source bytes 8,
            // 9 and 10 fill row bytes 6, 7 and 8.
            job.row[static_cast<std::size_t>(x) * 3 + 0] = source[x * 4 + 0];
            job.row[static_cast<std::size_t>(x) * 3 + 1] = source[x * 4 + 1];
            job.row[static_cast<std::size_t>(x) * 3 + 2] = source[x * 4 + 2];
        }
        JSAMPROW rows[1] = {job.row.data()};
        jpeg_write_scanlines(&job.info, rows, 1);
    }
    jpeg_finish_compress(&job.info);
    return true;
}

} // namespace

bool writeJpeg(const RgbaImage& image, const std::filesystem::path& path, int quality,
               std::string* error) {
    if (image.empty()) {
        if (error) *error = platformText(PlatformText::ImagePictureEmpty);
        return false;
    }
    JpegWriteJob job;
    if (!compress(job, image, quality)) {
        if (error) *error = job.error.message;
        return false;
    }
    // Into memory first, then written atomically like every other file of the programs.
    const std::string bytes(reinterpret_cast<const char*>(job.buffer), job.size);
    return writeFileAtomically(path, bytes, error);
}

} // namespace platform
