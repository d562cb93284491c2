#pragma once

#include <string>

namespace platform {

// The running copy of the game listens here for a later copy's request to
// bring its window to the front; the later copy then simply ends. The socket
// lives in the same private folder as the instance lock where its path fits a
// socket address, else it is an abstract socket named after the user. Requests
// from other users are not heard.
class RaiseRequestListener {
public:
    RaiseRequestListener() = default;
    ~RaiseRequestListener();
    RaiseRequestListener(const RaiseRequestListener&) = delete;
    RaiseRequestListener& operator=(const RaiseRequestListener&) = delete;

    // Only the copy that holds the instance lock may call it: a socket left by
    // a copy that died is replaced. False (logged) when it cannot listen.
    bool Listen(const std::string& socketPath);
    // True when at least one request came since the last call; never waits.
    bool TakeRequest();
    bool IsListening() const { return _fd >= 0; }

private:
    int _fd = -1;
    std::string _path;
};

// False when no copy listens there.
bool SendRaiseRequest(const std::string& socketPath);

// The socket beside an instance lock file, or, where that path is too long for
// a socket, "@" and the abstract name (the lock's name and the user's number).
std::string RaiseSocketPath(const std::string& lockFilePath);

}  // namespace platform
