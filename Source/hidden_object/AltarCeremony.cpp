/*
 * These are the timed pieces of the altar ceremony, each advanced by its own Update and then asked
 * for offsets, angles or alphas to draw with. The amulet flies in and starts charging; AltarCharge
 * watches that state, launches coloured flashes along paths read from XML, and lights a sector
 * when its flash is done. The lit sector then brightens in the amulet's own Update. The shake, the
 * frame slide and the seal presses run on separate clocks and do not wait for the amulet.
 */
#include "hidden_object/AltarCeremony.h"

#include <cmath>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "fx/SplineRibbon.h"
#include "levels/MenuEffectFile.h"

namespace {

constexpr float kPi = 3.14159265358979f;

std::string Attribute(const TiXmlElement* elem, const char* name) {
    // A missing attribute becomes an empty string, since a std::string must not be built from a
    // null pointer.
    const char* value = elem->Attribute(name);
    return value ? value : "";
}

Point ChildPoint(const TiXmlElement* elem, const char* name) {
    Point p;
    if (const TiXmlElement* child = elem->FirstChildElement(name)) {
        ReadXmlCoordinateAttribute(child, p.x, "x");
        ReadXmlCoordinateAttribute(child, p.y, "y");
    }
    return p;
}

}  // namespace

namespace HiddenObject {

void AltarShake::Start() {
    _clock = 0.0f;
    _running = true;
    _x.Clear();
    _y.Clear();
    for (int i = 0; i < kKeys; ++i) {
        // The random range follows half a sine wave: zero at the first key, up to 5 either way in
        // the middle and practically zero at the last. The shake therefore starts and ends at
        // rest, without a jump. The divisor needs at least two keys.
        const float d = 5.0f * std::sin(i * kPi / (kKeys - 1));
        _x.addKey(RandomFloat(-d, d));
        _y.addKey(RandomFloat(-d, d));
    }
    _x.CalculateGradient(false);
    _y.CalculateGradient(false);
}

void AltarShake::Update(float dt) {
    if (!_running) return;
    _clock += dt;
    if (_clock > kDuration) _running = false;
}

FPoint AltarShake::Offset() const {
    if (!_running) return FPoint(0.0f, 0.0f);
    const float t = _clock / kDuration;
    return FPoint(_x.getGlobalFrame(t), _y.getGlobalFrame(t));
}

// Three phases of one second each: the frame slides in along y, then along x, then fades in. At
// clock 0.5 yShift is about 0.29 of kStart, and at 2.25 the fade is 0.25. The return value is true
// on the first call after soundPending is set, because the flag is cleared as it is read.
bool AltarFrameSlide::Update(float dt) {
    clock += dt;
    const bool sound = soundPending;
    soundPending = false;
    const float w = clock;
    if (w <= 1.0f) {
        yShift = kStart * (1.0f - std::sin(w * kPi / 2.0f));
        xShift = kStart;
        fade = 0.0f;
    } else if (w <= 2.0f) {
        yShift = 0.0f;
        xShift = kStart * (1.0f - std::sin((w - 1.0f) * kPi / 2.0f));
        fade = 0.0f;
    } else if (w <= 3.0f) {
        xShift = yShift = 0.0f;
        fade = w - 2.0f;
    } else {
        xShift = yShift = 0.0f;
        fade = 1.0f;
    }
    return sound;
}

void AltarAmuletSector::Update(float dt) {
    if (lit) {
        // A full rise takes about 1.4 seconds, a full fall one second.
        glow = std::min(1.0f, glow + 0.7f * dt);
    } else {
        glow = std::max(0.0f, glow - dt);
    }
}

// The gaps between keys shrink, so growth and turning slow down towards the end. The last keys,
// full size and one whole turn, lead into the hovering pose, which starts at angle zero.
AltarAmulet::AltarAmulet() {
    for (float key : {0.0f, 0.6f, 0.9f, 1.0f}) _scaleCurve.addKey(key);
    for (float key : {0.0f, 200.0f, 320.0f, 360.0f}) _turnCurve.addKey(key);
    _scaleCurve.CalculateGradient(false);
    _turnCurve.CalculateGradient(false);
}

bool AltarAmulet::Read(const TiXmlElement* amulet, const std::string& owner) {
    // Cleared before anything can fail, so nothing of a previously read amulet survives a failed
    // read.
    _sectors.clear();
    _texture.clear();
    _shadeTexture.clear();
    if (amulet == nullptr) {
        Log::WriteErrorOnce("altar-amulet", owner, "Altar", "\"" + owner + "\" has no \"Amulet\": no ceremony");
        return false;
    }
    _texture = Attribute(amulet, "Texture");
    _shadeTexture = Attribute(amulet, "TextureShade");
    for (const TiXmlElement* s = amulet->FirstChildElement("Sectors"); s; s = s->NextSiblingElement("Sectors")) {
        AltarAmuletSector sector;
        sector.texture = Attribute(s, "Texture");
        sector.position = ChildPoint(s, "Position");
        _sectors.push_back(sector);
    }
    if (_sectors.size() < kSectors) {
        Log::WriteErrorOnce("altar-sectors", owner, "Altar",
                            "\"" + owner + "\": the amulet has " + std::to_string(_sectors.size()) +
                                " sectors of eight: no ceremony");
    }
    if (_texture.empty() || _shadeTexture.empty()) {
        Log::WriteErrorOnce("altar-amulet-texture", owner, "Altar",
                            "\"" + owner + "\": the amulet needs Texture and TextureShade");
        return false;
    }
    return true;
}

void AltarAmulet::Reset() {
    _state = Hidden;
    _clock = 0.0f;
    _scale = 1.0f;
    for (AltarAmuletSector& sector : _sectors) {
        sector.lit = false;
        sector.glow = 0.0f;
    }
}

// Leaves the sectors and the scale alone; a repeated ceremony needs Reset first, or its sectors
// begin already lit.
void AltarAmulet::Start() {
    _clock = 0.0f;
    _state = FlyingIn;
}

// Returns true on the single update in which charging ends. The fly-in lasts one second; charging
// lasts about 3.4 seconds, as its clock must pass 3 at 0.87 per second.
bool AltarAmulet::Update(float dt) {
    bool charged = false;
    if (_state == FlyingIn) {
        _clock += dt;
        if (_clock > 1.0f) {
            _state = Charging;
            _clock = 0.0f;
        }
    } else if (_state == Charging) {
        _clock += 0.87f * dt;
        if (_clock > 3.0f) {
            // The clock is not reset here: Centre and Turn read it in both states, and a reset
            // would make the hovering amulet jump.
            _state = Charged;
            charged = true;
        }
        for (AltarAmuletSector& sector : _sectors) sector.Update(dt);
    } else if (_state == Charged) {
        _clock += 0.87f * dt;
        for (AltarAmuletSector& sector : _sectors) sector.Update(dt);
    }
    if (_scale < 1.0f) {
        if (_scale < 0.8f) {
            _scale += 0.2f * dt;
        } else if (_scale < 0.9f) {
            _scale += 0.1f * dt;
        } else {
            _scale -= 0.05f * dt;
        }
        _scale = std::min(_scale, 1.0f);
    }
    return charged;
}

void AltarAmulet::LightSector(int index) {
    if (index < 0 || index >= static_cast<int>(_sectors.size())) return;
    _sectors[index].lit = true;
}

// The fly-in rises from y 540 to 380, passing about 427 at clock 0.5. Hovering starts from that
// same end point, because its sine terms are zero at clock 0, and strays at most 4 units on either
// axis.
FPoint AltarAmulet::Centre() const {
    if (_state == FlyingIn) return FPoint(282.0f, 540.0f - 160.0f * std::sin(_clock * kPi / 2.0f));
    const float c = _clock;
    return FPoint(282.0f + 4.0f * std::sin(c) * std::sin(1.7f * c), 380.0f + 4.0f * std::sin(c) * std::sin(2.3f * c));
}

float AltarAmulet::Turn() const {
    if (_state == FlyingIn) return _turnCurve.getGlobalFrame(ease(_clock, 0.0f, 0.1f));
    return 5.0f * std::sin(0.47f * kPi * _clock);
}

float AltarAmulet::DrawScale() const {
    if (_state == FlyingIn) return _scaleCurve.getGlobalFrame(ease(_clock, 0.0f, 0.1f));
    return _scale;
}

// The position of a path in the result is also the index of the sector it lights, so the order of
// the elements matters. A path left out moves the later ones up by one.
std::vector<AmuletFlashPath> ReadAmuletFlashPaths(const TiXmlElement* level, const std::string& owner) {
    std::vector<AmuletFlashPath> paths;
    if (level == nullptr) return paths;
    for (const TiXmlElement* f = level->FirstChildElement("FlashAmulet"); f; f = f->NextSiblingElement("FlashAmulet")) {
        const TiXmlElement* color = f->FirstChildElement("Color");
        if (color == nullptr) {
            Log::WriteErrorOnce("altar-flash-colour", owner, "Altar",
                                "\"" + owner + "\": a \"FlashAmulet\" without \"Color\" is left out");
            continue;
        }
        AmuletFlashPath path;
        path.color = Color::FromXml(color);
        for (const TiXmlElement* k = f->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key")) {
            AmuletFlashPath::Key key;
            ReadXmlFloatAttribute(k, key.x, "x");
            ReadXmlFloatAttribute(k, key.y, "y");
            ReadXmlFloatAttribute(k, key.height, "Height");
            path.keys.push_back(key);
        }
        paths.push_back(path);
    }
    return paths;
}

AmuletFlash::AmuletFlash(const AmuletFlashPath& path, int index) : _index(index), _color(path.color) {
    Ribbon r;
    r.ribbon = std::make_unique<SplineRibbon>();
    for (const AmuletFlashPath::Key& key : path.keys) {
        r.ribbon->_x.addKey(key.x);
        r.ribbon->_y.addKey(key.y);
        r.ribbon->_width.addKey(key.height);
    }
    // A ribbon needs two keys on each curve: a shorter path flies nothing and lights its sector at once.
    if (path.keys.size() < 2) return;
    r.ribbon->_x.CalculateGradient(false);
    r.ribbon->_y.CalculateGradient(false);
    r.ribbon->_width.CalculateGradient(false);
    r.ribbon->Build();
    // Progress runs from 0 to 1, so a flight takes between 1 and about 1.7 seconds.
    r.speed = RandomFloat(0.6f, 1.0f);
    _ribbons.push_back(std::move(r));
}

// Defined here, where SplineRibbon is a complete type, as deleting through its unique_ptr
// requires. Moving a flash hands its ribbons over.
AmuletFlash::~AmuletFlash() = default;
AmuletFlash::AmuletFlash(AmuletFlash&&) noexcept = default;
AmuletFlash& AmuletFlash::operator=(AmuletFlash&&) noexcept = default;

void AmuletFlash::Update(float dt) {
    for (auto it = _ribbons.begin(); it != _ribbons.end();) {
        Ribbon& r = *it;
        if (r.delay > 0.0f) {
            r.delay -= dt;
            ++it;
            continue;
        }
        // The ball begins to shrink late in the flight, measured on the same scaled progress that
        // TakeArrival tests.
        if ((2.0f * kBandFactor + 1.0f) * r.progress >= 1.8f) r.ballSize -= 150.0f * dt;
        r.progress += r.speed * dt;
        // Progress can overshoot in its last step, so the ribbon is given at most 1: from 0.95, a
        // step of 0.09 gives 1.04 and is shown as 1. The mask drops the top byte and keeps the 24
        // colour bits.
        r.ribbon->SetProgressColored(std::min(r.progress, 1.0f), _color.ToArgb() & 0xFFFFFFu);
        if (r.progress >= 1.0f) {
            it = _ribbons.erase(it);
        } else {
            ++it;
        }
    }
}

// Reports a flash's arrival once, while its ribbon is still flying. Ask between updates, since a
// ribbon that has finished is erased and can no longer report.
bool AmuletFlash::TakeArrival() {
    if (_arrivedOnce) return false;
    for (const Ribbon& r : _ribbons) {
        if ((2.0f * kBandFactor + 1.0f) * r.progress > 1.2f) {
            _arrivedOnce = true;
            return true;
        }
    }
    return false;
}

bool AltarCharge::IsComplete(const AltarAmulet& amulet, const std::string& owner) const {
    // Both lists must be full because flash i lights sector i, and the counter in Update wraps at
    // kSectors.
    const bool complete = amulet.Sectors().size() >= AltarAmulet::kSectors && _paths.size() >= AltarAmulet::kSectors;
    if (!complete) {
        Log::WriteErrorOnce("altar-charge", owner, "Altar",
                            "\"" + owner + "\": the amulet has " + std::to_string(amulet.Sectors().size()) +
                                " sectors and " + std::to_string(_paths.size()) +
                                " flash paths, eight of each are needed: the ceremony is left out");
    }
    return complete;
}

void AltarCharge::Reset() {
    _flashes.clear();
    _spawnClock = 0.0f;
    _next = 0;
}

int AltarCharge::Update(float dt, AltarAmulet& amulet) {
    const int state = amulet.GetState();
    if (state != AltarAmulet::Charging && state != AltarAmulet::Charged) return 0;
    int started = 0;
    // The clock falls by 2.5 a second from a random value up to 1, so flashes start at most about
    // 0.4 seconds apart, plus a frame. A value of 0.5 means a wait of 0.2 seconds. After Reset the
    // clock is zero, so the first flash starts with the first charging update.
    _spawnClock -= 2.5f * dt;
    if (state == AltarAmulet::Charging && _spawnClock < 0.0f && _next < static_cast<int>(_paths.size())) {
        _spawnClock = RandomFloat(0.0f, 1.0f);
        _flashes.emplace_back(_paths[_next], _next);
        _next = (_next + 1) % AltarAmulet::kSectors;
        ++started;
    }
    // Runs in the charged state too: no new flash starts then, but those in flight still finish
    // and light their sectors.
    for (auto it = _flashes.begin(); it != _flashes.end();) {
        it->Update(dt);
        if (it->IsDone()) {
            amulet.LightSector(it->Index());
            it = _flashes.erase(it);
        } else {
            ++it;
        }
    }
    return started;
}

}  // namespace HiddenObject

// The clock climbs from a negative waiting value to 2 at 1.5 a second. There it drops to a new
// random wait, or, with glintOn false, stays at 2, where the outer test stops it. A restart at -3
// stays dark for about 1.3 seconds, one at -15 for about 9.3.
void AltarPress::UpdateGlint(float dt) {
    if (glintClock < 2.0f) {
        glintClock += 1.5f * dt;
        if (glintClock >= 2.0f) glintClock = glintOn ? RandomFloat(-15.0f, -3.0f) : 2.0f;
    }
}

float AltarPress::GlintAlpha() const {
    if (glintClock <= -1.0f || glintClock >= 2.0f) return 0.0f;
    // Half a sine wave over the three clock units from -1 to 2: alpha is 0 at both ends and 1 at
    // clock 0.5. One glint lasts two seconds.
    return std::sin((glintClock + 1.0f) * 3.14159265358979f / 3.0f);
}

namespace HiddenObject {

std::vector<AltarPress> ReadAltarPresses(const Levels::MenuEffectFile& file) {
    std::vector<AltarPress> presses;
    const TiXmlElement* mult = file.Section("Mult");
    if (mult == nullptr) return presses;
    for (const TiXmlElement* p = mult->FirstChildElement("Press"); p; p = p->NextSiblingElement("Press")) {
        AltarPress press;
        press.texture = Attribute(p, "texture");
        // Such a press is reported but still added, so it keeps its place and its pause in the
        // sequence.
        if (press.texture.empty())
            Log::WriteErrorOnce("altar-press", "MenuEffect.xml", "Altar", "A seal press of \"MenuEffect.xml\" has no texture");
        press.textureBack = Attribute(p, "textureBack");
        press.centre = ChildPoint(p, "position");
        press.imprintOffset = ChildPoint(p, "posEffect");
        press.fireOffset = ChildPoint(p, "posFire");
        if (const TiXmlElement* color = p->FirstChildElement("Color")) press.color = Color::FromXml(color);
        ReadXmlFloatAttribute(p, press.pause, "pause");
        ReadXmlFloatAttribute(p, press.pausePress, "pausePress");
        ReadXmlFloatAttribute(p, press.timeScale, "time_scale");
        press.nameEffect = Attribute(p, "nameEffect");
        press.regionId = Attribute(p, "regionId");
        press.fireEffect = Attribute(p, "nameFireEffect");
        for (const TiXmlElement* n = p->FirstChildElement("Number"); n; n = n->NextSiblingElement("Number")) {
            int number = 0;
            ReadXmlIntAttribute(n, number, "n");
            press.numbers.push_back(number);
        }
        presses.push_back(press);
    }
    return presses;
}

void AltarSealSequence::Start(std::vector<AltarPress> presses) {
    _presses = std::move(presses);
    // The first press falls after one second; each later one waits for the pause of the press
    // before it.
    _clock = 1.0f;
    _next = 0;
    _running = true;
    for (AltarPress& press : _presses) {
        press.glintOn = true;
        press.glintClock = RandomFloat(-15.0f, -5.0f);
    }
}

void AltarSealSequence::StopGlints() {
    for (AltarPress& press : _presses) {
        press.glintOn = false;
        // Parking the clock at 2 cuts off a glint in progress, since GlintAlpha gives 0 there.
        press.glintClock = 2.0f;
    }
}

// Returns the index of the press that falls in this update, or -1. At most one falls per call,
// even after a long frame, and the time overrun is not carried into the next pause.
int AltarSealSequence::Update(float dt) {
    if (!_running) return -1;
    int fired = -1;
    _clock -= dt;
    if (_clock < 0.0f && _next < kMaxPresses && _next < static_cast<int>(_presses.size())) {
        fired = _next;
        _clock = _presses[_next].pause;
        ++_next;
    }
    // Just the presses that have already fallen glint, so a press's random wait counts from its
    // own fall. Updates go on after the last press, which keeps the glints coming.
    for (int i = 0; i < _next; ++i) _presses[i].UpdateGlint(dt);
    return fired;
}

}  // namespace HiddenObject
