/*
 * Serves reads at any offset from an open regular file or a block of memory behind one interface.
 * Each read names its offset, so no position is kept between calls. ReadAt returns the bytes
 * delivered, fewer than asked when the range passes the end or a file read fails.
 */
#include "platform/video/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/DataFile.h"

namespace platform {
namespace video {

namespace {

class FileSource : public ByteSource {
public:
    // Takes over the descriptor and closes it when destroyed; a copy would close it twice, so
    // copying is deleted.
    FileSource(int fd, std::uint64_t size) : _fd(fd), _size(size) {}
    ~FileSource() override { ::close(_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return _size; }

    size_t ReadAt(std::uint64_t offset, void* out, size_t size) override {
        if (offset >= _size) return 0;
        // The check above keeps the subtraction from wrapping: 10 bytes at offset 95 of 100 become
        // 5.
        size = static_cast<size_t>(std::min<std::uint64_t>(size, _size - offset));
        size_t done = 0;
        while (done < size) {
            // pread may deliver less than asked, so the loop continues behind what has arrived.
            ssize_t n = ::pread(_fd, static_cast<char*>(out) + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file has shrunk since its size was taken; the bytes already read
            // still count.
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        return done;
    }

private:
    int _fd;
    std::uint64_t _size;
};

class BlockSource : public ByteSource {
public:
    explicit BlockSource(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    std::uint64_t Size() const override { return _bytes.size(); }

    size_t ReadAt(std::uint64_t offset, void* out, size_t size) override {
        if (offset >= _bytes.size()) return 0;
        size = static_cast<size_t>(std::min<std::uint64_t>(size, _bytes.size() - offset));
        std::memcpy(out, _bytes.data() + offset, size);
        return size;
    }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& name) {
    int fd = ::open(DataFilePath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(st.st_size));
}

std::unique_ptr<ByteSource> MemorySource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<BlockSource>(std::move(bytes));
}

}  // namespace video
}  // namespace platform
