#pragma once

#include <memory>
#include <set>
#include <string>

#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "menus/MainBanner.h"
#include "ui/HandButtonContainer.h"
#include "ui/Widget.h"

class HandButtonSimple;
class RectangleTexture;
class TiXmlElement;
class ToolTip;

// The game's first screen: the framed menu buttons over the animated scene (the
// widget "MainMenuFon" of the layer "MainMenuFon"), the logo with its passing
// shine, the welcome line, the teaching tips with their bobbing arrow and the
// cross-promotion banner. Its buttons report to the layer's script under the
// names of its section of "MenuEffect.xml"; the scripts slide it in with
// "SetStepX", "SetStepY", "SetStepAlpha" and start it with "InitMainMenu".
//
// The layer file may name buttons whose screens the game does not have yet:
// <Unavailable name="..."/> children of the widget's element. They are drawn
// dimmed and take no press.
class MyMainMenu : public Widget {
public:
    MyMainMenu(const std::string& name, const TiXmlElement* element);
    ~MyMainMenu() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Reset() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // What tests and the gallery look at.
    const HandButtonContainer& RightButtons() const { return *_buttons; }
    HandButtonSimple* FindButton(const std::string& name);
    const ToolTip* AltarTip() const { return _altarTip.get(); }
    const ToolTip* PromoTip() const { return _promoTip.get(); }
    const ToolTip* ScreenSaverTip() const { return _ssTip.get(); }
    const ToolTip* MoreGamesTip() const { return _moreGamesTip.get(); }
    const Menus::MainBannerCarousel& Banners() const { return _banners; }
    float TipTimer() const { return _tipTimer; }
    bool ButtonsBlocked() const { return _buttonsBlocked; }
    Point ArrowPosition() const { return Point(_arrowX, _arrowY); }
    float ArrowAngle() const { return _arrowAngle; }
    float Alpha() const { return _alpha; }

private:
    void ReadSection();
    void ReadCrossPromotion();
    void InitMainMenu();
    void ShowTip(ToolTip& tip);
    void PointArrow(int x, int y, float angle);
    // The background widget, or null (reported by the lookup).
    Widget* Background();
    bool IsUnavailable(const HandButton* button) const;
    void DrawArrow();
    void DrawTipWithArrow(ToolTip* tip);

    RectangleTexture* _shade = nullptr;
    RectangleTexture* _frameLeft = nullptr;
    RectangleTexture* _frameRight = nullptr;
    RectangleTexture* _frameTop = nullptr;
    RectangleTexture* _frameBottom = nullptr;
    RectangleTexture* _promoSub = nullptr;
    RectangleTexture* _logo = nullptr;
    RectangleTexture* _arrowTexture = nullptr;

    float _stepX = 0.0f;
    float _stepY = 0.0f;
    float _alpha = 0.0f;
    float _time = 0.0f;
    float _shineTimer = 0.0f;
    float _shinePos = 0.0f;

    Menus::MainBannerCarousel _banners;
    std::unique_ptr<HandButtonContainer> _buttons = std::make_unique<HandButtonContainer>();
    std::unique_ptr<HandButtonSimple> _screensaversButton;
    std::unique_ptr<HandButtonSimple> _moreGamesButton;
    std::unique_ptr<HandButtonSimple> _altarButton;
    std::unique_ptr<HandButtonSimple> _profileButton;
    std::set<std::string> _unavailable;
    EffectsContainer _effects;

    std::string _welcomeText;
    std::string _welcomeBackText;

    std::unique_ptr<ToolTip> _altarTip;
    std::unique_ptr<ToolTip> _promoTip;
    std::unique_ptr<ToolTip> _ssTip;
    std::unique_ptr<ToolTip> _moreGamesTip;
    float _tipTimer = -1.0f;
    float _blockTimer = 0.0f;
    bool _buttonsBlocked = false;
    float _arrowAngle = 0.0f;
    int _arrowX = 0;
    int _arrowY = 0;
};
