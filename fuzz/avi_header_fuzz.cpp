// libs: quillet_core
// Feeds arbitrary bytes to the AVI header reader as a clip's first bytes and checks what it
// promises: a valid header fills the fields, an invalid one says why only for a missing tag.
#include "editor/views/clips/CAviHeaderInfo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quillet::CAviHeaderInfo info;
    const bool valid = info.readHeader({data, size});
    if (valid != info.valid) std::abort();
    if (size < quillet::CAviHeaderInfo::kHeaderSize && (valid || !info.error.empty())) std::abort();
    if (valid && (!info.error.empty() || (info.codec.empty() && info.allowed))) std::abort();
    if (!valid && (info.allowed || info.width != 0)) std::abort();
    return 0;
}
