-- The cut-scenes: the intro before a new player's first level, a country's story on the first visit of its stage,
-- and the history screen from which the player replays the stories of the countries reached (from the map, and
-- in the gallery every one of them). The screen is the widget "MultCountry" of the layer of that name; during the
-- intro the script puts the menu's sea, the map and the altar under its frame as the widget asks.

local function MultWidget()
    return GUI:getLayer("MultCountry"):getWidget("MultCountry")
end

local multDone = nil       -- what comes after the cut-scene playing now
local multEnded = true     -- the cut-scene's end was acted on (the widget tells it on every frame)
local poseidonBack = 0     -- the intro's way back from Poseidon is told twice: as it darkens and once it is dark
local historyBack = nil    -- where the history screen leads back to
local multLeaving = false  -- the cut-scenes' pictures go once the screen is out of sight

-- Only the cut-scene screen, or the layer the intro shows under its frame and the screen over it.
local function ShowUnder(under)
    Screen:Clear()
    if under then Screen:pushLayer(GUI:getLayer(under)) end
    Screen:pushLayer(GUI:getLayer("MultCountry"))
end

-- The scenes the intro flies over, each woken as it comes under the frame.
local introScenes = {
    MainMenuFon = function()
        GUI:getLayer("MainMenuFon"):getWidget("MainMenuFon"):AcceptMessage(Message("StartMult"))
    end,
    Map = function()
        UploadResourceGroup("Map")
        UploadResourceGroup("Artefacts")
        GUI:getLayer("Map"):getWidget("Map"):AcceptMessage(Message("InitLevel"))
    end,
    PrepareAltar = function()
        UploadResourceGroup("Level")
        UploadResourceGroup("Artefacts")
        local altar = GUI:getLayer("PrepareAltar"):getWidget("GameField")
        altar:AcceptMessage(Message("InitLevel"))
        altar:AcceptMessage(Message("StartMult"))
    end,
}
local introUnder = nil

local function IntroUnder(name)
    introUnder = name
    introScenes[name]()
    ShowUnder(name)
end

-- The intro is over: the cut-scene screen stands alone and the scenes it woke go back to rest.
local function EndIntroScenes()
    ShowUnder(nil)
    MultWidget():AcceptMessage(Message("EndIntro"))
    if introUnder == "PrepareAltar" then
        GUI:getLayer("PrepareAltar"):getWidget("GameField"):AcceptMessage(Message("ReleaseResources"))
        ReleaseResourceGroup("Level")
    end
    introUnder = nil
end

-- Plays the story of the active player's newest stage, or the intro while he stands before the first; done runs
-- once it has ended, with the cut-scene screen still on top.
function PlayCutScene(done)
    multDone = done
    multEnded = false
    poseidonBack = 0
    multLeaving = false
    UploadResourceGroup("Mult")
    Sound:FadeOutAllTracks(1)
    Sound:FadeInTrack("CutscenesBack", 1, true)
    local mult = MultWidget()
    mult:AcceptMessage(Message("InitMult"))
    if gameInfo:getMaxStage() == 0 then
        introUnder = "MainMenuFon"
        introScenes.MainMenuFon()
        Transition("CrossFade", { Layer1 = "MainMenuFon", Layer2 = "MultCountry" })
    else
        Transition("CrossFade", { Layer1 = "MultCountry" })
    end
end

-- The transition that takes the cut-scene screen away lets its pictures go as it crosses, unless another cut-scene
-- (the first country's story after the intro) has begun by then.
function MultLeft()
    if not multLeaving then return end
    multLeaving = false
    ReleaseResourceGroup("Mult")
end

local function LeaveMult()
    MultWidget():AcceptMessage(Message("ReleaseResources"))
    Sound:FadeOutTrack("CutscenesBack", 1)
    multLeaving = true
    OnNextCrossing("MultLeft")
end

local function EndCutScene()
    if multEnded then return end
    multEnded = true
    if introUnder then EndIntroScenes() end
    LeaveMult()
    local done = multDone
    multDone = nil
    if done then done() end
end

-- A new player's first game: the intro, then the story of the first country, then its first level. False when
-- the player has played before.
function CutScenesBeforeFirstGame(start)
    EnsureActivePlayer()
    if gameInfo:getCycle() ~= 1 or gameInfo:getStage() ~= 0 then return false end
    PlayCutScene(function()
        gameInfo:setStage(1)
        gameInfo:setLevel(1)
        gameInfo:setNumber(1)
        gameInfo:Save()
        PlayCutScene(start)
    end)
    return true
end

-- The history screen over the layer it leads back to; left runs once the way back is taken.
function OpenHistory(backLayer, left)
    historyBack = { layer = backLayer, left = left }
    multLeaving = false
    UploadResourceGroup("Mult")
    MultWidget():AcceptMessage(Message("InitHistory"))
    Sound:FadeInTrackContinue("CutscenesBack", 1, true)
    Transition("CrossFade", { Layer1 = "MultCountry" })
end

local function CloseHistory()
    local back = historyBack
    historyBack = nil
    if introUnder then EndIntroScenes() end
    LeaveMult()
    Sound:SetTrackScaleVolume("Map", 1)
    Transition("CrossFade", { Layer1 = back.layer })
    if back.left then back.left() end
end

function MultCountryHandler(message)
    local mult = MultWidget()
    if message:is("GoToPoseidon") then
        mult:AcceptMessage(Message("ScenePoseidon"))
    elseif message:is("GoFromPoseidon") then
        poseidonBack = poseidonBack + 1
        if poseidonBack == 2 then mult:AcceptMessage(Message("SceneSityStorm")) end
    elseif message:is("StartIntro") then
        -- The history screen plays the intro: the sea comes under the frame.
        poseidonBack = 0
        IntroUnder("MainMenuFon")
    elseif message:is("GoToMap") or message:is("GoToMapNoHistory") then
        IntroUnder("Map")
    elseif message:is("GoToAltar") or message:is("GoToAltarNoHistory") then
        IntroUnder("PrepareAltar")
    elseif message:is("EndIntro") then
        -- On the history screen the intro has ended or another story was chosen.
        if introUnder then EndIntroScenes() end
    elseif message:is("EndIntroMult") or message:is("EndMult") then
        if not historyBack then EndCutScene() end
    elseif message:is("SkipIntro", "press") then
        mult:AcceptMessage(Message("SkipScene"))
    elseif message:is("HistoryBack", "press") then
        if historyBack then CloseHistory() end
    elseif message:is("EscapePressed") then
        if historyBack then CloseHistory() else mult:AcceptMessage(Message("SkipScene")) end
    end
    -- The buttons' "down" and "up" need nothing, nor do Enter and Space: a click skips a scene.
end
