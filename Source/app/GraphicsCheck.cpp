/*
 * Tests for OpenGL, although both messages speak of DirectX; a failure is logged before the
 * message box is shown.
 */
#include "app/GraphicsCheck.h"

#include "core/Log.h"
#include "platform/dialog/MessageBox.h"
#include "platform/gpu/Device.h"

bool CheckGraphicsVersion() {
    if (platform::gpu::IsOpenGLAvailable()) return true;
    Log::WriteError("DirectX Version:", "Required DirectX 8.0 or latest");
    platform::ShowMessageBox("Required DirectX 8.0 or latest", "DirectX Version:", true);
    return false;
}
