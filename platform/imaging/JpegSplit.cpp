#include "platform/imaging/JpegSplit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace platform::imaging_detail {
namespace {

// Zero bytes after the unstuffed entropy data: the bit reader loads eight bytes at a time and
// checks for the end only after each MCU, which reads at most 10 blocks of 64 codes of 31 bits.
constexpr std::size_t kPadding = 4096;
constexpr int kMaxBlocksInMcu = 10;

std::uint64_t loadBigEndian64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap64(v);
}

// The entropy data of the scan without its stuffed zero bytes, then kPadding zero bytes.
// False when the data does not end in EOI (a restart or other marker inside it, a file cut
// short).
bool unstuff(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(in.size() + kPadding);
    std::size_t i = 0;
    for (;;) {
        const void* found = std::memchr(in.data() + i, 0xFF, in.size() - i);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - in.data())
                  : in.size();
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                   in.begin() + static_cast<std::ptrdiff_t>(end));
        if (!found) return false;
        // 0xFF may be followed by fill bytes 0xFF; then 0x00 (a data byte 0xFF) or a marker.
        std::size_t next = end + 1;
        while (next < in.size() && in[next] == 0xFF)
            ++next;
        if (next >= in.size()) return false;
        if (in[next] == 0x00) {
            out.push_back(0xFF);
            i = next + 1;
            continue;
        }
        if (in[next] != 0xD9) return false;
        out.resize(out.size() + kPadding, 0);
        return true;
    }
}

// A Huffman table for reading: canonical codes by length (as libjpeg decodes them) and a
// lookup of the first kLook bits. For an AC table a second lookup gives, for a code whose
// extra bits fit in the kLook bits too, how many bits the coefficient takes and how far it
// moves in the block, so that most coefficients are skipped with one lookup.
constexpr int kLook = 11;

struct ReadTable {
    std::array<std::int32_t, 18> maxCode{};
    std::array<std::int32_t, 18> valueOffset{};
    std::array<std::uint8_t, 256> symbols{};
    // (code length << 8) | symbol; 0 for a code longer than kLook bits.
    std::array<std::uint16_t, 1u << kLook> fast{};
    // AC: (advance << 8) | bits of code and extra bits; advance 0 ends the block; 0 when the
    // code and its extra bits do not fit.
    std::array<std::uint16_t, 1u << kLook> skip{};
    // AC: as many whole coefficients (code and extra bits) as the first kMultiLook bits hold,
    // up to the end of the block: bits | advance << 8 | advance before the last << 16, and
    // kEnded when the last one ends the block; 0 when not even the first one fits.
    std::vector<std::uint32_t> multi;
};

constexpr int kMultiLook = 12;
constexpr std::uint32_t kEnded = 1u << 24;

// The symbol of the code at the top of `bits` (`count` bits long) and its length, by the
// canonical codes; false when none of at most `count` bits matches.
bool codeAtTop(const ReadTable& table, std::uint32_t bits, int count, int& symbol, int& length) {
    for (length = 1; length <= count; ++length) {
        const auto code = static_cast<std::int32_t>(bits >> (count - length));
        if (code <= table.maxCode[static_cast<std::size_t>(length)]) {
            symbol = table.symbols[static_cast<std::size_t>(
                (code + table.valueOffset[static_cast<std::size_t>(length)]) & 0xFF)];
            return true;
        }
    }
    return false;
}

void buildMultiSkip(ReadTable& table) {
    table.multi.assign(1u << kMultiLook, 0);
    for (std::uint32_t index = 0; index < (1u << kMultiLook); ++index) {
        int used = 0;
        int advance = 0;
        int advanceBeforeLast = 0;
        bool ended = false;
        while (!ended && advance < 64) {
            const int left = kMultiLook - used;
            int symbol = 0;
            int length = 0;
            if (!codeAtTop(table, index & ((1u << left) - 1), left, symbol, length)) break;
            const int extra = symbol & 15;
            const int run = symbol >> 4;
            if (length + extra > left) break;
            used += length + extra;
            advanceBeforeLast = advance;
            if (extra)
                advance += run + 1;
            else if (run == 15)
                advance += 16;
            else
                ended = true;
        }
        if (used)
            table.multi[index] =
                static_cast<std::uint32_t>(used) | static_cast<std::uint32_t>(advance) << 8 |
                static_cast<std::uint32_t>(advanceBeforeLast) << 16 | (ended ? kEnded : 0);
    }
}

// The codes of every symbol in the table's order, as the DHT marker defines them; false for a
// table that over-fills its code space (libjpeg refuses it too).
bool buildTable(const HuffmanTable& table, bool ac, ReadTable& out) {
    int count = 0;
    std::int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = table.counts[static_cast<std::size_t>(length)];
        if (count + n > 256) return false;
        if (n == 0) {
            out.maxCode[static_cast<std::size_t>(length)] = -1;
        } else {
            out.valueOffset[static_cast<std::size_t>(length)] = count - code;
            for (int i = 0; i < n; ++i, ++count, ++code) {
                const std::uint8_t symbol = table.symbols[static_cast<std::size_t>(count)];
                if (!ac && symbol > 15) return false;
                if (length <= kLook) {
                    const int shift = kLook - length;
                    const std::uint32_t first = static_cast<std::uint32_t>(code) << shift;
                    const int extra = symbol & 15;
                    const int run = symbol >> 4;
                    const int advance = extra ? run + 1 : (run == 15 ? 16 : 0);
                    for (std::uint32_t k = 0; k < (1u << shift); ++k) {
                        out.fast[first + k] = static_cast<std::uint16_t>((length << 8) | symbol);
                        if (ac && length + extra <= kLook)
                            out.skip[first + k] =
                                static_cast<std::uint16_t>((advance << 8) | (length + extra));
                    }
                }
            }
            out.maxCode[static_cast<std::size_t>(length)] = code - 1;
        }
        // No code may be all 1-bits.
        if (code >= (std::int32_t{1} << length)) return false;
        code <<= 1;
    }
    out.maxCode[17] = 0x7FFFFFFF;
    out.symbols = table.symbols;
    if (ac) buildMultiSkip(out);
    return true;
}

// Bits of the unstuffed data from the top, refilled eight bytes at a time.
class BitReader {
public:
    explicit BitReader(const std::uint8_t* data) : base_(data), next_(data) {}

    void refill() {
        buffer_ |= loadBigEndian64(next_) >> available_;
        next_ += (63 - available_) >> 3;
        available_ |= 56;
    }
    std::uint32_t peek(int bits) const {
        return static_cast<std::uint32_t>(buffer_ >> (64 - bits));
    }
    void drop(int bits) {
        buffer_ <<= bits;
        available_ -= bits;
    }
    // The bit position of the next unread bit.
    std::size_t position() const {
        return static_cast<std::size_t>(next_ - base_) * 8 - static_cast<std::size_t>(available_);
    }
    std::size_t bytesLoaded() const { return static_cast<std::size_t>(next_ - base_); }

    // The symbol of the next code (after a refill); -1 for a bit pattern that is no code.
    int symbol(const ReadTable& table) {
        const std::uint16_t entry = table.fast[peek(kLook)];
        if (entry) {
            drop(entry >> 8);
            return entry & 0xFF;
        }
        const std::uint32_t bits16 = peek(16);
        for (int length = kLook + 1; length <= 16; ++length) {
            const auto code = static_cast<std::int32_t>(bits16 >> (16 - length));
            if (code <= table.maxCode[static_cast<std::size_t>(length)]) {
                drop(length);
                return table.symbols[static_cast<std::size_t>(
                    (code + table.valueOffset[static_cast<std::size_t>(length)]) & 0xFF)];
            }
        }
        return -1;
    }

    // A DC difference; false for a bad code.
    bool dcDifference(const ReadTable& table, int& difference) {
        refill();
        const int size = symbol(table);
        if (size < 0) return false;
        difference = 0;
        if (size) {
            const auto bits = static_cast<int>(peek(size));
            drop(size);
            difference = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
        }
        return true;
    }

    // Skips the AC codes of a block as libjpeg reads them; false for a bad code.
    bool skipAc(const ReadTable& table) {
        for (int k = 1; k < 64;) {
            refill();
            // Several coefficients at once while none of them could be past the block's end.
            const std::uint32_t many = table.multi[peek(kMultiLook)];
            if (many && k + static_cast<int>((many >> 16) & 0xFF) < 64) {
                drop(static_cast<int>(many & 0xFF));
                if (many & kEnded) return true;
                k += static_cast<int>((many >> 8) & 0xFF);
                continue;
            }
            const std::uint16_t entry = table.skip[peek(kLook)];
            if (entry) {
                drop(entry & 0xFF);
                const int advance = entry >> 8;
                if (!advance) return true;
                k += advance;
                continue;
            }
            const int rs = symbol(table);
            if (rs < 0) return false;
            const int run = rs >> 4;
            const int size = rs & 15;
            if (size) {
                drop(size);
                k += run + 1;
            } else {
                if (run != 15) return true;
                k += 16;
            }
        }
        return true;
    }

private:
    const std::uint8_t* base_;
    const std::uint8_t* next_;
    std::uint64_t buffer_ = 0;
    int available_ = 0;
};

// Writes bits with stuffing (a byte 0xFF is followed by 0x00) after what `out` holds, into room
// made beforehand for at most `bytes` bytes of bits (twice that once stuffed).
class BitWriter {
public:
    BitWriter(std::vector<std::uint8_t>& out, std::size_t bytes) : out_(out), size_(out.size()) {
        out_.resize(size_ + 2 * bytes + 16);
    }

    void put(std::uint32_t bits, int count) {
        if (count == 0) return;
        pending_ = (pending_ << count) | (bits & ((std::uint64_t{1} << count) - 1));
        pendingBits_ += count;
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            const auto byte = static_cast<std::uint8_t>(pending_ >> pendingBits_);
            out_[size_++] = byte;
            if (byte == 0xFF) out_[size_++] = 0x00;
        }
    }
    // Bits [from, to) of the unstuffed data (padded as unstuff leaves it), four bytes at a time
    // where none of them is 0xFF.
    void copy(const std::uint8_t* data, std::size_t from, std::size_t to) {
        std::uint8_t* out = out_.data();
        while (from + 32 <= to) {
            const std::uint64_t joined = (pending_ << 32) | bitsAt(data, from, 32);
            const auto word = static_cast<std::uint32_t>(joined >> pendingBits_);
            const std::uint32_t inverted = ~word;
            if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
                const std::uint32_t bigEndian = __builtin_bswap32(word);
                std::memcpy(out + size_, &bigEndian, 4);
                size_ += 4;
                pending_ = joined;
            } else {
                put(bitsAt(data, from, 32), 32);
            }
            from += 32;
        }
        if (from < to)
            put(bitsAt(data, from, static_cast<int>(to - from)), static_cast<int>(to - from));
    }
    // The last byte is filled with 1-bits; `out` ends with the bits written.
    void finish() {
        if (pendingBits_) put((1u << (8 - pendingBits_)) - 1, 8 - pendingBits_);
        out_.resize(size_);
    }

private:
    static std::uint32_t bitsAt(const std::uint8_t* data, std::size_t position, int count) {
        const std::uint64_t window = loadBigEndian64(data + position / 8) << (position % 8);
        return static_cast<std::uint32_t>(window >> (64 - count));
    }

    std::vector<std::uint8_t>& out_;
    std::size_t size_;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

// The code of each DC size category in a table (length 0: no code).
struct DcCode {
    std::uint32_t code = 0;
    int length = 0;
};

std::array<DcCode, 16> dcCodes(const HuffmanTable& table) {
    std::array<DcCode, 16> codes{};
    std::uint32_t code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[static_cast<std::size_t>(length)]; ++i, ++code, ++index) {
            const int symbol = table.symbols[static_cast<std::size_t>(index)];
            if (symbol < 16 && codes[static_cast<std::size_t>(symbol)].length == 0)
                codes[static_cast<std::size_t>(symbol)] = {code, length};
        }
        code <<= 1;
    }
    return codes;
}

// Damaged data can make a DC predictor run out of range; libjpeg's sum wraps, and so does this
// one (a value that large has no code, and the split is given up).
int wrappingSum(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

int sizeCategory(int value) {
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int size = 0;
    while (magnitude) {
        ++size;
        magnitude >>= 1;
    }
    return size;
}

} // namespace

std::optional<SplitLayout> splitLayout(const jpeg_decompress_struct& info,
                                       std::span<const std::uint8_t> file,
                                       std::size_t entropyStart) {
    if (info.progressive_mode || info.arith_code || info.data_precision != 8 ||
        info.restart_interval != 0 || info.comps_in_scan != info.num_components)
        return std::nullopt;
    const bool colour = info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    if (!colour && !grey) return std::nullopt;
    if (entropyStart > file.size()) return std::nullopt;

    SplitLayout layout;
    layout.file = file;
    layout.entropyStart = entropyStart;
    layout.height = static_cast<int>(info.image_height);

    int maxH = 1;
    int maxV = 1;
    int blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info* component = info.cur_comp_info[i];
        if (!component) return std::nullopt;
        ScanComponent scan;
        scan.blocksAcross = component->h_samp_factor;
        scan.blocksDown = component->v_samp_factor;
        scan.dcTable = component->dc_tbl_no;
        scan.acTable = component->ac_tbl_no;
        if (scan.dcTable < 0 || scan.dcTable > 3 || scan.acTable < 0 || scan.acTable > 3)
            return std::nullopt;
        // A single-component scan has one block per MCU whatever the sampling says.
        if (grey && (scan.blocksAcross != 1 || scan.blocksDown != 1)) return std::nullopt;
        maxH = std::max(maxH, scan.blocksAcross);
        maxV = std::max(maxV, scan.blocksDown);
        blocks += scan.blocksAcross * scan.blocksDown;
        auto copyTable = [](const JHUFF_TBL* table, std::optional<HuffmanTable>& copy) {
            if (!table) return false;
            copy.emplace();
            std::memcpy(copy->counts.data(), table->bits, copy->counts.size());
            std::memcpy(copy->symbols.data(), table->huffval, copy->symbols.size());
            return true;
        };
        if (!copyTable(info.dc_huff_tbl_ptrs[scan.dcTable],
                       layout.dcTables[static_cast<std::size_t>(scan.dcTable)]) ||
            !copyTable(info.ac_huff_tbl_ptrs[scan.acTable],
                       layout.acTables[static_cast<std::size_t>(scan.acTable)]))
            return std::nullopt;
        layout.components.push_back(scan);
    }
    if (blocks > kMaxBlocksInMcu || maxH != info.max_h_samp_factor ||
        maxV != info.max_v_samp_factor)
        return std::nullopt;
    layout.mcuHeight = 8 * maxV;
    layout.mcusAcross = static_cast<int>((info.image_width + 8u * maxH - 1) / (8u * maxH));
    layout.mcuRows = static_cast<int>((info.image_height + 8u * maxV - 1) / (8u * maxV));

    // The markers up to the end of the SOS segment: the SOF's height field, and the SOS must
    // end where the entropy data begins.
    if (layout.entropyStart < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    bool sos = false;
    while (at + 4 <= layout.entropyStart) {
        if (file[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = (std::size_t{file[at + 2]} << 8) | file[at + 3];
        if (length < 2) return std::nullopt;
        if (marker == 0xC0 || marker == 0xC1) {
            if (layout.heightOffset || length < 8) return std::nullopt;
            layout.heightOffset = at + 5;
        } else if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                    marker != 0xCC)) {
            return std::nullopt; // another frame type
        }
        if (marker == 0xDA) {
            sos = at + 2 + length == layout.entropyStart;
            break;
        }
        at += 2 + length;
    }
    if (!sos || !layout.heightOffset || layout.heightOffset + 2 > layout.entropyStart)
        return std::nullopt;
    const int storedHeight = (file[layout.heightOffset] << 8) | file[layout.heightOffset + 1];
    if (storedHeight != layout.height) return std::nullopt;
    return layout;
}

std::optional<std::vector<std::uint8_t>> lowerStream(const SplitLayout& layout, int firstRow,
                                                     const std::atomic<bool>* stop) {
    if (firstRow <= 0 || firstRow >= layout.mcuRows) return std::nullopt;
    std::vector<std::uint8_t> data;
    if (!unstuff(layout.file.subspan(layout.entropyStart), data)) return std::nullopt;
    const std::size_t dataBytes = data.size() - kPadding;

    std::array<ReadTable, 4> dc;
    std::array<ReadTable, 4> ac;
    std::array<std::array<DcCode, 16>, 4> dcWrite{};
    for (std::size_t t = 0; t < 4; ++t) {
        if (layout.dcTables[t]) {
            if (!buildTable(*layout.dcTables[t], false, dc[t])) return std::nullopt;
            dcWrite[t] = dcCodes(*layout.dcTables[t]);
        }
        if (layout.acTables[t] && !buildTable(*layout.acTables[t], true, ac[t]))
            return std::nullopt;
    }

    // Every MCU above the first row of the lower part, keeping the DC predictors.
    BitReader reader(data.data());
    std::array<int, 4> predictor{};
    const long long mcusAbove = static_cast<long long>(firstRow) * layout.mcusAcross;
    for (long long mcu = 0; mcu < mcusAbove; ++mcu) {
        if (stop && mcu % layout.mcusAcross == 0 && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        for (std::size_t c = 0; c < layout.components.size(); ++c) {
            const ScanComponent& component = layout.components[c];
            const ReadTable& dcTable = dc[static_cast<std::size_t>(component.dcTable)];
            const ReadTable& acTable = ac[static_cast<std::size_t>(component.acTable)];
            for (int b = component.blocksAcross * component.blocksDown; b > 0; --b) {
                int difference = 0;
                if (!reader.dcDifference(dcTable, difference) || !reader.skipAc(acTable))
                    return std::nullopt;
                predictor[c] = wrappingSum(predictor[c], difference);
            }
        }
        if (reader.bytesLoaded() > dataBytes) return std::nullopt; // ran into the padding
    }

    // The first MCU of the lower part, block by block: where each block and its AC codes
    // begin, and the DC difference of each component's first block.
    struct BlockBits {
        std::size_t start = 0;
        std::size_t acStart = 0;
        std::size_t end = 0;
        std::size_t component = 0;
        bool first = false;
        int dcValue = 0;
    };
    std::vector<BlockBits> firstMcu;
    for (std::size_t c = 0; c < layout.components.size(); ++c) {
        const ScanComponent& component = layout.components[c];
        for (int b = 0; b < component.blocksAcross * component.blocksDown; ++b) {
            BlockBits block;
            block.component = c;
            block.first = b == 0;
            block.start = reader.position();
            int difference = 0;
            if (!reader.dcDifference(dc[static_cast<std::size_t>(component.dcTable)], difference))
                return std::nullopt;
            block.acStart = reader.position();
            if (!reader.skipAc(ac[static_cast<std::size_t>(component.acTable)]))
                return std::nullopt;
            block.end = reader.position();
            block.dcValue = wrappingSum(predictor[c], difference);
            firstMcu.push_back(block);
        }
    }
    const std::size_t dataBits = dataBytes * 8;
    if (reader.position() > dataBits) return std::nullopt;

    std::vector<std::uint8_t> out(layout.file.begin(),
                                  layout.file.begin() +
                                      static_cast<std::ptrdiff_t>(layout.entropyStart));
    const int rowsLeft = layout.height - firstRow * layout.mcuHeight;
    out[layout.heightOffset] = static_cast<std::uint8_t>(rowsLeft >> 8);
    out[layout.heightOffset + 1] = static_cast<std::uint8_t>(rowsLeft & 0xFF);

    // The bits: the first MCU, its DC codes grown by at most 16 + 15 bits each, and the rest.
    BitWriter writer(out,
                     (dataBits - firstMcu.front().start) / 8 + 64 * layout.components.size() + 8);
    for (const BlockBits& block : firstMcu) {
        if (!block.first) {
            writer.copy(data.data(), block.start, block.end);
            continue;
        }
        // A new scan starts its predictor at 0: the difference is the DC value itself.
        const int size = sizeCategory(block.dcValue);
        const ScanComponent& component = layout.components[block.component];
        if (size > 15) return std::nullopt;
        const DcCode code =
            dcWrite[static_cast<std::size_t>(component.dcTable)][static_cast<std::size_t>(size)];
        if (code.length == 0) return std::nullopt;
        writer.put(code.code, code.length);
        if (size) {
            const int bits = block.dcValue < 0 ? block.dcValue - 1 : block.dcValue;
            writer.put(static_cast<std::uint32_t>(bits), size);
        }
        writer.copy(data.data(), block.acStart, block.end);
    }
    writer.copy(data.data(), reader.position(), dataBits);
    writer.finish();
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

} // namespace platform::imaging_detail
