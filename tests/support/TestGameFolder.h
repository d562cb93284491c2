#pragma once

#include <string>

#include "TestSupport.h"

namespace testing_support {

// A fresh folder that is the game folder (the working folder) for the object's lifetime. The game reads only
// files inside its folder: the files a test's data files name are written here and named relative to it.
class TestGameFolder {
public:
    TestGameFolder() : _cwd(_dir.Path()) {}
    TestGameFolder(const TestGameFolder&) = delete;
    TestGameFolder& operator=(const TestGameFolder&) = delete;
    const std::string& Path() const { return _dir.Path(); }
    // Where a file of the game folder lies, for the test to write it.
    std::string operator/(const std::string& name) const { return _dir / name; }

private:
    TempDir _dir;
    ScopedWorkingDir _cwd;
};

}  // namespace testing_support
