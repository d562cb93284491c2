#pragma once

#include <map>
#include <memory>
#include <string>

class RectangleTexture;
class TiXmlElement;

// The pictures one level file declares in its "Resources" element ("texture2D" with "id" and "path"),
// loaded with their hit masks and uploaded when the level is made, freed when it is released. Paths are
// the game folder's ("\" read as "/"); a path that would leave the folder (absolute, or with a "..") is
// refused with a log line, as are an element without "id" or "path", a repeated id (the first stays) and a
// picture that cannot be read. Whatever was refused is simply not there: GetTexture answers null.
class ISpyResourceManager {
public:
    explicit ISpyResourceManager(const TiXmlElement* resources);
    ISpyResourceManager(const ISpyResourceManager&) = delete;
    ISpyResourceManager& operator=(const ISpyResourceManager&) = delete;
    ~ISpyResourceManager();

    // The picture of that id (without "#"), not the caller's; null (reported once) when there is none.
    RectangleTexture* GetTexture(const std::string& id);
    bool HasTexture(const std::string& id) const { return _textures.count(id) != 0; }
    size_t Size() const { return _textures.size(); }
    // Frees every picture; the table ends empty.
    void Release();

private:
    void Add(const TiXmlElement* texture);

    std::map<std::string, std::unique_ptr<RectangleTexture>> _textures;
};
