-- The world map between the levels: after a won level the flag travels from the round won to the next one; the
-- flag ("start") opens that level. The map remembers where the player stood when a level began, so that a level
-- left unfinished brings the map back without a journey.

local function MapWidget()
    return GUI:getLayer("Map"):getWidget("Map")
end

local function Progress()
    return gameInfo:getStage() .. ":" .. gameInfo:getLevel() .. ":" .. gameInfo:getNumber()
end

local levelStartedAt = nil

-- A level begins: the flag stands on its round, where the journey after it will start.
function MapBeforeLevel()
    levelStartedAt = Progress()
    MapWidget():AcceptMessage(Message("SetFlag"))
end

-- Did the level just left move the player on?
function MapLevelWon()
    return levelStartedAt ~= nil and levelStartedAt ~= Progress()
end

-- Coming to the map from a level: the flag stands where the level began and, when the level was won, waits to
-- travel. The level still shows its pictures while the screens cross-fade.
local journeyPending = false

function MapComing()
    journeyPending = MapLevelWon()
    -- Cut-scenes: a won level that opened a new stage tells the stage's story once the map has come.
    StoryOfStageOpened(levelStartedAt)
    levelStartedAt = nil
    UploadResourceGroup("Map")
    local map = MapWidget()
    if journeyPending then map:AcceptMessage(Message("SetMoveFlag")) end
    map:AcceptMessage(Message("SetFlag"))
end

-- The level has let its pictures go: the panel takes the stage's artefacts and the flag sets off.
function MapArrived()
    -- Cut-scenes: the new stage's story first; the map goes on when it has ended.
    if TellStoryBeforeMap() then return end
    UploadResourceGroup("Artefacts")
    local map = MapWidget()
    map:AcceptMessage(Message("InitLevel"))
    if journeyPending then
        map:AcceptMessage(Message("MoveFlag"))
        -- Back at the first round of the first country: a new journey begins.
        if gameInfo:getCycle() > 1 and gameInfo:getStage() == 1 and gameInfo:getLevel() == 1 and gameInfo:getNumber() == 1 then
            map:AcceptMessage(Message("NewCycle"))
        end
    end
    journeyPending = false
end

-- From a match-3 level's end to the map.
function ShowMapFromStage()
    MapComing()
    MusicFor("Match3_1", "Map", false)
    Transition("CrossFade", { Layer1 = "Map", EndHandler = "MapAfterStage" })
end

function MapAfterStage()
    StageLeft()
    MapArrived()
end

local function LeaveMap()
    MapWidget():AcceptMessage(Message("ReleaseResources"))
    Sound:FadeOutTrack("Map", 1)
end

function MapLeft()
    ReleaseResourceGroup("Map")
end

-- The flag: the next level of the stage, of whatever kind the levels list names.
local function StartNextLevel()
    local kind = gameInfo:getTypeLevel()
    LeaveMap()
    if kind == "TYPE_ISPY" then
        StartISpyLevel("Map", nil, MapArrived)
    elseif kind == "TYPE_BONUS" then
        StartBonusLevel("Map", nil, MapArrived)
    else
        StartMatch3Level()
    end
end

function MapHandler(message)
    local map = MapWidget()
    if message:is("start", "press") then
        StartNextLevel()
    elseif message:is("mapScrollTop", "press") then
        map:AcceptMessage(Message("PressScrollTop"))
    elseif message:is("mapScrollBottom", "press") then
        map:AcceptMessage(Message("PressScrollBottom"))
    elseif message:is("mapAltar", "press") then
        map:AcceptMessage(Message("PressAltar"))
        LeaveMap()
        StartAltarLevel("Map", nil, MapArrived)
    -- Cut-scenes: the history screen of the stories seen so far, over the map.
    elseif message:is("mapHistory", "press") then
        OpenHistory("Map", nil)
    elseif message:is("mapMenu", "press") or message:is("EscapePressed") then
        LeaveMap()
        MusicFor("Map", "MainMenu", true)
        Transition("CrossFade", ScreenLayers("MyMainMenu", { FadeName = "StartCrossCycle", EndHandler = "MapLeft" }))
    end
    -- The buttons' "down" and "up" need nothing, nor do Enter and Space.
end

-- The window of a new journey: its OK closes it; once it has gone the journey number stops glowing.
function MapTrainHandler(message)
    if message:is("Train-OK", "press") then
        GUI:getLayer(getCurrentLayer()):getWidget("TrainWindow"):AcceptMessage(Message("Hide"))
    elseif message:is("KillMe") then
        Screen:popLayer()
        MapWidget():AcceptMessage(Message("HideNewCycle"))
    end
    -- The OK button's "down" and "up" need nothing; the window takes the keys itself (Enter and Space as OK).
end

-- Cut-scenes: a stage reached for the first time (on the first journey) tells its story before the map goes on.
local storyPending = false

function StoryOfStageOpened(startedAt)
    local stageBefore = startedAt and tonumber(string.match(startedAt, "^(%d+):")) or nil
    storyPending = journeyPending and gameInfo:getCycle() == 1 and stageBefore ~= nil and
                       gameInfo:getStage() > stageBefore
end

function TellStoryBeforeMap()
    if not storyPending then return false end
    storyPending = false
    PlayCutScene(function()
        Sound:FadeInTrack("Map", 1, true)
        Transition("CrossFade", { Layer1 = "Map", EndHandler = "MapArrived" })
    end)
    return true
end
