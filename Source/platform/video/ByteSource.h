#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace video {

// Where a clip's bytes come from: a file of the game folder, read as the decoder goes, or a block in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to size bytes from offset; fewer at the end, 0 past it or on a read error.
    virtual size_t ReadAt(std::uint64_t offset, void* out, size_t size) = 0;
};

// Null when the file cannot be opened. The name goes through the game's data-file mapping ("\" to "/").
std::unique_ptr<ByteSource> OpenFileSource(const std::string& name);
std::unique_ptr<ByteSource> MemorySource(std::vector<std::uint8_t> bytes);

}  // namespace video
}  // namespace platform
