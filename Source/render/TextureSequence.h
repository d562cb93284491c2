#pragma once

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;
class TiXmlElement;

// A numbered series of picture files, one RectangleTexture per frame: path + prefix
// + the number (two digits below 10) + "." + format.
class TextureSequence {
public:
    TextureSequence(const TextureSequence&) = delete;
    TextureSequence& operator=(const TextureSequence&) = delete;
    ~TextureSequence();

    // An element of the resource section "FrameAnimations": "path", "prefix",
    // "format" and "keys" (the count) required, "start" (0) and "step" (1)
    // optional. The frames are made empty; nothing is loaded. Null (logged)
    // without a required attribute or with a count out of range.
    static std::unique_ptr<TextureSequence> CreateFromXml(const TiXmlElement* element);

    // Loads, pads and uploads every frame (its own pixel copy freed); after a
    // Release the frames are made again first.
    void Load();
    // Releases and deletes every frame.
    void Release();

    std::string FileName(int index) const;
    int Count() const { return _count; }
    // Null past the end or after Release.
    RectangleTexture* Frame(int index) const;

private:
    TextureSequence() = default;
    void MakeFrames();

    std::vector<RectangleTexture*> _frames;
    std::string _path;
    std::string _prefix;
    std::string _format;
    int _start = 0;
    int _step = 1;
    int _count = 0;
};
