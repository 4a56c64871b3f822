// The eighth of a JPEG from its DC coefficients: see JpegEighth.h. Every length and count read
// from the file is checked before it is used; anything unexpected ends the attempt with nothing,
// and the caller decodes the file with libjpeg instead.
#include "platform/imaging/JpegEighth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace platform::imaging_detail {
namespace {

// The position in the 8 x 8 block (row * 8 + column) of each coefficient in file order.
constexpr std::array<std::uint8_t, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct Huffman {
    static constexpr int kLookBits = 9;
    // For every 9-bit prefix: (code length << 8) | symbol; 0 when the code is longer.
    std::array<std::uint16_t, 1u << kLookBits> fast{};
    std::array<std::int32_t, 17> firstCode{}; // by code length; codes of a length are consecutive
    std::array<std::int32_t, 17> lastCode{};  // -1 when there are none of that length
    std::array<std::int32_t, 17> firstIndex{};
    std::array<std::uint8_t, 256> symbols{};
    bool defined = false;
};

// The canonical code of a table (the 16 counts, then the symbols); false when the counts
// describe more codes than their lengths can hold.
bool buildHuffman(const std::uint8_t* counts, const std::uint8_t* symbols, int total,
                  Huffman& table) {
    table = Huffman{};
    std::copy(symbols, symbols + total, table.symbols.begin());
    std::int32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[length - 1];
        table.firstCode[length] = code;
        table.firstIndex[length] = index;
        table.lastCode[length] = count ? code + count - 1 : -1;
        for (int i = 0; i < count; ++i, ++code, ++index) {
            if (code >= (1 << length)) return false;
            if (length <= Huffman::kLookBits) {
                const int shift = Huffman::kLookBits - length;
                const auto entry = static_cast<std::uint16_t>((length << 8) | table.symbols[index]);
                for (int fill = 0; fill < (1 << shift); ++fill)
                    table.fast[static_cast<std::size_t>((code << shift) | fill)] = entry;
            }
        }
        code <<= 1;
    }
    table.defined = true;
    return true;
}

// A code longer than the quick look-up's from the next 16 bits: (length << 8) | symbol, or -1
// for a code the table does not have. Out of line and without the reader, so that the reader's
// state stays in registers in the decoding loops.
[[gnu::noinline]] int longCode(const Huffman& table, std::uint32_t next) {
    for (int length = Huffman::kLookBits + 1; length <= 16; ++length) {
        const auto code = static_cast<std::int32_t>(next >> (16 - length));
        if (code >= table.firstCode[length] && code <= table.lastCode[length]) {
            const int index = table.firstIndex[length] + code - table.firstCode[length];
            return (length << 8) | table.symbols[static_cast<std::size_t>(index)];
        }
    }
    return -1;
}

// The entropy-coded bits of a scan, without the stuffed zero bytes. At a marker or at the end
// it goes on with zero bits and counts them, so that reading past the data shows afterwards.
class BitReader {
public:
    BitReader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}

    [[gnu::always_inline]] void fill() {
        // Eight bytes at once when none of them is 0xFF (stuffing or a marker): most of the data.
        if (!stopped_ && end_ - at_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at_, 8);
            word = __builtin_bswap64(word);
            const std::uint64_t inverted = ~word;
            if (((inverted - 0x0101010101010101u) & ~inverted & 0x8080808080808080u) == 0) {
                const int bytes = (64 - bits_) >> 3;
                acc_ |= (word >> (64 - 8 * bytes)) << (64 - bits_ - 8 * bytes);
                bits_ += 8 * bytes;
                at_ += bytes;
                return;
            }
        }
        while (bits_ <= 56) {
            std::uint64_t byte = 0;
            if (!stopped_ && at_ < end_) {
                byte = *at_;
                if (byte != 0xFF) {
                    ++at_;
                } else if (at_ + 1 < end_ && at_[1] == 0x00) {
                    at_ += 2;
                } else {
                    stopped_ = true; // a marker, or a lone 0xFF at the end
                    byte = 0;
                }
            } else {
                stopped_ = true;
            }
            if (stopped_) padding_ += 8;
            acc_ |= byte << (56 - bits_);
            bits_ += 8;
        }
    }
    // Up to 31 bits; fill() must have run since 32 were last used.
    std::uint32_t peek(int n) const { return static_cast<std::uint32_t>(acc_ >> (64 - n)); }
    [[gnu::always_inline]] void skip(int n) {
        acc_ <<= n;
        bits_ -= n;
    }
    [[gnu::always_inline]] std::uint32_t take(int n) {
        if (n == 0) return 0;
        const std::uint32_t value = peek(n);
        skip(n);
        return value;
    }
    [[gnu::always_inline]] void ensure() {
        if (bits_ < 32) fill();
    }
    // The symbol of the next code; -1 for a code the table does not have.
    [[gnu::always_inline]] int decode(const Huffman& table) {
        ensure();
        const std::uint16_t entry = table.fast[peek(Huffman::kLookBits)];
        if (entry) {
            skip(entry >> 8);
            return entry & 0xFF;
        }
        const int code = longCode(table, peek(16));
        if (code < 0) return -1;
        skip(code >> 8);
        return code & 0xFF;
    }
    // A coefficient of s bits as JPEG stores it: the lower half of the range is negative.
    [[gnu::always_inline]] std::int32_t value(int s) {
        if (s == 0) return 0;
        const auto raw = static_cast<std::int32_t>(take(s));
        return raw < (1 << (s - 1)) ? raw - (1 << s) + 1 : raw;
    }
    // Whether the decoding used bits beyond the data (the file ended or a marker came early).
    bool overran() const { return padding_ > bits_; }
    // Whether what is left is no more than the last byte's padding, up to the next marker.
    bool atEndOfSegment() const {
        const int real = bits_ - std::min(padding_, bits_);
        return real <= 7 && (at_ >= end_ || (at_[0] == 0xFF && (at_ + 1 >= end_ || at_[1] != 0)));
    }
    // Starts over at a byte: after a restart marker.
    void restartAt(const std::uint8_t* at) {
        at_ = at;
        acc_ = 0;
        bits_ = 0;
        padding_ = 0;
        stopped_ = false;
    }
    const std::uint8_t* position() const { return at_; }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
    int padding_ = 0;
    bool stopped_ = false;
};

struct Component {
    int id = 0;
    int h = 1, v = 1, table = 0;
    int across = 1, down = 1; // output pixels per block: the frame's largest factors / its own
    int parts = 1;            // across * down
    int blocksWide = 0, blocksHigh = 0; // of its own samples
    int stride = 0, rows = 0;           // of whole MCUs: what an interleaved scan codes
    bool latched = false;
    std::array<std::uint16_t, 64> quant{}; // in file order
    bool dcSeen = false;
    int dcLow = 0;            // the bits of the DC coefficients still missing
    std::uint64_t acSeen = 0; // per coefficient in file order: an AC scan brought it
    std::int32_t predictor = 0;
    std::vector<std::int32_t> dc;
    // parts > 1: each part's average without the DC, accumulated from the AC coefficients.
    std::vector<float> partSums;
    // parts > 1: per coefficient in file order, its weight (times its quantizer) in each part;
    // useful says whether it adds anything at all.
    std::vector<float> weights;
    std::array<bool, 64> useful{};
};

// The average over part j (of `count` equal parts of 8 samples) of the cosine of frequency k in
// the one-dimensional inverse DCT, with the DCT's scale factor.
double partWeight(int count, int j, int k) {
    const int length = 8 / count;
    double sum = 0;
    for (int n = j * length; n < (j + 1) * length; ++n)
        sum += std::cos((2 * n + 1) * k * std::numbers::pi / 16);
    return (k == 0 ? (1 / std::numbers::sqrt2) : 1.0) / 2 * sum / length;
}

class EighthDecoder {
public:
    explicit EighthDecoder(std::span<const std::uint8_t> bytes)
        : begin_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::optional<EighthPicture> run();

private:
    bool readFrame(const std::uint8_t* at, int length);
    bool readTables(const std::uint8_t* at, int length);
    bool readQuant(const std::uint8_t* at, int length);
    // The scan's header at `at`; on success `at` is where its data ends (a marker or the end).
    enum class ScanEnd { Done, Ended, Failed };
    ScanEnd readScan(const std::uint8_t* at, int length, const std::uint8_t*& next);
    const std::uint8_t* nextMarker(const std::uint8_t* at) const;
    void addCoefficient(Component& c, std::size_t block, int k, std::int32_t coefficient) {
        if (!c.useful[static_cast<std::size_t>(k)]) return;
        float* sums = c.partSums.data() + block * static_cast<std::size_t>(c.parts);
        const float* weight = c.weights.data() + static_cast<std::size_t>(k * c.parts);
        for (int p = 0; p < c.parts; ++p)
            sums[p] += static_cast<float>(coefficient) * weight[p];
    }
    bool latch(Component& c);
    // Whether every component has its DC coefficients.
    bool complete() const {
        return haveFrame_ && std::all_of(components_.begin(), components_.end(),
                                         [](const Component& c) { return c.dcSeen; });
    }
    // Whether every component has every coefficient its parts need: a progressive file's
    // colour needs its first AC scans as well.
    bool completeForParts() const {
        return complete() &&
               std::all_of(components_.begin(), components_.end(), [](const Component& c) {
                   for (int k = 1; k < 64; ++k)
                       if (c.useful[static_cast<std::size_t>(k)] && !(c.acSeen >> k & 1))
                           return false;
                   return true;
               });
    }
    RgbaImage picture() const;

    const std::uint8_t* begin_;
    const std::uint8_t* end_;
    bool haveFrame_ = false;
    int width_ = 0, height_ = 0;
    int maxH_ = 1, maxV_ = 1;
    int mcusWide_ = 0, mcusHigh_ = 0;
    int restartInterval_ = 0;
    int scansDecoded_ = 0;
    std::vector<Component> components_;
    std::array<Huffman, 4> dcTables_{};
    std::array<Huffman, 4> acTables_{};
    std::array<std::array<std::uint16_t, 64>, 4> quant_{};
    std::array<bool, 4> quantDefined_{};
};

int readWord(const std::uint8_t* at) {
    return (at[0] << 8) | at[1];
}

bool EighthDecoder::readFrame(const std::uint8_t* at, int length) {
    if (haveFrame_ || length < 6) return false;
    haveFrame_ = true;
    const int precision = at[0];
    height_ = readWord(at + 1);
    width_ = readWord(at + 3);
    const int count = at[5];
    if (precision != 8 || width_ < 1 || height_ < 1 || (count != 1 && count != 3) ||
        length != 6 + 3 * count)
        return false;
    components_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Component& c = components_[static_cast<std::size_t>(i)];
        const std::uint8_t* p = at + 6 + 3 * i;
        c.id = p[0];
        c.h = p[1] >> 4;
        c.v = p[1] & 15;
        c.table = p[2];
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.table > 3) return false;
        for (int j = 0; j < i; ++j)
            if (components_[static_cast<std::size_t>(j)].id == c.id) return false;
    }
    // A single component is coded block by block whatever its factors say.
    if (count == 1) components_[0].h = components_[0].v = 1;
    for (const Component& c : components_) {
        maxH_ = std::max(maxH_, c.h);
        maxV_ = std::max(maxV_, c.v);
    }
    mcusWide_ = (width_ + 8 * maxH_ - 1) / (8 * maxH_);
    mcusHigh_ = (height_ + 8 * maxV_ - 1) / (8 * maxV_);
    std::size_t blocks = 0;
    for (Component& c : components_) {
        // Only whole numbers of output pixels per block, and parts of whole samples.
        if (maxH_ % c.h || maxV_ % c.v) return false;
        c.across = maxH_ / c.h;
        c.down = maxV_ / c.v;
        if (c.across == 3 || c.down == 3) return false;
        c.parts = c.across * c.down;
        const int samplesWide = (width_ * c.h + maxH_ - 1) / maxH_;
        const int samplesHigh = (height_ * c.v + maxV_ - 1) / maxV_;
        c.blocksWide = (samplesWide + 7) / 8;
        c.blocksHigh = (samplesHigh + 7) / 8;
        c.stride = mcusWide_ * c.h;
        c.rows = mcusHigh_ * c.v;
        blocks += static_cast<std::size_t>(c.stride) * static_cast<std::size_t>(c.rows);
    }
    // Every block costs at least one bit in the scan that brings its DC: a file claiming more
    // blocks than it has bits is damaged, and nothing is allocated for it.
    if (blocks / 8 > static_cast<std::size_t>(end_ - begin_)) return false;
    for (Component& c : components_) {
        const std::size_t count =
            static_cast<std::size_t>(c.stride) * static_cast<std::size_t>(c.rows);
        c.dc.assign(count, 0);
        if (c.parts > 1) c.partSums.assign(count * static_cast<std::size_t>(c.parts), 0.0f);
    }
    return true;
}

bool EighthDecoder::readTables(const std::uint8_t* at, int length) {
    while (length > 0) {
        if (length < 17) return false;
        const int kind = at[0] >> 4;
        const int slot = at[0] & 15;
        if (kind > 1 || slot > 3) return false;
        int total = 0;
        for (int i = 1; i <= 16; ++i)
            total += at[i];
        if (total > 256 || 17 + total > length) return false;
        Huffman& table = kind == 0 ? dcTables_[static_cast<std::size_t>(slot)]
                                   : acTables_[static_cast<std::size_t>(slot)];
        if (!buildHuffman(at + 1, at + 17, total, table)) return false;
        at += 17 + total;
        length -= 17 + total;
    }
    return true;
}

bool EighthDecoder::readQuant(const std::uint8_t* at, int length) {
    while (length > 0) {
        const int wide = at[0] >> 4;
        const int slot = at[0] & 15;
        const int size = 1 + 64 * (wide ? 2 : 1);
        if (wide > 1 || slot > 3 || length < size) return false;
        auto& table = quant_[static_cast<std::size_t>(slot)];
        for (int k = 0; k < 64; ++k)
            table[static_cast<std::size_t>(k)] =
                static_cast<std::uint16_t>(wide ? readWord(at + 1 + 2 * k) : at[1 + k]);
        quantDefined_[static_cast<std::size_t>(slot)] = true;
        at += size;
        length -= size;
    }
    return true;
}

// A component's quantizers are the ones defined when its first scan starts.
bool EighthDecoder::latch(Component& c) {
    if (c.latched) return true;
    if (!quantDefined_[static_cast<std::size_t>(c.table)]) return false;
    c.quant = quant_[static_cast<std::size_t>(c.table)];
    c.latched = true;
    if (c.parts > 1) {
        c.weights.assign(static_cast<std::size_t>(64 * c.parts), 0.0f);
        for (int k = 1; k < 64; ++k) {
            const int row = kZigzag[static_cast<std::size_t>(k)] / 8;
            const int column = kZigzag[static_cast<std::size_t>(k)] % 8;
            for (int p = 0; p < c.parts; ++p) {
                const double weight = partWeight(c.across, p % c.across, column) *
                                      partWeight(c.down, p / c.across, row) *
                                      c.quant[static_cast<std::size_t>(k)];
                c.weights[static_cast<std::size_t>(k * c.parts + p)] = static_cast<float>(weight);
                if (std::abs(weight) > 1e-9) c.useful[static_cast<std::size_t>(k)] = true;
            }
        }
    }
    return true;
}

const std::uint8_t* EighthDecoder::nextMarker(const std::uint8_t* at) const {
    while (at < end_) {
        const auto* found = static_cast<const std::uint8_t*>(
            std::memchr(at, 0xFF, static_cast<std::size_t>(end_ - at)));
        if (!found) return end_;
        const std::uint8_t* code = found + 1;
        while (code < end_ && *code == 0xFF)
            ++code;
        if (code >= end_) return end_;
        if (*code != 0x00 && (*code < 0xD0 || *code > 0xD7)) return code - 1;
        at = code + 1;
    }
    return end_;
}

EighthDecoder::ScanEnd EighthDecoder::readScan(const std::uint8_t* at, int length,
                                               const std::uint8_t*& next) {
    if (!haveFrame_ || length < 1) return ScanEnd::Failed;
    const int count = at[0];
    if (count < 1 || count > static_cast<int>(components_.size()) || length != 4 + 2 * count)
        return ScanEnd::Failed;
    std::array<Component*, 4> scanned{};
    std::array<const Huffman*, 4> dcTable{};
    std::array<const Huffman*, 4> acTable{};
    int lastIndex = -1;
    for (int i = 0; i < count; ++i) {
        const int id = at[1 + 2 * i];
        const int tables = at[2 + 2 * i];
        int index = -1;
        for (std::size_t j = 0; j < components_.size(); ++j)
            if (components_[j].id == id) index = static_cast<int>(j);
        if (index <= lastIndex || (tables >> 4) > 3 || (tables & 15) > 3) return ScanEnd::Failed;
        lastIndex = index;
        scanned[static_cast<std::size_t>(i)] = &components_[static_cast<std::size_t>(index)];
        dcTable[static_cast<std::size_t>(i)] = &dcTables_[static_cast<std::size_t>(tables >> 4)];
        acTable[static_cast<std::size_t>(i)] = &acTables_[static_cast<std::size_t>(tables & 15)];
    }
    const std::uint8_t* tail = at + 1 + 2 * count;
    const int start = tail[0];
    const int stop = tail[1];
    const int high = tail[2] >> 4;
    const int low = tail[2] & 15;
    const std::uint8_t* data = at + length;

    if (start > stop || stop > 63 || (start == 0 && stop != 0) || (start > 0 && count != 1) ||
        low > 13 || high > 13)
        return ScanEnd::Failed;
    // The luminance's AC scans and every refinement of AC coefficients are not needed.
    enum class Kind { DcFirst, DcRefine, AcFirst, Skip } kind = Kind::Skip;
    if (start == 0)
        kind = high == 0 ? Kind::DcFirst : Kind::DcRefine;
    else if (high == 0 && scanned[0]->parts > 1)
        kind = Kind::AcFirst;
    if (kind == Kind::Skip) {
        next = nextMarker(data);
        return next < end_ ? ScanEnd::Done : ScanEnd::Ended;
    }
    for (int i = 0; i < count; ++i) {
        Component& c = *scanned[static_cast<std::size_t>(i)];
        if (!latch(c)) return ScanEnd::Failed;
        // A progression no encoder writes (a refinement out of order, coefficients sent twice)
        // is left to libjpeg, which warns of it.
        if (kind == Kind::DcRefine && (!c.dcSeen || high != c.dcLow || low != high - 1))
            return ScanEnd::Failed;
        if (kind == Kind::DcFirst && c.dcSeen) return ScanEnd::Failed;
        if (kind == Kind::AcFirst)
            for (int k = start; k <= stop; ++k)
                if (c.acSeen >> k & 1) return ScanEnd::Failed;
        if (kind == Kind::DcFirst && !dcTable[static_cast<std::size_t>(i)]->defined)
            return ScanEnd::Failed;
        if (kind == Kind::AcFirst && !acTable[static_cast<std::size_t>(i)]->defined)
            return ScanEnd::Failed;
        c.predictor = 0;
    }

    BitReader bits(data, end_);
    int endOfBands = 0; // progressive AC: blocks left in the current end-of-band run
    // One block of a component; false for data no valid file holds.
    const auto block = [&](int i, int x, int y) __attribute__((always_inline)) {
        Component& c = *scanned[static_cast<std::size_t>(i)];
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(c.stride) +
                               static_cast<std::size_t>(x);
        switch (kind) {
        case Kind::DcFirst: {
            const int s = bits.decode(*dcTable[static_cast<std::size_t>(i)]);
            if (s < 0 || s > 15) return false;
            bits.ensure();
            c.predictor += bits.value(s);
            if (c.predictor > 32767 || c.predictor < -32768) return false;
            c.dc[at] = c.predictor * (1 << low);
            return true;
        }
        case Kind::DcRefine:
            bits.ensure();
            if (bits.take(1)) c.dc[at] |= 1 << low;
            return true;
        case Kind::AcFirst: {
            if (endOfBands > 0) {
                --endOfBands;
                return true;
            }
            const Huffman& table = *acTable[0];
            for (int k = start; k <= stop; ++k) {
                const int symbol = bits.decode(table);
                if (symbol < 0) return false;
                const int run = symbol >> 4;
                const int size = symbol & 15;
                if (size == 0) {
                    if (run == 15) {
                        k += 15;
                        continue;
                    }
                    bits.ensure();
                    endOfBands = (1 << run) - 1 + static_cast<int>(bits.take(run));
                    break;
                }
                k += run;
                if (k > stop) return false;
                bits.ensure();
                addCoefficient(c, at, k, bits.value(size) * (1 << low));
            }
            return true;
        }
        case Kind::Skip:
            break;
        }
        return true;
    };

    const bool interleaved = count > 1;
    const Component& only = *scanned[0];
    const std::int64_t units = interleaved
                                   ? static_cast<std::int64_t>(mcusWide_) * mcusHigh_
                                   : static_cast<std::int64_t>(only.blocksWide) * only.blocksHigh;
    int expectedRestart = 0;
    int untilRestart = restartInterval_;
    int mx = 0, my = 0; // the unit's place: an MCU's, or a block's in its component
    const int unitsWide = interleaved ? mcusWide_ : only.blocksWide;
    for (std::int64_t unit = 0; unit < units; ++unit) {
        if (restartInterval_ > 0 && untilRestart-- == 0) {
            untilRestart = restartInterval_ - 1;
            // The interval's data ends at its restart marker; the coding starts over after it.
            if (bits.overran() || !bits.atEndOfSegment()) return ScanEnd::Failed;
            const std::uint8_t* marker = bits.position();
            if (marker + 1 >= end_ || marker[0] != 0xFF) return ScanEnd::Failed;
            while (marker + 1 < end_ && marker[1] == 0xFF)
                ++marker;
            if (marker + 1 >= end_ || marker[1] != 0xD0 + expectedRestart) return ScanEnd::Failed;
            expectedRestart = (expectedRestart + 1) & 7;
            bits.restartAt(marker + 2);
            for (int i = 0; i < count; ++i)
                scanned[static_cast<std::size_t>(i)]->predictor = 0;
            endOfBands = 0;
        }
        if (interleaved) {
            for (int i = 0; i < count; ++i) {
                const Component& c = *scanned[static_cast<std::size_t>(i)];
                for (int y = 0; y < c.v; ++y)
                    for (int x = 0; x < c.h; ++x)
                        if (!block(i, mx * c.h + x, my * c.v + y)) return ScanEnd::Failed;
            }
        } else if (!block(0, mx, my)) {
            return ScanEnd::Failed;
        }
        if (++mx == unitsWide) {
            mx = 0;
            ++my;
        }
    }
    if (bits.overran() || !bits.atEndOfSegment()) return ScanEnd::Failed;
    if (kind == Kind::DcFirst || kind == Kind::DcRefine)
        for (int i = 0; i < count; ++i) {
            scanned[static_cast<std::size_t>(i)]->dcSeen = true;
            scanned[static_cast<std::size_t>(i)]->dcLow = low;
        }
    if (kind == Kind::AcFirst)
        for (int k = start; k <= stop; ++k)
            scanned[0]->acSeen |= std::uint64_t{1} << k;
    ++scansDecoded_;
    next = bits.position();
    return ScanEnd::Done;
}

RgbaImage EighthDecoder::picture() const {
    const int width = (width_ + 7) / 8;
    const int height = (height_ + 7) / 8;
    // One plane of output samples per component.
    std::vector<std::vector<std::uint8_t>> planes(components_.size());
    for (std::size_t ci = 0; ci < components_.size(); ++ci) {
        const Component& c = components_[ci];
        std::vector<std::uint8_t>& plane = planes[ci];
        plane.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const std::int64_t q0 = c.quant[0];
        for (int y = 0; y < height; ++y) {
            std::uint8_t* out = plane.data() + static_cast<std::size_t>(y) * width;
            const std::size_t row = static_cast<std::size_t>(y / c.down) * c.stride;
            if (c.parts == 1) {
                for (int x = 0; x < width; ++x) {
                    const std::int64_t level = ((c.dc[row + x] * q0 + 4) >> 3) + 128;
                    out[x] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(level, 0, 255));
                }
                continue;
            }
            const int partRow = (y % c.down) * c.across;
            for (int x = 0; x < width; ++x) {
                const std::size_t at = row + static_cast<std::size_t>(x / c.across);
                const float level = static_cast<float>(c.dc[at] * q0) * 0.125f +
                                    c.partSums[at * static_cast<std::size_t>(c.parts) +
                                               static_cast<std::size_t>(partRow + x % c.across)] +
                                    128.5f;
                out[x] = static_cast<std::uint8_t>(std::clamp(level, 0.0f, 255.0f));
            }
        }
    }
    RgbaImage image(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::uint8_t* out = image.data();
    if (components_.size() == 1) {
        for (std::size_t i = 0; i < pixels; ++i, out += 4)
            out[0] = out[1] = out[2] = planes[0][i];
        return image;
    }
    // YCbCr as JFIF defines it, in 16-bit fixed point.
    const auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    for (std::size_t i = 0; i < pixels; ++i, out += 4) {
        const int luma = planes[0][i];
        const int cb = planes[1][i] - 128;
        const int cr = planes[2][i] - 128;
        out[0] = clamp(luma + ((91881 * cr + 32768) >> 16));
        out[1] = clamp(luma + ((-22554 * cb - 46802 * cr + 32768) >> 16));
        out[2] = clamp(luma + ((116130 * cb + 32768) >> 16));
    }
    return image;
}

std::optional<EighthPicture> EighthDecoder::run() {
    const std::uint8_t* at = begin_;
    if (end_ - at < 2 || at[0] != 0xFF || at[1] != 0xD8) return std::nullopt;
    at += 2;
    for (;;) {
        // A marker, after any fill bytes.
        if (at >= end_) break;
        if (*at != 0xFF) return std::nullopt;
        while (at < end_ && *at == 0xFF)
            ++at;
        if (at >= end_) break;
        const int type = *at++;
        if (type == 0xD9) {
            if (!complete()) return std::nullopt;
            return EighthPicture{picture(), scansDecoded_};
        }
        if (type >= 0xD0 && type <= 0xD7) continue; // a stray restart marker carries nothing
        if (type < 0xC0) return std::nullopt;
        if (end_ - at < 2) break;
        const int length = readWord(at) - 2;
        if (length < 0 || end_ - at - 2 < length) break;
        const std::uint8_t* body = at + 2;
        at = body + length;
        switch (type) {
        case 0xC2:
            if (!readFrame(body, length)) return std::nullopt;
            break;
        case 0xC4:
            if (!readTables(body, length)) return std::nullopt;
            break;
        case 0xDB:
            if (!readQuant(body, length)) return std::nullopt;
            break;
        case 0xDD:
            if (length != 2) return std::nullopt;
            restartInterval_ = readWord(body);
            break;
        case 0xDA:
            switch (readScan(body, length, at)) {
            case ScanEnd::Done:
                break;
            case ScanEnd::Ended:
                at = end_;
                break;
            case ScanEnd::Failed:
                return std::nullopt;
            }
            break;
        default:
            // Other frame types (sequential, lossless, hierarchical, arithmetic coding) and markers
            // that change the coding are for the full decoder; application data and comments are
            // skipped.
            if ((type >= 0xC0 && type <= 0xCF) || type == 0xDC || type == 0xDE || type == 0xDF)
                return std::nullopt;
            break;
        }
    }
    // The file ended without its end marker: a progressive file whose DC scans (and its
    // colour's first AC scans) were all read has everything an eighth needs; anything else is
    // left to the full decoder's judgement.
    if (!completeForParts()) return std::nullopt;
    return EighthPicture{picture(), scansDecoded_};
}

} // namespace

std::optional<EighthPicture> decodeJpegEighth(std::span<const std::uint8_t> bytes) {
    try {
        return EighthDecoder(bytes).run();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace platform::imaging_detail
