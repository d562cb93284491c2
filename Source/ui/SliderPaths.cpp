#include "ui/SliderPaths.h"

#include <initializer_list>

namespace Ui {

namespace {

struct PathKeys {
    std::initializer_list<float> x;
    std::initializer_list<float> y;
    std::initializer_list<float> angle;
};

void Fill(SplinePath<float>& curve, std::initializer_list<float> keys) {
    curve.Clear();
    for (float key : keys) curve.addKey(key);
    curve.CalculateGradient(false);
}

// Two equal keys keep a coordinate still.
const PathKeys kFadePush[] = {
    {{0, 0}, {600, 600, 0, 0}, {90, 90, 0, 0}},  // drops in from above, turning
    {{-800, 0, 0}, {0, 0}, {0, -3, 0, 0}},       // comes in from the left with a small swing
    {{0, 0}, {-600, 0, 0}, {0, 0}},              // rises from below
};
const PathKeys kFadePop[] = {
    {{0, 0}, {0, 0, 600, 600}, {0, 0, 90, 90}},  // rises out at the top, turning
    {{0, 0, -800}, {0, 0}, {0, 0, 3, 0}},        // leaves to the left with a small swing
    {{0, 0}, {0, 0, -600}, {0, 0}},              // drops out at the bottom
};
// Cross slides know the types 1 and 2 only: index = type - 1.
const PathKeys kCrossOutgoing[] = {
    {{0, 0}, {0, 0, -600, -600}, {0, 0, 0, 0}},
    {{0, 0}, {0, 0, 600, 600}, {0, 0, 0, 0}},
};
const PathKeys kCrossIncoming[] = {
    {{0, 0}, {600, 600, 0, 0}, {0, 0, 0, 0}},
    {{0, 0}, {-600, -600, 0, 0}, {0, 0, 0, 0}},
};

const PathKeys& KeysOf(SlideMotion motion, int type) {
    if (!IsKnownSlideType(motion, type)) type = DefaultSlideType(motion);
    switch (motion) {
        case SlideMotion::FadePushIn: return kFadePush[type];
        case SlideMotion::FadePopOut: return kFadePop[type];
        case SlideMotion::CrossOutgoing: return kCrossOutgoing[type - 1];
        case SlideMotion::CrossIncoming: break;
    }
    return kCrossIncoming[type - 1];
}

}  // namespace

int DefaultSlideType(SlideMotion motion) {
    return motion == SlideMotion::CrossOutgoing || motion == SlideMotion::CrossIncoming ? 1 : 0;
}

bool IsKnownSlideType(SlideMotion motion, int type) {
    if (motion == SlideMotion::CrossOutgoing || motion == SlideMotion::CrossIncoming) return type == 1 || type == 2;
    return 0 <= type && type <= 2;
}

void BuildLayerPath(SlideMotion motion, int type, LayerPath& path) {
    const PathKeys& keys = KeysOf(motion, type);
    Fill(path.x, keys.x);
    Fill(path.y, keys.y);
    Fill(path.angle, keys.angle);
}

void BuildMenuStepPath(bool in, MenuStepPath& path) {
    if (in) {
        Fill(path.stepX, {400, 120, 30, 0});
        Fill(path.stepY, {500, 120, 30, 0});
    } else {
        Fill(path.stepX, {0, 30, 120, 400});
        Fill(path.stepY, {0, 30, 120, 500});
    }
}

}  // namespace Ui
