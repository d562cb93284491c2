/*
 * Loads the pictures of the cross-promotion banners and shows the banners in turn. Build replaces
 * the list with what Make can load, and Add makes the first one current. Update then runs a cycle
 * of standing, fading out, stepping the index and fading in, all on the current banner. Draw and
 * the mouse methods go through CurrentBanner, so a banner out of turn is neither drawn nor
 * clickable, and an empty list does nothing.
 */
#include "menus/MainBanner.h"

#include <cmath>

#include "core/Log.h"
#include "core/Random.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/HandButtonSimple.h"

namespace Menus {

namespace {

const float kPi = 3.14159265f;

// Gives null when the file cannot be read. The pixels are freed only after Upload has used them,
// and Make still reads the image's width and height afterwards.
std::unique_ptr<RectangleTexture> LoadPicture(const std::string& file) {
    auto picture = std::make_unique<RectangleTexture>();
    if (!picture->Load(file)) return nullptr;
    picture->Upload();
    picture->_image.FreePixels();
    picture->_addressMode = 1;
    picture->_colorMode = 1;
    return picture;
}

float NewTimer() { return RandomFloat(10.0f, 15.0f); }

}  // namespace

MainBanner::MainBanner() = default;

MainBanner::~MainBanner() {
    // The button was given plain pointers to these pictures, so it goes before they are released.
    // A look that failed to load is null and is skipped.
    button.reset();
    for (RectangleTexture* picture : {normal.get(), active.get(), pressed.get()}) {
        if (picture) picture->Release();
    }
}

std::unique_ptr<MainBanner> MainBanner::Make(const BannerEntry& entry, Widget* owner) {
    const std::string normalFile = BannerPicturePath(entry.path, "maine_baner_normal.png");
    if (normalFile.empty()) return nullptr;
    auto banner = std::make_unique<MainBanner>();
    banner->path = entry.path;
    banner->link = entry.link;
    banner->normal = LoadPicture(normalFile);
    if (!banner->normal) {
        Log::WriteErrorOnce("banner picture", normalFile, "Cross-promotion",
                            "the banner \"" + entry.name + "\" has no picture \"" + normalFile + "\"; left out");
        return nullptr;
    }
    banner->active = LoadPicture(BannerPicturePath(entry.path, "maine_baner_active.png"));
    banner->pressed = LoadPicture(BannerPicturePath(entry.path, "maine_baner_pressed.png"));
    banner->width = banner->normal->_imageWidth;
    banner->height = banner->normal->_imageHeight;
    // The button is placed by its centre, so half the size is added to the corner: a 200 by 100
    // picture gets x = 330 + 100 = 430 and y = 43 + 50 = 93. Odd sizes round down.
    banner->x = 330 + banner->width / 2;
    banner->y = 43 + banner->height / 2;
    // A look without its picture shows the normal one.
    RectangleTexture* activeLook = banner->active ? banner->active.get() : banner->normal.get();
    RectangleTexture* pressedLook = banner->pressed ? banner->pressed.get() : banner->normal.get();
    banner->button = std::make_unique<HandButtonSimple>("baner", owner, banner->normal.get(), activeLook, pressedLook,
                                                        banner->x, banner->y, banner->normal.get());
    return banner;
}

MainBannerCarousel::MainBannerCarousel() : _timer(NewTimer()) {}

MainBannerCarousel::~MainBannerCarousel() = default;

void MainBannerCarousel::Clear() {
    _banners.clear();
    _current = -1;
}

void MainBannerCarousel::Add(std::unique_ptr<MainBanner> banner) {
    // Null is what Make returns for a banner left out, so Build can pass its result on unchecked.
    if (!banner) return;
    _banners.push_back(std::move(banner));
    if (_current < 0) _current = 0;
}

void MainBannerCarousel::Build(const std::vector<BannerEntry>& entries, Widget* owner) {
    Clear();
    for (const BannerEntry& entry : entries) Add(MainBanner::Make(entry, owner));
}

const MainBanner* MainBannerCarousel::CurrentBanner() const {
    if (_current < 0 || _current >= Count()) return nullptr;
    return _banners[static_cast<size_t>(_current)].get();
}

std::string MainBannerCarousel::GetLink() const {
    const MainBanner* banner = CurrentBanner();
    return banner ? banner->link : std::string();
}

void MainBannerCarousel::Update(float dt) {
    if (!CurrentBanner()) return;
    _progress += _speed * dt;
    HandButtonSimple* button = _banners[static_cast<size_t>(_current)]->button.get();
    if (_state == kShown) {
        _timer -= dt;
        // With a single banner the timer just runs on below zero, and a second one added later
        // starts the fade at the next update.
        if (_timer < 0.0f && Count() >= 2) {
            _progress = 0.0f;
            _state = kFadingOut;
            _timer = NewTimer();
            button->SetInactive(false);
        }
    } else if (_state == kFadingOut) {
        if (_progress <= 1.0f) {
            // The fade is a quarter sine, quickest at its start: halfway through, alpha is 1 -
            // sin(45 degrees), about 0.29.
            _alpha = 1.0f - std::sin(_progress * kPi / 2.0f);
        } else {
            _state = kFadingIn;
            _alpha = 0.0f;
            _progress = 0.0f;
            // The outgoing button is restored before the index moves on; otherwise it would still
            // be inactive when its turn came round again. The index wraps, so with three banners 2
            // is followed by 0.
            button->ResetInactive();
            _current = (_current + 1) % Count();
            button = _banners[static_cast<size_t>(_current)]->button.get();
            button->SetInactive(false);
        }
    } else if (_state == kFadingIn) {
        if (_progress <= 1.0f) {
            _alpha = std::sin(_progress * kPi / 2.0f);
        } else {
            _alpha = 1.0f;
            _state = kShown;
            button->ResetInactive();
        }
    }
    button->Update(dt);
}

void MainBannerCarousel::Draw() {
    const MainBanner* banner = CurrentBanner();
    if (!banner) return;
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    // The alpha and matrix are popped in the reverse order of their pushes, which leaves the
    // caller's state as it was.
    device.PushAlpha(_alpha);
    banner->button->Draw(Point(0, 0), 1.0f);
    device.PopAlpha();
    device.PopMatrix();
}

void MainBannerCarousel::MouseDown(const Point& p) {
    if (const MainBanner* banner = CurrentBanner()) banner->button->MouseDown(p);
}

void MainBannerCarousel::MouseMove(const Point& p) {
    if (const MainBanner* banner = CurrentBanner()) banner->button->MouseMove(p);
}

void MainBannerCarousel::MouseUp(const Point& p) {
    if (const MainBanner* banner = CurrentBanner()) banner->button->MouseUp(p);
}

}  // namespace Menus
