#include "platform/system/InstanceBus.h"

#include "platform/system/InstanceMessage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kSocketSuffix = ".sock";

// The address of a socket in the folder. The folder's own path when it fits into sun_path;
// otherwise the same folder through our handle of it (/proc/self/fd/N/NAME), which always fits.
std::optional<sockaddr_un> socketAddress(const std::string& folderPath, int folder,
                                         const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = folderPath + '/' + name;
    if (path.size() >= sizeof(address.sun_path))
        path = "/proc/self/fd/" + std::to_string(folder) + '/' + name;
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// "<pid>-<8 hex digits>.sock": the pid tells a dead instance's socket from one whose instance is
// still binding it; the random part keeps a reused pid from meeting an old name.
std::string newSocketName() {
    std::uint32_t random = 0;
    if (::getrandom(&random, sizeof(random), 0) != sizeof(random))
        random = static_cast<std::uint32_t>(std::rand());
    char name[48];
    std::snprintf(name, sizeof(name), "%ld-%08x%s", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random), kSocketSuffix.data());
    return name;
}

// Whether the instance that made the socket of this name is gone. A refused datagram alone does
// not say so: between making its socket file and binding to it an instance refuses too.
bool instanceIsGone(const std::string& name) {
    long pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *end != '-' || pid <= 0) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

InstanceBus::Opened failed(InstanceBusProblem problem, const std::string& path, int error = 0,
                           unsigned mode = 0) {
    return {nullptr, InstanceBusFailure{problem, path, error, mode}};
}

// The folder, made when missing and checked: a real folder of our own that no one else may
// enter. Its handle, or the failure.
std::variant<int, InstanceBus::Opened> openFolder(const std::string& path) {
    const bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) return failed(InstanceBusProblem::SystemError, path, errno);
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0)
        return failed(InstanceBusProblem::SystemError, path, errno);
    if (S_ISLNK(named.st_mode)) return failed(InstanceBusProblem::FolderIsLink, path);
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        if (errno == ELOOP) return failed(InstanceBusProblem::FolderIsLink, path);
        if (errno == ENOTDIR) return failed(InstanceBusProblem::NotAFolder, path);
        return failed(InstanceBusProblem::SystemError, path, errno);
    }
    // A umask cannot open a folder we made to others, but it could close it to ourselves.
    if (made) (void)::fchmod(folder, 0700);
    // The checks hold for what was opened, not for what the name meant a moment earlier.
    struct stat opened {};
    std::optional<InstanceBus::Opened> refusal;
    if (::fstat(folder, &opened) != 0)
        refusal = failed(InstanceBusProblem::SystemError, path, errno);
    else if (!S_ISDIR(opened.st_mode))
        refusal = failed(InstanceBusProblem::NotAFolder, path);
    else if (opened.st_uid != ::geteuid())
        refusal = failed(InstanceBusProblem::OtherOwner, path);
    else if ((opened.st_mode & 07777) != 0700)
        refusal = failed(InstanceBusProblem::OpenToOthers, path, 0, opened.st_mode & 07777);
    if (refusal) {
        ::close(folder);
        return std::move(*refusal);
    }
    return folder;
}

} // namespace

std::string instanceBusFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/quillet";
    return "/tmp/quillet-" + std::to_string(::getuid());
}

bool acceptsInstanceSender(std::optional<uid_t> senderUid, uid_t ownUid) {
    return senderUid && *senderUid == ownUid;
}

InstanceBus::InstanceBus(int folder, int socket, std::string folderPath, std::string name)
    : folder_(folder), socket_(socket), folderPath_(std::move(folderPath)), name_(std::move(name)) {
}

InstanceBus::Opened InstanceBus::open(const std::string& folderPath) {
    auto folderOrFailure = openFolder(folderPath);
    if (auto* failure = std::get_if<Opened>(&folderOrFailure)) return std::move(*failure);
    const int folder = std::get<int>(folderOrFailure);
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (socket < 0 || ::setsockopt(socket, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0) {
        const int error = errno;
        if (socket >= 0) ::close(socket);
        ::close(folder);
        return failed(InstanceBusProblem::SystemError, folderPath, error);
    }
    // A name taken already (a socket left by a dead instance with the same pid and number) is
    // simply passed over.
    int error = EADDRINUSE;
    for (int attempt = 0; attempt < 8 && error == EADDRINUSE; ++attempt) {
        const std::string name = newSocketName();
        const auto address = socketAddress(folderPath, folder, name);
        if (!address) {
            error = ENAMETOOLONG;
            break;
        }
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0)
            return {std::unique_ptr<InstanceBus>(new InstanceBus(folder, socket, folderPath, name)),
                    std::nullopt};
        error = errno;
    }
    ::close(socket);
    ::close(folder);
    return failed(InstanceBusProblem::SystemError, folderPath, error);
}

InstanceBus::~InstanceBus() {
    ::close(socket_);
    (void)::unlinkat(folder_, name_.c_str(), 0);
    ::close(folder_);
}

std::string InstanceBus::socketPath() const {
    return folderPath_ + '/' + name_;
}

std::size_t InstanceBus::broadcast(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxInstanceMessageBytes) return 0;
    // A handle of our own for the listing, so that every broadcast reads the folder afresh.
    const int listing = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return 0;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return 0;
    }
    std::size_t reached = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        struct stat status {};
        if (::fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISSOCK(status.st_mode))
            continue;
        const auto address = socketAddress(folderPath_, folder_, name);
        if (!address) continue;
        const ssize_t sent =
            ::sendto(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
        if (sent == static_cast<ssize_t>(bytes.size()))
            ++reached;
        else if (sent < 0 && errno == ECONNREFUSED && instanceIsGone(name))
            (void)::unlinkat(folder_, name.c_str(), 0);
        // Otherwise (a full queue, a socket that went meanwhile) that instance misses this one.
    }
    ::closedir(entries);
    return reached;
}

void InstanceBus::receive(const std::function<void(std::span<const std::uint8_t>)>& take,
                          std::size_t limit) {
    receiveInstanceDatagrams(socket_, ::getuid(), take, limit);
}

void receiveInstanceDatagrams(int socket, uid_t ownUid,
                              const std::function<void(std::span<const std::uint8_t>)>& take,
                              std::size_t limit) {
    std::vector<std::uint8_t> buffer(kMaxInstanceMessageBytes);
    // Room for the credentials and a few file handles, so that handles sent along arrive here
    // and are closed rather than left open in this process.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
    for (std::size_t count = 0; count < limit; ++count) {
        iovec part{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof(control);
        // MSG_TRUNC: the datagram's real length comes back, so one that did not fit is known.
        const ssize_t length =
            ::recvmsg(socket, &header, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
        if (length < 0) {
            if (errno == EINTR) continue;
            return; // nothing more waiting (or the socket failed: nothing to read either)
        }
        std::optional<uid_t> sender;
        bool handlesSent = false;
        for (cmsghdr* item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
            if (item->cmsg_level != SOL_SOCKET) continue;
            if (item->cmsg_type == SCM_CREDENTIALS && item->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(item), sizeof(credentials));
                sender = credentials.uid;
            } else if (item->cmsg_type == SCM_RIGHTS) {
                handlesSent = true;
                const std::size_t handles = (item->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t i = 0; i < handles; ++i) {
                    int handle = -1;
                    std::memcpy(&handle, CMSG_DATA(item) + i * sizeof(int), sizeof(int));
                    ::close(handle);
                }
            }
        }
        const bool whole = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0 &&
                           static_cast<std::size_t>(length) <= buffer.size();
        if (!whole || handlesSent || !acceptsInstanceSender(sender, ownUid)) continue;
        take(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(length)));
    }
}

} // namespace platform
