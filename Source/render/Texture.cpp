/*
 * Sends a picture from the shared pixel buffer to the device and sets up texture stage 0 for
 * drawing with it. Upload reads PixelBuffers, not the pixels _image may own, so the buffer must
 * still hold this picture when it runs. Both binds go through BindStage, which first lets a
 * pending upload happen and then makes the texture current; stage states are written only after
 * that. These states outlast a bind, so what one bind leaves is what the next starts from.
 */
#include "render/Texture.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/Xml.h"
#include "platform/gpu/Device.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

namespace gpu = platform::gpu;

namespace {

// The caller owns the new block. The width is widened to size_t first, so the product is not
// computed in int: 64x32 with 4 components gives 8192 bytes.
uint8_t* CopyPixels(const ImageInfo& image) {
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.components <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(image.width) * image.height * image.components;
    uint8_t* copy = new uint8_t[bytes];
    std::memcpy(copy, image.pixels, bytes);
    return copy;
}

}  // namespace

// _reportedBinds and _uploadPending are not carried over: the copy starts with 0 and false.
Texture::Texture(const Texture& other)
    : name(other.name),
      _texture(other._texture),
      _filter(other._filter),
      _addressMode(other._addressMode),
      _colorMode(other._colorMode),
      _image(other._image) {
    // Two owners of one pixel block would free it twice.
    _image.pixels = CopyPixels(other._image);
}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    // Must come before _image is overwritten, or the old block would be lost; the self check above
    // keeps it from freeing the source's pixels. The old device texture is not released here.
    _image.FreePixels();
    name = other.name;
    _texture = other._texture;
    _filter = other._filter;
    _addressMode = other._addressMode;
    _colorMode = other._colorMode;
    _image = other._image;
    _image.pixels = CopyPixels(other._image);
    return *this;
}

Texture::~Texture() { _image.FreePixels(); }

// Without a device nothing changes, and a texture made earlier stays.
void Texture::Upload() {
    gpu::Device* device = TheRenderDevice().GetDevice();
    if (!device) return;
    // Uploading again replaces the old device texture instead of losing it.
    Release();
    _reportedBinds = 0;
    _texture = device->CreateTexture(_image.width, _image.height,
                                     _image.alphaChannel ? gpu::Format::A8R8G8B8 : gpu::Format::X8R8G8B8);
    if (!_texture) {
        Log::WriteError("Texture", "CreateTexture failed: " + name + " " + std::to_string(_image.width) + "x" +
                                       std::to_string(_image.height));
        return;
    }
    // One block, never more than either side holds; sent straight from the pixel buffer.
    size_t bytes = static_cast<size_t>(_image.width) * _image.height * std::max(0, _image.components);
    // Both formats take four bytes a pixel, so a larger component count must not raise the total:
    // 256x128 sends at most 131072 bytes.
    bytes = std::min(bytes, static_cast<size_t>(_image.width) * _image.height * 4);
    bytes = std::min(bytes, PixelBuffers::PixelsSize());
    if (!_texture->Write(PixelBuffers::Pixels(), bytes)) {
        Log::ErrorOnce("texture upload", name, "Texture",
                       "Upload failed: " + name + " " + std::to_string(_image.width) + "x" +
                           std::to_string(_image.height));
    }
}

// Clearing the pointer makes a second call do nothing and lets the binds see that no device
// texture is left.
void Texture::Release() {
    if (_texture) {
        _texture->Release();
        _texture = nullptr;
    }
}

namespace {

// What both binds begin with: the texture on stage 0, or the report that it was never uploaded.
gpu::Device* BindStage(const Texture* texture, const char* title, unsigned bindBit) {
    RenderDevice& render = TheRenderDevice();
    // The null result also tells the caller to stop before it reads the texture's settings.
    if (!texture) {
        render.SetCurrentTexture(nullptr);
        return nullptr;
    }
    // A picture the first screen does not show is read only when something first draws it.
    if (texture->_uploadPending) Core::resourceManager.UploadPending(*texture);
    // Bind passes bit 1 and BindAlpha bit 2, so each reports on its own; once both have, the mask
    // is 3 and neither reports again until Upload clears it.
    if (!texture->_texture && !(texture->_reportedBinds & bindBit)) {
        texture->_reportedBinds |= bindBit;
        Log::WriteError(title, "Не вызван Upload текстуры #" + texture->name);
    }
    // Set even when null, so that the previously bound texture does not stay current.
    render.SetCurrentTexture(texture->_texture);
    return render.GetDevice();
}

}  // namespace

void Texture::Bind(const Texture* texture) {
    gpu::Device* device = BindStage(texture, "Ошибка Bind", 1u);
    if (!device) return;
    switch (texture->_addressMode) {
    case 1:
        device->SetTextureStageState(0, gpu::TextureStageState::AddressU, gpu::AddressClamp);
        device->SetTextureStageState(0, gpu::TextureStageState::AddressV, gpu::AddressClamp);
        break;
    case 0:
        device->SetTextureStageState(0, gpu::TextureStageState::AddressU, gpu::AddressWrap);
        device->SetTextureStageState(0, gpu::TextureStageState::AddressV, gpu::AddressWrap);
        break;
    default: Assert(false); break;
    }
    switch (texture->_filter) {
    case 0:
        device->SetTextureStageState(0, gpu::TextureStageState::MagFilter, gpu::FilterPoint);
        device->SetTextureStageState(0, gpu::TextureStageState::MinFilter, gpu::FilterPoint);
        break;
    case 1:
        device->SetTextureStageState(0, gpu::TextureStageState::MagFilter, gpu::FilterLinear);
        device->SetTextureStageState(0, gpu::TextureStageState::MinFilter, gpu::FilterLinear);
        break;
    default: Assert(false); break;
    }
    device->SetTextureStageState(0, gpu::TextureStageState::ColorArg1, gpu::ArgTexture);
    device->SetTextureStageState(0, gpu::TextureStageState::MipFilter, gpu::FilterNone);
    device->SetTextureStageState(0, gpu::TextureStageState::TextureTransformFlags, gpu::TransformCount2);
    device->SetTextureStageState(0, gpu::TextureStageState::AlphaOp, gpu::OpModulate);
    // With a texture channel of 100 and a vertex channel of 200, add saturates at 255 and modulate
    // gives about 78. So a black vertex colour leaves the picture unchanged under add, a white one
    // under modulate.
    switch (texture->_colorMode) {
    case 0: device->SetTextureStageState(0, gpu::TextureStageState::ColorOp, gpu::OpAdd); break;
    case 1: device->SetTextureStageState(0, gpu::TextureStageState::ColorOp, gpu::OpModulate); break;
    default: Assert(false); break;
    }
}

void Texture::BindAlpha(const Texture* texture) {
    gpu::Device* device = BindStage(texture, "Ошибка BindAlpha", 2u);
    if (!device) return;
    // Every filter value except 0 counts as linear here. The address mode is not set, so the one
    // from an earlier Bind stays in force.
    const std::uint32_t filter = texture->_filter == 0 ? gpu::FilterPoint : gpu::FilterLinear;
    device->SetTextureStageState(0, gpu::TextureStageState::MagFilter, filter);
    device->SetTextureStageState(0, gpu::TextureStageState::MinFilter, filter);
    device->SetTextureStageState(0, gpu::TextureStageState::ColorArg1, gpu::ArgDiffuse);
    // The colour must be the vertex colour itself: left to the last bind's
    // operation it would come out squared (modulate) or doubled (add).
    device->SetTextureStageState(0, gpu::TextureStageState::ColorOp, gpu::OpSelectArg1);
    device->SetTextureStageState(0, gpu::TextureStageState::MipFilter, gpu::FilterNone);
    device->SetTextureStageState(0, gpu::TextureStageState::TextureTransformFlags, gpu::TransformCount2);
    device->SetTextureStageState(0, gpu::TextureStageState::AlphaOp, gpu::OpModulate);
}

// The caller owns the result. "path" is only checked for presence: the name, the pixels and the
// upload are left to the caller.
Texture* Texture::CreateFromXml(const TiXmlElement* element) {
    if (!element || !element->Attribute("path")) return nullptr;
    Texture* texture = new Texture();
    const char* filter = element->Attribute("filter");
    // The comparison is case-sensitive: a missing attribute or "NEAREST" gives 0, anything else,
    // "nearest" included, gives 1.
    texture->_filter = (!filter || std::strcmp(filter, "NEAREST") == 0) ? 0 : 1;
    return texture;
}
