#pragma once

#include <list>
#include <string>
#include <vector>

#include "render/ResourceTable.h"

class Texture;
class RectangleTexture;
class BigTexture;
class FrameAnimation;
class TextureSequence;
class FontFile;
class Timer;
class TiXmlElement;

namespace Core {

// The shared pictures of the game under the identifiers of the resource files: textures, rectangle
// textures, big textures, animations and frame animations, plus the fonts. Everything a resource file
// declares is created when the file is read; device data exist only while a resource is uploaded, by its
// identifier or by one of its two groups. A rectangle texture that the file itself uploads ("upload") is
// read at its first bind or hit test instead, so that a start reads only what the first screen shows; an
// upload by identifier or group reads it at once. A font's page waits for its first use the same way.
// Samples and tracks go on to the sound system.
class ResourceManagerImpl {
public:
    ResourceManagerImpl();
    ResourceManagerImpl(const ResourceManagerImpl&) = delete;
    ResourceManagerImpl& operator=(const ResourceManagerImpl&) = delete;
    virtual ~ResourceManagerImpl();

    void LoadResourceFile(const std::string& fileName);

    // A rectangle texture named "#" + identifier; null (logged) when there is none.
    RectangleTexture* GetTexture(const std::string& id);
    // The same with linear filtering and clamped addressing switched on.
    RectangleTexture* GetTextureMarked(const std::string& id);
    // Bare identifiers; null (logged) when there is none.
    FrameAnimation* FindAnimation(const std::string& id);
    TextureSequence* FindFrameAnimation(const std::string& id);

    void UploadGroup(const std::string& name);
    void ReleaseGroup(const std::string& name);
    void UploadResource(const std::string& id);
    void ReleaseResource(const std::string& id);
    // The device data of a picture left for its first use, made now (a picture that cannot be read is
    // logged once and stays without them). Nothing for any other texture.
    void UploadPending(const Texture& texture);

    // The uploaded resources, to the log.
    void WriteInfo();
    // Frees every resource; once, at shut-down, while the render device still exists.
    void Release();

    // The groups with at least one uploaded rectangle texture, sorted (the developer overlay lists them).
    std::vector<std::string> UploadedTextureGroups() const;

    // The application's frame timer: it stands still while groups and single resources load, so that
    // the load does not become the next frame's step.
    void SetTimer(Timer* timer) { _timer = timer; }

    template <class T>
    using Table = Render::ResourceTable<T>;

    const Table<Texture>& Textures() const { return _textureTable; }
    const Table<RectangleTexture>& Textures2D() const { return _texture2DTable; }
    const Table<TextureSequence>& FrameAnimations() const { return _frameAnimationTable; }
    const Table<FrameAnimation>& Animations() const { return _animationTable; }
    const Table<BigTexture>& BigTextures() const { return _bigTextureTable; }
    const std::list<FontFile*>& FontFiles() const { return _fontFiles; }

private:
    void ReadAnimations(const std::string& fileName, const TiXmlElement* root);
    template <class T>
    T* FindResource(const Table<T>& table, const std::string& id);
    // The tables that groups and identifiers upload and release, in the order they are walked.
    template <class F>
    void ForEachPictureTable(F&& visit);

    Table<Texture> _textureTable;
    Table<RectangleTexture> _texture2DTable;
    Table<TextureSequence> _frameAnimationTable;
    Table<FrameAnimation> _animationTable;  // never uploaded or released by name or group
    Table<BigTexture> _bigTextureTable;
    std::list<FontFile*> _fontFiles;
    Timer* _timer = nullptr;
};

extern ResourceManagerImpl resourceManager;

}  // namespace Core
