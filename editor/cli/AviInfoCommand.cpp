// quillet-cli avi-info FILE: what the editor reads from an AVI clip's header, as JSON.
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"

#include "editor/views/clips/CAviHeaderInfo.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace quillet::cli {

int aviInfoCommand(CliArgs& args) {
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageAviInfo) << '\n';
        return 2;
    }
    CAviHeaderInfo info;
    info.read(files[0]);
    nlohmann::ordered_json out;
    out["valid"] = info.valid;
    out["allowed"] = info.allowed;
    out["codec"] = info.codec;
    out["error"] = info.error;
    out["width"] = info.width;
    out["height"] = info.height;
    out["streams"] = info.streams;
    out["frames"] = info.frames;
    out["fps"] = info.framesPerSecond;
    out["bitsPerPixel"] = info.bitsPerPixel;
    // A codec text comes from the file as it stands and need not be valid UTF-8.
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return info.valid ? 0 : 1;
}

} // namespace quillet::cli
