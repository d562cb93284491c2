/*
 * Runs a real match-3 field and feeds it a fixed timetable of effects that repeats every round.
 * Init copies the player's record, loads the level and sets the clock below zero for the intro;
 * from zero on, Update hands each frame's slice of the round to StartEffects. Messages other than
 * Init go on to the field, and ReleaseResources also puts the record back.
 */
#include "gallery/FieldEffectsDemo.h"

#include <cmath>
#include <vector>

#include "core/Message.h"
#include "match3/FieldEffects.h"
#include "match3/FieldMovers.h"
#include "match3/FieldTexts.h"
#include "match3/LetterTextNew.h"
#include "match3/Match3.h"
#include "match3/SunEffects.h"
#include "match3/TimeEffects.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"

namespace Gallery {

namespace {

// The moments of a round, in seconds from its start.
enum Moment {
    // A moment must lie above 0 and within kRound: the slices are open at their start, so a moment
    // at 0 would never fire.
    kScores = 1,
    kSun = 2,
    kFlash = 3,
    kBonus = 4,
    kTime = 5,
    kKiller = 6,
};

// Cells are 40 units wide, measured from the field's origin: cell (4, 4) has its centre at (180,
// 180).
Point CellCentre(int i, int j) { return Point(40 * i + 20, 40 * j + 20); }

}  // namespace

FieldEffectsDemo::FieldEffectsDemo(const std::string& name, const TiXmlElement*) : Widget(name) {}

FieldEffectsDemo::~FieldEffectsDemo() = default;

void FieldEffectsDemo::AcceptMessage(const Message& message) {
    if (message.is("Init")) {
        Start();
        return;
    }
    if (_field) _field->AcceptMessage(message);
    // Comes after the field has handled the message, so anything it still writes to the record is
    // undone too.
    if (message.is("ReleaseResources")) RestorePlayerRecord();
}

void FieldEffectsDemo::KeepPlayerRecord() {
    // A second Init during the show must keep the first copy; by then the active record may
    // already hold the show's results.
    if (_playerRecord) return;
    _playerName = gameInfo.getName();
    _playerRecord = std::make_unique<PlayerInfo>(gameInfo.ActivePlayer());
}

void FieldEffectsDemo::RestorePlayerRecord() {
    if (!_playerRecord) return;
    // A show's score, bonuses and statistics are nobody's: the record is as the player left it.
    if (gameInfo.getName() == _playerName) gameInfo.ActivePlayer() = *_playerRecord;
    // Dropped even when another player is active and nothing was written back, so the next Init
    // copies afresh.
    _playerRecord.reset();
}

bool FieldEffectsDemo::MouseDown(const Point& p) { return _field && _field->MouseDown(p); }
void FieldEffectsDemo::MouseUp(const Point& p) {
    if (_field) _field->MouseUp(p);
}
void FieldEffectsDemo::MouseMove(const Point& p) {
    if (_field) _field->MouseMove(p);
}

void FieldEffectsDemo::Start() {
    KeepPlayerRecord();
    // The field loads its pictures when it is made: only once the screen is first opened.
    if (!_field) _field = std::make_unique<Match3>("GameField", nullptr);
    // The first level of the journey, whoever plays.
    _field->SetLevelOverride("Level_1_1");
    _field->SetTutorialsOff(true);
    // The level override and the tutorial switch are set before loading; the slots and meters
    // below are set after it, so that loading cannot overwrite them.
    _field->AcceptMessage(Message("LoadLevel"));
    // The rounds begin once the level's intro has brought the panels and the chips in.
    _clock = -kIntro;
    const int counts[4] = {2, 1, 3, 1};
    for (int k = 0; k < 4; ++k) _field->Slot(k).count = counts[k];
    _field->Slot(1).state = BonusSlot::HOVERED;
    _field->SunMeter().SetNow(0.6f);
    _field->ScoreDisplay(0).SetNow(1250.0f);
}

void FieldEffectsDemo::Update(float dt) {
    if (!_field || !_field->HasLevel()) return;
    _field->Update(dt);
    const float before = _clock;
    _clock += dt;
    // The slice starts at the clock before this frame, so effects wait until a frame begins at
    // zero or later. The first scores come about 6 seconds after Init: 5 of intro, then 1 of the
    // round.
    if (before >= 0.0f) StartEffects(std::fmod(before, kRound), std::fmod(before, kRound) + dt);
}

void FieldEffectsDemo::StartEffects(float from, float to) {
    // Half-open slices join without overlap, so a moment on a frame boundary fires once: 1 falls
    // in (0.99, 1.01], not in the next slice. At the round's end a slice may run to 8.1; the next
    // starts at 0.1, still ahead of the first moment.
    auto at = [from, to](float moment) { return from < moment && moment <= to; };
    Match3& field = *_field;
    EffectList& onField = field.FieldEffects();
    EffectList& onScreen = field.ScreenEffects();
    const Point& origin = field.Grid().Origin();
    if (at(kScores)) {
        onField.Add(FieldEffects::ComboText(field, CellCentre(4, 4), Core::resourceManager.GetTexture("#Chain1Tex")));
        onField.Add(FieldEffects::ScoreLevitation(field, CellCentre(2, 2), "+15", true, 2));
        onField.Add(FieldEffects::ScoreLevitation(field, CellCentre(5, 1), "+40", true, 4));
        onField.Add(FieldEffects::ScoreLevitation(field, CellCentre(1, 6), "x3", false, 3));
        field.ScoreDisplay(0).AddToTarget(55.0f);
    }
    if (at(kSun)) {
        onScreen.Add(std::make_unique<SunBurnerNew>(0.5f, field));
        onScreen.Add(std::make_unique<ActiveSunNew>(field));
        onScreen.Add(std::make_unique<SunRingNew>(field, 0.2f, 0xFFFFE080u));
        onScreen.Add(std::make_unique<NewSectorNew>(field, 0.4f, 0xFFFFD300u, 3, 1.0f));
        field.SunMeter().SetTarget(1.0f);
    }
    if (at(kFlash)) {
        onField.Add(std::make_unique<FlashNew>(field, 1.0f, 0.0f, 0.8f, 20, 60, 260, 60));
        onField.Add(FieldEffects::LockBreak(field, 2, "", 0.0f, 3, 3, CellCentre(3, 3)));
        onField.Add(FieldEffects::ChipBurst(field, CellCentre(6, 5)));
        onField.Add(FieldEffects::HintFrame(field, Rect(40, 120, 80, 40), 2.5f, Point(1, 3), Point(2, 3), 0));
    }
    if (at(kBonus)) {
        // The screen list works in screen coordinates, so a place on the field needs the origin
        // added; the slot's position is passed as it is.
        onScreen.Add(std::make_unique<BonusMoverNew>(float(origin.x + 120), float(origin.y + 200), field.Slot(2).x,
                                                     field.Slot(2).y, 2, field));
        onScreen.Add(std::make_unique<TimeBonusNew>(20.0f, 0.0f, field));
        onScreen.Add(std::make_unique<SwapBonusSquareMoverNew>(field, 1.0f, Point(0, 0), Point(1, 0)));
        onScreen.Add(std::make_unique<SwapBonusSquareMoverNew>(field, 1.0f, Point(1, 0), Point(0, 0)));
    }
    if (at(kTime)) {
        // The count of a won level, on a level that goes on: the clock keeps its time.
        const float left = field.TimeDisplay().Target();
        onField.Add(std::make_unique<TimeScoreNew>(field, 20.0f, 0.0f));
        // Must follow the making of TimeScoreNew, to override any target set there.
        field.TimeDisplay().SetTarget(left);
        // The reverse conversion: a screen position of (525, 100) less the origin, for the field's
        // list.
        onField.Add(FieldEffects::LetterText(field, GetStringResource("HarryUpTimeIsOut"), Point(525 - origin.x, 100 - origin.y), 0.3f, 6,
                                             "TimeIsOut"));
    }
    if (at(kKiller)) {
        onScreen.Add(std::make_unique<KillerSunNew>(std::vector<Point>{Point(1, 1), Point(4, 2), Point(6, 6), Point(2, 5), Point(5, 4), Point(3, 0)}, field));
    }
}

void FieldEffectsDemo::Draw() {
    if (_field && _field->HasLevel()) _field->Draw();
}

}  // namespace Gallery
