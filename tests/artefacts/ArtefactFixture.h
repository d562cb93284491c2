#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "RecordingRenderDevice.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Geometry.h"
#include "state/ISpyConstants.h"

// A working folder of its own (the catalogue's pictures are read from there), the log in a file of its own so
// that reports can be counted, and a render device that records instead of drawing.
struct ArtefactFixture : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDir work{dir.Path()};
    testing_support::ReportLog log;
    testing_support::RecordingRenderDevice device;

    // The shared constants are read from this test's folder.
    ArtefactFixture() {
        testing_support::CopyFixture("GameplayConst.xml", dir.Path());
        ISpyConstants::ReleaseCommon();
    }
    ~ArtefactFixture() override { ISpyConstants::ReleaseCommon(); }

    // An opaque picture of that size at a path below the working folder.
    void WritePicture(const std::string& path, int width, int height) {
        std::filesystem::create_directories(std::filesystem::path(dir / path).parent_path());
        picture_files::WritePng(dir / path, picture_files::Pattern(width, height, true), picture_files::PngKind::Rgba);
    }

    // The pictures of an artefact with the file prefix "pics/<id>_": whole, substrate, small, small substrate and
    // the elements (with small ones at half size when asked).
    void WriteArtefactPictures(const std::string& id, int width, int height, const std::vector<Point>& elementSizes,
                               bool smallElements) {
        const std::string prefix = "pics/" + id + "_";
        WritePicture(prefix + "full.png", width, height);
        WritePicture(prefix + "substr.png", width, height);
        WritePicture(prefix + "small.png", width * 56 / 141, height * 56 / 141);
        WritePicture(prefix + "smallSubstr.png", width * 56 / 141, height * 56 / 141);
        for (size_t k = 1; k <= elementSizes.size(); ++k) {
            const Point& size = elementSizes[k - 1];
            WritePicture(prefix + std::to_string(k) + ".png", size.x, size.y);
            if (smallElements) WritePicture(prefix + std::to_string(k) + "_small.png", size.x / 2, size.y / 2);
        }
    }

    int Draws() const { return static_cast<int>(const_cast<testing_support::RecordingRenderDevice&>(device).Device().Draws().size()); }
};
