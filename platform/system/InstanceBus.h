// The instance bus: how the running instances of a program of one user tell each other things.
// Every instance binds one Unix datagram socket in a folder that belongs to the user alone
// ($XDG_RUNTIME_DIR/quillet, else /tmp/quillet-<uid>, mode 0700). A broadcast sends one datagram
// to every socket in that folder, the sender's own included; a socket whose instance has died
// (the kernel refuses the datagram and its process is gone) is removed on the way.
//
// Datagrams rather than connections: one message is one datagram, read whole or not at all, so
// the reader keeps no half-read state and no peer can hold it up with a connection it never
// finishes; a broadcast is one non-blocking send per peer, never a wait. The kernel stamps every
// datagram with its sender's credentials (SCM_CREDENTIALS, asked for with SO_PASSCRED; a process
// cannot claim another user's uid without privileges), and the reader drops any datagram that
// does not come from its own user. The folder's mode keeps other users out in the first place;
// the check holds even if that folder were ever opened up.
//
// Not thread-safe: one thread (the GUI thread) owns the bus.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Why the bus cannot open.
enum class InstanceBusProblem {
    SystemError,  // a call failed; errorNumber says why
    FolderIsLink, // the folder is a symbolic link
    NotAFolder,   // something else than a folder has its name
    OtherOwner,   // the folder belongs to another user
    OpenToOthers, // the folder's mode is not 0700
};

struct InstanceBusFailure {
    InstanceBusProblem problem = InstanceBusProblem::SystemError;
    std::string path;    // the folder or socket concerned
    int errorNumber = 0; // SystemError: errno
    unsigned mode = 0;   // OpenToOthers: the folder's permission bits
};

// The user's bus folder: $XDG_RUNTIME_DIR/quillet when that variable names an absolute folder,
// else /tmp/quillet-<uid>.
std::string instanceBusFolder();

// Whether a datagram's sender may be heard: only a stamped sender of our own user.
bool acceptsInstanceSender(std::optional<uid_t> senderUid, uid_t ownUid);

class InstanceBus {
public:
    // Opens this instance's socket in the folder, which is made (mode 0700) when missing and
    // refused when it is a link, no folder, another user's, or open to others.
    struct Opened;
    static Opened open(const std::string& folder);

    ~InstanceBus();
    InstanceBus(const InstanceBus&) = delete;
    InstanceBus& operator=(const InstanceBus&) = delete;

    // The receiving socket, for a notifier that waits for it to become readable.
    int receiveHandle() const { return socket_; }
    // This instance's socket file.
    std::string socketPath() const;

    // Sends the bytes (at most kMaxInstanceMessageBytes) to every instance's socket in the
    // folder, this one's included, without waiting for any; removes sockets of instances that
    // are gone. How many instances it reached.
    std::size_t broadcast(std::span<const std::uint8_t> bytes);

    // Takes the datagrams waiting, at most `limit` of them, and hands each one from our own user
    // that is no longer than kMaxInstanceMessageBytes to `take`; others are dropped (file
    // handles sent along are closed). Returns at once when nothing waits.
    void receive(const std::function<void(std::span<const std::uint8_t>)>& take,
                 std::size_t limit = 64);

private:
    InstanceBus(int folder, int socket, std::string folderPath, std::string name);
    int folder_ = -1;
    int socket_ = -1;
    std::string folderPath_;
    std::string name_;
};

struct InstanceBus::Opened {
    std::unique_ptr<InstanceBus> bus;
    std::optional<InstanceBusFailure> failure; // set when bus is empty
};

// Reads the datagrams waiting on a datagram socket that has SO_PASSCRED set, as
// InstanceBus::receive does (exposed for the fuzz target and tests on a socket pair).
void receiveInstanceDatagrams(int socket, uid_t ownUid,
                              const std::function<void(std::span<const std::uint8_t>)>& take,
                              std::size_t limit);

} // namespace platform
