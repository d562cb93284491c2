-- The levels: starting the active player's match-3 level, the stage screens' buttons and the way back.

-- The active player's match-3 level of the stage he stands in; a player who stands on no match-3 level
-- (a new one) starts at the first level of the first stage. A level the player left unfinished comes back
-- as he left it.
-- A level is always played by someone: it keeps what the player has learnt and won. Until the menu has its
-- profile screen, "Play" without a player makes one of the default name.
local kDefaultPlayer = "Player"
function EnsureActivePlayer()
    if gameInfo:isPlayerExist(gameInfo:getName()) then return end
    if not gameInfo:AddNewPlayer(kDefaultPlayer) then gameInfo:setActivePlayer(kDefaultPlayer) end
end

function StartMatch3Level()
    EnsureActivePlayer()
    if gameInfo:getTypeLevel() ~= "TYPE_MATCH3" then
        gameInfo:setStage(1)
        gameInfo:setLevel(1)
        gameInfo:setNumber(1)
    end
    local layer = "StageLayer_" .. gameInfo:getStage()
    -- The field's pictures and a stage's scenery are in memory only while a level is played. The levels' common
    -- pictures (the top bar's menu button among them) go back when a hidden-object or altar level or the intro
    -- ends, so they come again here.
    UploadResourceGroup("Level")
    UploadResourceGroup("Match3")
    UploadResourceGroup(layer)
    local field = GUI:getLayer(layer):getWidget("GameField")
    if gameInfo:GetCurrentGameType() == "Match3" then
        field:AcceptMessage(Message("LoadGame"))
    end
    field:AcceptMessage(Message("LoadLevel"))
    local failure = field:QueryState(Message("LoadFailure")):getData()
    if failure ~= "" then
        -- No level to play: the player is told why over the main menu, and "Back" leads on from there.
        StageLeft()
        local window = GUI:getLayer("LevelFailed")
        window:getWidget("LevelFailedReason"):AcceptMessage(Message("SetText", failure))
        Screen:pushLayer(window)
        return
    end
    MapBeforeLevel()
    LevelBegun()
    MusicFor("MainMenu", "Match3_1", false)
    Transition("CrossFade", { Layer1 = layer })
end

local function LeaveStage()
    MusicFor("Match3_1", "MainMenu", true)
    Transition("CrossFade", ScreenLayers("MyMainMenu", { FadeName = "StartCrossCycle", EndHandler = "StageLeft" }))
end

-- The statistics panel over a finished level of any kind; its "Ok" (the button, Enter or Escape) goes on as that
-- level does. A match-3 level leads to the map after a won level (the flag travels on), and after a lost one to
-- what the lives decide (scripts\lives.lua); the scene levels go on from their own part below.
local statisticsOk = nil

local function ShowStatistics(ok)
    statisticsOk = ok
    Screen:pushLayer(GUI:getLayer("Statistics"))
end

local function Match3StatisticsOk()
    gameInfo:SetCurrentGameType("Map")
    gameInfo:Save()
    if MapLevelWon() then
        ShowMapFromStage()
    else
        LostLevelLeft()
    end
end

-- What "Ok" leads to runs once, however often the panel is answered.
function StatisticsHandler(message)
    if message:is("Ok", "press") then
        Screen:popLayer()
        local ok = statisticsOk
        statisticsOk = nil
        if ok then ok() end
    end
end

-- The field's "Menu" button (or Esc) keeps the running level for the next "Play" and leads back to the
-- main menu. The field lets its level go once it is out of sight.

function StageHandler(message)
    if message:is("ShowStatistics") then
        ShowStatistics(Match3StatisticsOk)
    elseif message:is("Menu", "press") then
        GUI:getLayer(getCurrentLayer()):getWidget("GameField"):AcceptMessage(Message("SaveGame"))
        gameInfo:Save()
        LeaveStage()
    elseif message:is("ShowLoseLife") then
        LoseLife()
        -- A lost level has its statistics too; the field tells the panel only of a won one.
        local panel = GUI:getLayer("Statistics"):getWidget("GameStatistics")
        panel:AcceptMessage(Message("InitView"))
        panel:AcceptMessage(Message("SetLevelType", gameInfo:getRelaxedMode() and "TYPE_MATCH3_RELAXED" or "TYPE_MATCH3"))
        panel:AcceptMessage(Message("Start"))
        ShowStatistics(Match3StatisticsOk)
    elseif message:is("Eye", "down") then
        -- The field's eye: the panels slide away to show the country behind the field.
        GUI:getLayer(getCurrentLayer()):getWidget("GameField"):AcceptMessage(Message("Eye", "down"))
    end
end

function StageLeft()
    for stage = 1, 7 do
        GUI:getLayer("StageLayer_" .. stage):getWidget("GameField"):AcceptMessage(Message("ReleaseResources"))
        ReleaseResourceGroup("StageLayer_" .. stage)
    end
    ReleaseResourceGroup("Match3")
    ReleaseResourceGroup("Level")
end

-- The scene levels of the slot the active player stands on: the hidden-object level and the bonus level, each
-- the field "GameField" of its own layer. Whoever starts one names the screen the level leads back to (and
-- that screen's own fade, if any).
local kSceneLevels = {
    ISpyFieldControl = { gameType = "ISpy", track = "ISpy_1", init = function() gameInfo:InitISpy() end },
    ISpyBonusField = { gameType = "Bonus", track = "ISpy_2", init = function() gameInfo:InitBonus() end },
    -- The altar keeps no game type of its own: "Play" goes on where the player stood before it.
    PrepareAltar = { track = "Altar", init = function() end },
}
local sceneBack = { layer = "MyMainMenu", fade = "StartCrossCycle", left = nil }

-- The scene level being played: the tutorial windows and the buttons under them talk to its field.
local playedLevel = "ISpyFieldControl"

local function PlayedField()
    return GUI:getLayer(playedLevel):getWidget("GameField")
end

-- left: run once the level is out of sight.
local function StartSceneLevel(level, backLayer, backFade, left)
    sceneBack = { layer = backLayer, fade = backFade, left = left }
    playedLevel = level
    if kSceneLevels[level].gameType then gameInfo:SetCurrentGameType(kSceneLevels[level].gameType) end
    kSceneLevels[level].init()
    if backLayer == "Map" and kSceneLevels[level].gameType then MapBeforeLevel() end
    -- The panel, the buttons and the artefacts' pictures are in memory only while a level is played.
    UploadResourceGroup("Level")
    UploadResourceGroup("Artefacts")
    PlayedField():AcceptMessage(Message("InitLevel"))
    LevelBegun()
    Sound:FadeOutTrack("MainMenu", 1)
    Transition("CrossFade", { Layer1 = level })
end

function StartISpyLevel(backLayer, backFade, left)
    StartSceneLevel("ISpyFieldControl", backLayer, backFade, left)
end

function StartBonusLevel(backLayer, backFade, left)
    StartSceneLevel("ISpyBonusField", backLayer, backFade, left)
end

-- The level lets its scene go once it is out of sight.
function SceneLevelLeft()
    PlayedField():AcceptMessage(Message("ReleaseResources"))
    ReleaseResourceGroup("Level")
    if sceneBack.left then sceneBack.left() end
end

local function LeaveSceneLevel()
    gameInfo:Save()
    if sceneBack.layer == "Map" then
        -- Back to the map: the flag travels on when the level was won.
        MapComing()
        MusicFor(kSceneLevels[playedLevel].track, "Map", false)
    else
        MusicFor(kSceneLevels[playedLevel].track, "MainMenu", true)
    end
    local settings = { EndHandler = "SceneLevelLeft" }
    if sceneBack.fade then settings.FadeName = sceneBack.fade end
    Transition("CrossFade", ScreenLayers(sceneBack.layer, settings))
end

-- The statistics panel over a won scene level: the field has told it the level's kind; the count starts here.
local function ShowSceneStatistics(ok)
    local panel = GUI:getLayer("Statistics"):getWidget("GameStatistics")
    panel:AcceptMessage(Message("InitView"))
    panel:AcceptMessage(Message("Start"))
    ShowStatistics(ok)
end

-- The scene's buttons and the level's end: the won level is in the saved game when the statistics are
-- asked for; the panel's "Ok" leads back to where the level was started from.
function ISpyLevelHandler(message)
    if message:is("HintButton", "press") then
        PlayedField():AcceptMessage(Message("ShowHint"))
    elseif message:is("MenuButton", "press") then
        LeaveSceneLevel()
    elseif message:is("ShowStatistics") then
        gameInfo:Save()
        ShowSceneStatistics(LeaveSceneLevel)
    end
end

-- The crystal has flown away: the bonus level is over.
function StartAltarLevel(backLayer, backFade, left)
    StartSceneLevel("PrepareAltar", backLayer, backFade, left)
end

-- The altar's menu button, and its end: once the amulet is charged and its window closed the level asks to go,
-- and the altar screen follows.
function AltarLevelHandler(message)
    if message:is("MenuButton", "press") then
        LeaveSceneLevel()
    elseif message:is("KillMe") then
        ShowAltarScreen()
    end
end

-- The altar screen: a won altar level leads there, and its "map" button goes on to where the level was started
-- from. Once a stage is behind the player its stone arrives; before that the Pantheon only shows itself.
local function AltarScreen()
    return GUI:getLayer("AltarScreen"):getWidget("PrepareAltarEffects")
end

-- backLayer (with its fade and what runs once the screen is out of sight): where the map button leads when the
-- screen is not shown after an altar level (the gallery), which then has no level to let go of; newArtefact, when
-- given, says whether a stone arrives.
function ShowAltarScreen(backLayer, backFade, left, newArtefact)
    local settings = { Layer1 = "AltarScreen", EndHandler = "AltarLevelLeft" }
    if backLayer then
        sceneBack = { layer = backLayer, fade = backFade, left = left }
        settings.EndHandler = nil
    else
        gameInfo:Save()
        Sound:FadeOutTrack(kSceneLevels[playedLevel].track, 1)
    end
    -- The altar's frame and the scroll's amulet are the levels' pictures: they stay until the screen is left.
    UploadResourceGroup("Level")
    local screen = AltarScreen()
    if newArtefact == nil then newArtefact = gameInfo:getStage() >= 2 or gameInfo:getCycle() > 1 end
    if newArtefact then
        screen:AcceptMessage(Message("NewArtefact"))
    else
        screen:AcceptMessage(Message("Init"))
    end
    Sound:FadeInTrack("Altar", 1, true)
    Transition("CrossFade", settings)
end

function AltarLevelLeft()
    PlayedField():AcceptMessage(Message("ReleaseResources"))
end

local function LeaveAltarScreen()
    AltarScreen():AcceptMessage(Message("ReleaseResources"))
    if sceneBack.layer == "Map" then
        MapComing()
        MusicFor("Altar", "Map", false)
    else
        MusicFor("Altar", "MainMenu", true)
    end
    local settings = { EndHandler = "AltarScreenLeft" }
    if sceneBack.fade then settings.FadeName = sceneBack.fade end
    Transition("CrossFade", ScreenLayers(sceneBack.layer, settings))
end

function AltarScreenLeft()
    ReleaseResourceGroup("Level")
    if sceneBack.left then sceneBack.left() end
end

-- The credits at the end of a journey queue "SkipMegaScroll" when they have run; the skip button asks the same.
function AltarScreenHandler(message)
    if message:is("map", "press") then
        LeaveAltarScreen()
    elseif message:is("skipMegaScroll", "press") or message:is("SkipMegaScroll") then
        AltarScreen():AcceptMessage(Message("SkipMegaScroll"))
    end
end

-- The altar screen's tutorial windows: OK closes them; the map hint waits again once its window has gone.
function AltarScreenTrainHandler(message)
    if message:is("Train-OK", "press") then
        GUI:getLayer(getCurrentLayer()):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif message:is("KillMe") then
        -- After the word on the first stone the map hint may come; after the hint itself it does not again.
        local wasHint = getCurrentLayer() == "AltarMapButton"
        Screen:popLayer()
        AltarScreen():AcceptMessage(Message(wasHint and "HideTrainWindowOnMap" or "HideTrainWindow"))
    end
end

function BonusCrossFade()
    LeaveSceneLevel()
end

-- The bonus level's buttons and its end: once its statistics are closed the crystal flies away, and its flight's
-- end leaves the level (BonusCrossFade).
function BonusLevelHandler(message)
    if message:is("ShowStatistics") then
        ShowSceneStatistics(function() PlayedField():AcceptMessage(Message("Statistics finished")) end)
    else
        ISpyLevelHandler(message)
    end
end

-- The tutorial windows over the scene: OK closes a window, the skip button ends the tutorial; once a
-- window has faded out the level hears of it and may open the next one. The scene's buttons work under
-- the windows as they do without them.
function ISpyTrainHandler(message)
    local window = GUI:getLayer(getCurrentLayer()):getWidget("TrainWindow")
    if message:is("HintButton", "press") or message:is("MenuButton", "press") then
        ISpyLevelHandler(message)
    elseif message:is("Train-OK", "press") then
        window:AcceptMessage(Message("Hide"))
    elseif message:is("Train-Skip", "press") then
        PlayedField():AcceptMessage(Message("TrainSkipPressed"))
        window:AcceptMessage(Message("Hide"))
    elseif message:is("KillMe") then
        Screen:popLayer()
        PlayedField():AcceptMessage(Message("TrainWindowKilled"))
    end
end
