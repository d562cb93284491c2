#pragma once

#include <cstddef>
#include <cstdint>

// The two process-wide buffers every picture passes through: a picture is decoded
// (or padded) into the pixel buffer and uploaded from there; the scratch buffer
// holds intermediate rows. They start at 4 MiB each and grow to the picture being
// made, so a big picture is loaded, never written past the end.
// One load, pad and upload sequence uses them at a time (main thread only).
namespace PixelBuffers {

constexpr size_t kInitialSize = 4194304;
// Larger pictures are refused: a file's header must not make us allocate without bound.
constexpr size_t kMaxSize = size_t(128) << 20;

// Called by the application before the window is created, and at shut-down.
void Allocate();
void Free();

// Allocated on first use when Allocate was not called.
uint8_t* Pixels();
size_t PixelsSize();
uint8_t* Scratch();
size_t ScratchSize();

// Make the buffer hold at least bytes, keeping its contents (new bytes are zero).
// False, logged, and the buffer unchanged when bytes exceeds kMaxSize.
// Growing moves the buffer: take Pixels() / Scratch() again afterwards.
bool ReservePixels(size_t bytes);
bool ReserveScratch(size_t bytes);

}  // namespace PixelBuffers
