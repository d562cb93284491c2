/*
 * Finds the user's folders from environment variables, with the account database as the fallback
 * for the home folder, and creates or tests folders through direct system calls. Failure shows as
 * an empty string or false and nothing is reported here, so a caller must test a result before
 * appending to it. No answer is cached.
 */
#include "platform/paths/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // Relative values are invalid for the XDG variables and are ignored.
    if (!value || value[0] != '/') return std::string();
    return value;
}

std::string XdgFolder(const char* variable, const char* homeRelative) {
    std::string folder = AbsoluteEnv(variable);
    if (!folder.empty()) return folder;
    std::string home = HomeFolder();
    if (home.empty()) return std::string();
    // Avoids a doubled slash: "/home/a/" gives "/home/a/.local/share", and a home of "/" gives
    // "/.local/share".
    if (home.back() == '/') home.pop_back();
    return home + "/" + homeRelative;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit. The strings of the entry lie in this buffer, so
    // it must live until pw_dir is copied.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string RuntimeFolder() {
    std::string folder = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (folder.empty()) return folder;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return std::string();
    return folder;
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
        // incomplete and is read again with twice the room.
        if (static_cast<size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            if (slash == std::string::npos) return std::string();
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool CreatePrivateFolders(const std::string& path) {
    // Starting at 1 skips the leading slash: "/a/b" makes "/a" here and "/a/b" below. mkdir also
    // fails for a folder already there, so its results are ignored and IsFolder decides.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    if (!path.empty()) ::mkdir(path.c_str(), 0700);
    return IsFolder(path);
}

bool CanWriteIn(const std::string& folder) {
    if (folder.empty()) return false;
    std::string probe = folder + "/.write-test-XXXXXX";
    // mkstemp writes the real name into probe, which unlink needs.
    int fd = ::mkstemp(&probe[0]);
    if (fd < 0) return false;
    bool ok = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

bool MakeFolderPrivate(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    // Changing the open descriptor affects the very folder just checked, even if the path is
    // renamed meanwhile; 0755 becomes 0700.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
