#include "platform/instance/RaiseRequest.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/report/Report.h"

namespace platform {

namespace {

const char kRequest[] = "raise";

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

RaiseRequestListener::~RaiseRequestListener() {
    if (_fd < 0) return;
    ::close(_fd);
    ::unlink(_path.c_str());
}

bool RaiseRequestListener::Listen(const std::string& socketPath) {
    sockaddr_un address;
    if (!MakeAddress(socketPath, address)) {
        platform::ReportError("Instance", "The raise socket path is unusable: " + socketPath);
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        platform::ReportError("Instance", std::string("Can't make the raise socket: ") + std::strerror(errno));
        return false;
    }
    ::unlink(socketPath.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        platform::ReportError("Instance", "Can't listen on " + socketPath + ": " + std::strerror(errno));
        ::close(fd);
        return false;
    }
    _fd = fd;
    _path = socketPath;
    return true;
}

bool RaiseRequestListener::TakeRequest() {
    if (_fd < 0) return false;
    bool requested = false;
    char buffer[16];
    for (;;) {
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n < 0) break;
        if (static_cast<size_t>(n) == sizeof kRequest - 1 && std::memcmp(buffer, kRequest, n) == 0) requested = true;
    }
    return requested;
}

bool SendRaiseRequest(const std::string& socketPath) {
    sockaddr_un address;
    if (!MakeAddress(socketPath, address)) return false;
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ssize_t sent = ::sendto(fd, kRequest, sizeof kRequest - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
                            sizeof address);
    ::close(fd);
    return sent == static_cast<ssize_t>(sizeof kRequest - 1);
}

std::string RaiseSocketPath(const std::string& lockFilePath) {
    const std::string suffix = ".lock";
    std::string base = lockFilePath;
    if (base.size() >= suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0) {
        base.resize(base.size() - suffix.size());
    }
    return base + ".raise";
}

}  // namespace platform
