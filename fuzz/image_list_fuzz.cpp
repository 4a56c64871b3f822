// libs: quillet_core
// The image list reader: line splitting, markers and includes of arbitrary list files.
#include "editor/model/ImageListReader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The lists live in a private folder; an include of "a.txt" or "b.txt" reaches them, so cycles
// and nesting are explored too.
const std::string& folder() {
    static const std::string path = [] {
        std::string pattern = "/tmp/quillet-list-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()));
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t half = bytes.size() / 2;
    std::ofstream(folder() + "/a.txt", std::ios::binary | std::ios::trunc) << bytes.substr(0, half);
    std::ofstream(folder() + "/b.txt", std::ios::binary | std::ios::trunc) << bytes.substr(half);
    quillet::CShowList list;
    quillet::ImageListReader().read(folder() + "/a.txt", list);
    (void)quillet::ImageListReader::splitLine(bytes);
    return 0;
}
