#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Log.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/RenderDevice.h"

// A render device over the recording back end, registered as the program's
// one, with the log going to a fresh file so that reports can be read back.
class RecordingRender : public ::testing::Test {
protected:
    void SetUp() override { Start(new platform::gpu::RecordingBackend(), 800, 600); }

    void Start(platform::gpu::RecordingBackend* backend, int width, int height, bool windowed = true) {
        ClearLog();
        this->backend = backend;
        render.reset(new RenderDevice(backend));
        render->SetStartWindowed(windowed);
        SetTheRenderDevice(render.get());
        ASSERT_TRUE(render->Init(nullptr, width, height));
        device = backend->LastDevice();
        device->ClearRecord();
    }

    void TearDown() override {
        SetTheRenderDevice(nullptr);
        render.reset();
        reports.reset();
    }

    // Whether the assertion reporter (or an error entry) named this text since the last ClearLog.
    bool Reported(const std::string& text) const {
        return reports->Text().find(Log::EscapeHtml(text)) != std::string::npos;
    }
    void ClearLog() {
        reports.reset();
        reports.reset(new ReportLog());
    }

    std::unique_ptr<ReportLog> reports;
    platform::gpu::RecordingBackend* backend = nullptr;
    platform::gpu::RecordingDevice* device = nullptr;
    std::unique_ptr<RenderDevice> render;
};
