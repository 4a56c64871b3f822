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

std::string_view keyNameOf(std::string_view trimmedLine) {
    const auto eq = trimmedLine.find('=');
    std::string_view name = eq == std::string_view::npos ? trimmedLine : trimmedLine.substr(0, eq);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return name;
}

std::string sectionNameOf(std::string_view trimmedHeader) {
    std::string_view name = trimmedHeader.substr(1);
    const auto close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    return std::string(trimBlanks(name));
}

std::string sanitizedValue(std::string_view value) {
    std::string out(value);
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue) {
    if (text.empty()) return defaultValue;
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 0x20) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    std::uint32_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10u + static_cast<std::uint32_t>(text[pos++] - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

IniDocument::Line IniDocument::parseBodyLine(std::string text, std::string lineEnd) {
    Line line{std::move(text), std::move(lineEnd), {}, false};
    const std::string_view trimmed = trimBlanks(line.text);
    if (!trimmed.empty() && trimmed.front() != ';') {
        line.isKey = true;
        line.upperKey = toUpperForCompare(keyNameOf(trimmed));
    }
    return line;
}

IniDocument IniDocument::fromBytes(std::string_view bytes) {
    IniDocument doc;
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        doc.utf8Bom_ = true;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        std::size_t next = end;
        while (next < bytes.size() && (bytes[next] == '\r' || bytes[next] == '\n')) ++next;
        std::string text = decodeFileText(bytes.substr(pos, end - pos));
        std::string lineEnd(bytes.substr(end, next - end));
        pos = next;

        const std::string_view trimmed = trimBlanks(text);
        if (!trimmed.empty() && trimmed.front() == '[') {
            Section section;
            const std::string name = sectionNameOf(trimmed);
            section.upperName = toUpperForCompare(name);
            section.header = Line{std::move(text), std::move(lineEnd), {}, false};
            doc.sections_.push_back(std::move(section));
        } else if (doc.sections_.empty()) {
            doc.preamble_.push_back(Line{std::move(text), std::move(lineEnd), {}, false});
        } else {
            doc.sections_.back().body.push_back(parseBodyLine(std::move(text), std::move(lineEnd)));
        }
    }
    doc.rebuildIndex();
    return doc;
}

std::optional<IniDocument> IniDocument::loadFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return IniDocument();
    auto bytes = readWholeFile(path, error);
    if (!bytes) return std::nullopt;
    return fromBytes(*bytes);
}

void IniDocument::rebuildIndex() {
    firstSection_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) firstSection_.try_emplace(sections_[i].upperName, i);
}

const IniDocument::Section* IniDocument::findSection(std::string_view section) const {
    const auto it = firstSection_.find(toUpperForCompare(section));
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section* IniDocument::findSection(std::string_view section) {
    return const_cast<Section*>(std::as_const(*this).findSection(section));
}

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
    const std::string_view trimmed = trimBlanks(line->text);
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) return std::nullopt; // a key without "=" has no value
    std::string_view value = trimBlanks(trimmed.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    auto value = find(section, key);
    return value ? *std::move(value) : std::string(defaultValue);
}

std::int32_t IniDocument::readInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const auto value = find(section, key);
    return value ? parseProfileInt(*value, defaultValue) : defaultValue;
}

bool IniDocument::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) names.push_back(sectionNameOf(trimBlanks(section.header.text)));
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* found = findSection(section))
        for (const Line& line : found->body)
            if (line.isKey) names.emplace_back(keyNameOf(trimBlanks(line.text)));
    return names;
}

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
    if (last.lineEnd.empty()) last.lineEnd = kCrLf;
}

void IniDocument::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string upperKey = toUpperForCompare(key);
    Section* found = findSection(section);
    if (!found) {
        ensureLastLineEnded();
        Section added;
        added.upperName = toUpperForCompare(section);
        added.header = Line{"[" + std::string(section) + "]", std::string(kCrLf), {}, false};
        firstSection_.try_emplace(added.upperName, sections_.size());
        sections_.push_back(std::move(added));
        found = &sections_.back();
    }

    auto& body = found->body;
    for (Line& line : body) {
        if (line.isKey && line.upperKey == upperKey) {
            // Keep the key's spelling as it stands in the file.
            line.text = std::string(keyNameOf(trimBlanks(line.text))) + "=" + sanitizedValue(value);
            return;
        }
    }

    auto lastKey = std::find_if(body.rbegin(), body.rend(), [](const Line& l) { return l.isKey; });
    const std::size_t insertAt = static_cast<std::size_t>(body.rend() - lastKey);
    Line& before = insertAt == 0 ? found->header : body[insertAt - 1];
    if (before.lineEnd.empty()) before.lineEnd = kCrLf;
    body.insert(body.begin() + static_cast<std::ptrdiff_t>(insertAt),
                Line{std::string(key) + "=" + sanitizedValue(value), std::string(kCrLf), upperKey, true});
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
    body.erase(it);
    return true;
}

bool IniDocument::deleteSection(std::string_view section) {
    const std::string upper = toUpperForCompare(section);
    const auto before = sections_.size();
    std::erase_if(sections_, [&](const Section& s) { return s.upperName == upper; });
    if (sections_.size() == before) return false;
    rebuildIndex();
    return true;
}

void IniDocument::reset(std::string_view firstLine) {
    preamble_.clear();
    sections_.clear();
    firstSection_.clear();
    utf8Bom_ = false;
    if (!firstLine.empty()) preamble_.push_back(Line{std::string(firstLine), {}, {}, false});
}

std::string IniDocument::toBytes() const {
    bool cp1252 = !utf8Bom_;
    std::size_t size = 0;
    const auto visit = [&](const auto& fn) {
        for (const Line& line : preamble_) fn(line);
        for (const Section& section : sections_) {
            fn(section.header);
            for (const Line& line : section.body) fn(line);
        }
    };
    visit([&](const Line& line) {
        size += line.text.size() + line.lineEnd.size();
        if (cp1252 && !fitsCp1252(line.text)) cp1252 = false;
    });

    std::string out;
    out.reserve(size + kUtf8Bom.size());
    if (utf8Bom_) out += kUtf8Bom;
    visit([&](const Line& line) {
        if (cp1252)
            out += *utf8ToCp1252(line.text);
        else
            out += line.text;
        out += line.lineEnd;
    });
    return out;
}

bool IniDocument::saveFile(const std::filesystem::path& path, std::string* error) const {
    return writeFileAtomically(path, toBytes(), error);
}

} // namespace platform
