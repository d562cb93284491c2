#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every harness of tests/fuzz shares. A harness is one file <Name>Fuzz.cpp that
// defines LLVMFuzzerTestOneInput and names its seeds in one comment line
//     // Seeds: <glob> [<glob> ...]
// with globs relative to the game folder (scripts/fuzz copies them into its corpus).
// A harness whose kind of file the game folder does not hold may make its seeds from the
// game folder itself, in LLVMFuzzerInitialize, into SeedDir().
namespace fuzz {

// Where scripts/fuzz gathers this harness's seeds before the run (ORVANDEL_FUZZ_SEEDS);
// empty when the harness runs on its own.
std::string SeedDir();

// The built game folder the harnesses read fonts, pictures and data from.
const std::string& GameDir();

// Once per process: a private scratch folder (also the user's data and config
// folders, so that nothing outside it is written), the log off, a render device
// over the recording back end, and the game's widget and controller types.
// The working folder becomes the game folder.
void Start();

// The scratch folder of this process.
const std::string& ScratchDir();
// Makes the scratch folder the working folder, for loaders that read fixed names from it.
void WorkInScratch();

// Writes the input to the scratch folder under that name and answers its path.
std::string WriteInput(const uint8_t* data, size_t size, const std::string& name);

// The game's own fonts and pictures, declared in its resource file (once).
void LoadGameResources();

// After each input: recorded draws, queued messages and controllers are let go, so
// that nothing grows from one input to the next.
void EndInput();

// Frames of the screen: updates, input events spread over the screen, and drawing.
void RunFrames(int frames);

}  // namespace fuzz
