// A large sequential JPEG decoded by two threads at once: the caller decodes the top of the
// picture with libjpeg, a second thread reads the Huffman codes of that top part (symbols only,
// which is much cheaper than decoding them) to find where the lower part starts in the entropy
// data and what the DC predictors are there, makes a JPEG stream of its own for the lower part
// and decodes it with a second libjpeg instance into the rows below.
//
// The lower stream is the file's header with the height of the rows left, then the entropy data
// from the start of MCU row k on, shifted to a byte boundary. Its first MCU carries the DC values
// themselves (a new scan starts its predictors at 0): the DC code of the first block of each
// component there is written again for predictor + difference with the same table; every other
// bit is copied. Only a plain file qualifies (one interleaved baseline scan, no restart markers,
// a complete entropy segment ending in EOI); anything else gives no stream, and the caller
// decodes the whole picture itself.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct jpeg_decompress_struct;

namespace platform::imaging_detail {

// A Huffman table as the DHT marker gives it: the number of codes of each length 1..16
// (counts[0] unused) and the symbols in code order.
struct HuffmanTable {
    std::array<std::uint8_t, 17> counts{};
    std::array<std::uint8_t, 256> symbols{};
};

// A component of the scan in scan order: its blocks in one MCU and its tables.
struct ScanComponent {
    int blocksAcross = 1;
    int blocksDown = 1;
    int dcTable = 0;
    int acTable = 0;
};

// What the lower stream is made of, taken from the header libjpeg has read.
struct SplitLayout {
    std::span<const std::uint8_t> file;
    std::size_t entropyStart = 0; // the first byte after the SOS segment
    std::size_t heightOffset = 0; // the SOF's two bytes of the picture height
    int height = 0;
    int mcusAcross = 0;
    int mcuRows = 0;
    int mcuHeight = 0; // picture rows of one MCU row
    std::vector<ScanComponent> components;
    std::array<std::optional<HuffmanTable>, 4> dcTables;
    std::array<std::optional<HuffmanTable>, 4> acTables;
};

// The layout of a file whose header libjpeg has read (jpeg_read_header from memory with
// jpeg_mem_src over `file`; the entropy data begins at entropyStart, where the source stood
// after it), or nothing when the file is not one that can be split: not
// baseline Huffman with 8-bit samples, not one scan with every component (YCbCr or grey), a
// restart interval, a missing table, a header this reader does not recognise.
std::optional<SplitLayout> splitLayout(const jpeg_decompress_struct& info,
                                       std::span<const std::uint8_t> file,
                                       std::size_t entropyStart);

// The stream of MCU rows [firstRow, mcuRows), or nothing when the entropy data does not parse
// cleanly up to there (a bad code, data that ends early, a marker other than the final EOI) or
// a DC value has no code in its table. It gives up too once `stop` is set (checked every MCU
// row).
std::optional<std::vector<std::uint8_t>> lowerStream(const SplitLayout& layout, int firstRow,
                                                     const std::atomic<bool>* stop = nullptr);

// Who gives the rows below the split. Normally the two threads race: the caller, once at the
// split, decodes on into rows of its own until the other thread is done, and whichever ends
// first gives them. Tests fix the outcome: the caller waits for the other thread, or the other
// thread is held back until the caller has decoded every row itself and stops it.
enum class SplitTurn { Race, CallerWaits, LowerHeld };
inline std::atomic<SplitTurn> splitTurnForTests{SplitTurn::Race};

} // namespace platform::imaging_detail
