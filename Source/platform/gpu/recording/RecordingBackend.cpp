/*
 * Records what a program asks of a graphics device instead of drawing it. Calls become lines of
 * text through Log, and draws that pass the checks are also kept with copies of their vertices and
 * of the device state at that moment. Textures and vertex buffers are plain memory; they share a
 * Live record of counts with their device, so the counts stay valid whichever is deleted first.
 * The backend owns the devices it creates: Release only marks one as released, and the backend's
 * destructor deletes it.
 */
#include "platform/gpu/recording/RecordingBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace platform {
namespace gpu {

namespace {

// Padded to eight digits, so 0xFF reads 000000ff and colours have one width in the record.
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace

// The constructor and destructor keep Live::textures at the number of textures in existence. The
// destructor is private, so outside code has to end a texture through Release.
class RecordingTexture : public Texture {
public:
    RecordingTexture(std::shared_ptr<RecordingDevice::Live> live, int w, int h, gpu::Format f)
        : _live(std::move(live)), _width(w), _height(h), _format(f), _pixels(static_cast<size_t>(w) * h * 4, 0) {
        ++_live->textures;
    }
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    gpu::Format Format() const override { return _format; }
    // Gives out the stored pixels themselves, so changes are in place at once and Unlock has
    // nothing to copy. Refused locks are not counted.
    bool Lock(LockedRect& out) override {
        if (_locked) return false;
        _locked = true;
        ++_live->textureLocks;
        out.pitch = _width * 4;
        out.bits = _pixels.data();
        return true;
    }
    void Unlock() override { _locked = false; }
    // Replaces the whole picture: what the caller does not supply becomes zero. For a 2x2 texture
    // of 16 bytes, 10 given bytes leave 6 zeros, and a null pointer clears it all.
    bool Write(const void* pixels, std::size_t bytes) override {
        if (_locked) return false;
        ++_live->textureWrites;
        const std::size_t kept = pixels ? std::min(bytes, _pixels.size()) : 0;
        if (kept > 0) std::memcpy(_pixels.data(), pixels, kept);
        std::fill(_pixels.begin() + static_cast<std::ptrdiff_t>(kept), _pixels.end(), std::uint8_t(0));
        return true;
    }
    void Release() override { delete this; }

private:
    ~RecordingTexture() override { --_live->textures; }

    std::shared_ptr<RecordingDevice::Live> _live;
    int _width, _height;
    gpu::Format _format;
    std::vector<std::uint8_t> _pixels;
    bool _locked = false;
};

// Counted in Live::buffers in the same way as textures, and also ended only through Release.
class RecordingVertexBuffer : public VertexBuffer {
public:
    RecordingVertexBuffer(std::shared_ptr<RecordingDevice::Live> live, int bytes, std::uint32_t fvf)
        : _live(std::move(live)), _format(fvf), _data(static_cast<size_t>(bytes), 0) {
        ++_live->buffers;
    }
    int Size() const override { return static_cast<int>(_data.size()); }
    std::uint32_t VertexFormat() const override { return _format; }
    void* Lock(int offset, int size) override {
        // An offset equal to Size() is allowed and leaves zero bytes to use.
        if (_locked || offset < 0 || size < 0 || offset > Size()) return nullptr;
        if (size == 0) size = Size() - offset;
        // Compared by subtraction, because offset + size could overflow an int. With 100 bytes and
        // offset 60, size 40 fits and 41 gives null.
        if (size > Size() - offset) return nullptr;
        _locked = true;
        return _data.data() + offset;
    }
    void Unlock() override { _locked = false; }
    void Release() override { delete this; }
    const std::uint8_t* Data() const { return _data.data(); }

private:
    ~RecordingVertexBuffer() override { --_live->buffers; }

    std::shared_ptr<RecordingDevice::Live> _live;
    std::uint32_t _format;
    std::vector<std::uint8_t> _data;
    bool _locked = false;
};

RecordingDevice::RecordingDevice(const PresentParameters& params) {
    _params = params;
    _state.SetDefaults(params);
}

// Reports whatever loss is being simulated until Reset puts the value back to Ok.
Result RecordingDevice::TestCooperativeLevel() { return _simulatedLoss; }

// State goes back to the defaults for the new parameters, so callers must set theirs again. The
// record and the live counts are kept, and the call always succeeds.
Result RecordingDevice::Reset(const PresentParameters& params) {
    Log("Reset " + std::to_string(params.backBufferWidth) + " " + std::to_string(params.backBufferHeight) + " " +
        (params.windowed ? "windowed" : "fullscreen"));
    _params = params;
    _simulatedLoss = Result::Ok;
    _state.SetDefaults(params);
    return Result::Ok;
}

Result RecordingDevice::GetDeviceCaps(DeviceCaps& caps) {
    // The same limit that CreateTexture enforces.
    caps.maxTextureWidth = caps.maxTextureHeight = _maxTextureSize;
    return Result::Ok;
}

void RecordingDevice::Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) {
    std::ostringstream s;
    s << "Clear " << flags << " " << Hex(color) << " " << z << " " << stencil;
    Log(s.str());
}

void RecordingDevice::BeginScene() { Log("BeginScene"); }
void RecordingDevice::EndScene() { Log("EndScene"); }

void RecordingDevice::Present() {
    Log("Present");
    // Counted apart from the record, so ClearRecord does not set it back.
    ++_presents;
}

void RecordingDevice::SetTransform(TransformState which, const Matrix& matrix) {
    Device::SetTransform(which, matrix);
    // Only the kind of transform is logged, not the matrix.
    Log("SetTransform " + std::to_string(static_cast<int>(which)));
}

void RecordingDevice::SetViewport(const Viewport& v) {
    Device::SetViewport(v);
    // A stream writes floats in short form, such as 0.5, where std::to_string would give 0.500000.
    std::ostringstream s;
    s << "SetViewport " << v.x << " " << v.y << " " << v.width << " " << v.height << " " << v.minZ << " " << v.maxZ;
    Log(s.str());
}

void RecordingDevice::SetRenderState(RenderState state, std::uint32_t value) {
    Device::SetRenderState(state, value);
    Log("SetRenderState " + std::to_string(static_cast<int>(state)) + " " + std::to_string(value));
}

void RecordingDevice::SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) {
    Device::SetTextureStageState(stage, state, value);
    Log("SetTextureStageState " + std::to_string(stage) + " " + std::to_string(static_cast<int>(state)) + " " +
        std::to_string(value));
}

void RecordingDevice::SetTexture(int stage, Texture* texture) {
    Device::SetTexture(stage, texture);
    // Says only whether there is a texture: an address would differ from run to run and make
    // records hard to compare.
    Log("SetTexture " + std::to_string(stage) + (texture ? " texture" : " null"));
}

Texture* RecordingDevice::CreateTexture(int width, int height, gpu::Format format) {
    // Logged before the size check, so refused requests show up in the record as well.
    Log("CreateTexture " + std::to_string(width) + " " + std::to_string(height) + " " +
        std::to_string(static_cast<int>(format)));
    if (width <= 0 || height <= 0 || width > _maxTextureSize || height > _maxTextureSize) return nullptr;
    return new RecordingTexture(_live, width, height, format);
}

VertexBuffer* RecordingDevice::CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) {
    Log("CreateVertexBuffer " + std::to_string(bytes) + " " + std::to_string(vertexFormat));
    // An empty buffer is refused, but the request has been logged by then.
    if (bytes <= 0) return nullptr;
    return new RecordingVertexBuffer(_live, bytes, vertexFormat);
}

void RecordingDevice::SetVertexShader(std::uint32_t vertexFormat) {
    Device::SetVertexShader(vertexFormat);
    Log("SetVertexShader " + std::to_string(vertexFormat));
}

void RecordingDevice::SetStreamSource(int stream, VertexBuffer* buffer, int stride) {
    Device::SetStreamSource(stream, buffer, stride);
    Log("SetStreamSource " + std::to_string(stream) + " " + std::to_string(stride));
}

// The call is logged even when the draw is then dropped, so the list of calls can show more draws
// than _draws holds.
void RecordingDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
    Log("DrawPrimitive " + std::to_string(static_cast<int>(type)) + " " + std::to_string(startVertex) + " " +
        std::to_string(primitiveCount));
    // The cast relies on the buffer having come from CreateVertexBuffer above; another
    // VertexBuffer class would be misread.
    auto* buffer = static_cast<RecordingVertexBuffer*>(_state.streamSource);
    const int count = VertexCount(type, primitiveCount);
    const int stride = _state.streamStride;
    if (!buffer || count == 0 || startVertex < 0 || stride <= 0) return;
    // The range must end inside the buffer: start 4, 4 vertices and stride 24 need 8 * 24 = 192
    // bytes, and a buffer of exactly 192 passes.
    if (static_cast<long long>(startVertex + count) * stride > buffer->Size()) return;
    RecordedDraw d;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.stride = stride;
    d.fromBuffer = true;
    const std::uint8_t* first = buffer->Data() + static_cast<size_t>(startVertex) * stride;
    // Copied, so that later writes to the buffer or its release do not alter what was recorded.
    d.vertices.assign(first, first + static_cast<size_t>(count) * stride);
    // A snapshot, so later state changes do not reach it. Its stream source is a bare pointer and
    // does not keep the buffer alive.
    d.state = _state;
    _draws.push_back(std::move(d));
}

void RecordingDevice::DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) {
    Log("DrawPrimitiveUP " + std::to_string(static_cast<int>(type)) + " " + std::to_string(primitiveCount) + " " +
        std::to_string(stride));
    const int count = VertexCount(type, primitiveCount);
    // There is no size to check against: the caller must supply count * stride readable bytes.
    if (!vertices || count == 0 || stride <= 0) return;
    RecordedDraw d;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.stride = stride;
    const std::uint8_t* first = static_cast<const std::uint8_t*>(vertices);
    d.vertices.assign(first, first + static_cast<size_t>(count) * stride);
    d.state = _state;
    _draws.push_back(std::move(d));
    // Cleared after the snapshot, so the recorded draw still shows the earlier source. A
    // DrawPrimitive that follows is dropped until SetStreamSource is called again.
    _state.streamSource = nullptr;
    _state.streamStride = 0;
}

bool RecordingDevice::ReadBackBuffer(FrameImage& image) {
    // Nothing was drawn, so there is no picture; the image is emptied so that the caller is not
    // left with an old one.
    image = FrameImage();
    return false;
}

// The object stays alive, so its record can still be read afterwards.
void RecordingDevice::Release() {
    Log("Release");
    _released = true;
}

// Empties the two lists only; device state, live counts and the count of presents carry on.
void RecordingDevice::ClearRecord() {
    _calls.clear();
    _draws.clear();
}

RecordingBackend::RecordingBackend() {
    _desktop.width = 1024;
    _desktop.height = 768;
    _desktop.refreshRate = 60;
    _desktop.format = Format::X8R8G8B8;
    // The desktop mode is the only one offered, so index 0 succeeds and index 1 ends the
    // enumeration.
    _modes.push_back(_desktop);
}

RecordingBackend::RecordingBackend(const DisplayMode& desktop, const std::vector<DisplayMode>& modes)
    : _desktop(desktop), _modes(modes) {}

// Deletes released devices too, so pointers from CreateDevice must not be used after this.
RecordingBackend::~RecordingBackend() {
    for (RecordingDevice* d : _devices) delete d;
}

bool RecordingBackend::EnumAdapterModes(int index, DisplayMode& mode) {
    // False past the last mode lets a caller count up from 0 until it fails; mode is then left as
    // it was.
    if (index < 0 || index >= static_cast<int>(_modes.size())) return false;
    mode = _modes[index];
    return true;
}

Device* RecordingBackend::CreateDevice(Window* window, const PresentParameters& params) {
    // A simulated failure leaves no device behind. Otherwise each call adds a new one, and earlier
    // devices stay valid.
    if (_failCreate) return nullptr;
    auto* d = new RecordingDevice(params);
    _devices.push_back(d);
    return d;
}

}  // namespace gpu
}  // namespace platform
