#pragma once

#include <string>

namespace platform {

// Keeps the game to one running copy: an advisory lock on a file in the
// user's runtime folder (else in a fallback folder). The lock goes with the
// process, so a crashed copy never blocks the next start.
class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` and holds it for the object's lifetime.
    // True only when another process holds it already. A lock that cannot be
    // made at all is logged and counts as no other copy, so the game still runs.
    bool AnotherInstanceRunning(const std::string& name, const std::string& fallbackFolder);

    bool Held() const { return _fd >= 0; }
    const std::string& FilePath() const { return _filePath; }

private:
    void Release();

    int _fd = -1;
    std::string _filePath;
};

}  // namespace platform
