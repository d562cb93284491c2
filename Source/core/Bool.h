#pragma once

#include <string>

// True for exactly "true" or "1": how data files and settings write a switch.
bool StringIsTrue(const std::string& text);

// Strict: "true" or "false"; anything else is reported and gives false.
bool ParseBool(const std::string& text);
