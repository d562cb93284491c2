/*
 * Builds a sprite-sheet animation from XML and turns elapsed time into the texture coordinates of
 * one frame. CreateFromXml checks every number that the later arithmetic divides by, so SetFrame
 * and Update can do without checks. Update adds up time and moves by _step, which holds the
 * present direction and is turned round at the ends by the ping-pong modes. Each change of frame
 * goes through SetFrame, which keeps the index between _first and _last and sets the coordinates
 * that Draw passes on.
 */
#include "render/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace {

// Above this a frame time is too short to mean anything, and an update would step
// through thousands of frames.
constexpr float kMaxFps = 1000.0f;

void Refuse(const std::string& texture, const std::string& why) {
    Log::WriteError("Animation", "Animation \"" + texture + "\" not made: " + why);
}

}  // namespace

FrameAnimation::~FrameAnimation() {
    // A sheet found through the lookup belongs to someone else and must outlive the animation, as
    // SetFrame reads its sizes on each call.
    if (_ownsTexture && _texture) {
        _texture->Release();
        delete _texture;
    }
}

std::unique_ptr<FrameAnimation> FrameAnimation::CreateFromXml(const TiXmlElement* element,
                                                              const TextureLookup& findTexture) {
    if (!element) return nullptr;
    std::string textureName;
    ReadXmlStringAttribute(element, textureName, "texture");

    std::unique_ptr<FrameAnimation> anim(new FrameAnimation);
    bool hasFrames = false;
    float fps = 0.0f;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string name = child->Value();
        if (name == "frames") {
            hasFrames = true;
            ReadXmlIntAttribute(child, anim->_frameWidth, "width");
            ReadXmlIntAttribute(child, anim->_frameHeight, "height");
            ReadXmlIntAttribute(child, anim->_count, "count");
            // A count below one is refused further down; until then it must not overflow.
            const int lastFrame = std::max(anim->_count, 1) - 1;
            int value;
            // With a count of 8, a "last" of -1 or 20 gives 7, and a "first" of -1 or 9 gives 0.
            // Without the attribute "last" the range ends at frame 0.
            if (ReadXmlIntAttribute(child, value, "last")) anim->_last = value < 0 ? lastFrame : std::min(value, lastFrame);
            if (ReadXmlIntAttribute(child, value, "first")) anim->_first = value < 0 || value > lastFrame ? 0 : value;
        } else if (name == "playback") {
            ReadXmlBoolAttribute(child, anim->_playing, "play");
            bool flag = false;
            if (ReadXmlBoolAttribute(child, flag, "loop") && flag) anim->_mode |= kLoop;
            if (ReadXmlBoolAttribute(child, flag, "forward") && !flag) anim->_mode |= kReverse;
            if (ReadXmlBoolAttribute(child, flag, "pingpong") && flag) anim->_mode |= kPingPong;
            ReadXmlFloatAttribute(child, fps, "fps");
        }
    }

    // Each of these would stop the frame arithmetic: a zero frame time never lets an
    // update end, no frames or a sheet narrower than a frame divide by zero.
    if (!hasFrames || anim->_frameWidth <= 0 || anim->_frameHeight <= 0) {
        Refuse(textureName, "no frame size");
        return nullptr;
    }
    if (anim->_count < 1) {
        Refuse(textureName, "no frames");
        return nullptr;
    }
    // Written as a negated range so that a NaN is refused too; an element without "playback" still
    // has 0 here and is refused as well.
    if (!(fps > 0.0f && fps <= kMaxFps)) {
        Refuse(textureName, "no frame rate");
        return nullptr;
    }
    anim->_frameTime = 1.0f / fps;
    // A range given the wrong way round shrinks to the single frame last, so first <= last holds
    // from here on.
    anim->_first = std::min(anim->_first, anim->_last);

    if (!textureName.empty() && textureName[0] == '#') {
        anim->_texture = findTexture ? findTexture(textureName) : nullptr;
    } else if (!textureName.empty()) {
        RectangleTexture* sheet = new RectangleTexture();
        anim->_texture = sheet;
        // Set before loading, so that the destructor also frees the sheet when the load fails and
        // the function returns early.
        anim->_ownsTexture = true;
        if (sheet->Load(textureName)) {
            sheet->Upload();
            sheet->_image.FreePixels();
        } else {
            Refuse(textureName, "the sheet can't be loaded");
            return nullptr;
        }
    }
    if (!anim->_texture) {
        Refuse(textureName, "no sheet");
        return nullptr;
    }
    const RectangleTexture& sheet = *anim->_texture;
    // At least one whole frame must fit across the picture, or the frames per row in SetFrame
    // would be 0.
    if (sheet._imageWidth < anim->_frameWidth || sheet._textureWidth <= 0 || sheet._textureHeight <= 0) {
        Refuse(textureName, "the sheet is narrower than a frame");
        return nullptr;
    }

    // A frame's share of the whole texture, padding included: 64 pixels of a 256 wide texture are
    // 0.25.
    anim->_uFrame = float(anim->_frameWidth) / sheet._textureWidth;
    anim->_vFrame = float(anim->_frameHeight) / sheet._textureHeight;
    if (anim->_mode & kReverse) {
        anim->_step = -1;
        anim->SetFrame(anim->_last);
    } else {
        anim->_step = 1;
        anim->SetFrame(anim->_first);
    }
    return anim;
}

void FrameAnimation::SetFrame(int index) {
    // Counts and sizes come from a file: the products are taken wide.
    const long long textureWidth = _texture->_textureWidth;
    const long long textureHeight = _texture->_textureHeight;
    const long long perRow = _texture->_imageWidth / _frameWidth;
    const long long first = _first, last = _last;

    // The remainder keeps the sign of index. With frames 0 to 7, index 8 gives 0, and -1 stays -1
    // until the next line makes it 7.
    long long a = index % (last + 1);
    if (a < first) a = first + a >= 0 ? first + a : a + last + 1;
    // With first above 0 the rule above can leave the range; such a frame is taken round into it.
    if (a < first || a > last) {
        // With first 2 and last 7, index -1 has become 1, which lies below the range; n is 6 and
        // the result is 7. Adding n before the second remainder keeps a negative difference from
        // staying negative.
        const long long n = last - first + 1;
        a = first + ((a - first) % n + n) % n;
    }
    _current = int(a);

    long long x = _frameWidth * a;
    long long y = 0;
    // Past the top row the index is split into column and row. In a picture and texture both 256
    // wide with 64 pixel frames, frame 5 would start at 320, so it goes to x 64 in the second row.
    if (x > textureWidth - _frameWidth) {
        x = _frameWidth * ((a - perRow) % perRow);
        y = ((a - perRow) / perRow + 1) * _frameHeight;
    }
    _uLeft = float(x) / textureWidth;
    _uRight = _uLeft + _uFrame;
    // y counts down from the top, while v is 1 at the top edge.
    _vTop = 1.0f - float(y) / textureHeight;
    _vBottom = _vTop - _vFrame;
}

void FrameAnimation::Update(float dt) {
    if (!_playing) return;
    // The first update after a start only sets the clock to 0; its dt covers time from before the
    // start.
    _clock = _clock == -1.0f ? 0.0f : _clock + dt;
    // One long dt can pass several frames: at 0.04 a frame, a clock of 0.09 makes two steps and
    // keeps 0.01.
    while (_clock >= _frameTime) {
        _clock -= _frameTime;
        int next = _current + _step;
        if (next <= _last && next < _first) {
            // Below first, plain reverse (1) and a forward ping-pong on its way back (2) are
            // finished. The other ping-pong modes turn round, and a reverse loop (5) falls through
            // to the jump to last.
            if (_mode == 1 || _mode == 2) {
                SetFrame(_first);
                _playing = false;
                break;
            }
            if (_mode == 3 || _mode == 6 || _mode == 7) _step = -_step;
        }
        if (next > _last) {
            // Above last, plain forward (0) and a reverse ping-pong on its way back (3) are
            // finished and rest on first. A forward loop (4) goes on with last + 1, which SetFrame
            // wraps to first.
            if (_mode == 0 || _mode == 3) {
                SetFrame(_first);
                _playing = false;
                break;
            }
            if (_mode == 2 || _mode == 6 || _mode == 7) _step = -_step;
        }
        // Looping backwards goes on from last.
        int target = _current + _step;
        SetFrame(target < _first ? _last : target);
    }
}

void FrameAnimation::Play(bool play) {
    _playing = play;
    _clock = -1.0f;
    if (_mode & kReverse) {
        _step = -1;
        SetFrame(_last - 1);
    } else {
        _step = 1;
        // Index 0 lands on first even when first is higher, because SetFrame counts a lower index
        // from there.
        SetFrame(0);
    }
}

void FrameAnimation::SetMode(int mode) {
    // An animation that has run out stays stopped after this; only Play starts it again.
    _mode = mode;
    if (_mode & kReverse) {
        _step = -1;
        SetFrame(_last);
    } else {
        _step = 1;
        SetFrame(_first);
    }
}

void FrameAnimation::Draw(const Point& point) const {
    TheRenderDevice().DrawTexturedQuadUV(Rect(point.x, point.y, _frameWidth, _frameHeight), _uLeft, _uRight, _vBottom,
                                         _vTop);
}
