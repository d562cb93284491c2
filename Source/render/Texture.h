#pragma once

#include <string>

#include "render/ImageInfo.h"

class TiXmlElement;

namespace platform {
namespace gpu {
class Texture;
}
}  // namespace platform

// A picture uploaded to the device, with the settings its bind applies:
// filter (0 point, 1 bilinear), address mode (0 wrap, 1 clamp) and colour mode
// (0 texture colour + vertex colour, 1 texture colour x vertex colour).
class Texture {
public:
    Texture() = default;
    // The copy names the same device texture (its owner releases it once) and
    // gets its own copy of any pixel copy.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    // Frees the own pixel copy; the device texture is the owner's to release first.
    virtual ~Texture();

    // Creates the device texture from the shared pixel buffer, which holds this picture.
    void Upload();
    void Release();

    static void Bind(const Texture* texture);
    // The texture gives only alpha; the colour is the current vertex colour.
    static void BindAlpha(const Texture* texture);

    // A "texture" element of the resource XML; null without a "path".
    static Texture* CreateFromXml(const TiXmlElement* element);

    std::string name;
    platform::gpu::Texture* _texture = nullptr;
    int _filter = 0;
    int _addressMode = 0;
    int _colorMode = 1;
    ImageInfo _image;
    // Which binds have told that this texture was never uploaded: each tells
    // once, not in every frame that draws it, until the next upload.
    mutable unsigned _reportedBinds = 0;
    // A shared picture of the resource manager whose device data wait for its
    // first bind (the manager clears it when it makes or drops them).
    bool _uploadPending = false;
};
