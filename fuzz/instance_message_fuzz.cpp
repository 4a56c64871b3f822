// libs: platform
// A message between running instances, as any program of the user could send it to an
// instance's socket: read through the bus's own datagram reader (credentials, size) and then
// the record reader. Whatever the reader takes is exactly one record, and writing it again gives
// the same bytes.
#include "platform/system/InstanceBus.h"
#include "platform/system/InstanceMessage.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// One socket pair for the whole run: the input travels as one datagram, as on the bus.
struct Pair {
    Pair() {
        if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
        const int on = 1;
        const int size = 1 << 20;
        if (::setsockopt(ends[1], SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0) std::abort();
        (void)::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    }
    int ends[2] = {-1, -1};
};

void check(std::span<const std::uint8_t> bytes) {
    for (const std::uint16_t highestKind : {std::uint16_t(10), std::uint16_t(0xFFFF)}) {
        const auto message = platform::decodeInstanceMessage(bytes, highestKind);
        if (!message) continue;
        if (message->kind == 0 || message->kind > highestKind) std::abort();
        const auto again = platform::encodeInstanceMessage(*message);
        if (!again || !std::equal(again->begin(), again->end(), bytes.begin(), bytes.end()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::span<const std::uint8_t>(data, size));

    static Pair pair;
    if (::send(pair.ends[0], data, size, MSG_DONTWAIT) != static_cast<ssize_t>(size)) return 0;
    std::size_t taken = 0;
    platform::receiveInstanceDatagrams(
        pair.ends[1], ::getuid(),
        [&](std::span<const std::uint8_t> bytes) {
            ++taken;
            if (bytes.size() != size || bytes.size() > platform::kMaxInstanceMessageBytes)
                std::abort();
            check(bytes);
        },
        4);
    if (taken != (size <= platform::kMaxInstanceMessageBytes ? 1u : 0u)) std::abort();
    return 0;
}
