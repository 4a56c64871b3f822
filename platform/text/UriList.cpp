/*
 * Turns absolute paths into file URIs and back, and writes and reads lists of such URIs. Writing
 * percent-encodes every byte except unreserved characters and '/', in upper-case hex. Reading
 * accepts the scheme in any case, and an authority only when it names this machine. It decodes
 * escapes and refuses a query, a fragment or a NUL. parseUriList trims each line, skips comments
 * and blank lines, and keeps only the lines pathFromFileUri accepts.
 */
#include "platform/text/UriList.h"

#include <unistd.h>

#include <array>
#include <cctype>

namespace platform {
namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isThisHost(std::string_view host) {
    if (host.empty() || equalsIgnoringCase(host, "localhost")) return true;
    // The buffer is zeroed and one byte less is passed, so the name stays NUL-terminated even when
    // gethostname truncates it. A failing call rejects the host.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return false;
    return equalsIgnoringCase(host, name.data());
}

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0') return std::nullopt; // not even unescaped: a NUL would cut the name
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape needs two more characters, so "%4" at the end is refused. "%41" gives 4*16+1 =
        // 65, the byte 'A'.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0') return std::nullopt; // no name holds a NUL
        out += byte;
        i += 2;
    }
    return out;
}

} // namespace

std::string fileUriFromPath(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : absolutePath) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            // The high nibble comes first, then the low: a blank (0x20) becomes "%20" and the byte
            // 0xC3 becomes "%C3".
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri;
}

std::optional<std::string> pathFromFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || !equalsIgnoringCase(uri.substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        if (!isThisHost(rest.substr(0, slash))) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    // A query or fragment has no place in a file name sent by drag and drop.
    if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    return percentDecoded(rest);
}

std::string encodeUriList(const std::vector<std::string>& absolutePaths) {
    std::string list;
    for (const std::string& path : absolutePaths) {
        list += fileUriFromPath(path);
        list += "\r\n";
    }
    return list;
}

std::vector<std::string> parseUriList(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line with no newline takes the rest of the list, which ends the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        // Trailing CRs and blanks are removed, so LF-only lines read the same as CR LF lines.
        // Blanks inside a name arrive encoded and are left untouched.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = pathFromFileUri(line)) paths.push_back(std::move(*path));
    }
    return paths;
}

} // namespace platform
