#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "RecordingRender.h"
#include "core/Xml.h"

// A recording render device and a game folder of its own as the working folder.
class AnimationFixture : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        _oldCwd = cwd;
        ASSERT_EQ(::chdir(game.Path().c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(::chdir(_oldCwd.c_str()), 0);
        RecordingRender::TearDown();
    }

    // The first element of an XML text, kept alive by the fixture.
    const TiXmlElement* Element(const std::string& xml) {
        _doc.reset(new Xml::TiXmlDocument);
        _doc->Parse(xml.c_str());
        return _doc->RootElement();
    }

    testing_support::TempDir game;

private:
    std::string _oldCwd;
    std::unique_ptr<Xml::TiXmlDocument> _doc;
};
