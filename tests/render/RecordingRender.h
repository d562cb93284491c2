#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingRenderDevice.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/RenderDevice.h"

// The shared recording render device as a test fixture, with the log going to a fresh file so that reports
// can be read back.
class RecordingRender : public ::testing::Test {
protected:
    void SetUp() override { Start(new platform::gpu::RecordingBackend(), 800, 600); }

    void Start(platform::gpu::RecordingBackend* backend, int width, int height, bool windowed = true) {
        ClearLog();
        _recording.reset();
        _recording.reset(new testing_support::RecordingRenderDevice(width, height, windowed, backend));
        this->backend = backend;
        render = &_recording->Render();
        ASSERT_TRUE(_recording->Ready());
        device = &_recording->Device();
        device->ClearRecord();
    }

    void TearDown() override {
        _recording.reset();
        render = nullptr;
        reports.reset();
    }

    // Whether the assertion reporter (or an error entry) named this text since the last ClearLog.
    bool Reported(const std::string& text) const {
        return testing_support::CountMentions(reports->Entries(), text) > 0;
    }
    void ClearLog() {
        reports.reset();
        reports.reset(new testing_support::ReportLog());
    }

    std::unique_ptr<testing_support::ReportLog> reports;
    platform::gpu::RecordingBackend* backend = nullptr;
    platform::gpu::RecordingDevice* device = nullptr;
    RenderDevice* render = nullptr;

private:
    std::unique_ptr<testing_support::RecordingRenderDevice> _recording;
};
