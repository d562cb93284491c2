#pragma once

#include <string>

namespace testing_support {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// Sets (or with unset=true removes) an environment variable for the object's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value, bool unset = false);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::string _old;
    bool _had;
};

// Makes the folder the working folder for the object's lifetime.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& path);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::string _old;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

// A folder kept after the run, for pictures and logs a person may look at.
std::string OutputDir();

// A file of tests/fixtures in the source tree.
std::string FixturePath(const std::string& relative);
// Copies that file into the folder under its own name.
void CopyFixture(const std::string& relative, const std::string& folder);

// A text whose last byte begins a two-byte UTF-8 character, with the bytes of tail lying just past its
// terminating zero in its own buffer. TinyXML steps over the cut character when handed that buffer and
// reads on into the tail; a reader that keeps to the text's bytes never sees it.
std::string TextCutBeforeHiddenTail(const std::string& head, const std::string& tail);

}  // namespace testing_support
