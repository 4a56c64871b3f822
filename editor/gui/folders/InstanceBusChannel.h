// The folder messages between running instances over the instance bus
// (platform/system/InstanceBus.h): a broadcast goes to every instance of this user, this one
// included, and what arrives on this instance's socket is delivered on the GUI thread, when the
// event loop sees the socket readable.
#pragma once

#include "editor/folders/FolderMessageChannel.h"
#include "platform/system/InstanceBus.h"
#include "platform/system/InstanceMessage.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

namespace quillet {

class InstanceBusChannel final : public QObject, public FolderMessageChannel {
    Q_OBJECT
public:
    explicit InstanceBusChannel(std::unique_ptr<platform::InstanceBus> bus);
    ~InstanceBusChannel() override;

    // A message that cannot travel (a path too long for any message) reaches this instance
    // alone.
    void broadcast(const FolderMessage& message) override;

    platform::InstanceBus& bus() { return *bus_; }

private:
    void readWaiting();

    std::unique_ptr<platform::InstanceBus> bus_;
    QSocketNotifier* notifier_ = nullptr;
};

struct InstanceBusOpening {
    std::unique_ptr<FolderMessageChannel> channel; // empty when the bus cannot open
    std::string failure;                           // then: the line to show, from the table
};

// The channel over the user's bus folder (instanceBusFolder()), or over the given folder.
// Needs the QApplication.
InstanceBusOpening openInstanceBusChannel(const std::string& folder = {});

// The line that says why the bus could not open (string table).
std::string instanceBusFailureText(const platform::InstanceBusFailure& failure);

// Folder messages as the bus carries them, and back; nullopt for a kind this build does not
// know.
platform::InstanceMessage toInstanceMessage(const FolderMessage& message);
std::optional<FolderMessage> toFolderMessage(const platform::InstanceMessage& message);

} // namespace quillet
