#pragma once

#include <cstdint>
#include <string>

// The last word of a crashing program: the log gets a "FATAL ERROR" entry
// that says what went wrong and where, then the process ends.
namespace CrashHandler {

enum Kind { AccessViolation, InPageError, DivideByZero, StackOverflow, Unhandled };

// Installs the handler of uncaught C++ exceptions and of the fatal signals.
void Install();

// What a fatal signal means. The fault lies in the stack's guard area when
// it is at most guardBytes below the lowest address of the stack.
Kind KindOfSignal(int signal, int code, std::uintptr_t faultAddress, std::uintptr_t stackLow, std::size_t guardBytes);

// The entry's text: "Access violation!" ...
const char* Text(Kind kind);

// The "FATAL ERROR" entry and the lines that follow it.
void WriteReport(Kind kind, std::uintptr_t address, unsigned flags, unsigned code);

// The address as the report prints it: upper-case hexadecimal, at least eight digits.
std::string AddressText(std::uintptr_t address);

}  // namespace CrashHandler
