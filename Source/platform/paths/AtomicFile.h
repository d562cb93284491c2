#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Files the game writes itself (saved game, statistics, the registry file):
// a crash or a full disk in the middle of a save must never leave the player
// with a half-written file and nothing else.
namespace platform {

// Where the version before the last successful write is kept.
std::string BackupPath(const std::string& path);

// Writes the whole content to a temporary file beside `path`, flushes it to
// disk and renames it over `path`; the version it replaces becomes the backup.
// The folder must exist. A failure is logged, leaves `path` as it was and
// returns false.
bool WriteFileAtomically(const std::string& path, const std::string& content);

// A write cut off before its rename (the process killed) leaves its temporary file behind. Removes, in
// `folder` only, every regular file named as those are ("<name>.tmp" and six characters) and notes each
// one; returns how many went. Only for a process that knows no other writes there now.
int RemoveUnfinishedWrites(const std::string& folder);

// Decides whether a file's content can be used.
using ContentCheck = std::function<bool(const std::string& content)>;

enum class ReadSource { Main, Backup, None };

// Larger than any file the game writes; a bigger one is not ours.
constexpr size_t kMaxOwnFileBytes = 64u << 20;

// Reads `path`; when it is missing, unreadable, larger than maxBytes, no regular
// file or rejected by `isUsable`, reads its backup instead. None (and `out` empty)
// when neither can be used. A present but unusable file is logged.
ReadSource ReadFileOrBackup(const std::string& path, std::string& out, const ContentCheck& isUsable = {},
                            size_t maxBytes = kMaxOwnFileBytes);

}  // namespace platform
