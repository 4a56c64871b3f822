// libs: quillet_core
// The reader of the first major version's show files: header test and 36 archive strings.
#include "editor/model/CShowParam.h"
#include "editor/model/EarlierShowFile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)quillet::isEarlierShowText(bytes);
    const auto param = quillet::CShowParam::read(bytes, "/fuzz/show.ini");
    if (param.sizeRatio < 50 || param.sizeRatio > 100) __builtin_trap();
    return 0;
}
