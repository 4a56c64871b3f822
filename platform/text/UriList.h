// The text/uri-list format of drag and drop on the Linux desktop (RFC 2483): one URI a line,
// lines ended by CR LF, "#" lines are comments. Local files travel as file:// URIs whose path is
// percent-encoded, so any byte of a file name (a "|", a blank, a line break) passes unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "file://" + the path with every byte but the unreserved characters and "/" percent-encoded.
std::string fileUriFromPath(std::string_view absolutePath);

// The local path of a file URI: "file:///p", "file://localhost/p", "file://<this host>/p" or
// "file:/p" (scheme and host without regard to case). nullopt for another scheme, another
// host, a relative path, a broken or NUL percent escape, a NUL byte.
std::optional<std::string> pathFromFileUri(std::string_view uri);

// One URI a line, each line ended by CR LF.
std::string encodeUriList(const std::vector<std::string>& absolutePaths);

// The local paths of the list in order; comments, blank lines and what is not a local file URI
// are left out. Lines may end in CR LF or LF alone.
std::vector<std::string> parseUriList(std::string_view list);

} // namespace platform
