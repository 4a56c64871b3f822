// The instance bus between processes: each peer is a child of the test (fork) with its own bus
// on a temporary folder, reporting every message it hears as a line on a pipe.
#include "platform/system/InstanceBus.h"
#include "platform/system/InstanceMessage.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using platform::InstanceBus;
using platform::InstanceBusProblem;
using platform::InstanceMessage;
using testing_support::TempDir;

namespace {

// This is the highest kind passed to decodeInstanceMessage here, and every message the tests send
// uses a kind at or below it.
constexpr std::uint16_t kHighestKind = 10;
// A bound for a child that never answers (it crashed), far above any real wait.
constexpr int kAnswerLimitMs = 120'000;

std::vector<std::uint8_t> bytesOf(const InstanceMessage& message) {
    // value() throws if encoding fails, so a message that cannot be encoded ends the test instead
    // of sending empty bytes.
    return platform::encodeInstanceMessage(message).value();
}

std::string lineOf(const InstanceMessage& message) {
    // The same format the peers write to their pipe, so heard lines and expectations compare as
    // plain strings. The path goes last because it may hold spaces.
    return std::to_string(message.kind) + ' ' + std::to_string(message.window) + ' ' +
           std::to_string(message.x) + ' ' + std::to_string(message.y) + ' ' + message.path;
}

void writeAll(int fd, const std::string& text) {
    // Loops over partial writes and stops quietly on an error or a zero-byte write.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

// One line from the pipe; nullopt at its end or when nothing came within the bound.
std::optional<std::string> readLine(int fd) {
    std::string line;
    char c = 0;
    for (;;) {
        // Each byte gets its own wait up to the bound. Reading one byte at a time never takes
        // bytes past the newline, so the next line stays in the pipe for the next call.
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kAnswerLimitMs) != 1) return std::nullopt;
        if (::read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

// A running instance in a child process. It answers "ready PATH" once its bus is open (or
// "failed"), then one line per message it hears; it broadcasts `announce` first when given.
// Closing `control` ends it in order (its socket goes); kill() ends it as a crash would.
class Peer {
public:
    // Forks a child that runs the instance and never returns. The parent keeps the read end of
    // results and the write end of control, then blocks until the child's first line. Without a
    // ready line, socketPath_ stays empty and ready() is false.
    explicit Peer(const std::string& folder, std::optional<InstanceMessage> announce = {}) {
        int results[2];
        int control[2];
        if (::pipe(results) != 0 || ::pipe(control) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The other peers' pipe ends stay with the test alone: a child holding another's
            // control end would keep that peer from ever seeing its end.
            for (const int end : testEnds())
                ::close(end);
            ::close(results[0]);
            ::close(control[1]);
            run(folder, announce, results[1], control[0]);
        }
        ::close(results[1]);
        ::close(control[0]);
        results_ = results[0];
        control_ = control[1];
        testEnds().push_back(results_);
        testEnds().push_back(control_);
        const std::optional<std::string> ready = readLine(results_);
        // Skips the six characters of "ready " to keep the socket path.
        if (ready && ready->starts_with("ready ")) socketPath_ = ready->substr(6);
    }
    // The ends leave testEnds first, so a later child does not close descriptor numbers that get
    // reused. Closing control is what makes the child leave its loop, so it must come before
    // waitpid, or the wait would never end. After kill(), pid_ is -1 and there is nothing left to
    // reap.
    ~Peer() {
        std::erase_if(testEnds(), [this](int end) { return end == results_ || end == control_; });
        if (control_ >= 0) ::close(control_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        ::close(results_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool ready() const { return !socketPath_.empty(); }
    const std::string& socketPath() const { return socketPath_; }
    std::optional<std::string> nextHeard() { return readLine(results_); }
    // SIGKILL skips the child's own shutdown, so its socket file stays in the folder as after a
    // crash.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    // Holds the test-side pipe ends of every live Peer, so each new child can close them all.
    static std::vector<int>& testEnds() {
        static std::vector<int> ends;
        return ends;
    }

    [[noreturn]] static void run(const std::string& folder,
                                 const std::optional<InstanceMessage>& announce, int results,
                                 int control) {
        InstanceBus::Opened opened = InstanceBus::open(folder);
        if (!opened.bus) {
            writeAll(results, "failed\n");
            ::_exit(1);
        }
        writeAll(results, "ready " + opened.bus->socketPath() + "\n");
        // The broadcast comes after the ready line, so the constructor may return before it is
        // sent. The peer's own socket is among those reached, so it reports its own announcement.
        if (announce) opened.bus->broadcast(bytesOf(*announce));
        for (;;) {
            pollfd waits[2] = {{opened.bus->receiveHandle(), POLLIN, 0}, {control, POLLIN, 0}};
            // A failed poll, for example one cut short by a signal, is simply retried.
            if (::poll(waits, 2, -1) < 0) continue;
            // Any event on control, such as the hang-up when the test closes its end, ends the
            // loop. It is checked before the bus, so messages still queued at that moment are not
            // reported.
            if (waits[1].revents) break; // the test closed its end
            opened.bus->receive([&](std::span<const std::uint8_t> bytes) {
                const auto message = platform::decodeInstanceMessage(bytes, kHighestKind);
                // Undecodable datagrams are still reported as a line, so the test can skip past
                // them.
                writeAll(results, (message ? lineOf(*message) : "undecodable") + "\n");
            });
        }
        // _exit runs no destructors, so the bus is reset first to close it in order, which removes
        // its socket.
        opened.bus.reset();
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int results_ = -1;
    int control_ = -1;
    std::string socketPath_;
};

// Collects the decodable messages from one receive call, in arrival order, and drops the rest.
std::vector<InstanceMessage> heardNow(InstanceBus& bus) {
    std::vector<InstanceMessage> heard;
    bus.receive([&](std::span<const std::uint8_t> bytes) {
        if (auto message = platform::decodeInstanceMessage(bytes, kHighestKind))
            heard.push_back(*message);
    });
    return heard;
}

// Sends raw bytes to one socket, as any program of the user could.
void sendRaw(const std::string& socketPath, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // The send buffer is raised to 1 MiB so datagrams larger than kMaxInstanceMessageBytes can
    // still be sent and reach the receiver's checks.
    int size = 1 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most size-1 bytes are copied, so sun_path stays terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const ssize_t sent = ::sendto(fd, bytes.data(), bytes.size(), 0,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    EXPECT_EQ(sent, static_cast<ssize_t>(bytes.size())) << std::strerror(errno);
    ::close(fd);
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    // lstat does not follow a link, and only the permission and special bits are kept. If lstat
    // fails, the zeroed status gives 0.
    return status.st_mode & 07777;
}

} // namespace

TEST(InstanceBus, TheFolderIsTheRuntimeFoldersElseOneInTmpOfOurUid) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string inTmp = "/tmp/quillet-" + std::to_string(::getuid());
    struct Case {
        std::optional<std::string> runtime;
        std::string folder;
    };
    // Only a non-empty absolute runtime folder is used, with quillet under it. Unset, empty and
    // relative values all fall back to a folder in /tmp named with the real uid.
    for (const Case& c :
         {Case{"/run/user/1000", "/run/user/1000/quillet"}, Case{std::nullopt, inTmp},
          Case{"", inTmp}, Case{"relative/folder", inTmp}}) {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(platform::instanceBusFolder(), c.folder) << c.runtime.value_or("(unset)");
    }
    // The variable is restored to what it was, including unset.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// Only a sender stamped with our own uid is heard. A datagram of another user cannot be sent
// here without root (the folder keeps others out); the decision itself is this table, and
// AnotherUsersDatagramIsDropped below sends one when the tests run as root.
TEST(InstanceBus, OnlyOurOwnUserIsHeard) {
    struct Case {
        std::optional<uid_t> sender;
        uid_t own;
        bool heard;
    };
    // A sender is heard only when it has a uid and that uid equals our own. Root hears root, but
    // neither root nor another uid crosses to a different user, and a datagram without credentials
    // is refused.
    for (const Case& c :
         {Case{1000, 1000, true}, Case{0, 0, true}, Case{1001, 1000, false}, Case{0, 1000, false},
          Case{1000, 0, false}, Case{std::nullopt, 1000, false}})
        EXPECT_EQ(platform::acceptsInstanceSender(c.sender, c.own), c.heard)
            << (c.sender ? int(*c.sender) : -1) << " to " << c.own;
}

TEST(InstanceBus, AMissingFolderIsMadeForUsAlone) {
    TempDir dir;
    const auto folder = dir / "bus";
    InstanceBus::Opened opened = InstanceBus::open(folder.string());
    ASSERT_TRUE(opened.bus);
    // The folder open makes must allow only its owner, and the socket lies inside it.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(std::filesystem::is_socket(opened.bus->socketPath()));
    const std::string socket = opened.bus->socketPath();
    opened.bus.reset();
    // This is the file that kill() leaves behind in the later test.
    EXPECT_FALSE(std::filesystem::exists(socket)); // an orderly end takes its socket along
}

TEST(InstanceBus, RefusesAFolderOthersCouldReachOrThatIsNotOurs) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& folder, const std::filesystem::path& dir);
        InstanceBusProblem problem;
        unsigned mode;
    };
    const std::vector<Case> cases = {
        {"mode 0755",
         [](const auto& folder, const auto&) {
             std::filesystem::create_directory(folder);
             ::chmod(folder.c_str(), 0755);
         },
         InstanceBusProblem::OpenToOthers, 0755},
        {"mode 0710",
         [](const auto& folder, const auto&) {
             std::filesystem::create_directory(folder);
             ::chmod(folder.c_str(), 0710);
         },
         InstanceBusProblem::OpenToOthers, 0710},
        {"a link to a good folder",
         [](const auto& folder, const auto& dir) {
             std::filesystem::create_directory(dir / "elsewhere");
             ::chmod((dir / "elsewhere").c_str(), 0700);
             std::filesystem::create_directory_symlink(dir / "elsewhere", folder);
         },
         InstanceBusProblem::FolderIsLink, 0},
        {"a dangling link",
         [](const auto& folder, const auto& dir) {
             std::filesystem::create_directory_symlink(dir / "nowhere", folder);
         },
         InstanceBusProblem::FolderIsLink, 0},
        {"a file", [](const auto& folder, const auto&) { testing_support::writeFile(folder, "x"); },
         InstanceBusProblem::NotAFolder, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto folder = dir / "bus";
        c.make(folder, dir.path());
        InstanceBus::Opened opened = InstanceBus::open(folder.string());
        EXPECT_FALSE(opened.bus) << c.what;
        ASSERT_TRUE(opened.failure) << c.what;
        EXPECT_EQ(opened.failure->problem, c.problem) << c.what;
        EXPECT_EQ(opened.failure->path, folder.string()) << c.what;
        // The mode in the failure is the folder's actual mode, and refusing must leave it as it
        // was.
        if (c.problem == InstanceBusProblem::OpenToOthers) {
            EXPECT_EQ(opened.failure->mode, c.mode) << c.what;
            EXPECT_EQ(modeOf(folder), c.mode) << c.what; // refused, not changed
        }
        // Nothing was made where a link points.
        if (std::filesystem::is_directory(dir / "elsewhere")) {
            EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere")) << c.what;
        }
    }
}

TEST(InstanceBus, RefusesAnotherUsersFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    TempDir dir;
    const auto folder = dir / "bus";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0700);
    // The folder has the right mode but a different owner, which must still be refused.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    InstanceBus::Opened opened = InstanceBus::open(folder.string());
    EXPECT_FALSE(opened.bus);
    ASSERT_TRUE(opened.failure);
    EXPECT_EQ(opened.failure->problem, InstanceBusProblem::OtherOwner);
}

TEST(InstanceBus, ABroadcastReachesEveryInstanceItsSenderIncluded) {
    // Runs with one and two children, so the count covers more than a single other instance.
    for (const int children : {1, 2}) {
        TempDir dir;
        const std::string folder = dir.str("bus");
        InstanceBus::Opened own = InstanceBus::open(folder);
        ASSERT_TRUE(own.bus);
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < children; ++i) {
            peers.push_back(std::make_unique<Peer>(folder));
            ASSERT_TRUE(peers.back()->ready());
        }
        const InstanceMessage message{10, 0, 0, 0, "/photos/" + std::string(400, 'x')};
        // The count covers every socket reached, the sender's own included, so it is children plus
        // one.
        EXPECT_EQ(own.bus->broadcast(bytesOf(message)), std::size_t(children + 1));
        for (auto& peer : peers)
            EXPECT_EQ(peer->nextHeard(), lineOf(message)) << children + 1 << " instances";
        EXPECT_EQ(heardNow(*own.bus), std::vector<InstanceMessage>{message});
    }
}

TEST(InstanceBus, AnotherInstancesBroadcastArrivesHere) {
    TempDir dir;
    const std::string folder = dir.str("bus");
    InstanceBus::Opened own = InstanceBus::open(folder);
    ASSERT_TRUE(own.bus);
    // The listener opens before the sender, so its socket exists when the sender announces.
    Peer listener(folder);
    const InstanceMessage message{9, 4, 0, 0, ""};
    Peer sender(folder, message);
    ASSERT_TRUE(sender.ready());
    EXPECT_EQ(sender.nextHeard(), lineOf(message));   // its own
    EXPECT_EQ(listener.nextHeard(), lineOf(message)); // a third instance
    // The sender's broadcast may come after its constructor returns, so the test waits for data
    // before reading its own bus.
    pollfd wait{own.bus->receiveHandle(), POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, kAnswerLimitMs), 1);
    EXPECT_EQ(heardNow(*own.bus), std::vector<InstanceMessage>{message});
}

TEST(InstanceBus, AKilledInstancesSocketIsRemovedByTheNextBroadcast) {
    TempDir dir;
    const std::string folder = dir.str("bus");
    InstanceBus::Opened own = InstanceBus::open(folder);
    ASSERT_TRUE(own.bus);
    Peer survivor(folder);
    Peer killed(folder);
    ASSERT_TRUE(survivor.ready() && killed.ready());
    killed.kill();
    // The killed child never closed its bus, so its socket file remains.
    ASSERT_TRUE(std::filesystem::is_socket(killed.socketPath())); // a crash leaves it behind
    const InstanceMessage message{6, 0, 0, 0, ""};
    // Only the own bus and the survivor count. The leftover socket is removed during this
    // broadcast.
    EXPECT_EQ(own.bus->broadcast(bytesOf(message)), 2u);
    EXPECT_FALSE(std::filesystem::exists(killed.socketPath()));
    EXPECT_TRUE(std::filesystem::is_socket(survivor.socketPath()));
    EXPECT_EQ(survivor.nextHeard(), lineOf(message));
}

TEST(InstanceBus, GarbageIsDroppedAndTheNextMessageArrives) {
    TempDir dir;
    const std::string folder = dir.str("bus");
    InstanceBus::Opened own = InstanceBus::open(folder);
    ASSERT_TRUE(own.bus);
    Peer peer(folder);
    ASSERT_TRUE(peer.ready());
    // A valid message with one header byte changed.
    std::vector<std::uint8_t> laterVersion = bytesOf({10, 0, 0, 0, "/a"});
    laterVersion[4] = 2;
    // With its last two bytes cut below, this gives a truncated message.
    const std::vector<std::uint8_t> cut = bytesOf({10, 0, 0, 0, "/photos"});
    // Fewer datagrams than a socket queues (net.unix.max_dgram_qlen is 10 by default).
    for (const std::vector<std::uint8_t>& garbage : {
             std::vector<std::uint8_t>{},
             std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'},
             laterVersion,
             std::vector<std::uint8_t>(cut.begin(), cut.end() - 2),
             std::vector<std::uint8_t>(platform::kMaxInstanceMessageBytes + 100, 0x55),
         })
        sendRaw(peer.socketPath(), garbage);
    const InstanceMessage message{10, 0, 0, 0, "/photos/trip"};
    EXPECT_EQ(own.bus->broadcast(bytesOf(message)), 2u);
    // The bus passes on only what fits and comes from us; the reader refuses the rest; the
    // first line the peer reports is the good message.
    std::optional<std::string> heard = peer.nextHeard();
    // How many garbage datagrams reach the reader and come back as undecodable is not fixed, so
    // every such line is skipped.
    while (heard == "undecodable")
        heard = peer.nextHeard();
    EXPECT_EQ(heard, lineOf(message));
}

TEST(InstanceBus, TheOversizedDatagramDoesNotReachTheReader) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
    const int on = 1;
    // SO_PASSCRED makes the receiving end get the sender's credentials, which
    // receiveInstanceDatagrams checks against getuid().
    ASSERT_EQ(::setsockopt(pair[1], SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)), 0);
    int size = 1 << 20;
    ::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    struct Case {
        std::size_t bytes;
        bool taken;
    };
    // The limit itself is taken, one byte more is dropped and an empty datagram is still taken.
    // The cases run in order on one pair, so a dropped datagram must not stay queued and upset the
    // next case.
    for (const Case& c : {Case{platform::kMaxInstanceMessageBytes, true},
                          Case{platform::kMaxInstanceMessageBytes + 1, false}, Case{0, true}}) {
        const std::vector<std::uint8_t> datagram(c.bytes, 'a');
        ASSERT_EQ(::send(pair[0], datagram.data(), datagram.size(), 0), ssize_t(c.bytes));
        std::vector<std::size_t> taken;
        platform::receiveInstanceDatagrams(
            pair[1], ::getuid(),
            [&](std::span<const std::uint8_t> b) { taken.push_back(b.size()); }, 8);
        EXPECT_EQ(taken, c.taken ? std::vector<std::size_t>{c.bytes} : std::vector<std::size_t>{})
            << c.bytes;
    }
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(InstanceBus, FileHandlesSentAlongAreClosedAndTheMessageDropped) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
    const int on = 1;
    ASSERT_EQ(::setsockopt(pair[1], SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)), 0);
    int pipeEnds[2];
    // Not blocking: a writing end left open anywhere shows as EAGAIN instead of a wait.
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK), 0);
    const std::vector<std::uint8_t> bytes = bytesOf({10, 0, 0, 0, "/a"});
    iovec part{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
    // The buffer is aligned for cmsghdr, so CMSG_FIRSTHDR and CMSG_DATA may address it.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    cmsghdr* item = CMSG_FIRSTHDR(&header);
    item->cmsg_level = SOL_SOCKET;
    // SCM_RIGHTS passes the pipe's write end with the datagram, and the receiver gets its own
    // descriptor for it.
    item->cmsg_type = SCM_RIGHTS;
    item->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(item), &pipeEnds[1], sizeof(int));
    ASSERT_EQ(::sendmsg(pair[0], &header, 0), ssize_t(bytes.size()));
    ::close(pipeEnds[1]); // the copy in flight is now the only writing end

    int taken = 0;
    platform::receiveInstanceDatagrams(
        pair[1], ::getuid(), [&](std::span<const std::uint8_t>) { ++taken; }, 8);
    // A message that arrives with descriptors is not passed on, and the descriptors it carried
    // must be closed.
    EXPECT_EQ(taken, 0);
    // Every writing end is closed: the reading end sees the pipe's end at once.
    char c = 0;
    // A read of 0 means end of file. If the received write end were still open somewhere, the
    // non-blocking read would fail with EAGAIN instead.
    EXPECT_EQ(::read(pipeEnds[0], &c, 1), 0);
    ::close(pipeEnds[0]);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(InstanceBus, AnotherUsersDatagramIsDropped) {
    if (::geteuid() != 0) GTEST_SKIP() << "sending as another user needs root";
    TempDir dir;
    const std::string folder = dir.str("bus");
    InstanceBus::Opened own = InstanceBus::open(folder);
    ASSERT_TRUE(own.bus);
    const std::vector<std::uint8_t> stranger = bytesOf({6, 0, 0, 0, "/from/a/stranger"});
    // The child inherits the bus object but ends with _exit, so no destructor removes the parent's
    // socket.
    const pid_t child = ::fork();
    if (child == 0) {
        // Connected while still root (the folder admits no one else), then sent as nobody: the
        // kernel stamps the datagram with the uid of the moment it is sent.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, own.bus->socketPath().c_str(), sizeof(address.sun_path) - 1);
        // setgid must come before setuid, since after giving up root the group can no longer be
        // changed.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
            ::send(fd, stranger.data(), stranger.size(), 0) != ssize_t(stranger.size()))
            ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const InstanceMessage message{10, 0, 0, 0, "/mine"};
    // The stranger's datagram came first, yet only our own message comes out. Own bus alone is
    // reached, so the count is 1.
    EXPECT_EQ(own.bus->broadcast(bytesOf(message)), 1u);
    EXPECT_EQ(heardNow(*own.bus), std::vector<InstanceMessage>{message});
}

TEST(InstanceBus, AFolderPathTooLongForASocketAddressStillWorks) {
    TempDir dir;
    // sun_path holds 107 bytes; the socket is then reached through the folder's handle.
    const std::string folder = dir.str(std::string(120, 'f'));
    InstanceBus::Opened own = InstanceBus::open(folder);
    ASSERT_TRUE(own.bus);
    EXPECT_TRUE(std::filesystem::is_socket(own.bus->socketPath()));
    // The folder itself is the path, so a long path also travels intact in the message.
    const InstanceMessage message{10, 0, 0, 0, folder};
    EXPECT_EQ(own.bus->broadcast(bytesOf(message)), 1u);
    EXPECT_EQ(heardNow(*own.bus), std::vector<InstanceMessage>{message});
}
