/*
 * Builds a numbered row of frames from an XML element and loads or drops their pictures as a
 * group. Load may follow Release, because MakeFrames fills the list again up to _count. Pointers
 * handed out by Frame are dead after Release, which the destructor also calls.
 */
#include "render/TextureSequence.h"

#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RectangleTexture.h"

namespace {

// The count comes from a file; each frame is an object made in advance.
constexpr int kMaxFrames = 10000;

}  // namespace

TextureSequence::~TextureSequence() { Release(); }

std::unique_ptr<TextureSequence> TextureSequence::CreateFromXml(const TiXmlElement* element) {
    std::unique_ptr<TextureSequence> seq(new TextureSequence);
    if (!ReadXmlStringAttribute(element, seq->_path, "path") || !ReadXmlStringAttribute(element, seq->_prefix, "prefix") ||
        !ReadXmlStringAttribute(element, seq->_format, "format") || !ReadXmlIntAttribute(element, seq->_count, "keys"))
        return nullptr;
    if (seq->_count < 0 || seq->_count > kMaxFrames) {
        Log::WriteError("FrameAnimation", seq->_path + seq->_prefix + ": " + std::to_string(seq->_count) +
                                              " frames is out of range");
        return nullptr;
    }
    ReadXmlIntAttribute(element, seq->_start, "start");
    ReadXmlIntAttribute(element, seq->_step, "step");
    seq->MakeFrames();
    return seq;
}

void TextureSequence::MakeFrames() {
    // Only tops the list up, so frames that already exist are kept.
    while (int(_frames.size()) < _count) {
        RectangleTexture* frame = new RectangleTexture();
        frame->_filter = 1;
        _frames.push_back(frame);
    }
}

std::string TextureSequence::FileName(int index) const {
    // Computed in long long so that a large step cannot overflow int. Start 5 and step 10 give
    // "05" for index 0 and "25" for index 2.
    long long n = _start + static_cast<long long>(index) * _step;
    return _path + _prefix + (n < 10 ? "0" : "") + std::to_string(n) + "." + _format;
}

void TextureSequence::Load() {
    MakeFrames();
    for (int i = 0; i < _count; ++i) {
        RectangleTexture* frame = _frames[i];
        // A frame that fails to load keeps its place, so later indices still match their files.
        if (!frame->Load(FileName(i))) continue;
        frame->_filter = 1;
        frame->Upload();
        frame->_image.FreePixels();
    }
}

void TextureSequence::Release() {
    for (RectangleTexture* frame : _frames) {
        // Must precede the delete, since the Texture destructor frees only the pixel copy.
        frame->Release();
        frame->ReleaseBiteMask();
        delete frame;
    }
    _frames.clear();
}

RectangleTexture* TextureSequence::Frame(int index) const {
    return index >= 0 && index < int(_frames.size()) ? _frames[index] : nullptr;
}
