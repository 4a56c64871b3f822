#include "platform/pe/NativeVersionRecord.h"

#include "platform/pe/VersionInfo.h"

#include <fstream>
#include <iterator>

namespace platform::pe {
namespace {

constexpr std::string_view kKey = std::string_view("FileVersion\0", 12);
constexpr std::size_t kMaxTextLength = 64;
// Programs are read whole; anything larger than this is no program of ours.
constexpr std::uintmax_t kMaxProgramSize = 1024ull * 1024 * 1024;

// Digits, commas, dots and blanks, with at least one digit.
bool isVersionText(std::string_view text) {
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ',' && c != '.' && c != ' ')
            return false;
    }
    return digit;
}

} // namespace

std::optional<std::string> findVersionRecord(std::string_view bytes) {
    std::size_t at = 0;
    // The marker may also stand in a program's own reading code without a record after it:
    // such hits are passed over.
    while ((at = bytes.find(kVersionRecordMarker, at)) != std::string_view::npos) {
        at += kVersionRecordMarker.size();
        if (bytes.substr(at, kKey.size()) != kKey) continue;
        const std::size_t start = at + kKey.size();
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos || end - start > kMaxTextLength) continue;
        const std::string_view text = bytes.substr(start, end - start);
        if (isVersionText(text)) return std::string(text);
    }
    return std::nullopt;
}

std::optional<std::string> readProgramFileVersion(const std::filesystem::path& path,
                                                  std::string* error) {
    std::string peError;
    if (auto text = readFileVersionText(path, &peError)) return text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxProgramSize) {
        if (error) *error = ec ? ec.message() : "the file is too large for a program";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    if (auto text = findVersionRecord(bytes)) return text;
    if (error) *error = peError.empty() ? "the program carries no version" : peError;
    return std::nullopt;
}

} // namespace platform::pe
