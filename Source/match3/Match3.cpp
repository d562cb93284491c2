/*
 * Runs the playing field of a match-3 level, from loading its pictures and constants to recording
 * how the level ended. Control enters through AcceptMessage: a load message starts a level, others
 * pause, save or finish it, and delayed steps come back through Schedule. What one run must
 * remember sits in _state, whose flags (levelLoaded, fieldBusy, levelEndSequence, resultsRecorded)
 * decide which calls still have an effect. The clock lives in _flow, the chips in _grid, and the
 * drawn effects in _fieldEffects and _screenEffects. Resources must be loaded before a level
 * starts, and a level must be loaded before it can be shown, saved or finished.
 */
#include "match3/Match3.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/EventScheduler.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/DataFileReport.h"
#include "core/XmlDocument.h"
#include "fx/AnimatedLetterText.h"
#include "fx/MusicVolumeController.h"
#include "sound/SoundSystem.h"
#include "levels/GameRain.h"
#include "levels/ISpyEffects.h"
#include "match3/ArtefactPanelSections.h"
#include "match3/FieldEffects.h"
#include "match3/PlayEffects.h"
#include "render/FrameAnimation.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonContainer.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/Layer.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

// Points at the field that last ran StartLevel. It is a plain pointer without ownership, which the
// destructor clears when it still names the field that goes.
Match3* Match3::_active = nullptr;
std::uint32_t Match3::_generationCounter = 0;
Match3::PieceCounter Match3::_pieceCounter = nullptr;

namespace {

// The field's texts, looked up once when it is built.
const char* const kTextIds[] = {"NoMovesReshuffle", "NoMovesReshuffle2", "HarryUpTimeIsOut", "LevelComplete",
                                "YouLoseLife", "ReadyToUse", "NotReady", "SunNotExist", "Procent", "BombBonus",
                                "TimeBonus", "SwapBonus", "FlashBonus", "SwapBonusTip1", "SwapBonusTip2",
                                "BombBonusTip", "FlashBonusTip", "EyeToolTip", "TimeToolTip"};

// The start texts of a new level end, and the field takes the player's moves, when "Go" has been shown.
constexpr int kLevelStartMilliseconds = 4500;
// The start speed (seconds a second) of the clock's run-down at a won level's end.
constexpr float kTimeCountDownSpeed = 0.9f;

// The chips' pictures as the resource files give them; each sheet is looked up once.
class ResourceChipPictures : public ChipPictures {
public:
    const FrameAnimation* Sheet(int type, bool selection) const override {
        // The type is checked before it indexes _sheets, so special chips, whose types are
        // negative, and types above the pictured range get null instead of reading outside the
        // array.
        if (type < 0 || type > Field::MAX_PICTURED_TYPE) return nullptr;
        Entry& entry = _sheets[type][selection ? 0 : 1];
        if (!entry.looked) {
            // The mark is set before the result is known, so a sheet that is not found is
            // remembered as null and is not searched for again on later requests.
            entry.looked = true;
            entry.sheet = Core::resourceManager.FindAnimation("ChipAnim" + std::to_string(type) +
                                                              (selection ? "_r" : "_b"));
        }
        return entry.sheet;
    }

private:
    struct Entry {
        bool looked = false;
        const FrameAnimation* sheet = nullptr;
    };
    // Mutable because Sheet is const but fills this cache as it goes. The array has one entry more
    // than MAX_PICTURED_TYPE since that type itself is valid.
    mutable Entry _sheets[Field::MAX_PICTURED_TYPE + 1][2];
};

RectangleTexture* FindPicture(const std::string& id) { return Core::resourceManager.GetTexture(id); }

}  // namespace

// Takes the next number from a counter shared by all fields, so a field's number changes when it
// is built, when a level starts and when its resources are released. When the 32-bit counter wraps
// round to 0, the second increment makes it 1.
void Match3::NewGeneration() {
    // Zero is never a level's generation.
    if (++_generationCounter == 0) ++_generationCounter;
    _generation = _generationCounter;
}

Match3::Match3(const std::string& name, const TiXmlElement* /*elem*/) : Widget(name) {
    std::fill(std::begin(_pieceLight), std::end(_pieceLight), 2.0f);
    _pictures = std::make_unique<ResourceChipPictures>();
    // The grid's context gets a plain pointer while _pictures keeps the ownership, so the pictures
    // must be created first and must not be replaced without setting this pointer again.
    _grid.Context().pictures = _pictures.get();
    _buttons[0] = std::make_unique<HandButtonContainer>();
    _buttons[1] = std::make_unique<HandButtonContainer>();
    _namedEffects = std::make_unique<ISpyEffects>();
    for (const char* name : {"FlyAssembled", "Assembled", "ShowHint", "ScoreLevitation", "AssembledDust", "FlashCollected"}) {
        _namedEffects->Add(name);
    }
    NewGeneration();
    // The screensaver shows only the stages' backgrounds: its fields stay without pictures and texts.
    if (!gameInfo.isScreensaver()) LoadResources();
}

Match3::~Match3() {
    // Effects that act as they go must not reach a field that is half gone.
    _destroying = true;
    // Another field may have made itself the active one in StartLevel since then, and its pointer
    // must survive the end of this one.
    if (_active == this) _active = nullptr;
    // A field that goes while paused leaves no other field's effects standing still.
    if (_paused) GameEffectNew::SetPaused(false);
    _fieldEffects.Clear();
    _screenEffects.Clear();
    _grid.Clear();
    ReleaseArtefactPanels();
    if (_tutorialWindow) _tutorialWindow->ResetLayout();
}

// The texts come first because the tool tips further down are built from _texts. Built earlier
// they would show empty strings.
void Match3::LoadResources() {
    for (const char* id : kTextIds) _texts[id] = GetStringResource(id);
    _squaresTexture = FindPicture("#squares_texture");
    _shadePanel = FindPicture("#ShadePanel");
    const char* const panels[5] = {"#LeftPanel", "#LeftPanel8", "#TopPanel", "#RightPanel", "#BottomPanel"};
    for (int k = 0; k < 5; ++k) _panels[k] = FindPicture(panels[k]);
    _artefactPieceTexture = FindPicture("#ArtefactPiece");
    _fieldPanels.LoadPictures();
    _buttons[0]->Add(new HandButtonSimple("Eye", this, FindPicture("#EyeNormal"), FindPicture("#EyeActive"),
                                          FindPicture("#EyePressed"), 770, 588));
    _buttons[1]->Add(new HandButtonSimple("Menu", this, FindPicture("#GameMenuNormal"), FindPicture("#GameMenuActive"),
                                          FindPicture("#GameMenuPressed"), 511, 580));
    _eyeToolTip = std::make_unique<ToolTip>(_texts["EyeToolTip"], "#HintWindow", Point(0, 0), Point(20, -10),
                                            Point(-20, -10), 220, false);
    _timeToolTip = std::make_unique<ToolTip>(_texts["TimeToolTip"], "#HintWindow", Point(0, 0), Point(20, -10),
                                             Point(-20, -10), 220, false);
    _tutorialWindow = std::make_unique<TutorialWindow>();
    _bonusToolTip = std::make_unique<ToolTip>("", "#HintWindow", Point(0, 0), Point(20, -10), Point(-20, -10), 220, false);
    _sunToolTip = std::make_unique<ToolTip>(Text("NotReady"), "#HintWindow", Point(0, 0), Point(20, -10),
                                            Point(-20, -10), 220, false);
    _letterTitle = std::make_unique<AnimatedLetterText>();
    LoadConstants();
    LoadScopeOffsets();
}

// Reads two files into the same set of constants. The "Constants" element may be the root of the
// first file or a child of it, and both layouts are accepted. If that file cannot be loaded, the
// panel sections are not created here, but the second file and the two positions are still tried.
void Match3::LoadConstants() {
    Xml::TiXmlDocument doc;
    // A file that is missing, empty or broken is told once by its name.
    if (LoadDataXml(gameInfo.GameFile("GameConstants.xml"), doc)) {
        const TiXmlElement* root = doc.FirstChildElement();
        _constants.LoadElement(std::string(root->Value()) == "Constants" ? root : root->FirstChildElement("Constants"));
        _panelSections = std::make_unique<Match3Parts::ArtefactPanelSections>();
        Match3Parts::ReadArtefactPanelSections(root, *_panelSections);
    }
    _constants.LoadFile(gameInfo.GameFile("GameplayConst.xml"), "Common");
    // Reads one named position into out. A constant that is absent is reported once, one without x
    // or y is passed over silently, and in both cases out keeps the value it had. Coordinates are
    // clamped, so an x of 5000 becomes 1600 and a y of -900 becomes -600.
    auto point = [this](const char* name, Point& out) {
        if (!_constants.Contains(name)) {
            Log::WriteErrorOnce("Match3Constant", name, "GameConstants.xml", std::string("No constant ") + name);
            return;
        }
        std::shared_ptr<ISpyConstants::Constant> constant = _constants.Find(name);
        if (!constant || !constant->HasAttribute("x") || !constant->HasAttribute("y")) return;
        out = Point(std::clamp(StringToInt(constant->GetAttribute("x")), -800, 1600),
                    std::clamp(StringToInt(constant->GetAttribute("y")), -600, 1200));
    };
    point("AssemblingCenterPos", _assemblingCenter);
    point("PanelTitlePos", _panelTitlePos);
}

// Fills the table for seven stages with three positions each. The names in the file count from 1
// and the table from 0, so Stage3 with Position2 goes to [2][1]. A stage or position that the file
// leaves out keeps its previous offset.
void Match3::LoadScopeOffsets() {
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(gameInfo.GameFile("FieldScopeDxDy.xml"), doc) || !doc.FirstChildElement()) {
        Log::WriteErrorOnce("Match3File", "FieldScopeDxDy.xml", "Match3", "Can't load FieldScopeDxDy.xml");
        return;
    }
    const TiXmlElement* stages = doc.FirstChildElement()->FirstChildElement();
    for (int s = 0; stages && s < 7; ++s) {
        const TiXmlElement* stage = stages->FirstChildElement(("Stage" + std::to_string(s + 1)).c_str());
        for (int k = 0; stage && k < 3; ++k) {
            const TiXmlElement* position = stage->FirstChildElement(("Position" + std::to_string(k + 1)).c_str());
            if (position) _scopeOffsets[s][k] = Point(position);
        }
    }
}

// Uses find instead of the index operator, which would not compile in a const method and would add
// an empty entry for an unknown id. An unknown id gives an empty string.
std::string Match3::Text(const std::string& id) const {
    auto it = _texts.find(id);
    return it == _texts.end() ? std::string() : it->second;
}

void Match3::FadeOutTimeOutTrack(float seconds) {
    if (Sound::soundSystem.HasTrack("TimeOut")) Sound::soundSystem.FadeOutTrack("TimeOut", seconds);
}

State::LevelExp& Match3::LevelRecord() {
    State::LevelExp& record = usersGameExp.Get(gameInfo.getName(), _level.name);
    record.Name = _level.name;
    return record;
}

// Asks in a fixed order: the installed counter, then the artefact at hand if its id matches, then
// the maximum. The clamp keeps piece numbers derived from the count inside 0 to MAX_ARTEFACT_NUM -
// 1 whatever the counter returns.
int Match3::PieceCount(const std::string& artefactId) const {
    // The catalogue's entry counts the pieces; without one, every piece the level places counts.
    int count = Field::MAX_ARTEFACT_NUM;
    if (_pieceCounter) count = _pieceCounter(artefactId);
    else if (_artefact && _artefact->GetId() == artefactId) count = _artefact->GetElementCount();
    return std::clamp(count, 0, Field::MAX_ARTEFACT_NUM);
}

// May return null, which is reported once per layer. SendToBackground checks for that, so a stage
// without the widget still plays, and other users of _background need the same check.
Widget* Match3::StageBackground() {
    const std::string layerName = "StageLayer_" + std::to_string(_stage);
    Layer* layer = Core::guiManager.getLayer(layerName);
    if (!layer || !layer->IsWidgetExists("Background")) {
        Log::WriteErrorOnce("Match3Background", layerName, "Match3", "No widget Background in " + layerName);
        return nullptr;
    }
    return layer->getWidget("Background");
}

void Match3::SendToBackground(const Message& message) {
    if (_background) _background->AcceptMessage(message);
}

// --- Level flow ---

void Match3::StartLevel() {
    _stage = gameInfo.getStage();
    // The number becomes part of layer, text and picture names such as StageLayer_3, so a value
    // outside 1 to 7 falls back to stage 1 before the first of them is built.
    if (_stage < 1 || _stage > 7) _stage = 1;
    _active = this;
    NewGeneration();
    _background = StageBackground();
    PrepareTitlePanel(GetStringResource("Country" + std::to_string(_stage)));
    CreateArtefactPanels();
    LoadLevel();
    // LoadLevel reports its outcome through this flag. On failure the hint search and background
    // message are skipped, and ShowLevelStart, which tests the same flag, also does nothing.
    if (!_state.levelLoaded) return;
    FindHint();
    _state.hintShown = false;
    _fieldEffects.Close("SimpleFrame");
    SendToBackground(Message("SetTime", std::to_string(_bgPosition / _bgCycle)));
    Levels::GameRain::ResetRain();
}

// Plays the opening of a level that StartLevel has already loaded. The field is busy from here
// until LevelStartEnded comes 4.5 seconds later. That call clears fieldBusy alone and leaves
// timerRunning as it finds it.
void Match3::ShowLevelStart() {
    if (!_state.levelLoaded) return;
    // The title is the stage's country, lettered: the picture every level of the stage opens with.
    _screenEffects.Add(FieldEffects::LevelStartText(*this, Point(525, 340), 1.0f / 3.25f,
                                                    Core::resourceManager.GetTexture("#CountryName" +
                                                                                     std::to_string(_stage))));
    StartLevelEffects();
    _state.fieldBusy = true;
    _state.timerRunning = false;
    Schedule<&Match3::LevelStartEnded>(kLevelStartMilliseconds);
}

void Match3::LevelStartEnded() { _state.fieldBusy = false; }

// Empties the field but keeps the object usable for another StartLevel. With levelLoaded false, a
// later FinishLevel or ShowLevelStart returns at once, and SaveGame clears the saved rows without
// writing new ones.
void Match3::ReleaseResources() {
    NewGeneration();
    _fieldEffects.Clear();
    _screenEffects.Clear();
    _grid.DeleteChips();
    if (_tutorialWindow) _tutorialWindow->ResetLayout();
    ReleaseArtefactPanels();
    _drawing.ReleaseBatches();
    _state.levelLoaded = false;
}

// Answers the question "LoadFailure" with the stored reason; other questions get an empty message.
Message Match3::QueryState(const Message& message) {
    if (message.is("LoadFailure")) return Message("LoadFailure", _loadFailure);
    return Message();
}

// The one entry for outside events. A message is told apart by its publisher name, and a name
// without a branch here is ignored.
void Match3::AcceptMessage(const Message& message) {
    if (_destroying) return;
    const std::string& name = message.publisher;
    if (name == "LoadLevel") {
        // Kept before the level starts, so that it holds the score the player came in with.
        gameInfo.ActivePlayer().lastScore = gameInfo.getScore();
        StartLevel();
        // LoadGame clears _newLevel, so it has to arrive before LoadLevel for a resumed level to
        // skip the opening. The flag is set again right after, which makes the skip last for one
        // load.
        if (_newLevel) ShowLevelStart();
        _newLevel = true;
    } else if (name == "ReleaseResources") {
        ReleaseResources();
    } else if (name == "Reinit") {
        ReleaseResources();
        StartLevel();
        ShowLevelStart();
    } else if (name == "FlashFinish") {
        // The collapse has to start before the field is marked as free, since the squares emptied
        // by the flash are settled by it.
        Collapse();
        _state.fieldBusy = false;
        _state.refillPending = false;
    } else if (name == "SwapFinish") {
        // The field stays busy until the bonus part reports the swap as finished. Freeing it on an
        // earlier message would let moves in while chips are still on their way.
        if (_bonus.SwapMoverFinished()) {
            _state.fieldBusy = false;
            _state.refillPending = false;
        }
    } else if (name == "Reshuffle") {
        Reshuffle();
    } else if (name == "Complete") {
        FinishLevel(0);
    } else if (name == "LoadGame") {
        _newLevel = false;
    } else if (name == "SaveGame") {
        SaveGame();
    } else if (name == "Pause") {
        _paused = true;
        // This pause is static and so holds for the effects of all fields, while the three
        // particle systems belong to this one. Continue has to undo all four, and the destructor
        // lifts the shared one if the field goes while paused.
        GameEffectNew::SetPaused(true);
        _widgetParticles.Pause();
        _fieldParticles.Pause();
        _fieldPanels.timeBar.particles.Pause();
    } else if (name == "Continue") {
        _paused = false;
        _widgetParticles.Resume();
        _fieldParticles.Resume();
        _fieldPanels.timeBar.particles.Resume();
        GameEffectNew::SetPaused(false);
    } else if (name == "SetPreviewSSMode") {
        _previewMode = message.integerParam > 0;
        if (_previewMode) {
            _previewTimer = 20.0f;
            _previewLast = Input::GamePoint();
            _pressPoint = _previewLast;
            _previewMoves = 0;
        } else {
            // Leaving the preview visits all seven stage layers, not just the current one, and
            // stops the time of the backgrounds that exist.
            for (int n = 1; n <= 7; ++n) {
                Layer* layer = Core::guiManager.getLayer("StageLayer_" + std::to_string(n));
                if (layer && layer->IsWidgetExists("Background")) {
                    layer->getWidget("Background")->AcceptMessage(Message("SetTimeEnabled", 0));
                }
            }
        }
    } else if (name == "Editor") {
        if (gameInfo.getDeveloper()) {
            _editor = true;
            _editedLevel = -1;
            // Squares are 40 wide, so taking off 20 for each column and row centres the field on
            // (514, 312). An 11 by 11 field gets the origin (294, 92).
            _grid.SetOrigin(Point(Round(514.0f - 20.0f * _grid.Columns()), Round(312.0f - 20.0f * _grid.Rows())));
            _editorLevelButtons.clear();
            int y = 440;
            for (int stage = 1; stage <= 7; ++stage) {
                const int levels = stage == 1 ? 4 : 8;
                // The height y is carried on from one stage to the next, so the buttons form a
                // single column: level_11 at 440, level_12 at 410, and level_21 at 320 after the
                // four levels of stage 1.
                for (int level = 1; level <= levels; ++level, y -= 30) {
                    _editorLevelButtons.emplace_back("level_" + std::to_string(stage) + std::to_string(level),
                                                     Rect(10, y, 70, 30));
                }
            }
            BuildEditorPalette();
        }
    } else if (name == "KeyPress") {
        KeyPress(StringToInt(message.data));
    } else if (name == "Eye" && message.data == "down") {
        OnEyeDown();
    } else if (name == "LookBackground") {
        if (IController* look = FieldEffects::LookBackground(*this)) Core::controllerManager.addController(look);
    }
}

// Puts away whatever the player holds before the view changes: first a chosen bonus, then the
// selected chip, then the tool tip. It does nothing while a look is already under way.
void Match3::OnEyeDown() {
    if (_fieldPanels.lookMode) return;
    if (_bonus.Selected() >= 0) {
        DropBonus(true);
        // Dropping the bonus changes what lies under the pointer without the mouse having moved,
        // so the move is replayed at the current position.
        MouseMove(Input::GamePoint());
    }
    if (Chip* chip = _grid.Selected()) {
        // A chip in another state or under a lock is not unselected here; Deselect below still
        // runs in either case.
        if (chip->GetState() == Chip::SELECTED && chip->GetLock() == Chip::FREE) chip->Unselect();
    }
    Deselect();
    if (_eyeToolTip) _eyeToolTip->Hide();
    _state.timerRunning = false;
    AcceptMessage(Message("LookBackground"));
}

// Code 27 is the Escape key and asks for the menu. The development keys work only with that option
// on, and '+' ends the level as won. The tests are independent, so in preview mode one key press
// can both do its own work and ask to leave.
void Match3::KeyPress(int code) {
    if (code == 27) Core::messageManager.putMessage(Message("Menu", "press"));
    if (gameInfo.getDevOption()) {
        if (code == '+') FinishLevel(0);
        if (code == 'l') _editorListShown = !_editorListShown;
        if (code == 's' && _editor) StoreEditedLevel();
    }
    if (_previewMode && !gameInfo.isScreensaverPreview()) Core::messageManager.putMessage(Message("PreviewSSExit"));
}

// Turns the edited field back into the characters of a level's "Line" texts. The index is checked
// before the old lines are cleared, so without a chosen level the table stays untouched.
void Match3::StoreEditedLevel() {
    std::vector<Match3LevelParams>& table = gameInfo.LevelMap();
    if (_editedLevel < 0 || _editedLevel >= static_cast<int>(table.size())) {
        Log::Write("The editor has no level chosen to store the field in");
        return;
    }
    Match3LevelParams& level = table[static_cast<size_t>(_editedLevel)];
    level.Line.clear();
    // Row 0 is the bottom one while the text starts with the top row, hence the walk downwards.
    // WriteSavedField goes the other way, so the two formats must not be mixed.
    for (int j = _grid.Rows() - 1; j >= 0; --j) {
        std::string line;
        for (int i = 0; i < _grid.Columns(); ++i) {
            const Square& sq = _grid.At(i, j);
            char c = '0';
            if (sq.bg == Square::BLOCK) {
                c = '*';
            } else if (sq.bg == Square::CELL) {
                const Chip* chip = sq.chip.get();
                const int type = chip ? chip->getType() : 0;
                // Indexed by the lock, so a colour chip with lock 3 is written as 'Z'. The colour
                // itself is not stored. A cell without a chip counts as lock 0 and gives '1', and
                // a special type not named below becomes 'A'.
                static const char kByLock[] = {'1', '-', '+', 'Z', 'X'};
                if (!chip || type >= 0) c = kByLock[chip ? std::clamp(chip->GetLock(), 0, 4) : 0];
                else if (type == Chip::DEBRIS) c = '1';
                else if (type == Chip::LIGHT) c = 'L';
                else if (type == Chip::BOMB) c = 'B';
                else if (type == Chip::SWAP) c = 'R';
                else if (type == Chip::TIME_BONUS) c = 'T';
                else c = 'A';
            }
            line += c;
        }
        level.Line.push_back(line);
    }
    gameInfo.SaveLevelMap();
}

// Writes the running level so that it can be resumed, or settles it if it is already decided. The
// old rows are cleared first, so each early return leaves no saved field behind. A won level not
// yet recorded is recorded now, and one whose time has run out counts as lost, with the full 100
// for difficulty and a return to the map.
void Match3::SaveGame() {
    PlayerInfo& player = gameInfo.ActivePlayer();
    player.savedMatch3.Line.clear();
    if (!_state.levelLoaded) return;
    if (_state.levelOver && !_state.resultsRecorded) {
        RecordWonLevel();
        return;
    }
    if (_flow.Time().Target() <= 0.0f) {
        gameInfo.ChangeDifficultyLevel(100.0f);
        gameInfo.SetCurrentGameType("Map");
        return;
    }
    // A level that has ended leaves nothing to come back to.
    if (_state.levelEndSequence) return;
    // One bit per piece. Pieces still flying to the panel are no longer on the field, so they are
    // added here or they would be lost: collected pieces 0 and 2 give 5, and piece 1 in flight
    // makes it 7.
    int mask = _state.collectedPieces;
    for (int piece : _state.piecesInFlight) {
        if (piece >= 0 && piece < Field::MAX_ARTEFACT_NUM) mask |= 1 << piece;
    }
    // The longest text of a finite float under "%f" is 47 characters, so 64 are enough. The lambda
    // returns a string of its own, which lets the calls below share this buffer.
    char buffer[64];
    auto text = [&buffer](float value) {
        std::snprintf(buffer, sizeof buffer, "%f", double(value));
        return std::string(buffer);
    };
    gameInfo.SaveMatch3State(std::to_string(mask), text(_sun.Fill()), text(_flow.Time().Target()),
                             text(_scoreShown[0].Target()));
    WriteSavedField();
}

// Writes the full 11 by 11 squares with row 0 first, whatever the size of the level, because
// ParseSavedField expects that fixed shape. Squares outside the level keep the default kind
// NO_SQUARE. By the header's token rule a colour chip of type 3 with lock 2 becomes "43|".
void Match3::WriteSavedField() {
    std::vector<std::string>& rows = gameInfo.ActivePlayer().savedMatch3.Line;
    for (int j = 0; j < Field::HEIGHT; ++j) {
        std::string row;
        for (int i = 0; i < Field::WIDTH; ++i) {
            const Square& sq = _grid.At(i, j);
            Match3Parts::SavedSquare saved;
            if (sq.bg == Square::CELL && sq.chip) {
                saved.kind = Match3Parts::SavedSquare::CHIP;
                saved.chipType = sq.chip->getType();
                saved.lock = sq.chip->GetLock();
            } else if (sq.bg == Square::CELL) {
                saved.kind = Match3Parts::SavedSquare::EMPTY_CELL;
            } else if (sq.bg == Square::BLOCK) {
                saved.kind = Match3Parts::SavedSquare::BLOCK;
            } else if (sq.bg != Square::NONE) {
                Assert(false);
                continue;
            }
            row += Match3Parts::SavedToken(saved) + "|";
        }
        rows.push_back(row);
    }
}

// Books a win exactly once, whether SaveGame or FinishLevel gets here first; resultsRecorded
// guards the second call. With 120 seconds for the level and 30 left, 90 are used, the time points
// are 30 * 5 = 150 and the difficulty report is 75. Relaxed mode gives no time points and reports
// no difficulty.
void Match3::RecordWonLevel() {
    if (_state.resultsRecorded) return;
    const float remaining = std::max(0.0f, _flow.Time().Target());
    const float used = std::max(0.0f, _flow.LevelTime() - remaining);
    const bool relaxed = gameInfo.getRelaxedMode();
    const int timePoints = relaxed ? 0 : Round(remaining) * 5;
    gameInfo.CompleteLevel();
    for (int kind = 0; kind < kBonusKinds; ++kind) {
        gameInfo.setBonusBeforeStageCount(kind, gameInfo.getBonusCount(kind));
    }
    // The test for a positive level time also keeps the division from running with zero.
    if (!relaxed && _flow.LevelTime() > 0.0f) gameInfo.ChangeDifficultyLevel(used * 100.0f / _flow.LevelTime());
    PlayerInfo& player = gameInfo.ActivePlayer();
    player.levelTime = used;
    player.match3Counter = timePoints;
    player.timeBonus = timePoints;
    player.score = TruncateToInt(double(_scoreShown[0].Current()) + timePoints);
    player.sunEnergy = _sun.Fill();
    _state.resultsRecorded = true;
}

// Ends the level with 0 for won or 1 for lost. The guard lets the first call through and drops
// later ones, so a result cannot be counted twice. A loss leads to ShowLoseLife after 3 seconds, a
// win to ShowStatistics after 7, and the field stays busy meanwhile.
void Match3::FinishLevel(int result) {
    if (_state.levelEndSequence || !_state.levelLoaded) return;
    FadeOutTimeOutTrack(1.0f);
    HideHint();
    _state.fieldBusy = true;
    _state.levelEndSequence = true;
    if (_tutorialWindow && _tutorialWindow->GetState() != TutorialWindow::HIDDEN) _tutorialWindow->Hide();
    ClearBonusHighlight();
    State::LevelExp& exp = LevelRecord();
    if (result == 1) {
        exp.TotalTime += _flow.LevelTime();
        gameInfo.ChangeDifficultyLevel(100.0f);
        Sound::soundSystem.FadeOutTrack(gameInfo.GetGameTrackName(""), 1.0f);
        Sound::soundSystem.PlaySample("LevelLost");
        _screenEffects.Add(FieldEffects::LetterText(*this, Text("YouLoseLife"), Point(540, 300), 0.2f, 2, "ActiveFont"));
        for (BonusSlot& slot : _bonus.Slots()) {
            if (slot.state == BonusSlot::HOVERED) slot.state = BonusSlot::NORMAL;
        }
        EndArtefactHovers();
        for (ToolTip* tip : {_eyeToolTip.get(), _timeToolTip.get(), _sunToolTip.get(), _bonusToolTip.get()}) {
            if (tip) tip->Hide();
        }
        Schedule<&Match3::ShowLoseLife>(3000);
    } else if (result == 0) {
        const float remaining = std::max(0.0f, _flow.Time().Target());
        const bool relaxed = gameInfo.getRelaxedMode();
        exp.Win += 1;
        exp.WinTime = remaining;
        exp.TotalTime += remaining;
        if (!gameInfo.IsHintShow("TutorialMatch3")) gameInfo.ShowHint("TutorialMatch3");
        // Has to come before the clock is replaced further down, because the result is worked out
        // from the clock's target, and the new clock starts from the shown value instead.
        RecordWonLevel();
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                if (Chip* chip = _grid.At(i, j).chip.get()) chip->ShowSelectionAnimation();
            }
        }
        const std::string track = gameInfo.GetGameTrackName("");
        if (Sound::soundSystem.HasTrack(track)) {
            Core::controllerManager.addController(new MusicVolumeController(track, 5.0f, -2.0f, 1.0f));
        }
        _screenEffects.Add(PlayEffects::ArtefactCollecting(*this));
        ShowArtefactDescription();
        ShowLevelCompleteText(GetStringResource("LevelComplete"));
        _fieldEffects.Add(FieldEffects::FieldAppearance(*this, 0.38f, true, 0.0f));
        Schedule<&Match3::ShowStatistics>(7000);
        if (!relaxed) {
            // The clock runs down afresh, slowly enough to be seen turning into score.
            _flow.Time() = AccelValue(_flow.Time().Current(), kTimeCountDownSpeed, 1.0f);
            _fieldEffects.Add(PlayEffects::TimeScore(*this, Round(remaining) * 5));
        }
    } else {
        Assert(false);
    }
    // Common to both results: nothing stays chosen on a finished field. The two saves come last so
    // that they include what the branches above have changed.
    _bonus.Cancel();
    Deselect();
    usersGameExp.Save();
    gameInfo.Save();
}

void Match3::ShowLoseLife() { Core::messageManager.putMessage(Message("ShowLoseLife")); }

// Queues a tutorial unless the player has already seen it. The tutorial window decides that when
// there is one; otherwise gameInfo does, and then switched-off hints also stop the request.
void Match3::RequestTutorial(const std::string& name, const FPoint& point, int placement) {
    if (_tutorialWindow && _tutorialWindow->IsHintDone(name)) return;
    if (!_tutorialWindow && (!gameInfo.getHintsEnabled() || gameInfo.IsHintShow(name))) return;
    // What a match or an arriving bonus asks for again and again is shown once a level at most; the move
    // tutorial alone comes back, after wrong swaps, until a level is won.
    if (!_state.tutorialsAsked.insert(name).second && name != "TutorialMatch3") return;
    _state.tutorialQueue.emplace_back(name, point);
    // The placement lies in a queue of its own, matched to the names by position, so both queues
    // must be filled and emptied together.
    _state.tutorialPlacement.push_back(placement);
}

void Match3::ShowLevelTutorial() {
    if (gameInfo.getHintsEnabled() && !gameInfo.IsHintShow("TutorialMatch3")) {
        RequestTutorial("TutorialMatch3", FPoint(0.0f, 0.0f), 0);
    }
    // In the order the tutorials are offered; each points at the last such square of a column walk.
    struct Kind {
        const char* name;
        int lock;
        int type;
        bool block;
    };
    static const Kind kinds[] = {
        {"TutorialIce", Chip::ICE, 0, false},           {"TutorialDoubleIce", Chip::DOUBLE_ICE, 0, false},
        {"TutorialLock", Chip::LOCK, 0, false},         {"TutorialDoubleLock", Chip::DOUBLE_LOCK, 0, false},
        {"TutorialDerbis", -1, Chip::DEBRIS, false},    {"TutorialTimeBonus", -1, Chip::TIME_BONUS, false},
        {"TutorialLight", -1, Chip::LIGHT, false},      {"TutorialBomb", -1, Chip::BOMB, false},
        {"TutorialReshaffle", -1, Chip::SWAP, false},   {"TutorialBlock", -1, 0, true},
    };
    // A kind is matched in one of three ways: by the block flag, by the lock of a colour chip when
    // lock is 0 or more, or else by the exact chip type. The type 0 in the lock and block rows is
    // therefore never compared. A new row needs lock -1 to be found by its type.
    for (const Kind& kind : kinds) {
        Point found(-1, -1);
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Square& sq = _grid.At(i, j);
                const Chip* chip = sq.chip.get();
                const bool hit = kind.block ? sq.bg == Square::BLOCK
                                 : kind.lock >= 0 ? chip && chip->getType() >= 0 && chip->GetLock() == kind.lock
                                                  : chip && chip->getType() == kind.type;
                if (hit) found = Point(i, j);
            }
        }
        if (found.x < 0) continue;
        const Point& origin = _grid.Origin();
        // Points at the middle of the square's width and at its edge 40 above the base. With the
        // origin (294, 92), column 3 and row 2 give (434, 212).
        RequestTutorial(kind.name, FPoint(origin.x + 40 * found.x + 20, origin.y + 40 * found.y + 40), 0);
    }
}
