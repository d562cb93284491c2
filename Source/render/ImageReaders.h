#pragma once

#include <string>

#include "render/ImageInfo.h"

// The format readers behind ImageLoader. Each decodes into the shared pixel buffer
// (rows bottom-up, blue, green, red, alpha) and on success sets the record's width,
// height and components (4); alphaChannel is the caller's. On failure the record and
// the pixel buffer stay as they were and the failure is logged, except a file that
// does not open, which the PNG and TGA readers leave to their caller.
namespace ImageReaders {

// No side of a picture we load is longer.
constexpr int kMaxPictureSide = 16384;

bool LoadPng(const std::string& fileName, ImageInfo& info);
bool LoadTga(const std::string& fileName, ImageInfo& info);
bool LoadJpeg(const std::string& fileName, ImageInfo& info);
// A colour JPEG and a grey JPEG of the same size that holds the alpha channel.
bool LoadJpegPair(const std::string& colourFile, const std::string& alphaFile, ImageInfo& info);

// Header readers: nothing decoded, the record untouched on failure.
bool ReadPngSize(const std::string& fileName, int& width, int& height);
bool ReadTgaSize(const std::string& fileName, int& width, int& height);
// components as decoded before the four-channel expansion: 3 for colour, 1 for grey.
bool ReadJpegSize(const std::string& fileName, int& width, int& height, int& components);

// A size taken from a file is used only when the picture fits our limits; logged otherwise.
bool PictureSizeOk(const std::string& fileName, long long width, long long height);
void LogReadError(const std::string& fileName, const std::string& detail);

}  // namespace ImageReaders
