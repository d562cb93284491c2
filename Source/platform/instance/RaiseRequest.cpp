/*
 * Passes a fixed word from a later process to the listening one over a Unix datagram socket.
 * RaiseSocketPath derives the address from the lock file's path, and MakeAddress turns it into the
 * same bytes for listener and sender. After Listen has bound the socket, TakeRequest is meant to
 * be polled: it empties the queue and counts only datagrams whose kernel-supplied user matches its
 * own.
 */
#include "platform/instance/RaiseRequest.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/report/Report.h"

namespace platform {

namespace {

const char kRequest[] = "raise";

bool IsAbstract(const std::string& path) { return !path.empty() && path[0] == '@'; }

// Fills the address and its length; a name beginning with "@" is an abstract socket (no file).
bool MakeAddress(const std::string& path, sockaddr_un& address, socklen_t& length) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, so a length equal to the field's size is already
    // too long.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    if (IsAbstract(path)) {
        if (path.size() < 2) return false;
        std::memcpy(address.sun_path + 1, path.data() + 1, path.size() - 1);
        // The "@" becomes the leading zero byte left by memset. The length must be exact, because
        // each byte it covers is part of an abstract name: "@ab" counts 3 bytes after the offset.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    } else {
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        length = static_cast<socklen_t>(sizeof address);
    }
    return true;
}

// Who sent the datagram, as the kernel tells it; -1 when it did not say.
long SenderUser(const msghdr& message) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(const_cast<msghdr*>(&message), c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
            c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred credentials;
            std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
            return static_cast<long>(credentials.uid);
        }
    }
    return -1;
}

}  // namespace

RaiseRequestListener::~RaiseRequestListener() {
    if (_fd < 0) return;
    ::close(_fd);
    if (!IsAbstract(_path)) ::unlink(_path.c_str());
}

bool RaiseRequestListener::Listen(const std::string& socketPath) {
    sockaddr_un address;
    socklen_t length = 0;
    if (!MakeAddress(socketPath, address, length)) {
        platform::ReportError("Instance", "The raise socket path is unusable: " + socketPath);
        return false;
    }
    // SOCK_NONBLOCK is what lets the loop in TakeRequest end once the queue is empty.
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        platform::ReportError("Instance", std::string("Can't make the raise socket: ") + std::strerror(errno));
        return false;
    }
    // An abstract name is open to every user of the machine: the kernel names each sender.
    int on = 1;
    // Switched on before bind, so no datagram can arrive without its sender's credentials.
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        platform::ReportError("Instance", std::string("Can't check who asks on the raise socket: ") +
                                              std::strerror(errno));
        ::close(fd);
        return false;
    }
    // bind fails when the file exists, even if nobody listens on it any more.
    if (!IsAbstract(socketPath)) ::unlink(socketPath.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        platform::ReportError("Instance", "Can't listen on " + socketPath + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    // Stored only after bind succeeded, so the destructor never unlinks a path this object did not
    // bind.
    _fd = fd;
    _path = socketPath;
    return true;
}

bool RaiseRequestListener::TakeRequest() {
    if (_fd < 0) return false;
    bool requested = false;
    char buffer[16];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    for (;;) {
        iovec part{buffer, sizeof buffer};
        // Built anew each round, because recvmsg overwrites the control length with what it
        // received.
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(_fd, &message, 0);
        if (n < 0) break;
        // Only a copy run by the same user may raise the window.
        if (SenderUser(message) != static_cast<long>(::geteuid())) continue;
        // The length must match as well as the bytes, and the closing zero is not sent, so exactly
        // 5 bytes count. Several requests in the queue give a single true.
        if (static_cast<size_t>(n) == sizeof kRequest - 1 && std::memcmp(buffer, kRequest, n) == 0) requested = true;
    }
    return requested;
}

bool SendRaiseRequest(const std::string& socketPath) {
    sockaddr_un address;
    socklen_t length = 0;
    if (!MakeAddress(socketPath, address, length)) return false;
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // With MSG_DONTWAIT a full queue makes this fail instead of holding up the later copy.
    ssize_t sent = ::sendto(fd, kRequest, sizeof kRequest - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
                            length);
    ::close(fd);
    return sent == static_cast<ssize_t>(sizeof kRequest - 1);
}

std::string RaiseSocketPath(const std::string& lockFilePath) {
    const std::string suffix = ".lock";
    std::string base = lockFilePath;
    // "/run/game.lock" becomes "/run/game.raise"; a path without the suffix just gets ".raise"
    // added.
    if (base.size() >= suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
        base.resize(base.size() - suffix.size());
    }
    std::string path = base + ".raise";
    if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    // A socket file's path holds at most 107 bytes, less than many home folders need: the
    // abstract name is the lock's name and the user's number, the same for every copy of one user.
    size_t slash = base.rfind('/');
    std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    std::string user = ".raise." + std::to_string(::geteuid());
    // The 2 covers the "@" and the spare byte MakeAddress insists on. For user 1000 the ending has
    // 11 bytes, so a 108-byte field leaves 95 for the name. Only the name is cut, so the user's
    // number stays whole.
    const size_t room = sizeof(sockaddr_un::sun_path) - 2 - user.size();
    if (name.size() > room) name.resize(room);
    return "@" + name + user;
}

}  // namespace platform
