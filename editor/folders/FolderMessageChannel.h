// How a folder message reaches the running instances: the program's instance bus between
// processes, or only this process (before the bus is open, in tests, and when it cannot open).
#pragma once

#include "editor/folders/FolderWindowMessages.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace quillet {

class FolderMessageChannel {
public:
    using Receiver = std::function<void(const FolderMessage&)>;

    virtual ~FolderMessageChannel() = default;

    // Reaches every running instance of this user, this one included.
    virtual void broadcast(const FolderMessage& message) = 0;

    // Every message heard, this process's own included, on the thread that owns the channel.
    // A receiver stays until removed with the number this returns.
    std::size_t listen(Receiver receiver) {
        receivers_.emplace_back(nextReceiver_, std::move(receiver));
        return nextReceiver_++;
    }
    void stopListening(std::size_t id) {
        std::erase_if(receivers_, [id](const auto& entry) { return entry.first == id; });
    }

protected:
    void deliver(const FolderMessage& message) const {
        // A copy: a receiver may start or stop listening from inside the notice.
        const auto receivers = receivers_;
        for (const auto& [id, receiver] : receivers)
            receiver(message);
    }

private:
    std::vector<std::pair<std::size_t, Receiver>> receivers_;
    std::size_t nextReceiver_ = 1;
};

// Delivers to this process only, at once.
class LocalFolderMessageChannel final : public FolderMessageChannel {
public:
    void broadcast(const FolderMessage& message) override { deliver(message); }
};

} // namespace quillet
