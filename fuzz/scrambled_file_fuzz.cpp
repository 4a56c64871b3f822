// libs: quillet_core
// The scrambled file reader on arbitrary bytes: header, password check, transformation and the
// key check of both formats.
#include "editor/scrambler/CScrambler.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const quillet::ScramblerSecrets secrets = quillet::defaultScramblerSecrets();
    quillet::CScrambler scrambler(secrets);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* password : {"", "fuzz password"}) {
        if (scrambler.unscrambleBytes(bytes, password)) {
            scrambler.acceptsKey("");
            scrambler.acceptsKey("fuzz key");
        }
    }
    quillet::decodeHeader(bytes.size() >= 64 ? bytes
                                             : bytes + std::string(64 - bytes.size(), '\0'));
    return 0;
}
