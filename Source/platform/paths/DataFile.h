#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The game's data names use "\" as on Windows; every data-file open maps them here.
std::string DataFilePath(const std::string& name);

FILE* OpenDataFile(const std::string& name, const char* mode);

// Reads a whole data file; false (and out emptied) when it cannot be read.
bool ReadDataFile(const std::string& name, std::vector<unsigned char>& out);
bool ReadDataFile(const std::string& name, std::string& out);

bool DataFileExists(const std::string& name);

}  // namespace platform
