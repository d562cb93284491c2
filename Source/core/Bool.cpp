/*
 * Both readings compare the whole text case-sensitively, so "True" or "1 " gives false.
 */
#include "core/Bool.h"

#include "core/Log.h"

bool StringIsTrue(const std::string& text) { return text == "true" || text == "1"; }

bool ParseBool(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    Assert(false);
    return false;
}
