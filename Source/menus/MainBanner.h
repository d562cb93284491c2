#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "menus/CrossPromotion.h"

class HandButtonSimple;
class RectangleTexture;
class Widget;

namespace Menus {

// One cross-promotion banner: three pictures of its own (loaded from its
// folder, released with it) and the clickable button "baner" whose lower-left
// corner sits at (330, 43).
struct MainBanner {
    MainBanner();
    ~MainBanner();
    MainBanner(const MainBanner&) = delete;
    MainBanner& operator=(const MainBanner&) = delete;

    // Null (logged once) when the banner's folder is refused or its normal
    // picture cannot be read: a banner without a picture would be an invisible
    // spot that opens a link.
    static std::unique_ptr<MainBanner> Make(const BannerEntry& entry, Widget* owner);

    std::unique_ptr<RectangleTexture> normal;
    std::unique_ptr<RectangleTexture> active;
    std::unique_ptr<RectangleTexture> pressed;
    std::unique_ptr<HandButtonSimple> button;
    std::string path;
    std::string link;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The banners of the main menu, shown one at a time: each stands 10 to 15
// seconds, fades out over a second, and the next fades in over a second; the
// banner being switched ignores the mouse until its fade-in ends. A single
// banner never changes.
class MainBannerCarousel {
public:
    enum State { kFadingIn = 0, kShown = 1, kFadingOut = 2 };

    MainBannerCarousel();
    ~MainBannerCarousel();
    MainBannerCarousel(const MainBannerCarousel&) = delete;
    MainBannerCarousel& operator=(const MainBannerCarousel&) = delete;

    // Empties the list and makes a banner of each entry that has its pictures;
    // the first is then current.
    void Build(const std::vector<BannerEntry>& entries, Widget* owner);
    void Add(std::unique_ptr<MainBanner> banner);
    void Clear();

    void Update(float dt);
    // The caller has pushed its own alpha; the current banner's is multiplied in.
    void Draw();
    void MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);

    // The current banner's address; "" without a current banner.
    std::string GetLink() const;

    int Count() const { return static_cast<int>(_banners.size()); }
    int Current() const { return _current; }
    float Alpha() const { return _alpha; }
    int GetState() const { return _state; }
    float Timer() const { return _timer; }
    const MainBanner* CurrentBanner() const;

private:
    std::vector<std::unique_ptr<MainBanner>> _banners;
    int _current = -1;
    float _progress = 0.0f;
    float _speed = 1.0f;
    float _timer = 0.0f;
    float _alpha = 1.0f;
    int _state = kShown;
};

}  // namespace Menus
