#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "RecordingRender.h"
#include "TestFonts.h"
#include "render/FontFile.h"
#include "render/FontSet.h"

// A game folder of the test's own (the working folder while the test runs) over the recording device, and
// the pieces of the movie files the tests write.
class MovieFixture : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        ::mkdir((game / "video").c_str(), 0700);
        ::mkdir((game / "font").c_str(), 0700);
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
        Render::FontSet::Instance().Clear();
    }

    void TearDown() override {
        Render::FontSet::Instance().Clear();
        fonts.clear();
        cwd.reset();
        RecordingRender::TearDown();
    }

    void Write(const std::string& name, const std::string& text) { testing_support::WriteFile(game / name, text); }

    // A font of solid blocks, declared as the resource manager declares one.
    void DeclareBlockFont(const std::string& name, int height, const std::vector<test_fonts::GlyphSpec>& glyphs) {
        test_fonts::WriteBlockFont(game / "font", name, height, 0, glyphs);
        fonts.emplace_back(new FontFile());
        EXPECT_TRUE(fonts.back()->Load(name, false, 1.0f));
        render->AddFont(*fonts.back());
    }

    // A picture of one colour, w x h, written as a PNG of the game folder.
    void WritePicture(const std::string& name, int w, int h) {
        picture_files::Rgba picture{w, h, std::vector<std::uint8_t>(size_t(w) * h * 4, 200)};
        picture_files::WritePng(game / name, picture, picture_files::PngKind::Rgba);
    }

    // One key at frame 0 for every track, with the given values in place of the neutral ones.
    static std::string Tracks(const std::map<std::string, std::string>& keys = {}) {
        const char* names[] = {"x", "y", "centerX", "centerY", "xZoom", "yZoom", "alpha", "red", "green", "blue",
                               "angle"};
        const std::map<std::string, std::string> neutral = {{"xZoom", "1"}, {"yZoom", "1"}, {"alpha", "1"},
                                                            {"red", "1"},   {"green", "1"}, {"blue", "1"}};
        std::string xml;
        for (const char* name : names) {
            auto given = keys.find(name);
            if (given != keys.end() && given->second[0] == '<') {
                xml += "<" + std::string(name) + ">" + given->second + "</" + name + ">";
                continue;
            }
            std::string value = given != keys.end() ? given->second : (neutral.count(name) ? neutral.at(name) : "0");
            xml += "<" + std::string(name) + "><key t=\"0\" value=\"" + value +
                   "\" const=\"false\" linear=\"true\"/></" + name + ">";
        }
        return xml;
    }

    static std::string Key(int t, float value) {
        return "<key t=\"" + std::to_string(t) + "\" value=\"" + std::to_string(value) +
               "\" const=\"false\" linear=\"true\"/>";
    }

    // A movie over the rectangle (100, 60, 600, 480).
    static std::string Movie(float duration, int frameCount, const std::string& resources, const std::string& objects,
                             const std::string& script = "") {
        return "<movie duration=\"" + std::to_string(duration) + "\" x=\"100\" y=\"60\" width=\"600\" height=\"480\"" +
               " frameCount=\"" + std::to_string(frameCount) + "\"" +
               (script.empty() ? "" : " bindedLua=\"" + script + "\"") + "><Resources>" + resources +
               "</Resources><objects>" + objects + "</objects></movie>";
    }

    testing_support::TempDir game;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
    std::vector<std::unique_ptr<FontFile>> fonts;
};
