/*
 * Parses INI bytes into a preamble and a list of sections whose lines keep their text, original
 * bytes and line ends, so a save rewrites only the lines that changed. fromBytes strips a
 * byte-order mark, decodes UTF-16 to UTF-8 and sorts each line into the preamble, a header or a
 * section body; rebuildIndex then maps each upper-cased section name to its first occurrence.
 * Reads go through findSection and findKey and take the first match; writes edit or insert single
 * lines. The output encoding is cached in outputEncoding_, which fromBytes sets and each changing
 * call updates or works out again.
 */
#include "platform/ini/IniDocument.h"

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Returns the text before the first "=", or the whole line when there is none, without trailing
// blanks; the caller has already removed the leading ones. "Path  = x" gives "Path".
std::string_view keyNameOf(std::string_view trimmedLine) {
    const auto eq = trimmedLine.find('=');
    std::string_view name = eq == std::string_view::npos ? trimmedLine : trimmedLine.substr(0, eq);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return name;
}

// A header is "[" and a "]" later on the line; the name runs to the last "]". A line with "["
// but no "]" is no header: the profile functions take it as a key line.
bool isHeader(std::string_view trimmed) {
    return !trimmed.empty() && trimmed.front() == '[' &&
           trimmed.find(']', 1) != std::string_view::npos;
}

// Takes the text after "[" up to the last "]" and trims it: "[ Main ] ; note" gives "Main".
std::string sectionNameOf(std::string_view trimmedHeader) {
    std::string_view name = trimmedHeader.substr(1);
    name = name.substr(0, name.rfind(']'));
    return std::string(trimBlanks(name));
}

// The value of a key line: after the first "=", trimmed, one pair of quotes removed. The same
// rule serves the decoded text and the stored bytes (every character it looks at is ASCII).
std::optional<std::string_view> valueOf(std::string_view line) {
    const std::string_view trimmed = trimBlanks(line);
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) return std::nullopt; // a key without "=" has no value
    std::string_view value = trimBlanks(trimmed.substr(eq + 1));
    // A pair is removed only when both ends hold the same quote character; a value opening with a
    // double quote and closing with a single one stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Makes reading give the value back: control characters other than tab become blanks, and a value
// that valueOf would trim or unquote gets one more pair of double quotes. The value "a" with its
// quotes is written as ""a"", and reading removes only the outer pair.
std::string writtenValue(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    const bool quoted =
        out.size() >= 2 && (out.front() == '"' || out.front() == '\'') && out.back() == out.front();
    if (!out.empty() && (isBlank(out.front()) || isBlank(out.back()) || quoted))
        out = '"' + out + '"';
    return out;
}

// UTF-16 text (after its byte-order mark) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // Builds one 16-bit unit from a byte pair in the file's byte order.
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]),
                   b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // A trailing odd byte is ignored.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::string utf8ToUtf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    const auto put = [&](char32_t u) {
        const char hi = static_cast<char>((u >> 8) & 0xFF), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    // Bytes that are not UTF-8 (a name in another encoding) can only go in as Windows-1252.
    const std::string text = isValidUtf8(utf8) ? std::string(utf8) : cp1252ToUtf8(utf8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, read here from UTF-8 text or from the
        // Windows-1252 bytes converted to UTF-8.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1   ? c
                      : length == 2 ? (c & 0x1F)
                      : length == 3 ? (c & 0x0F)
                                    : (c & 0x07);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 gives D83D, then DE00.
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

// A line that stays Windows-1252: it reads back the same from its Windows-1252 bytes, or it is
// no UTF-8 at all (a name in another encoding, written as its bytes in any case).
template <typename Line> bool keepsAnsi(const Line& line) {
    return !isValidUtf8(line.text) || cp1252ReadingBack(line.text).has_value();
}

// Letters count from 10 so one function serves every base; 99 is larger than any base used, so
// every other character ends the number.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

} // namespace

std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue) {
    if (text.empty()) return defaultValue;
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 0x20)
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    unsigned base = 10;
    // Only a lowercase prefix changes the base: "0x1F" gives 31, while "0X1F" is read in decimal
    // and stops at the X, giving 0. A 0 followed by any other character stays decimal, so "08"
    // gives 8.
    if (pos + 1 < text.size() && text[pos] == '0') {
        const char prefix = text[pos + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) pos += 2;
    }
    std::uint32_t value = 0;
    for (; pos < text.size(); ++pos) {
        const auto digit = static_cast<unsigned>(digitValue(text[pos]));
        if (digit >= base) break;
        // Overflow wraps modulo 2^32, as unsigned arithmetic does.
        value = value * base + digit;
    }
    // The negation is done on the unsigned value, so "-5" gives 0xFFFFFFFB, which the cast turns
    // back into -5.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

IniDocument::Line IniDocument::parseBodyLine(std::string text, std::string lineEnd) {
    Line line{std::move(text), {}, std::move(lineEnd), {}, false};
    const std::string_view trimmed = trimBlanks(line.text);
    // Every non-blank line not starting with ";" is a key, also one without "=" or with "[" and no
    // "]"; such a key is listed and found but has no value.
    if (!trimmed.empty() && trimmed.front() != ';') {
        line.isKey = true;
        line.upperKey = toUpperForCompare(keyNameOf(trimmed));
    }
    return line;
}

IniDocument IniDocument::fromBytes(std::string_view bytes) {
    IniDocument doc;
    std::string decoded;
    // A UTF-8 file only loses its mark; a UTF-16 file is decoded, so the loop below always works
    // on UTF-8. decoded keeps those bytes alive while bytes views them.
    if (bytes.starts_with(kUtf8Bom)) {
        doc.encoding_ = Encoding::Utf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
    } else if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
        const bool bigEndian = bytes.starts_with(kUtf16BeBom);
        doc.encoding_ = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
        decoded = utf16ToUtf8(bytes.substr(2), bigEndian);
        bytes = decoded;
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // A run of CR and LF characters counts as one line end, so blank lines live in the
        // previous line's lineEnd: "a\r\n\r\nb" gives "a" with the end "\r\n\r\n", then "b" with
        // an empty end.
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        std::size_t next = end;
        while (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n'))
            ++next;
        const std::string_view stored = bytes.substr(pos, end - pos);
        std::string text = decodeFileText(stored);
        // raw stays empty when decoding left the bytes unchanged; findStoredBytes then falls back
        // to text.
        std::string raw = text == stored ? std::string() : std::string(stored);
        std::string lineEnd(bytes.substr(end, next - end));
        pos = next;

        const std::string_view trimmed = trimBlanks(text);
        // A header starts a new section even when its name repeats; the index points at the first
        // one.
        if (isHeader(trimmed)) {
            Section section;
            const std::string name = sectionNameOf(trimmed);
            section.upperName = toUpperForCompare(name);
            section.header = Line{std::move(text), std::move(raw), std::move(lineEnd), {}, false};
            doc.sections_.push_back(std::move(section));
        } else if (doc.sections_.empty()) {
            doc.preamble_.push_back(
                Line{std::move(text), std::move(raw), std::move(lineEnd), {}, false});
        } else {
            Line line = parseBodyLine(std::move(text), std::move(lineEnd));
            line.raw = std::move(raw);
            doc.sections_.back().body.push_back(std::move(line));
        }
    }
    doc.rebuildIndex();
    // The cache is still empty here, so this scans every line once.
    doc.outputEncoding_ = doc.outputEncoding();
    return doc;
}

std::optional<IniDocument> IniDocument::loadFile(const std::filesystem::path& path,
                                                 std::string* error) {
    std::error_code ec;
    // A failed existence check also counts as a missing file.
    if (!std::filesystem::exists(path, ec)) return IniDocument();
    auto bytes = readRegularFile(path, kMaxFileBytes, error);
    if (!bytes) return std::nullopt;
    return fromBytes(*bytes);
}

void IniDocument::rebuildIndex() {
    firstSection_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        firstSection_.try_emplace(sections_[i].upperName, i);
}

const IniDocument::Section* IniDocument::findSection(std::string_view section) const {
    const auto it = firstSection_.find(toUpperForCompare(section));
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section* IniDocument::findSection(std::string_view section) {
    return const_cast<Section*>(std::as_const(*this).findSection(section));
}

// A linear scan in file order; the first matching key line wins.
const IniDocument::Line* IniDocument::findKey(const Section& section, std::string_view upperKey) {
    for (const Line& line : section.body)
        if (line.isKey && line.upperKey == upperKey) return &line;
    return nullptr;
}

std::optional<std::string> IniDocument::find(std::string_view section, std::string_view key) const {
    const Section* found = findSection(section);
    if (!found) return std::nullopt;
    const Line* line = findKey(*found, toUpperForCompare(key));
    if (!line) return std::nullopt;
    const auto value = valueOf(line->text);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> IniDocument::findStoredBytes(std::string_view section,
                                                        std::string_view key) const {
    const Section* found = findSection(section);
    if (!found) return std::nullopt;
    const Line* line = findKey(*found, toUpperForCompare(key));
    if (!line) return std::nullopt;
    // raw is empty for lines whose bytes decoded unchanged and for lines written since the load,
    // so text serves there.
    const auto value = valueOf(line->raw.empty() ? line->text : line->raw);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    auto value = find(section, key);
    return value ? *std::move(value) : std::string(defaultValue);
}

std::int32_t IniDocument::readInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const auto value = find(section, key);
    // A key whose value is empty reaches parseProfileInt, which returns the default.
    return value ? parseProfileInt(*value, defaultValue) : defaultValue;
}

bool IniDocument::hasSection(std::string_view section) const {
    return findSection(section) != nullptr;
}

// Lists every header in file order, repeats included, spelled as the header has it.
std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(sectionNameOf(trimBlanks(section.header.text)));
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    // Lists the key lines of the first matching section in order, repeats and keys without "="
    // included.
    if (const Section* found = findSection(section))
        for (const Line& line : found->body)
            if (line.isKey) names.emplace_back(keyNameOf(trimBlanks(line.text)));
    return names;
}

// Needs at least one line in the document; ensureLastLineEnded checks this before calling.
IniDocument::Line& IniDocument::lastLine() {
    if (!sections_.empty()) {
        Section& last = sections_.back();
        return last.body.empty() ? last.header : last.body.back();
    }
    return preamble_.back();
}

void IniDocument::ensureLastLineEnded() {
    if (sections_.empty() && preamble_.empty()) return;
    Line& last = lastLine();
    // Gives the final line a CRLF so that a line appended after it does not join it.
    if (last.lineEnd.empty()) last.lineEnd = kCrLf;
}

void IniDocument::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // The output encoding is kept up to date here, in the changing calls, so that reading calls
    // on a document shared between threads never write to it.
    if (!outputEncoding_) outputEncoding_ = outputEncoding();
    // Only ever moves Ansi to Utf8Bom; a change that might allow Ansi again works the encoding out
    // anew instead.
    const auto noteLine = [this](const Line& line) {
        if (outputEncoding_ == Encoding::Ansi && !keepsAnsi(line))
            outputEncoding_ = Encoding::Utf8Bom;
    };
    const std::string upperKey = toUpperForCompare(key);
    Section* found = findSection(section);
    if (!found) {
        ensureLastLineEnded();
        Section added;
        added.upperName = toUpperForCompare(section);
        added.header = Line{"[" + std::string(section) + "]", {}, std::string(kCrLf), {}, false};
        // The new section's index is its position before the push.
        firstSection_.try_emplace(added.upperName, sections_.size());
        noteLine(added.header);
        sections_.push_back(std::move(added));
        // found is taken after the push, as a push may move the sections in memory.
        found = &sections_.back();
    }

    auto& body = found->body;
    for (Line& line : body) {
        if (line.isKey && line.upperKey == upperKey) {
            // Keep the key's spelling as it stands in the file.
            const bool wasAnsi = keepsAnsi(line);
            // The line becomes name=value with the name as stored, losing any blanks around "=";
            // raw is cleared because the stored bytes no longer match.
            line.text = std::string(keyNameOf(trimBlanks(line.text))) + "=" + writtenValue(value);
            line.raw.clear();
            if (!wasAnsi) { // perhaps the one line that made the file UTF-8
                // The cache is reset first because outputEncoding() returns it whenever it is set.
                outputEncoding_.reset();
                outputEncoding_ = outputEncoding();
            }
            noteLine(line);
            return;
        }
    }

    auto lastKey = std::find_if(body.rbegin(), body.rend(), [](const Line& l) { return l.isKey; });
    // Inserts after the last key line, before trailing comment lines, or right after the header
    // when there is none. For a body of k1, k2 and a comment, lastKey points at k2 and rend -
    // lastKey = 2, the comment's index.
    const std::size_t insertAt = static_cast<std::size_t>(body.rend() - lastKey);
    Line& before = insertAt == 0 ? found->header : body[insertAt - 1];
    // A previous line without a line end gets CRLF so the new key starts a line of its own.
    if (before.lineEnd.empty()) before.lineEnd = kCrLf;
    const auto inserted = body.insert(
        body.begin() + static_cast<std::ptrdiff_t>(insertAt),
        Line{std::string(key) + "=" + writtenValue(value), {}, std::string(kCrLf), upperKey, true});
    noteLine(*inserted);
}

void IniDocument::writeInt(std::string_view section, std::string_view key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

bool IniDocument::deleteKey(std::string_view section, std::string_view key) {
    Section* found = findSection(section);
    if (!found) return false;
    const std::string upperKey = toUpperForCompare(key);
    auto& body = found->body;
    const auto it = std::find_if(body.begin(), body.end(),
                                 [&](const Line& l) { return l.isKey && l.upperKey == upperKey; });
    if (it == body.end()) return false;
    // Only the first matching line goes; a later line with the same key then becomes the one find
    // returns.
    body.erase(it);
    // The removed line may have been the only one needing UTF-8, so the encoding is worked out
    // again.
    outputEncoding_.reset();
    outputEncoding_ = outputEncoding();
    return true;
}

bool IniDocument::deleteSection(std::string_view section) {
    const std::string upper = toUpperForCompare(section);
    const auto before = sections_.size();
    // Unlike deleteKey, every section of that name goes, and the index is rebuilt because
    // positions shift.
    std::erase_if(sections_, [&](const Section& s) { return s.upperName == upper; });
    if (sections_.size() == before) return false;
    rebuildIndex();
    outputEncoding_.reset();
    outputEncoding_ = outputEncoding();
    return true;
}

void IniDocument::reset(std::string_view firstLine) {
    preamble_.clear();
    sections_.clear();
    firstSection_.clear();
    encoding_ = Encoding::Ansi;
    // The line has no line end; ensureLastLineEnded adds CRLF before anything is appended after
    // it.
    if (!firstLine.empty()) preamble_.push_back(Line{std::string(firstLine), {}, {}, {}, false});
    outputEncoding_.reset();
    outputEncoding_ = outputEncoding();
}

template <typename Fn> void IniDocument::forEachLine(Fn fn) const {
    for (const Line& line : preamble_)
        fn(line);
    for (const Section& section : sections_) {
        fn(section.header);
        for (const Line& line : section.body)
            fn(line);
    }
}

IniDocument::Encoding IniDocument::outputEncoding() const {
    // A file read with a byte-order mark keeps that encoding; only a file read as Ansi can change.
    if (encoding_ != Encoding::Ansi) return encoding_;
    if (outputEncoding_) return *outputEncoding_;
    bool ansi = true;
    // A line that is not UTF-8 carries a name in another encoding: it is written as its bytes
    // in any case and has no say in the encoding of the others.
    forEachLine([&](const Line& line) { ansi = ansi && keepsAnsi(line); });
    // UTF-8 then; the byte-order mark goes only into files that had one (encoding_).
    return ansi ? Encoding::Ansi : Encoding::Utf8Bom;
}

std::string IniDocument::bytesAsWritten(std::string_view text) const {
    switch (outputEncoding()) {
    case Encoding::Ansi:
        // Valid UTF-8 goes out as Windows-1252; any other text already stands as its bytes.
        if (isValidUtf8(text)) return *utf8ToCp1252(text);
        return std::string(text);
    case Encoding::Utf8Bom:
        return std::string(text);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        // UTF-16 output arises only from encoding_, so the byte order is taken from there.
        return utf8ToUtf16(text, encoding_ == Encoding::Utf16Be);
    }
    return std::string(text);
}

std::string IniDocument::toBytes() const {
    // A file read without a byte-order mark gets none when it turns UTF-8; one read with it keeps
    // it.
    const Encoding encoding = outputEncoding();
    std::size_t size = 0;
    // A hint for reserve only; the UTF-16 and Windows-1252 forms differ in length from the UTF-8
    // text.
    forEachLine([&](const Line& line) { size += line.text.size() + line.lineEnd.size(); });

    std::string out;
    out.reserve(size + kUtf8Bom.size());
    // The mark follows encoding_, the form the file was read in, not the computed encoding.
    switch (encoding_) {
    case Encoding::Utf8Bom:
        out += kUtf8Bom;
        break;
    case Encoding::Utf16Le:
        out += kUtf16LeBom;
        break;
    case Encoding::Utf16Be:
        out += kUtf16BeBom;
        break;
    case Encoding::Ansi:
        break;
    }
    forEachLine([&](const Line& line) {
        // In Ansi, valid UTF-8 lines become Windows-1252 and other lines go out as their bytes; in
        // UTF-16 both the text and the line end become 16-bit units.
        if (encoding == Encoding::Ansi && isValidUtf8(line.text))
            out += *utf8ToCp1252(line.text);
        else if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be)
            out += utf8ToUtf16(line.text, encoding == Encoding::Utf16Be);
        else
            out += line.text;
        if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be)
            out += utf8ToUtf16(line.lineEnd, encoding == Encoding::Utf16Be);
        else
            out += line.lineEnd;
    });
    return out;
}

bool IniDocument::saveFile(const std::filesystem::path& path, std::string* error) const {
    // The whole file is built in memory first, then written atomically.
    return writeFileAtomically(path, toBytes(), error);
}

} // namespace platform
