/*
 * Signals are first sorted into kinds by a plain function fed with made-up addresses, so no real
 * fault is needed there. The death tests then crash for real inside the child process of
 * EXPECT_EXIT, which opens the log before it installs the handler. The parent checks the signal
 * that ended the child and its error output, then reads the log file the child left behind.
 */
#include "app/CrashHandler.h"

#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

#include "TestSupport.h"
#include "core/Log.h"

using namespace testing_support;

namespace {

TEST(CrashHandler, SignalsMeanWhatTheReportSays) {
    // The lowest address of an imagined stack. A missing page counts as overflow up to 4096 * 256
    // = 1048576 bytes below it, that distance included; one byte further down is an ordinary
    // access violation again.
    const std::uintptr_t stackLow = 0x7f0000000000;
    struct Case {
        int signal;
        int code;
        std::uintptr_t address;
        CrashHandler::Kind kind;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x10, CrashHandler::AccessViolation},
        {SIGSEGV, SEGV_MAPERR, stackLow - 8, CrashHandler::StackOverflow},
        {SIGSEGV, SEGV_MAPERR, stackLow - 4096 * 256, CrashHandler::StackOverflow},
        {SIGSEGV, SEGV_MAPERR, stackLow - 4096 * 256 - 1, CrashHandler::AccessViolation},
        {SIGSEGV, SEGV_ACCERR, stackLow + 16, CrashHandler::AccessViolation},
        {SIGBUS, BUS_ADRERR, 0x1000, CrashHandler::InPageError},
        {SIGFPE, FPE_INTDIV, 0x1000, CrashHandler::DivideByZero},
        {SIGFPE, FPE_FLTDIV, 0x1000, CrashHandler::Unhandled},
        {SIGILL, ILL_ILLOPC, 0x1000, CrashHandler::Unhandled},
        {SIGABRT, SI_TKILL, 0, CrashHandler::Unhandled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrashHandler::KindOfSignal(c.signal, c.code, c.address, stackLow, 4096 * 256), c.kind)
            << c.signal << " at " << c.address;
    }
    // Without a known stack nothing counts as an overflow.
    EXPECT_EQ(CrashHandler::KindOfSignal(SIGSEGV, SEGV_MAPERR, 8, 0, 4096), CrashHandler::AccessViolation);
}

TEST(CrashHandler, TextsAndAddress) {
    EXPECT_STREQ(CrashHandler::Text(CrashHandler::AccessViolation), "Access violation!");
    EXPECT_STREQ(CrashHandler::Text(CrashHandler::InPageError), "In page error!");
    EXPECT_STREQ(CrashHandler::Text(CrashHandler::DivideByZero), "Divide by zero!");
    EXPECT_STREQ(CrashHandler::Text(CrashHandler::StackOverflow), "Stack overflow!");
    EXPECT_STREQ(CrashHandler::Text(CrashHandler::Unhandled), "Unhandled exception!");
    // Upper-case hexadecimal, filled with zeros to eight digits; a longer address keeps all its
    // digits.
    EXPECT_EQ(CrashHandler::AddressText(0x1a2b), "00001A2B");
    EXPECT_EQ(CrashHandler::AddressText(0x7f00deadbeef), "7F00DEADBEEF");
}

// The log's path is built from dir, so dir has to be declared first.
struct CrashDeathTest : ::testing::Test {
    TempDir dir;
    std::string log = dir / "log.htm";
    void TearDown() override { Log::Init(""); }
    std::string LogText() const { return ReadFile(log); }
};

void Throw() { throw std::runtime_error("lost"); }
// Nothing may catch what leaves here: the exception goes straight to the terminate handler.
void CallWithoutHandler(void (*f)()) noexcept { f(); }

// Each level holds at least 512 bytes, and pad is read after the inner call returns, so the
// recursion can't be turned into a loop. Starting from 0, n only grows and the early return isn't
// taken before the stack runs out.
int Deeper(int n) {
    volatile char pad[512];
    pad[0] = static_cast<char>(n);
    if (n < 0) return 0;
    return Deeper(n + 1) + pad[0];
}

TEST_F(CrashDeathTest, AccessViolationIsLoggedAndEndsTheProcess) {
    EXPECT_EXIT(
        {
            Log::Init(log);
            CrashHandler::Install();
            volatile int* bad = reinterpret_cast<int*>(16);
            *bad = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), "Unhandled exception");
    std::string text = LogText();
    EXPECT_NE(text.find("FATAL ERROR : </B></Font><Font Size = 1 Color = Black Face = Verdana>Access violation!"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Exception information"), std::string::npos);
    // The address is the target of the bad write, 16, in its eight-digit form.
    EXPECT_NE(text.find("Exception adress : 00000010"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception code : " + std::to_string(SIGSEGV)), std::string::npos);
}

TEST_F(CrashDeathTest, UncaughtExceptionIsLogged) {
    // The exception can't leave the noexcept function, so terminate runs and abort raises SIGABRT.
    EXPECT_EXIT(
        {
            Log::Init(log);
            CrashHandler::Install();
            CallWithoutHandler(Throw);
        },
        ::testing::KilledBySignal(SIGABRT), "Unhandled exception");
    std::string text = LogText();
    EXPECT_NE(text.find(">Unhandled exception!"), std::string::npos) << text;
    EXPECT_NE(text.find("Exception flags : 0"), std::string::npos);
}

TEST_F(CrashDeathTest, StackOverflowIsToldApart) {
    EXPECT_EXIT(
        {
            Log::Init(log);
            CrashHandler::Install();
            Deeper(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "Unhandled exception");
    // The bad write above dies by SIGSEGV too, so only the logged text separates the two. With the
    // normal stack used up, the handler can run only on an alternate one.
    EXPECT_NE(LogText().find(">Stack overflow!"), std::string::npos) << LogText();
}

}  // namespace
