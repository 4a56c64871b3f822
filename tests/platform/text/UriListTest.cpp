// text/uri-list: file URIs with percent-encoding both ways.
#include "platform/text/UriList.h"

#include <unistd.h>

#include <array>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every path must come back unchanged from encodeUriList and parseUriList, though the names hold a
// pipe, a space, a literal percent, UTF-8, a raw Latin-1 byte, a line break, '#' and '?', and a
// 400-character name.
TEST(UriList, NamesOfAnyBytesSurviveTheRoundTrip) {
    const std::vector<std::string> paths{
        "/home/u/Bilder/a|b.jpg",
        "/tmp/with space/100%.png",
        "/x/\xC3\xA9t\xC3\xA9.jpg",
        "/x/line\nbreak.jpg",
        "/x/#hash?.jpg",
        "/x/\xE9-latin1.jpg",
        std::string("/x/") + std::string(400, 'n') + ".jpg",
    };
    const std::string list = encodeUriList(paths);
    EXPECT_EQ(parseUriList(list), paths);
    // Space, pipe and percent become %20, %7C and %25, while slashes stay as they are.
    EXPECT_EQ(fileUriFromPath("/a b/c|d%.jpg"), "file:///a%20b/c%7Cd%25.jpg");
    // Each URI ends with CR LF, the last one as well.
    EXPECT_EQ(encodeUriList({"/a", "/b"}), "file:///a\r\nfile:///b\r\n");
}

TEST(UriList, OnlyLocalFileUrisBecomePaths) {
    // The buffer is zero-filled and gethostname is given one byte less than its size, so the name
    // stays NUL-terminated even when it is cut short.
    std::array<char, 256> host{};
    ASSERT_EQ(gethostname(host.data(), host.size() - 1), 0);
    struct Case {
        std::string uri;
        std::optional<std::string> path;
    };
    // Only an empty host, localhost in any case or this machine's own name count as local. A
    // query, a relative path after "file:", a cut-short or non-hex escape, an encoded NUL and a
    // raw NUL byte all give no path.
    const Case cases[] = {
        {"file:///a/b.jpg", "/a/b.jpg"},
        {"FILE:///a/b.jpg", "/a/b.jpg"},
        {"file://localhost/a/b.jpg", "/a/b.jpg"},
        {"file://LocalHost/a/b.jpg", "/a/b.jpg"},
        {"file://" + std::string(host.data()) + "/a/b.jpg", "/a/b.jpg"},
        {"file:/a/b.jpg", "/a/b.jpg"},
        {"file:///a/%C3%A9.jpg", "/a/\xC3\xA9.jpg"},
        {"file://otherhost.example/a/b.jpg", std::nullopt},
        {"http://example.org/a.jpg", std::nullopt},
        {"file:a/b.jpg", std::nullopt},
        {"file:///a/%2", std::nullopt},
        {"file:///a/%zz.jpg", std::nullopt},
        {"file:///a/%00.jpg", std::nullopt},
        // A NUL byte as it stands would cut the name: "/a/b.jpg" would be taken instead.
        {std::string("file:///a/b.jpg\0/../c.jpg", 25), std::nullopt},
        {std::string("file:///a/b.jpg\0", 16), std::nullopt},
        {"file:///a/b.jpg?x=1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathFromFileUri(c.uri), c.path) << c.uri;
}

TEST(UriList, CommentsBlankLinesAndLoneLineFeedsAreFine) {
    // The comment line and the blank line are skipped, the spaces around the second URI are
    // trimmed, and the https URI is dropped. The last line needs no line break.
    const std::string list = "# dragged from a file manager\r\n"
                             "file:///a/one.jpg\n"
                             "\r\n"
                             "  file:///a/two.jpg  \r\n"
                             "https://example.org/x.jpg\r\n"
                             "file:///a/three.jpg";
    EXPECT_EQ(parseUriList(list),
              (std::vector<std::string>{"/a/one.jpg", "/a/two.jpg", "/a/three.jpg"}));
}

} // namespace
