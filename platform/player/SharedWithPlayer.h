// Values that Quillet, Tessel and the Orvane player must agree on. Each program includes this
// one header, so none of them reaches into another's code for them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The system web address: written as Orvane/Internet in every show file (a file is recognised
// only when its value begins with this text) and as INTERNET in a skin's PlayerConfig.ini.
inline constexpr std::string_view kSystemWebAddress = "http://www.orvane.example";

// The addend K of the image password encoding (OPT2).
inline constexpr int kPasswordAddend = 7;

// The seed of the 16-bit check register behind the save stamp, the list stamp and the text
// checksum of scrambled files.
inline constexpr std::uint16_t kCheckRegisterSeed = 0x1D0F;

} // namespace platform
