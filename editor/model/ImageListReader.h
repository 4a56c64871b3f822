// Reads the ".TXT" image list files of the earlier editor: one entry a line,
// "image;[INFO]=text;[SOUND]=path;[SOUNDTYPE]=A", "[LIST]=other.txt" includes a further list,
// and a line holding "[CRC]=" ends the file.
#pragma once

#include "editor/model/CShowList.h"

#include <set>
#include <string>
#include <string_view>

namespace platform {
class Prompter;
}

namespace quillet {

class ImageListReader {
public:
    static constexpr std::size_t kMaxListBytes = 131072;
    static constexpr int kMaxNesting = 16;

    // oversizeReport, when given, hears once that a list was cut at kMaxListBytes.
    explicit ImageListReader(platform::Prompter* oversizeReport = nullptr)
        : report_(oversizeReport) {}

    // Clears the list and fills it from the list file. A missing or misnamed file leaves the
    // list empty.
    void read(std::string_view listPath, CShowList& list);

    // One line split into its parts; exposed for tests.
    struct Line {
        std::string image;
        std::string info;
        std::string sound;
        char soundClass = 'A';
    };
    static Line splitLine(std::string_view line);

private:
    void readFile(const std::string& path, const std::string& imagePrefix, int depth,
                  CShowList& list);
    std::string resolveInclude(std::string_view name, const std::string& includingListPath) const;

    platform::Prompter* report_;
    bool reportedOversize_ = false;
    std::set<std::string> open_;
};

// The earlier editor's test of a list name: it ends in ".TXT", and that is the first ".TXT" in
// it (compared in upper case).
bool isImageListName(std::string_view name);

} // namespace quillet
