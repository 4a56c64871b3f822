/*
 * Wraps an INI document bound to a path and parsed lazily. document() parses the file on first
 * use, caches the result and records any read error. read() reports that error, the read and write
 * methods work on the cached document, and commit() saves it. bind, unbind and reload drop the
 * cache so the next access parses again. truncate replaces the cache with an empty document
 * without reading the file.
 */
#include "editor/model/CIniFile.h"

#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"

#include <system_error>

namespace quillet {
namespace {

// Cuts a UTF-8 text after the given number of characters.
std::string cutToCharacters(std::string text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only lead bytes are counted, so a multibyte character counts once.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // continuation byte
        // The cut falls at the lead byte of the first character past the limit. With a limit of 3,
        // "héllo" keeps "hél", which is 4 bytes.
        if (count++ == characters) {
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace

void CIniFile::bind(std::string path) {
    path_ = std::move(path);
    // A new path drops any document that was parsed from the previous one.
    document_.reset();
    readError_.clear();
}

bool CIniFile::bindExisting(std::string path) {
    // Unbinding here keeps a failed bind from leaving the previous path in place.
    if (!platform::isExistingFile(path)) {
        unbind();
        return false;
    }
    bind(std::move(path));
    return true;
}

void CIniFile::unbind() {
    path_.clear();
    document_.reset();
    readError_.clear();
}

platform::IniDocument& CIniFile::document() const {
    if (!document_) {
        readError_.clear();
        auto loaded = platform::IniDocument::loadFile(platform::toFsPath(path_), &readError_);
        // A failed load that gave no reason still gets one, so read() sees the failure.
        if (!loaded && readError_.empty()) readError_ = "The file cannot be read.";
        // On failure an empty document is cached, so reads give their defaults and the file is not
        // tried again until reload or bind.
        document_ = loaded ? std::move(*loaded) : platform::IniDocument();
    }
    return *document_;
}

platform::Result CIniFile::read() const {
    if (!isBound()) return platform::Result::failure("The show has no file name.");
    // The parse is forced here so that readError_ reflects the current file.
    document();
    if (!readError_.empty()) return platform::Result::failure(path_ + ": " + readError_);
    return platform::Result::success();
}

std::int32_t CIniFile::readInt(std::string_view section, std::string_view key,
                               std::int32_t defaultValue) const {
    if (!isBound()) return defaultValue;
    return document().readInt(section, key, defaultValue);
}

std::string CIniFile::readText(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    if (!isBound()) return std::string(defaultValue);
    // Values are cut to kMaxIniValueLength characters, not bytes.
    return cutToCharacters(document().readString(section, key, defaultValue), kMaxIniValueLength);
}

std::string CIniFile::readStoredBytes(std::string_view section, std::string_view key) const {
    if (!isBound()) return {};
    return document().findStoredBytes(section, key).value_or("");
}

std::string CIniFile::bytesAsWritten(std::string_view text) const {
    return isBound() ? document().bytesAsWritten(text) : std::string(text);
}

bool CIniFile::writeText(std::string_view section, std::string_view key, std::string_view value) {
    if (!isBound()) return false;
    document().writeString(section, key, value);
    return true;
}

bool CIniFile::writeInt(std::string_view section, std::string_view key, std::int32_t value) {
    if (!isBound()) return false;
    document().writeInt(section, key, value);
    return true;
}

bool CIniFile::truncate(std::string_view firstLine) {
    if (!isBound()) return false;
    // The held content is replaced without parsing the file, so truncate followed by commit
    // rewrites the file from scratch.
    document_.emplace();
    document_->reset(firstLine);
    readError_.clear();
    return true;
}

platform::Result CIniFile::commit() {
    if (!isBound()) return platform::Result::failure(std::string(text(kShowHasNoFileName)));
    std::string error;
    // document() parses the file first when nothing is held, so a commit without writes saves the
    // file's own content back.
    if (!document().saveFile(platform::toFsPath(path_), &error))
        return platform::Result::failure(path_ + ": " + error);
    return platform::Result::success();
}

} // namespace quillet
