/*
 * Replaces a file by way of a temporary one and keeps the previous version as a backup.
 * WriteFileAtomically writes and flushes the temporary file, moves the old file to the backup
 * name, moves the new one into place and then syncs the folder. Between the two renames only the
 * backup exists, which is one case ReadFileOrBackup covers by trying it second. A write cut short
 * leaves its temporary file behind for RemoveUnfinishedWrites to delete.
 */
#include "platform/paths/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/report/Report.h"

namespace platform {

namespace {

void LogWriteFailure(const std::string& path, const char* step, int error) {
    platform::ReportError("File", "Can't write " + path + " (" + step + "): " + std::strerror(error));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    // write may take only part of the data, so each round goes on from what is done.
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Renames are only durable once the folder itself reaches the disk.
void SyncFolder(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Missing is kept apart because ReadFileOrBackup does not log it, unlike Unreadable.
enum class ReadResult { Missing, Unreadable, Read };

ReadResult ReadWhole(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::Unreadable;
    }
    std::vector<char> chunk(65536);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        // The limit is tested again here because the file may have grown since fstat. Content over
        // the limit is dropped whole, not cut.
        if (n < 0 || out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(chunk.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool Usable(ReadResult result, const std::string& content, const ContentCheck& isUsable) {
    return result == ReadResult::Read && (!isUsable || isUsable(content));
}

}  // namespace

std::string BackupPath(const std::string& path) { return path + ".bak"; }

namespace {

const char kTempMark[] = ".tmp";
// mkostemp's "XXXXXX".
constexpr size_t kTempSuffixLength = 6;

std::string TempTemplate(const std::string& path) { return path + kTempMark + std::string(kTempSuffixLength, 'X'); }

// In "save.dat.tmpAb12Cd" the last 6 characters are mkostemp's and the 4 before them must be
// ".tmp". At least one character has to come before the mark.
bool IsUnfinishedWrite(const std::string& name) {
    const size_t mark = sizeof kTempMark - 1;
    return name.size() > mark + kTempSuffixLength &&
           name.compare(name.size() - kTempSuffixLength - mark, mark, kTempMark) == 0;
}

}  // namespace

int RemoveUnfinishedWrites(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsUnfinishedWrite(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link or folder with a matching name is left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            platform::ReportNote("Removed the unfinished write " + path);
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
    struct stat st;
    // stat follows links, so a link to a folder is refused too; a path that does not exist passes.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        LogWriteFailure(path, "not a file", EISDIR);
        return false;
    }
    // lstat looks at the name itself, as rename does: a link would be moved to the backup name,
    // not its target.
    bool hadOld = ::lstat(path.c_str(), &st) == 0;

    std::string temp = TempTemplate(path);
    // Fills in the X's within temp, so temp then holds the real name. It lies beside the target
    // because rename cannot cross file systems.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        LogWriteFailure(path, "temporary file", errno);
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(fd, content))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "flush";
    // Taken before close can change errno; it matters only if step is set.
    int error = errno;
    // close stands first in the condition so that it runs even after a failed write, whose step
    // and error are then kept.
    if (::close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    // The game and the screensaver may save the same file: when the other one
    // has just moved the old version away, there is nothing left to keep.
    if (!step && hadOld && ::rename(path.c_str(), BackupPath(path).c_str()) != 0 && errno != ENOENT) {
        step = "backup";
        error = errno;
    }
    // rename replaces its target in one step, so a reader of this path never meets half-written
    // content.
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "rename";
        error = errno;
        // Put the old version back where the game looks first.
        if (hadOld) ::rename(BackupPath(path).c_str(), path.c_str());
    }
    // Failures from the write onwards end here, so the temporary file does not stay behind.
    if (step) {
        ::unlink(temp.c_str());
        LogWriteFailure(path, step, error);
        return false;
    }
    SyncFolder(path);
    return true;
}

ReadSource ReadFileOrBackup(const std::string& path, std::string& out, const ContentCheck& isUsable,
                            size_t maxBytes) {
    // out serves as the buffer for both attempts; reading the backup first clears what the main
    // file left.
    ReadResult main = ReadWhole(path, out, maxBytes);
    if (Usable(main, out, isUsable)) return ReadSource::Main;
    if (main != ReadResult::Missing) platform::ReportError("File", "Broken or unreadable file " + path);

    std::string backup = BackupPath(path);
    ReadResult kept = ReadWhole(backup, out, maxBytes);
    if (Usable(kept, out, isUsable)) {
        platform::ReportNote("Using the backup " + backup);
        return ReadSource::Backup;
    }
    if (kept != ReadResult::Missing) platform::ReportError("File", "Broken or unreadable file " + backup);
    // Content the check turned down may still be in out, so None always comes with an empty
    // string.
    out.clear();
    return ReadSource::None;
}

}  // namespace platform
