#pragma once

#include <list>
#include <string>

class Layer;

namespace Core {

// The stack of layers on the screen, bottom to top, and a saved copy of it.
// The top layer takes the queued messages and the input; every layer is
// updated and drawn. The layers belong to the GUI manager.
class ScreenImpl {
public:
    ScreenImpl() = default;
    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    void pushLayer(Layer* layer);
    void popLayer();
    // The topmost layer of that name only.
    void RemoveLayer(const std::string& name);
    // Empties the stack but keeps the input layer and the queued messages.
    void Clear();
    void SaveLayers();
    // The saved copy stays and can be restored again.
    void RestoreLayers();

    std::string getMainLayerName() const;
    Layer* GetTopLayer() const;
    Layer* GetLayerUnderTop() const;

    void ProcessMessages();
    void Update(float dt);
    void Draw();

    const std::list<Layer*>& Layers() const { return _layers; }

    // On (the default), a layer that hides all but a window of the screen has the layers under it drawn only
    // inside that window; off, every layer is drawn whole (the same picture, for comparing).
    void SetClipUnderCovers(bool on) { _clipUnderCovers = on; }

private:
    // The new top layer takes the input, hears where the mouse is, and the
    // messages meant for the previous screen are dropped.
    void OnLayersChanged();
    // While the game stands paused: the dimmed screen with its word in the middle.
    void DrawPauseVeil();
    // The developer's lists or resource view, while the game state asks for them.
    void DrawDebugInfo();

    std::list<Layer*> _layers;
    std::list<Layer*> _savedLayers;
    int _fadeScreens = 0;
    bool _clipUnderCovers = true;
};

extern ScreenImpl mainScreen;

}  // namespace Core
