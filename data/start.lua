-- The first script the game runs. It defines what the program asks the scripts by name, then opens the first screen.

local fadeScreens = 0

function getCurrentLayer()
    return Screen:getMainLayerName()
end

function GetFadeScreensNumber()
    return fadeScreens
end

function SetFadeScreensNumber(count)
    fadeScreens = count
end

function ResetFadeScreens()
    fadeScreens = 0
end

function BonusCrossFade()
end

-- Starts a transition; settings is a table of names and strings.
local function Transition(kind, settings)
    local variables = VariableSet()
    for name, value in pairs(settings) do
        variables:setString(name, value)
    end
    kernel:addController(controlFactory:Create(kind, variables))
end

local function GalleryWidget(name)
    return GUI:getLayer("Gallery"):getWidget(name)
end

local function ShowVolume(percent)
    GalleryWidget("VolumeValue"):AcceptMessage(Message("SetString", tostring(percent)))
end

-- The players of the saved game join the list's sample names, the active one chosen.
local listedPlayers = {}

local function ListPlayers()
    local list = GalleryWidget("PlayersList")
    for i = 0, gameInfo:getNumberOfPlayers() - 1 do
        local name = gameInfo:getPlayerName(i)
        if not listedPlayers[name] then
            listedPlayers[name] = true
            list:AcceptMessage(Message("Add", name))
        end
    end
    if gameInfo:isPlayerExist(gameInfo:getName()) then
        list:AcceptMessage(Message("Set", gameInfo:getName()))
    end
end

-- A name typed into the box and confirmed with Enter becomes a new player, kept in the saved game.
local function AddTypedPlayer()
    local edit = GalleryWidget("NameEdit")
    local name = edit:QueryState(Message("Text")):getData()
    if name ~= "" and gameInfo:AddNewPlayer(name) then
        gameInfo:Save()
        ListPlayers()
    end
    edit:AcceptMessage(Message("Clear"))
end

-- Each screen has its music: the first screen's picks up where it was left.
local function MusicFor(leaving, coming, continue)
    Sound:FadeOutTrack(leaving, 1)
    if continue then
        Sound:FadeInTrackContinue(coming, 1, true)
    else
        Sound:FadeInTrack(coming, 1, true)
    end
end

-- The active player's match-3 level of the stage he stands in; a player who stands on no match-3 level
-- (a new one) starts at the first level of the first stage. A level the player left unfinished comes back
-- as he left it.
-- A level is always played by someone: it keeps what the player has learnt and won. Until the menu has its
-- profile screen, "Play" without a player makes one of the default name.
local kDefaultPlayer = "Player"
local function EnsureActivePlayer()
    if gameInfo:isPlayerExist(gameInfo:getName()) then return end
    if not gameInfo:AddNewPlayer(kDefaultPlayer) then gameInfo:setActivePlayer(kDefaultPlayer) end
end

local function StartMatch3Level()
    EnsureActivePlayer()
    if gameInfo:getTypeLevel() ~= "TYPE_MATCH3" then
        gameInfo:setStage(1)
        gameInfo:setLevel(1)
        gameInfo:setNumber(1)
    end
    local layer = "StageLayer_" .. gameInfo:getStage()
    -- The field's pictures and a stage's scenery are in memory only while a level is played.
    UploadResourceGroup("Match3")
    UploadResourceGroup(layer)
    local field = GUI:getLayer(layer):getWidget("GameField")
    if gameInfo:GetCurrentGameType() == "Match3" then
        field:AcceptMessage(Message("LoadGame"))
    end
    field:AcceptMessage(Message("LoadLevel"))
    local failure = field:QueryState(Message("LoadFailure")):getData()
    if failure ~= "" then
        -- No level to play: the player is told why over the first screen, and "Back" leads on from there.
        StageLeft()
        local window = GUI:getLayer("LevelFailed")
        window:getWidget("LevelFailedReason"):AcceptMessage(Message("SetText", failure))
        Screen:pushLayer(window)
        return
    end
    MusicFor("MainMenu", "Match3_1", false)
    Transition("CrossFade", { Layer1 = layer })
end

function FirstLayerHandler(message)
    if message:is("ExitButton", "press") then
        CloseApplication()
    elseif message:is("PlayButton", "press") then
        StartMatch3Level()
    elseif message:is("GalleryButton", "press") then
        GalleryWidget("VolumeSlider"):AcceptMessage(Message("SetPos", tostring(gameInfo:getMusicVolume())))
        ShowVolume(gameInfo:getMusicVolume())
        MusicFor("MainMenu", "Match3_1", false)
        Transition("CrossFade", { Layer1 = "Gallery", EndHandler = "GalleryOpened" })
    end
end

function LevelFailedHandler(message)
    if message:is("LevelFailedBack", "press") or message:is("EscapePressed") then
        Screen:popLayer()
    end
end

function GalleryOpened()
    ListPlayers()
    GalleryWidget("PlayersList"):AcceptMessage(Message("UpdateButtons"))
end

function GalleryHandler(message)
    if message:is("BackButton", "press") then
        MusicFor("Match3_1", "MainMenu", true)
        Transition("CrossFade", { Layer1 = "FirstLayer", FadeName = "StartCrossCycle" })
    elseif message:is("MovieButton", "press") then
        GUI:getLayer("MovieLayer"):getWidget("Intro"):AcceptMessage(Message("Play"))
        Transition("FadePushSlider", { Layer = "MovieLayer" })
    elseif message:is("EffectsButton", "press") then
        GUI:getLayer("Effects"):getWidget("Stage"):AcceptMessage(Message("Init"))
        Transition("FadePushSlider", { Layer = "Effects", EndHandler = "StartDemoEffects" })
    elseif message:is("ArtefactsButton", "press") then
        GUI:getLayer("ArtefactsLayer"):getWidget("GameField"):AcceptMessage(Message("Init"))
        Transition("FadePushSlider", { Layer = "ArtefactsLayer" })
    elseif message:is("LevelButton", "press") then
        GUI:getLayer("Toolkit"):getWidget("Level"):AcceptMessage(Message("Init"))
        Transition("FadePushSlider", { Layer = "Toolkit" })
    elseif message:is("FieldButton", "press") then
        -- The field screen plays a level of the first stage.
        UploadResourceGroup("Match3")
        UploadResourceGroup("StageLayer_1")
        GUI:getLayer("FieldShow"):getWidget("Field"):AcceptMessage(Message("Init"))
        Transition("FadePushSlider", { Layer = "FieldShow" })
    elseif message:is("DemoButton", "press") then
        GUI:getLayer("Demo"):getWidget("Objects"):AcceptMessage(Message("Init"))
        Transition("FadePushSlider", { Layer = "Demo" })
    -- The buttons move the names: "Up" brings the later names up into view.
    elseif message:is("ListUp", "press") then
        GalleryWidget("PlayersList"):AcceptMessage(Message("ScrollDown"))
    elseif message:is("ListDown", "press") then
        GalleryWidget("PlayersList"):AcceptMessage(Message("ScrollUp"))
    elseif message:is("VolumeSlider") then
        gameInfo:setMusicVolume(message:getIntegerParam())
        Sound:SetMusicVolume(gameInfo:getMusicVolume())
        ShowVolume(gameInfo:getMusicVolume())
    elseif message:is("SoundCheck", "Change") then
        local on = GalleryWidget("SoundCheck"):QueryState(Message("GetState")):getData() == "1"
        Sound:SetSoundVolume(on and gameInfo:getSoundVolume() or 0)
    elseif message:is("EnterPressed") then
        AddTypedPlayer()
    end
end

-- The level pieces: the hint button's press uses the hint, the menu button leads back.
function ToolkitHandler(message)
    local level = GUI:getLayer("Toolkit"):getWidget("Level")
    if message:is("HintButton", "press") then
        level:AcceptMessage(Message("ShowHint"))
    elseif message:is("MenuButton", "press") then
        level:AcceptMessage(Message("Leave"))
        Transition("FadePopSlider", {})
    end
end

local function LeaveStage()
    MusicFor("Match3_1", "MainMenu", true)
    Transition("CrossFade", { Layer1 = "FirstLayer", FadeName = "StartCrossCycle", EndHandler = "StageLeft" })
end

-- The field's "Menu" button (or Esc) keeps the running level for the next "Play" and leads back to the
-- first screen; so does a lost level, which leaves nothing to come back to. The field lets its level go
-- once it is out of sight.
function StageHandler(message)
    if message:is("Menu", "press") then
        GUI:getLayer(getCurrentLayer()):getWidget("GameField"):AcceptMessage(Message("SaveGame"))
        gameInfo:Save()
        LeaveStage()
    elseif message:is("ShowLoseLife") then
        gameInfo:SetCurrentGameType("Map")
        LeaveStage()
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
end

function DemoHandler(message)
    if message:is("DemoBack", "press") then
        Transition("FadePopSlider", {})
    end
end

-- The effects the effects screen shows, by name and place; the rain and its splashes show themselves.
local demoEffects = {
    { "ChipUnlock", 70, 440 }, { "FlashExplode", 180, 440 }, { "BombExplode", 290, 440 },
    { "SunExplode", 400, 440 }, { "ChipDestroy", 510, 440 }, { "TimeSplash", 620, 440 },
    { "ChainLetter", 730, 440 },
    { "BonusFlame", 70, 320 }, { "ArtefactFlame1", 180, 320 }, { "ArtefactFlame2", 290, 320 },
    { "SunActive", 400, 320 }, { "ArtDustMy", 510, 320 }, { "OneWildDot", 620, 320 },
}
local demoRunning = {}

-- Starts every effect of the screen, or starts it again. An effect that has ended answers false
-- to Reset: that one is started anew.
function StartDemoEffects()
    local stage = GUI:getLayer("Effects"):getWidget("Stage")
    for _, entry in ipairs(demoEffects) do
        local name, x, y = entry[1], entry[2], entry[3]
        local effect = demoRunning[name]
        if not (effect and effect:Reset()) then
            effect = stage:AddEffect(name)
            demoRunning[name] = effect
        end
        effect.posX = x
        effect.posY = y
        effect:Reset()
    end
end

function EffectsHandler(message)
    if message:is("EffectsBack", "press") then
        GUI:getLayer("Effects"):getWidget("Stage"):AcceptMessage(Message("Leave"))
        Transition("FadePopSlider", {})
    elseif message:is("EffectsReplay", "press") then
        StartDemoEffects()
    end
end

function ArtefactsHandler(message)
    local field = GUI:getLayer("ArtefactsLayer"):getWidget("GameField")
    if message:is("ArtefactsBack", "press") then
        Transition("FadePopSlider", {})
    elseif message:is("ArtefactsAgain", "press") then
        field:AcceptMessage(Message("Init"))
    elseif message:is("ArtefactsWhole", "press") then
        field:AcceptMessage(Message("FillPanel"))
    end
end

function FieldShowHandler(message)
    if message:is("FieldBack", "press") then
        GUI:getLayer("FieldShow"):getWidget("Field"):AcceptMessage(Message("ReleaseResources"))
        Transition("FadePopSlider", {})
    end
end

function MovieHandler(message)
    local intro = GUI:getLayer("MovieLayer"):getWidget("Intro")
    if message:is("MovieBack", "press") then
        intro:AcceptMessage(Message("Stop"))
        Transition("FadePopSlider", {})
    elseif message:is("Intro", "MovieEnded") then
        -- The cut-scene plays again from the start while the screen stays.
        intro:AcceptMessage(Message("Play"))
    end
end

function DemoTrainHandler(message)
    if message:is("Train-OK", "press") then
        GUI:getLayer("DemoTrainLayer"):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif message:is("KillMe") then
        Screen:popLayer()
    end
end

LoadResource("Resources.xml")
LoadResource("LevelResources.xml")
LoadResource("ArtefactResources.xml")
LoadResource("Match3Resources.xml")
-- The sound lists: effects, music, bonus effects and ambience.
Sound:Reload()
Sound:SetSoundVolume(gameInfo:getSoundVolume())
Sound:SetMusicVolume(gameInfo:getMusicVolume())
LoadParticles("Particles.xml")
LoadEffects("Particles.xml")
InitPlaneRain()
GUI:LoadText("Texts.xml")
GUI:LoadText("ArtefactTexts.xml")
-- The catalogue wants "#Light" known, so it comes after the resources.
LoadArtefacts()
GUI:LoadLayers("Transitions.xml")
GUI:LoadLayers("FirstLayer.xml")
GUI:LoadLayers("Gallery.xml")
GUI:LoadLayers("ArtefactsDemo.xml")
GUI:LoadLayers("StageLayers.xml")
GUI:LoadLayers("Statistics.xml")
Screen:pushLayer(GUI:getLayer("FirstLayer"))
Sound:FadeInTrack("MainMenu", 1.5, true)
