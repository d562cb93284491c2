#pragma once

#include <string>

// A text from outside (a player's name) turned into one file name that stays in the folder it is put in:
// letters, digits, "_" and "-" stand as they are, every other byte becomes "%" and two upper-case hex
// digits, so two different names never share a file. An empty name gives a fixed stand-in that no
// encoded name can equal; a very long one is cut and ends in a hash of the whole, to stay within what a
// file system accepts.
std::string SafeFileName(const std::string& text);
