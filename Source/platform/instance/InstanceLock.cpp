/*
 * Detects another running copy by trying for an exclusive flock on a named file, and keeps the
 * descriptor open to keep the lock. False comes back both when the lock was taken and when it
 * could not be tried; Held tells these apart.
 */
#include "platform/instance/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/report/Report.h"
#include "platform/paths/Folders.h"

namespace platform {

InstanceLock::~InstanceLock() { Release(); }

void InstanceLock::Release() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool InstanceLock::AnotherInstanceRunning(const std::string& name, const std::string& fallbackFolder) {
    // A repeated call first gives up the lock it holds.
    Release();
    std::string folder = RuntimeFolder();
    if (folder.empty()) {
        folder = fallbackFolder;
        CreatePrivateFolders(folder);
    }
    _filePath = folder + "/" + name + ".lock";
    // Close-on-exec: a browser started from the game must not keep the lock.
    int fd = ::open(_filePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        platform::ReportError("Instance", "Can't open the lock file " + _filePath + ": " + std::strerror(errno));
        return false;
    }
    int result;
    do {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        _fd = fd;
        return false;
    }
    // Saved because close may change errno.
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return true;
    platform::ReportError("Instance", "Can't lock " + _filePath + ": " + std::strerror(error));
    return false;
}

}  // namespace platform
