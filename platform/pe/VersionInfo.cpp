/*
 * Reads a version resource as a tree of nodes, each holding a length, a value length, a type, a
 * zero-terminated UTF-16 key, a 4-byte-aligned value and 4-byte-aligned children. readNode decodes
 * one node within a limit, forEachChild walks siblings, and findString descends two levels below
 * StringFileInfo to the wanted string. parseVersionResource takes the fixed version from the
 * root's value and the FileVersion text from the first StringFileInfo that yields one.
 */
#include "platform/pe/VersionInfo.h"

#include "platform/pe/ByteIo.h"

namespace platform::pe {
namespace {

constexpr std::uint16_t kVersionType = 16;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
// This only guards the recursion, because findString's own depth checks already stop at depth 2.
constexpr int kMaxDepth = 4;

struct Node {
    std::size_t start = 0;
    std::size_t end = 0; // start + wLength, clipped to the parent
    std::u16string key;
    std::size_t valueStart = 0;
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;
    std::size_t childrenStart = 0;
};

std::optional<Node> readNode(ByteReader& r, std::size_t start, std::size_t limit) {
    Node node;
    node.start = start;
    const std::uint16_t length = r.u16(start);
    node.valueLength = r.u16(start + 2);
    node.type = r.u16(start + 4);
    // A length under 6 cannot hold the three header words, and a node that runs past its limit is
    // rejected, so every later read of this node stays inside its parent.
    if (r.failed() || length < 6 || start + length > limit) return std::nullopt;
    node.end = start + length;
    std::size_t at = start + 6;
    for (;; at += 2) {
        if (at + 2 > node.end) return std::nullopt;
        const char16_t c = r.u16(at);
        if (c == 0) break;
        node.key += c;
    }
    // Example: for the key VS_VERSION_INFO at start 0, the key fills bytes 6 to 35 and its
    // terminator sits at 36, so the value starts at alignUp(38, 4) = 40.
    node.valueStart = alignUp(at + 2, 4);
    const std::size_t valueBytes =
        node.type == 1 ? std::size_t{node.valueLength} * 2 : node.valueLength;
    // Clipping keeps a value that claims more bytes than its node from pushing childrenStart past
    // the node; such a node then has no children.
    node.childrenStart = std::min<std::size_t>(alignUp(node.valueStart + valueBytes, 4), node.end);
    if (node.valueStart > node.end) node.valueStart = node.end;
    return node;
}

std::string toUtf8(const std::u16string& text) {
    return ResourceName::fromUtf16(text).display();
}

std::u16string textValue(ByteReader& r, const Node& node) {
    std::u16string value;
    // Reading stops at the terminator or at the node's end, whichever comes first, so a value with
    // no terminator is cut at the node's end.
    for (std::size_t at = node.valueStart; at + 2 <= node.end; at += 2) {
        const char16_t c = r.u16(at);
        if (c == 0) break;
        value += c;
    }
    return value;
}

// Walks the children of a node, calling visit(child) for each well-formed one.
template <typename Visit> void forEachChild(ByteReader& r, const Node& parent, Visit visit) {
    for (std::size_t at = parent.childrenStart; at + 6 <= parent.end;) {
        const auto child = readNode(r, at, parent.end);
        if (!child) return;
        visit(*child);
        // Siblings start at 4-byte boundaries. A malformed child ends the walk, so it and every
        // later sibling are skipped.
        at = alignUp(child->end, 4);
    }
}

std::optional<std::u16string> findString(ByteReader& r, const Node& node,
                                         std::u16string_view wanted, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    std::optional<std::u16string> found;
    // At depth 1 the children are the per-language string tables, each searched at depth 2, where
    // the children are the strings themselves. The first table in order with a match wins.
    forEachChild(r, node, [&](const Node& child) {
        if (found) return;
        if (depth == 2 && child.key == wanted)
            found = textValue(r, child);
        else if (depth < 2)
            found = findString(r, child, wanted, depth + 1);
    });
    return found;
}

} // namespace

std::optional<VersionInfo> parseVersionResource(std::string_view bytes) {
    ByteReader r(bytes);
    const auto root = readNode(r, 0, bytes.size());
    if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
    VersionInfo info;
    // The fixed part counts only when the value has at least 52 bytes and begins with the
    // signature. The file version is the two 32-bit words at offsets 8 and 12.
    if (root->valueLength >= 52 && r.u32(root->valueStart) == kFixedInfoSignature) {
        const std::uint32_t ms = r.u32(root->valueStart + 8);
        const std::uint32_t ls = r.u32(root->valueStart + 12);
        // Example: ms 0x00030014 and ls 0 give 3, 20, 0, 0.
        if (!r.failed())
            info.fixedFileVersion = std::array<std::uint16_t, 4>{
                static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFF),
                static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFF)};
    }
    // VS_VERSIONINFO > StringFileInfo > string table (one per language) > String.
    forEachChild(r, *root, [&](const Node& child) {
        if (!info.fileVersionText.empty() || child.key != u"StringFileInfo") return;
        if (const auto text = findString(r, child, u"FileVersion", 1))
            info.fileVersionText = toUtf8(*text);
    });
    return info;
}

std::optional<VersionInfo> readVersionInfo(const PeImage& image) {
    // In key order this is the lowest name and language of type 16.
    const auto* entry = image.resources().first(ResourceName::fromId(kVersionType));
    if (!entry) return std::nullopt;
    return parseVersionResource(entry->second.bytes);
}

std::optional<std::string> readFileVersionText(const std::filesystem::path& path,
                                               std::string* error) {
    const auto image = PeImage::load(path, error);
    if (!image) return std::nullopt;
    const auto info = readVersionInfo(*image);
    // A missing version resource and an empty FileVersion give the same message. A load failure
    // keeps whatever error PeImage::load set.
    if (!info || info->fileVersionText.empty()) {
        if (error) *error = path.string() + ": no FileVersion in the version resource";
        return std::nullopt;
    }
    return info->fileVersionText;
}

} // namespace platform::pe
