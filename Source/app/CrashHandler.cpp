/*
 * Turns a fatal signal or an uncaught C++ exception into one log report, then ends the process by
 * a signal. Install records where the calling thread's stack ends and sets both handlers. OnSignal
 * and OnTerminate share g_reporting, so the first to run writes the report and a later one goes
 * straight to EndWith. KindOfSignal, Text and AddressText keep no state and work out the report's
 * words.
 */
#include "app/CrashHandler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <unistd.h>

#include "core/Log.h"

namespace CrashHandler {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A stack overflow leaves no stack to report on: the handler runs on this one.
alignas(16) char g_alternateStack[64 * 1024];
std::uintptr_t g_stackLow = 0;
volatile std::sig_atomic_t g_reporting = 0;

// Reads the stack of the calling thread. On failure g_stackLow stays 0, and KindOfSignal then
// takes every SIGSEGV for an access violation.
void RecordMainStack() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* address = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &address, &size) == 0) g_stackLow = reinterpret_cast<std::uintptr_t>(address);
    pthread_attr_destroy(&attr);
}

// Restores the default action and raises the signal again, so that the parent process sees a death
// by that signal and not an ordinary exit.
void EndWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // A signal is blocked while its handler runs; raised without this it would stay pending.
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    std::raise(signal);
    // Reached only when the raise did not end the process: SIGSEGV, 11, would give 139.
    _exit(128 + signal);
}

void OnSignal(int signal, siginfo_t* info, void*) {
    if (!g_reporting) {
        g_reporting = 1;
        static const char kCaption[] = "Unhandled exception\n";
        ssize_t ignored = write(STDERR_FILENO, kCaption, sizeof kCaption - 1);
        (void)ignored;
        std::uintptr_t address = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
        int code = info ? info->si_code : 0;
        // si_code is reported as the flags, the signal number as the code. The cast shows a
        // negative si_code as a large number: -6 becomes 4294967290.
        WriteReport(KindOfSignal(signal, code, address, g_stackLow, 1024 * 1024), address,
                    static_cast<unsigned>(code), static_cast<unsigned>(signal));
    }
    EndWith(signal);
}

void OnTerminate() {
    if (!g_reporting) {
        g_reporting = 1;
        std::fputs("Unhandled exception\n", stderr);
        WriteReport(Unhandled, 0, 0, 0);
    }
    EndWith(SIGABRT);
}

}  // namespace

void Install() {
    RecordMainStack();
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

Kind KindOfSignal(int signal, int code, std::uintptr_t faultAddress, std::uintptr_t stackLow, std::size_t guardBytes) {
    switch (signal) {
        case SIGSEGV:
            // The second test keeps the unsigned subtraction from wrapping. With stackLow
            // 0x7000000 a fault at 0x6FFF000 lies 4096 bytes below, within the 1 MiB OnSignal
            // passes: an overflow.
            if (stackLow != 0 && faultAddress < stackLow && stackLow - faultAddress <= guardBytes) return StackOverflow;
            return AccessViolation;
        case SIGBUS:
            return InPageError;
        case SIGFPE:
            return code == FPE_INTDIV ? DivideByZero : Unhandled;
        default:
            return Unhandled;
    }
}

const char* Text(Kind kind) {
    switch (kind) {
        case AccessViolation: return "Access violation!";
        case InPageError: return "In page error!";
        case DivideByZero: return "Divide by zero!";
        case StackOverflow: return "Stack overflow!";
        case Unhandled: break;
    }
    return "Unhandled exception!";
}

std::string AddressText(std::uintptr_t address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%08llX", static_cast<unsigned long long>(address));
    return buffer;
}

void WriteReport(Kind kind, std::uintptr_t address, unsigned flags, unsigned code) {
    Log::WriteError("FATAL ERROR", Text(kind));
    Log::WriteLine("Exception information");
    Log::WriteLine("Exception adress : " + AddressText(address));
    Log::WriteLine("Exception flags : " + std::to_string(flags));
    Log::WriteLine("Exception code : " + std::to_string(code));
}

}  // namespace CrashHandler
