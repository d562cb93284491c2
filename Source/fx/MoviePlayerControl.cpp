/*
 * Plays a movie described in XML and, beside it, one of a list of named video clips. Loading
 * empties the player, then fills the resources, the header values, the objects built from both,
 * and last the script. Update cuts the elapsed time into steps; a step moves _time and _progress
 * on, poses the objects and may call the script. The step after the end, or a script overrun,
 * unloads the movie. Draw and HidesWindow read the poses the last step left. Videos go through
 * _currentVideo, an index into _videoPlayers, and depend on neither _loaded nor _paused.
 */
#include "fx/MoviePlayerControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "fx/MoviePlayerAnimation.h"
#include "fx/MoviePlayerObjects.h"
#include "fx/MovieScript.h"
#include "fx/MovieXml.h"
#include "platform/paths/DataFile.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

// ---- One video ----

MoviePlayerControl::CVideoPlayer::CVideoPlayer(std::string path, std::string name, const Point& position)
    : _position(position), _path(std::move(path)), _name(std::move(name)) {}

MoviePlayerControl::CVideoPlayer::~CVideoPlayer() { Close(); }

// The manager is remembered before the clip is asked for, since Close needs it to give the clip
// back. After a failure _clip is null and the old texture is gone, so Update and Draw do nothing.
bool MoviePlayerControl::CVideoPlayer::Open(platform::video::VideoManager& manager) {
    Close();
    _manager = &manager;
    _framesShown = 0;
    std::string error;
    _clip = manager.CreateClip(_path, &error);
    if (!_clip) {
        Log::WriteErrorOnce("Video", _path, "MoviePlayerControl", "Can't play the video " + _path + ": " + error);
        return false;
    }
    return true;
}

// Both pointers are null afterwards, so a second Close, as when the destructor follows StopVideo,
// finds nothing to free.
void MoviePlayerControl::CVideoPlayer::Close() {
    if (_clip && _manager) _manager->DestroyClip(_clip);
    _clip = nullptr;
    ReleaseFrameTexture();
}

void MoviePlayerControl::CVideoPlayer::ReleaseFrameTexture() {
    if (!_frameTexture) return;
    _frameTexture->Release();
    delete _frameTexture;
    _frameTexture = nullptr;
}

// Takes at most one frame a call. While the timer is paused or no frame is due, the old texture
// stays and Draw goes on showing it.
void MoviePlayerControl::CVideoPlayer::Update(float dt) {
    if (!_clip || _clip->GetTimer().IsPaused()) return;
    _clip->Update(dt);
    const platform::video::VideoFrame* frame = _clip->GetNextFrame();
    if (!frame) return;
    // The old texture goes before the new one is made, so when NewPaddedTexture gives null the
    // video draws nothing until a later frame succeeds.
    ReleaseFrameTexture();
    // The buffers grow to the frame: a clip of any size is copied whole, never past their end.
    if (RectangleTexture* texture = NewPaddedTexture(frame->pixels, frame->width, frame->height, false)) {
        texture->name = _name;
        texture->Upload();
        texture->_image.FreePixels();
        texture->_filter = 1;
        _frameTexture = texture;
        ++_framesShown;
    }
    // The frame is given back only after its pixels were copied, and also when no texture could be
    // made, so that one bad frame does not hold up those behind it.
    _clip->PopFrame();
}

void MoviePlayerControl::CVideoPlayer::Draw() {
    if (!_frameTexture) return;
    RenderDevice& render = TheRenderDevice();
    Texture::Bind(_frameTexture);
    render.PushMatrix();
    render.Translate(static_cast<float>(_position.x), static_cast<float>(_position.y), 0.0f);
    // The middle is moved to the origin, y mirrored and the middle moved back: in a picture 100
    // high, y = 0 becomes -50, then 50, then 100. The quad's texture range ends where the picture
    // does: 640 pixels in a texture 1024 wide end at 0.625.
    const float halfWidth = _frameTexture->_imageWidth / 2.0f, halfHeight = _frameTexture->_imageHeight / 2.0f;
    render.Translate(halfWidth, halfHeight, 0.0f);
    render.Scale(1.0f, -1.0f, 1.0f);
    render.Translate(-halfWidth, -halfHeight, 0.0f);
    // Only the picture: the texture's padding holds no alpha and would show as a black band.
    render.DrawTexturedQuadPart(0, 0, _frameTexture->_imageWidth, _frameTexture->_imageHeight,
                                float(_frameTexture->_imageWidth) / _frameTexture->_textureWidth,
                                float(_frameTexture->_imageHeight) / _frameTexture->_textureHeight);
    render.PopMatrix();
}

// ---- The player ----

MoviePlayerControl::MoviePlayerControl() { RegisterLua(); }

// The players are deleted here in the body because their Close calls _videoManager, a member that
// is destroyed only after the body has run.
MoviePlayerControl::~MoviePlayerControl() {
    CloseMovieScriptState(_luaState);
    _luaState = nullptr;
    DeleteObjects();
    _resources.Release();
    for (CVideoPlayer* player : _videoPlayers) delete player;
    _videoPlayers.clear();
}

void MoviePlayerControl::RegisterLua() { _luaState = OpenMovieScriptState(); }

void MoviePlayerControl::Load(const std::string& path) { LoadDocument(path); }

// A file that cannot be loaded also ends the movie that was there before it.
void MoviePlayerControl::LoadDocument(const std::string& path) {
    TiXmlDocument document;
    const bool isLoad = LoadMovieDocument(path, document);
    if (!MOVIE_CHECK(isLoad, "isLoad")) {
        Log::WriteErrorOnce("Movie", path, "MoviePlayerControl", "Can't load the movie " + path);
        Unload();
        return;
    }
    LoadFromElement(document.RootElement());
}

bool MoviePlayerControl::LoadFromText(const std::string& text) {
    TiXmlDocument document;
    if (!MOVIE_CHECK(ParseXmlDocument(text, document), "isLoad")) {
        Unload();
        return false;
    }
    // The text may parse and still give no movie: a wrong root, no "objects" element or a script
    // overrun during loading leaves _loaded false, and that is what the caller gets.
    LoadFromElement(document.RootElement());
    return _loaded;
}

void MoviePlayerControl::LoadFromElement(const TiXmlElement* root) {
    _time = 0.0f;
    _progress = 0.0f;
    _loaded = false;
    // Objects are built from the resources, so they are deleted before the resources are released.
    DeleteObjects();
    _resources.Release();
    // The Lua state outlives a movie. Staying suspended until a script's init succeeds keeps Step
    // from calling functions left by an earlier script on the new objects.
    _scriptSuspended = true;
    if (!MOVIE_CHECK(root != NULL && root->Value() == std::string("movie"),
                     "root != NULL && root->Value() == std::string(\"movie\")")) {
        return;
    }
    _loaded = true;
    _resources.Load(root->FirstChildElement("Resources"));
    ReadHeader(root);
    const TiXmlElement* objects = root->FirstChildElement("objects");
    if (!MOVIE_CHECK(objects != NULL, "objects != NULL")) {
        Unload();
        return;
    }
    LoadObjects(objects);
    // The script comes after the objects are in place. If it overruns, the movie is already
    // unloaded again here and the Update below finds nothing to step.
    if (const char* script = root->Attribute("bindedLua")) LoadScript(script);
    // Unless _paused is set, a step of no length poses the objects at progress 0 before the first
    // Draw.
    Update(0.0f);
}

void MoviePlayerControl::ReadHeader(const TiXmlElement* root) {
    // A value that does not read is 0: a duration of 0 ends the movie at its first step.
    _duration = 0.0f;
    _xPos = _yPos = _width = _height = _frameCount = 0;
    MOVIE_CHECK(MovieReal(root, "duration", _duration),
                "root->QueryDoubleAttribute(\"duration\", &duration) == TIXML_SUCCESS");
    MOVIE_CHECK(MovieInt(root, "x", _xPos), "root->QueryIntAttribute(\"x\", &_xPos) == TIXML_SUCCESS");
    MOVIE_CHECK(MovieInt(root, "y", _yPos), "root->QueryIntAttribute(\"y\", &_yPos) == TIXML_SUCCESS");
    MOVIE_CHECK(MovieInt(root, "width", _width), "root->QueryIntAttribute(\"width\", &_width) == TIXML_SUCCESS");
    MOVIE_CHECK(MovieInt(root, "height", _height), "root->QueryIntAttribute(\"height\", &_height) == TIXML_SUCCESS");
    MOVIE_CHECK(MovieInt(root, "frameCount", _frameCount),
                "root->QueryIntAttribute(\"frameCount\", &_frameCount) == TIXML_SUCCESS");
}

// The order in the file is kept in _objects and is the order of updating and drawing, so a later
// object is drawn over an earlier one. An unknown element is reported and left out.
void MoviePlayerControl::LoadObjects(const TiXmlElement* objects) {
    for (const TiXmlElement* object = objects->FirstChildElement(); object; object = object->NextSiblingElement()) {
        const std::string kind = object->Value() ? object->Value() : "";
        if (kind == "picture") {
            _objects.push_back(new MoviePlayerPicture(object, _frameCount, _resources));
        } else if (kind == "effect") {
            _objects.push_back(new MoviePlayerEffect(object, _frameCount, _resources));
        } else if (kind == "animation") {
            _objects.push_back(new MoviePlayerAnimation(object, _frameCount, _resources));
        } else if (kind == "text") {
            _objects.push_back(new MoviePlayerText(object, _frameCount, _resources));
        } else {
            MOVIE_CHECK(false, "false");
        }
    }
}

void MoviePlayerControl::LoadScript(const std::string& path) {
    if (path.empty()) return;
    // Says only that the movie names a script; whether it may be called is up to _scriptSuspended,
    // which is cleared once init succeeds.
    _hasScript = true;
    // The script runs code: it must be ours, from the game folder.
    if (!MoviePathInGameFolder(path, "script")) return;
    _scriptPath = path;
    std::string text, error;
    // A script that is missing, does not compile or fails leaves the movie without script functions.
    if (!_luaState || !platform::ReadDataFile(path, text, platform::kMaxScriptFileBytes) || !RunMovieScript(_luaState, text, path, error)) {
        // An ordinary failure leaves the movie playing without its script; only an overrun makes
        // this call unload it.
        StopOverrunScript();
        return;
    }
    if (CallMovieScriptInit(_luaState, error)) {
        _scriptSuspended = false;
    } else {
        StopOverrunScript();
    }
}

bool MoviePlayerControl::StopOverrunScript() {
    std::string why;
    if (!MovieScriptOverrun(_luaState, &why)) return false;
    Log::WriteErrorOnce("Movie script", _scriptPath, "MoviePlayerControl",
                        "The movie script " + _scriptPath + " " + why + "; the movie is stopped");
    Unload();
    _scriptSuspended = true;
    // What the script holds (the memory it took, its globals) goes with it; the next movie gets a clean state.
    CloseMovieScriptState(_luaState);
    RegisterLua();
    return true;
}

// The header values, _paused and the script state stay as they were, so code that uses the movie
// has to look at _loaded first, as Step and Draw do.
void MoviePlayerControl::Unload() {
    _time = 0.0f;
    _progress = 0.0f;
    _loaded = false;
    DeleteObjects();
    _resources.Release();
}

void MoviePlayerControl::DeleteObjects() {
    for (MoviePlayerObject* object : _objects) delete object;
    _objects.clear();
}

void MoviePlayerControl::Update(float dt) {
    // The video comes before the pause check, so it runs on while the movie is paused.
    if (CVideoPlayer* video = CurrentVideoPlayer()) video->Update(dt);
    if (_paused) return;
    // An infinite dt would never shrink in the loop below, and a NaN would stay in _time, where no
    // comparison with _duration holds and the movie could not end.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // Up to 0.1 the time is one step. A longer one is split: 0.11 gives five steps of 0.02 and a
    // last one of about 0.01. The loop also stops once a step has unloaded the movie.
    if (dt > 0.1f) {
        do {
            Step(0.02f);
            dt = dt - 0.02f;
        } while (dt > 0.02f && _loaded);
        Step(dt);
    } else {
        Step(dt);
    }
}

void MoviePlayerControl::Step(float dt) {
    if (!_loaded) return;
    AdvanceTime(dt);
    // If AdvanceTime has just unloaded the movie, _objects is empty and the loop does not run.
    // Tracks are set by progress, not seconds, and before the script call, so the script finds the
    // object already at its place for this step.
    for (MoviePlayerObject* object : _objects) {
        object->Interpolator().SetTime(_progress);
        object->Update(dt);
        if (_hasScript && !_scriptSuspended) {
            object->CallLua(_luaState, _progress);
            // Stopping deletes the objects this loop walks.
            if (StopOverrunScript()) return;
        }
    }
}

// The clamp makes the equality below exact. With a duration of 5, a _time of 4.99 and a dt of
// 0.02, _time becomes 5 and _progress 1; the next step unloads. The end pose thus gets a step of
// its own.
void MoviePlayerControl::AdvanceTime(float dt) {
    if (_time < _duration) {
        _time = _time + dt;
        if (_time > _duration) _time = _duration;
        _progress = _time / _duration;
    } else if (_time == _duration) {
        Unload();
    }
}

void MoviePlayerControl::Draw(int yOffset, float scale) {
    if (!_loaded || _width <= 0 || _height <= 0) return;
    RenderDevice& render = TheRenderDevice();
    // The rectangle is in game space, y up, like the tracks that place the objects in it; the viewport
    // counts from the top.
    render.Begin2DViewport(_xPos, render.LogicalHeight() - (_yPos + _height), _width, _height);
    // Scaling about the middle needs both shifts to match, also for odd sizes: integer division
    // rounds toward zero, so a width of 101 gives 50 and -50.
    if (scale != 1.0f) {
        render.PushMatrix();
        render.Translate(static_cast<float>(_width / 2), static_cast<float>(_height / 2), 0.0f);
        render.ScaleUniform(scale);
        render.Translate(static_cast<float>(-_width / 2), static_cast<float>(-_height / 2), 0.0f);
    }
    // Tracks are in game space but the viewport starts at the movie's corner: with _xPos 200, an
    // object at x = 300 is drawn at 100 inside it.
    for (MoviePlayerObject* object : _objects) object->DrawAt(-_xPos, yOffset - _yPos);
    if (scale != 1.0f) render.PopMatrix();
    render.ResetViewport();
    render.End2D();
}

namespace {

// The lower edges belong to the box and the upper ones do not, so of two boxes that touch, only
// one holds a point on the shared edge.
struct Box {
    float x0, y0, x1, y1;
    bool Holds(float x, float y) const { return x0 <= x && x < x1 && y0 <= y && y < y1; }
};

// The screen rectangle where a picture object, as DrawAt places it, lays only its own opaque texels: none for an
// object that is hidden, faded, turned or whose picture is not opaque throughout.
bool OpaqueBox(MoviePlayerObject* object, const MoviePlayerResMgr& resources, float originX, float originY,
               Box& box) {
    // Every doubtful case gives false, since a box too large would let HidesWindow claim more than
    // is covered.
    const auto* picture = dynamic_cast<const MoviePlayerPicture*>(object);
    if (!picture || !picture->IsVisible() || !picture->Texture()) return false;
    const RectangleTexture& texture = *picture->Texture();
    if (!resources.IsOpaque(&texture) || texture._imageWidth <= 0 || texture._imageHeight <= 0) return false;
    ObjectInterpolator& track = object->Interpolator();
    const MoviePlayerLuaObject& lua = object->LuaObject();
    if (track.Alpha() < 1.0f || lua.angle + track.Angle() != 0.0f) return false;
    const float zx = object->GetXZoom() * lua.xZoom, zy = object->GetYZoom() * lua.yZoom;
    if (zx <= 0.0f || zy <= 0.0f) return false;
    const float x = lua.x + track.X() + originX - zx * track.CenterX();
    const float y = lua.y + track.Y() + originY - zy * track.CenterY();
    // A texel and a half in from each edge: a linear filter mixes the texture's padding into the edge's pixels.
    const float inX = 1.5f * std::max(zx, 1.0f), inY = 1.5f * std::max(zy, 1.0f);
    // A texture 100 wide at x = 10 with zoom 2 spans 10 to 210 and gives 13 to 207; with zoom 0.5
    // it spans 10 to 60 and gives 11.5 to 58.5.
    box = {x + inX, y + inY, x + zx * texture._imageWidth - inX, y + zy * texture._imageHeight - inY};
    // Far out, where a float no longer holds every unit, an object is not drawn at all.
    const float far = 1e6f;
    if (std::fabs(box.x0) > far || std::fabs(box.x1) > far || std::fabs(box.y0) > far || std::fabs(box.y1) > far)
        return false;
    // Also turns down a picture smaller than its two insets, and a NaN, which passes the tests
    // above.
    return box.x0 < box.x1 && box.y0 < box.y1;
}

}  // namespace

bool MoviePlayerControl::HidesWindow(const Rect& window, int yOffset) const {
    if (!_loaded || window.width <= 0 || window.height <= 0) return false;
    // In game units: what DrawAt places at p lands at p + (_xPos, _yPos) on the screen, inside the movie's rectangle.
    const Box movie{static_cast<float>(_xPos), static_cast<float>(_yPos), static_cast<float>(_xPos + _width),
                    static_cast<float>(_yPos + _height)};
    std::vector<Box> boxes;
    for (MoviePlayerObject* object : _objects) {
        Box box;
        // The origin is (0, yOffset) because the -_xPos and -_yPos that Draw passes are cancelled
        // by the viewport's own position.
        if (!OpaqueBox(object, _resources, 0.0f, static_cast<float>(yOffset), box)) continue;
        box = {std::max(box.x0, movie.x0), std::max(box.y0, movie.y0), std::min(box.x1, movie.x1),
               std::min(box.y1, movie.y1)};
        if (box.x0 < box.x1 && box.y0 < box.y1) boxes.push_back(box);
    }
    if (boxes.empty()) return false;
    // The window cut at every edge of the boxes: each cell lies wholly inside or outside each box, so its middle
    // tells.
    std::vector<float> xs{static_cast<float>(window.x), static_cast<float>(window.x + window.width)};
    std::vector<float> ys{static_cast<float>(window.y), static_cast<float>(window.y + window.height)};
    // New cuts are appended, so the first two entries remain the window's edges until the sort. A
    // window from 0 to 100 and a box from 20 to 60 give the cuts 0, 20, 60, 100.
    for (const Box& b : boxes) {
        for (float x : {b.x0, b.x1})
            if (x > xs[0] && x < xs[1]) xs.push_back(x);
        for (float y : {b.y0, b.y1})
            if (y > ys[0] && y < ys[1]) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            // Boxes with a common edge add the same cut twice. The cell between has no area, and
            // its middle could fall on an open edge and wrongly count as uncovered.
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1]) continue;
            const float cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
            if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.Holds(cx, cy); })) return false;
        }
    // Several pictures can hide the window together, but they must overlap: two that merely meet
    // at x = 100, unscaled, end at 98.5 and start at 101.5 after the inset.
    return true;
}

// ---- Videos ----

void MoviePlayerControl::LoadVideos(const TiXmlElement* element) {
    // Players are only appended, so _currentVideo keeps pointing at the same one. A player without
    // a usable path is still added, and HasVideo finds it.
    if (!element) return;
    for (const TiXmlElement* video = element->FirstChildElement("VideoPlayer"); video;
         video = video->NextSiblingElement("VideoPlayer")) {
        const char* path = video->Attribute("path");
        const char* name = video->Attribute("name");
        // A clip from outside the game folder is never opened: its player plays nothing.
        const std::string clip = path && MoviePathInGameFolder(path, "video") ? path : "";
        _videoPlayers.push_back(new CVideoPlayer(clip, name ? name : "", Point(video->FirstChildElement("position"))));
    }
}

bool MoviePlayerControl::HasVideo(const std::string& name) const {
    for (const CVideoPlayer* player : _videoPlayers) {
        if (player->GetName() == name) return true;
    }
    return false;
}

void MoviePlayerControl::PlayVideo(const std::string& name) {
    for (size_t i = 0; i < _videoPlayers.size(); ++i) {
        if (_videoPlayers[i]->GetName() != name) continue;
        // Closed before the new clip opens; naming the video already playing starts it afresh. An
        // unknown name never gets here and leaves the current video running.
        if (CVideoPlayer* playing = CurrentVideoPlayer()) playing->Close();
        // A clip that cannot be opened still becomes current: it has no time and no length, so its owner
        // moves on at once instead of waiting for it.
        if (_videoPlayers[i]->Open(_videoManager)) _videoPlayers[i]->Clip()->GetTimer().Play();
        _currentVideo = static_cast<int>(i);
        return;
    }
}

// Reports a missing current video, whereas CurrentVideoPlayer quietly gives null for the calls
// made every frame.
bool MoviePlayerControl::CheckCurrentVideo() const {
    return MOVIE_CHECK(_currentVideo >= 0 && _currentVideo < static_cast<int>(_videoPlayers.size()),
                       "_currentVideo >= 0 && _currentVideo < _videoPlayers.size()");
}

float MoviePlayerControl::GetVideoTime() {
    if (!CheckCurrentVideo()) return 0.0f;
    const platform::video::VideoClip* clip = _videoPlayers[static_cast<size_t>(_currentVideo)]->Clip();
    return clip ? clip->GetTimer().GetTime() : 0.0f;
}

float MoviePlayerControl::GetVideoDuration() {
    if (!CheckCurrentVideo()) return 0.0f;
    const platform::video::VideoClip* clip = _videoPlayers[static_cast<size_t>(_currentVideo)]->Clip();
    return clip ? clip->GetDuration() : 0.0f;
}

// With the index back at -1, DrawVideo and Update pass over the videos until the next PlayVideo.
void MoviePlayerControl::StopVideo() {
    if (!CheckCurrentVideo()) return;
    _videoPlayers[static_cast<size_t>(_currentVideo)]->Close();
    _currentVideo = -1;
}

void MoviePlayerControl::DrawVideo() {
    if (CVideoPlayer* video = CurrentVideoPlayer()) video->Draw();
}

MoviePlayerControl::CVideoPlayer* MoviePlayerControl::CurrentVideoPlayer() {
    if (_currentVideo < 0 || _currentVideo >= static_cast<int>(_videoPlayers.size())) return nullptr;
    return _videoPlayers[static_cast<size_t>(_currentVideo)];
}
