#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "fx/MoviePlayerResMgr.h"
#include "platform/video/VideoManager.h"

struct lua_State;
class MoviePlayerObject;
class RectangleTexture;
class TiXmlElement;

// The cut-scene player: plays one movie file at a time (a rectangle of the screen, a duration, resources,
// objects along key tracks and an optional script of its own) in steps of at most 0.02 s, and beside it one
// of a list of named Theora videos. Its owner updates it every frame, draws it and clears _paused to run a
// loaded movie. Faults in the files are reported and the rest plays on; a movie that does not load stays
// unloaded.
class MoviePlayerControl {
public:
    // One named video: closed until played; draws its last frame at its position, upside down about its middle
    // (the decoded rows run top first while the game's y points up).
    class CVideoPlayer {
    public:
        CVideoPlayer(std::string path, std::string name, const Point& position);
        virtual ~CVideoPlayer();
        CVideoPlayer(const CVideoPlayer&) = delete;
        CVideoPlayer& operator=(const CVideoPlayer&) = delete;

        // Opens the clip through the manager (closing one open before); false, logged once, when the file
        // is no clip we can play.
        bool Open(platform::video::VideoManager& manager);
        void Close();
        // Moves the clip's timer on and turns the frame due now into the frame texture.
        virtual void Update(float dt);
        virtual void Draw();

        platform::video::VideoClip* Clip() const { return _clip; }
        const RectangleTexture* FrameTexture() const { return _frameTexture; }
        const std::string& GetName() const { return _name; }
        const std::string& GetPath() const { return _path; }
        // Frames turned into textures since the clip was opened.
        int FramesShown() const { return _framesShown; }

        Point _position;

    private:
        void ReleaseFrameTexture();

        platform::video::VideoClip* _clip = nullptr;
        platform::video::VideoManager* _manager = nullptr;
        RectangleTexture* _frameTexture = nullptr;
        std::string _path;
        std::string _name;
        int _framesShown = 0;
    };

    MoviePlayerControl();
    ~MoviePlayerControl();
    MoviePlayerControl(const MoviePlayerControl&) = delete;
    MoviePlayerControl& operator=(const MoviePlayerControl&) = delete;

    // A movie file of the game folder ("video\Intro.xml").
    void Load(const std::string& path);
    // A movie from its text: the one entry a fuzzer needs. False when the text is no movie.
    bool LoadFromText(const std::string& text);
    void Unload();
    void DeleteObjects();

    // The current video, then (unless paused) the movie in steps.
    void Update(float dt);
    // The movie inside its rectangle, moved down by yOffset and scaled about its middle.
    void Draw(int yOffset, float scale);
    // Whether the movie, drawn now moved down by yOffset at scale 1, hides every pixel of the window (game units,
    // y up) under pictures without alpha at full strength, upright.
    bool HidesWindow(const Rect& window, int yOffset) const;

    // Appends a video player for every "VideoPlayer" child ("name", "path", child "position").
    void LoadVideos(const TiXmlElement* element);
    bool HasVideo(const std::string& name) const;
    // The first player of that name, opened and started; the video playing before is closed.
    void PlayVideo(const std::string& name);
    float GetVideoTime();
    float GetVideoDuration();
    void StopVideo();
    void DrawVideo();
    // Null when no video is current.
    CVideoPlayer* CurrentVideoPlayer();

    const std::vector<MoviePlayerObject*>& Objects() const { return _objects; }
    MoviePlayerResMgr& Resources() { return _resources; }
    float Progress() const { return _progress; }
    int FrameCount() const { return _frameCount; }
    Rect MovieRect() const { return Rect(_xPos, _yPos, _width, _height); }
    lua_State* ScriptState() const { return _luaState; }
    bool ScriptSuspended() const { return _scriptSuspended; }
    bool HasScript() const { return _hasScript; }

    // What the owner reads and writes directly.
    std::vector<CVideoPlayer*> _videoPlayers;
    int _currentVideo = -1;
    bool _loaded = false;
    float _duration = 0.0f;
    float _time = 0.0f;
    bool _paused = true;

private:
    void LoadDocument(const std::string& path);
    void LoadFromElement(const TiXmlElement* root);
    void ReadHeader(const TiXmlElement* root);
    void LoadObjects(const TiXmlElement* objects);
    void LoadScript(const std::string& path);
    // A script past its limits: told once, the movie stopped and the state made anew.
    bool StopOverrunScript();
    void RegisterLua();
    void Step(float dt);
    void AdvanceTime(float dt);
    bool CheckCurrentVideo() const;

    platform::video::VideoManager _videoManager;
    MoviePlayerResMgr _resources;
    std::vector<MoviePlayerObject*> _objects;
    float _progress = 0.0f;
    int _xPos = 0;
    int _yPos = 0;
    int _width = 0;
    int _height = 0;
    int _frameCount = 0;
    lua_State* _luaState = nullptr;
    std::string _scriptPath;
    bool _scriptSuspended = true;
    bool _hasScript = false;
};
