/*
 * Gives tests temporary folders, environment variables and a working folder that are put back when
 * the guarding object goes, plus small file helpers. The guards change state of the whole process,
 * so nested ones must end in reverse order.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the string must be writable and is the real path only
    // afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvandel-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    _path = tmpl;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value, bool unset) : _name(name) {
    const char* old = std::getenv(name.c_str());
    // Unset and empty are kept apart, so an absent variable is removed again and not left as "".
    _had = old != nullptr;
    if (_had) _old = old;
    if (unset)
        ::unsetenv(name.c_str());
    else
        ::setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (_had)
        ::setenv(_name.c_str(), _old.c_str(), 1);
    else
        ::unsetenv(_name.c_str());
}

ScopedWorkingDir::ScopedWorkingDir(const std::string& path) {
    std::error_code ec;
    _old = std::filesystem::current_path(ec).string();
    std::filesystem::current_path(path, ec);
    if (ec) throw std::runtime_error("can't work in " + path);
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ec;
    if (!_old.empty()) std::filesystem::current_path(_old, ec);
}

std::string ReadFile(const std::string& path) {
    // A file that can't be opened reads as "", the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string OutputDir() {
    std::filesystem::create_directories(ORVANDEL_TEST_OUTPUT);
    return ORVANDEL_TEST_OUTPUT;
}

std::string FixturePath(const std::string& relative) { return std::string(ORVANDEL_SOURCE_DIR) + "/tests/fixtures/" + relative; }

void CopyFixture(const std::string& relative, const std::string& folder) {
    const std::string from = FixturePath(relative);
    // Only the last part of the path is kept: "a/b.xml" lands as "b.xml" directly in the folder.
    WriteFile(folder + "/" + std::filesystem::path(from).filename().string(), ReadFile(from));
}

std::string TextCutBeforeHiddenTail(const std::string& head, const std::string& tail) {
    std::string text = head + '\xde' + 'X' + tail;
    // Shrinking writes the terminator over the "X" and leaves the tail where it was.
    text.resize(head.size() + 1);
    return text;
}

}  // namespace testing_support
