/*
 * Carries folder messages between instances over the instance bus. broadcast converts a message to
 * the bus's form, encodes it and hands the bytes to the bus. When encoding fails, the message is
 * delivered to this instance alone. A socket notifier on the bus's receive handle calls
 * readWaiting, which decodes everything waiting and then delivers it. openInstanceBusChannel opens
 * the bus and returns either the channel or the failure line that instanceBusFailureText builds
 * from the string table.
 */
#include "editor/gui/folders/InstanceBusChannel.h"

#include "editor/res/Strings.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <vector>

namespace quillet {
namespace {

// Both directions accept only kinds from 1 up to this value, so a kind outside that range is
// dropped on arrival.
constexpr auto kHighestKind = static_cast<std::uint16_t>(FolderMessageKind::FolderUpdate);

std::string modeText(unsigned mode) {
    char text[8];
    // Keeps the permission, setuid, setgid and sticky bits and prints them as four octal digits. A
    // mode of 0100644 gives "0644", which fits the eight-character buffer with room to spare.
    std::snprintf(text, sizeof(text), "%04o", mode & 07777);
    return text;
}

} // namespace

platform::InstanceMessage toInstanceMessage(const FolderMessage& message) {
    return {static_cast<std::uint16_t>(message.kind), message.window, message.x, message.y,
            message.folder};
}

std::optional<FolderMessage> toFolderMessage(const platform::InstanceMessage& message) {
    // Zero and anything above the highest kind are not folder messages this code can handle, so
    // the message is dropped rather than cast to an unknown enumerator.
    if (message.kind == 0 || message.kind > kHighestKind) return std::nullopt;
    FolderMessage folderMessage;
    folderMessage.kind = static_cast<FolderMessageKind>(message.kind);
    folderMessage.window = message.window;
    folderMessage.x = message.x;
    folderMessage.y = message.y;
    folderMessage.folder = message.path;
    return folderMessage;
}

// bus_ is declared before notifier_, so the bus exists before the notifier reads its receive
// handle.
InstanceBusChannel::InstanceBusChannel(std::unique_ptr<platform::InstanceBus> bus)
    : bus_(std::move(bus)),
      notifier_(new QSocketNotifier(bus_->receiveHandle(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceBusChannel::readWaiting);
}

InstanceBusChannel::~InstanceBusChannel() {
    // The notifier watches the bus's socket: it goes first.
    delete notifier_;
}

void InstanceBusChannel::broadcast(const FolderMessage& message) {
    const auto bytes = platform::encodeInstanceMessage(toInstanceMessage(message));
    if (!bytes) {
        deliver(message);
        return;
    }
    (void)bus_->broadcast(*bytes);
}

void InstanceBusChannel::readWaiting() {
    std::vector<FolderMessage> heard;
    // Bytes that do not decode, and kinds out of range, are skipped silently. Everything is
    // collected before any message is delivered, so no receiver runs while the bus is still
    // reading.
    bus_->receive([&](std::span<const std::uint8_t> bytes) {
        const auto message = platform::decodeInstanceMessage(bytes, kHighestKind);
        if (!message) return;
        if (auto folderMessage = toFolderMessage(*message))
            heard.push_back(std::move(*folderMessage));
    });
    // A receiver may end the channel (the program closing): nothing is delivered after that.
    const QPointer<InstanceBusChannel> alive(this);
    for (const FolderMessage& message : heard) {
        if (!alive) return;
        deliver(message);
    }
}

std::string instanceBusFailureText(const platform::InstanceBusFailure& failure) {
    using enum platform::InstanceBusProblem;
    std::string reason;
    switch (failure.problem) {
    case SystemError:
        reason =
            textWith(kInstanceBusSystemError, {failure.path, std::strerror(failure.errorNumber)});
        break;
    case FolderIsLink:
        reason = textWith(kInstanceBusFolderIsLink, failure.path);
        break;
    case NotAFolder:
        reason = textWith(kInstanceBusNotAFolder, failure.path);
        break;
    case OtherOwner:
        reason = textWith(kInstanceBusOtherOwner, failure.path);
        break;
    case OpenToOthers:
        reason = textWith(kInstanceBusOpenToOthers, {failure.path, modeText(failure.mode)});
        break;
    }
    return textWith(kInstanceBusUnavailable, reason);
}

InstanceBusOpening openInstanceBusChannel(const std::string& folder) {
    platform::InstanceBus::Opened opened =
        platform::InstanceBus::open(folder.empty() ? platform::instanceBusFolder() : folder);
    // A missing bus is taken to come with a failure description, which is turned into the line
    // shown to the user.
    if (!opened.bus) return {nullptr, instanceBusFailureText(*opened.failure)};
    return {std::make_unique<InstanceBusChannel>(std::move(opened.bus)), {}};
}

} // namespace quillet
