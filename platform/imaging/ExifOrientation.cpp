// The one EXIF value the decoders use, read with libexif.
#include "platform/imaging/FormatDecoders.h"

#include <libexif/exif-data.h>

#include <memory>

namespace platform::imaging_detail {
namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

int exifOrientation(std::span<const std::uint8_t> app1) {
    if (app1.size() < 6 || app1.size() > 0xFFFF) return 1;
    std::unique_ptr<ExifData, ExifDataRelease> data(exif_data_new());
    if (!data) return 1;
    // Read the values as they are stored: no fixing up, no interpretation of maker notes.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), app1.data(), static_cast<unsigned int>(app1.size()));
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

} // namespace platform::imaging_detail
