-- The developer's gallery: the controls, the cut-scene, the effects, the artefact panel, the level pieces,
-- the field and the windows, each on a screen of its own. The developer key G opens it (only with
-- the developer option).

local function GalleryWidget(name)
    return GUI:getLayer("Gallery"):getWidget(name)
end

local function ShowVolume(percent)
    GalleryWidget("VolumeValue"):AcceptMessage(Message("SetString", tostring(percent)))
end

-- The players of the saved game join the list's sample names, the active one chosen.
local listedPlayers = {}

local function ListPlayers()
    ListSavedPlayers(GalleryWidget("PlayersList"), listedPlayers)  -- scripts\profiles.lua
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

-- From the main menu: the slider shows the music volume as the game has it.
function OpenGallery()
    GalleryWidget("VolumeSlider"):AcceptMessage(Message("SetPos", tostring(gameInfo:getMusicVolume())))
    ShowVolume(gameInfo:getMusicVolume())
    MusicFor("MainMenu", "Match3_1", false)
    Transition("CrossFade", { Layer1 = "Gallery", EndHandler = "GalleryOpened" })
end

function GalleryOpened()
    ListPlayers()
    GalleryWidget("PlayersList"):AcceptMessage(Message("UpdateButtons"))
end

-- The first stage's scene levels, each played by a player of its own made afresh: a new one (the level's
-- tutorial runs) or one who has been through the tutorial. The hidden-object level stands on the stage's second
-- slot, the bonus level on its fourth, with every artefact of the stage in its panel. The player who was active
-- comes back with the gallery.
local kGalleryScenes = {
    ISpy = { players = { [false] = "Scene Newcomer", [true] = "Scene Regular" }, slot = 2,
             train = function() gameInfo:SetTrainedISpy() end, start = function(...) StartISpyLevel(...) end },
    Bonus = { players = { [false] = "Bonus Newcomer", [true] = "Bonus Regular" }, slot = 4,
              train = function() gameInfo:SetTrainedBonus() end, start = function(...) StartBonusLevel(...) end },
    -- At the altar a trained player is one who has placed the first stone already: he plays at once.
    Altar = { players = { [false] = "Altar Newcomer", [true] = "Altar Regular" }, slot = 4,
              train = function() gameInfo:InitAltar() gameInfo:AddUsedArtefact("Altar_1") end, start = function(...) StartAltarLevel(...) end },
}

local function StartGalleryLevel(kind, trained)
    local scene = kGalleryScenes[kind]
    local before = gameInfo:getName()
    local name = scene.players[trained]
    if gameInfo:isPlayerExist(name) then gameInfo:DeletePlayer(name) end
    gameInfo:AddNewPlayer(name)
    gameInfo:setStage(1)
    gameInfo:setLevel(scene.slot)
    gameInfo:setNumber(1)
    if trained then scene.train() end
    scene.start("Gallery", nil, function()
        gameInfo:DeletePlayer(name)
        gameInfo:setActivePlayer(before)
        GalleryOpened()
    end)
end

function StartGalleryScene(trained)
    StartGalleryLevel("ISpy", trained)
end

function StartGalleryBonus(trained)
    StartGalleryLevel("Bonus", trained)
end

function StartGalleryAltar(trained)
    StartGalleryLevel("Altar", trained)
end

-- The altar screen for a stage of the gallery's choosing: each visit brings the next stage's stone in, the
-- seventh with the final credits, then the first again. A player of its own stands there for it.
local altarScreenStone = 0

function StartGalleryAltarScreen()
    altarScreenStone = altarScreenStone % 7 + 1
    local before = gameInfo:getName()
    local name = "Altar Visitor"
    if gameInfo:isPlayerExist(name) then gameInfo:DeletePlayer(name) end
    gameInfo:AddNewPlayer(name)
    -- The stone of stage k arrives when the player stands on stage k + 1; the seventh's when the stage reads 1 again.
    gameInfo:setStage(altarScreenStone % 7 + 1)
    gameInfo:setLevel(1)
    gameInfo:setNumber(1)
    MusicFor("Match3_1", "Altar", false)
    ShowAltarScreen("Gallery", nil, function()
        gameInfo:DeletePlayer(name)
        gameInfo:setActivePlayer(before)
        GalleryOpened()
    end, true)
end

function GalleryHandler(message)
    if message:is("BackButton", "press") then
        MusicFor("Match3_1", "MainMenu", true)
        Transition("CrossFade", ScreenLayers("MyMainMenu", { FadeName = "StartCrossCycle" }))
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
    elseif message:is("SceneButton", "press") then
        StartGalleryScene(false)
    elseif message:is("TrainedSceneButton", "press") then
        StartGalleryScene(true)
    elseif message:is("BonusButton", "press") then
        StartGalleryBonus(false)
    elseif message:is("TrainedBonusButton", "press") then
        StartGalleryBonus(true)
    elseif message:is("CountriesButton", "press") then
        ShowCountry(1)
        Transition("FadePushSlider", { Layer = "Countries" })
    elseif message:is("AltarScreenButton", "press") then
        StartGalleryAltarScreen()
    elseif message:is("AltarButton", "press") then
        StartGalleryAltar(false)
    elseif message:is("TrainedAltarButton", "press") then
        StartGalleryAltar(true)
    elseif message:is("MapButton", "press") then
        OpenGalleryMap()
    -- Cut-scenes: the history screen with every story open.
    elseif message:is("CutScenesButton", "press") then
        OpenGalleryCutScenes()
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

-- The country screens of the gallery and the map's water: one shows at a time; the slider sets the hour of
-- the day.
local galleryCountries = { "Troy", "Babylon", "Rome", "Greece", "Phoenicia", "EgyptNew", "Karfagen", "Water" }
local shownCountry = 1
local countryHour = 0

local function CountryWidget(name)
    return GUI:getLayer("Countries"):getWidget(name)
end

local function SetCountryHour(hour)
    countryHour = hour
    local minutes = math.floor(hour * 60 + 0.5)
    CountryWidget(galleryCountries[shownCountry]):AcceptMessage(Message("SetTime", tostring(minutes / 1440)))
    CountryWidget("CountryHour"):AcceptMessage(Message("SetString",
        string.format("%02d:%02d", math.floor(minutes / 60) % 24, minutes % 60)))
end

function ShowCountry(index)
    shownCountry = index
    for i, name in ipairs(galleryCountries) do
        CountryWidget(name):setVisible(i == index)
    end
    -- The water shows over the deep; the countries cover the screen themselves. Babylon leaves the rain to
    -- a widget of its own, as on its stage.
    CountryWidget("Deep"):setVisible(galleryCountries[index] == "Water")
    CountryWidget("BabylonRain"):setVisible(galleryCountries[index] == "Babylon")
    SetCountryHour(countryHour)
end

-- The country of that name, for the benchmark; nothing for a name the list does not hold.
function ShowCountryNamed(name)
    for i, shown in ipairs(galleryCountries) do
        if shown == name then
            ShowCountry(i)
            return
        end
    end
end

-- The world map for a traveller made afresh at the first round; each press moves the progress on as a won
-- level would and the flag travels there. The player who was active comes back with the gallery.
local kMapTraveller = "Map Traveller"
local mapPlayerBefore = nil

local function GalleryMap()
    return GUI:getLayer("GalleryMap"):getWidget("Map")
end

local function GalleryMapJourney()
    local map = GalleryMap()
    map:AcceptMessage(Message("SetMoveFlag"))
    map:AcceptMessage(Message("SetFlag"))
    map:AcceptMessage(Message("InitLevel"))
    map:AcceptMessage(Message("MoveFlag"))
end

function OpenGalleryMap()
    mapPlayerBefore = gameInfo:getName()
    if gameInfo:isPlayerExist(kMapTraveller) then gameInfo:DeletePlayer(kMapTraveller) end
    gameInfo:AddNewPlayer(kMapTraveller)
    gameInfo:setStage(1)
    gameInfo:setLevel(1)
    gameInfo:setNumber(1)
    UploadResourceGroup("Map")
    UploadResourceGroup("Artefacts")
    GalleryMap():AcceptMessage(Message("SetFlag"))
    GalleryMap():AcceptMessage(Message("InitLevel"))
    Transition("FadePushSlider", { Layer = "GalleryMap" })
end

function GalleryMapHandler(message)
    if message:is("MapNextRound", "press") then
        gameInfo:CompleteLevel()
        GalleryMapJourney()
    elseif message:is("MapNextCountry", "press") then
        gameInfo:setStage(gameInfo:getStage() % 7 + 1)
        gameInfo:setLevel(1)
        gameInfo:setNumber(1)
        GalleryMapJourney()
    elseif message:is("mapScrollTop", "press") then
        GalleryMap():AcceptMessage(Message("PressScrollTop"))
    elseif message:is("mapScrollBottom", "press") then
        GalleryMap():AcceptMessage(Message("PressScrollBottom"))
    elseif message:is("MapBack", "press") then
        GalleryMap():AcceptMessage(Message("ReleaseResources"))
        gameInfo:DeletePlayer(kMapTraveller)
        if mapPlayerBefore and gameInfo:isPlayerExist(mapPlayerBefore) then gameInfo:setActivePlayer(mapPlayerBefore) end
        Transition("FadePopSlider", { EndHandler = "GalleryMapLeft" })
    end
    -- Let go on purpose: the map's flag ("start") starts no level here, the gallery shows the journey only; the
    -- map's menu, altar and history buttons lie under the gallery's own buttons; the buttons' "down" and "up".
end

function GalleryMapLeft()
    ReleaseResourceGroup("Map")
    GalleryOpened()
end

function CountriesHandler(message)
    if message:is("CountryTime") then
        SetCountryHour(message:getIntegerParam() * 24 / 100)
    elseif message:is("CountryNext", "press") then
        ShowCountry(shownCountry % #galleryCountries + 1)
    elseif message:is("CountriesBack", "press") then
        Transition("FadePopSlider", {})
    end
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

-- Cut-scenes: the history screen for a viewer who has reached the last country, so that every story and the intro
-- can be played; the player who was active comes back with the gallery.
local kStoryViewer = "Story Viewer"

function OpenGalleryCutScenes()
    local before = gameInfo:getName()
    if gameInfo:isPlayerExist(kStoryViewer) then gameInfo:DeletePlayer(kStoryViewer) end
    gameInfo:AddNewPlayer(kStoryViewer)
    gameInfo:setStage(7)
    OpenHistory("Gallery", function()
        gameInfo:DeletePlayer(kStoryViewer)
        if before ~= "" and gameInfo:isPlayerExist(before) then gameInfo:setActivePlayer(before) end
    end)
end
