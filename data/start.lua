-- The first script the game runs. It defines what the program asks the scripts by name and the helpers every
-- screen's script uses, loads the game's files, then opens the main menu. Each part of the way through the game
-- has a script of its own, run by the layer file that builds its screens: the front end (scripts\frontend.lua),
-- the players and options (scripts\profiles.lua), the map (scripts\map.lua), the cut-scenes
-- (scripts\cutscenes.lua), the levels, the altar and the altar screen (scripts\levels.lua), lives and the saved
-- place (scripts\lives.lua, scripts\progress.lua) and the developer's gallery (gallery\gallery.lua, beside its
-- layer files). The screensaver starts from start_ss.lua instead.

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

-- What the screen being left lets go once the next transition has crossed (from then on it is no longer drawn):
-- the name of a function, run as that transition's cross handler.
local onNextCrossing = nil
function OnNextCrossing(handler)
    onNextCrossing = handler
end

-- Starts a transition; settings is a table of names and strings.
function Transition(kind, settings)
    if onNextCrossing and settings.CrossHandler == nil then
        settings.CrossHandler = onNextCrossing
        onNextCrossing = nil
    end
    local variables = VariableSet()
    for name, value in pairs(settings) do
        variables:setString(name, value)
    end
    kernel:addController(controlFactory:Create(kind, variables))
end

-- Each screen has its music: the main menu's picks up where it was left.
function MusicFor(leaving, coming, continue)
    Sound:FadeOutTrack(leaving, 1)
    if continue then
        Sound:FadeInTrackContinue(coming, 1, true)
    else
        Sound:FadeInTrack(coming, 1, true)
    end
end

-- The loading screen stands while the game's files load; its stones fill as they do.
GUI:LoadLayers("LoadingScreen.xml")
Screen:pushLayer(GUI:getLayer("Loading"))
LoadResource("Resources.xml")
LoadResource("LevelResources.xml")
LoadResource("ArtefactResources.xml")
LoadResource("Match3Resources.xml")
LoadResource("CountryResources.xml")
LoadResource("MapResources.xml")
LoadResource("MenuResources.xml")
-- The cut-scenes' pictures and the fonts of their history tiles.
LoadResource("MultResources.xml")
-- The sound lists: effects, music, bonus effects and ambience.
Sound:Reload()
Sound:SetSoundVolume(gameInfo:getSoundVolume())
Sound:SetMusicVolume(gameInfo:getMusicVolume())
LoadParticles("Particles.xml")
LoadEffects("Particles.xml")
InitPlaneRain()
GUI:LoadText("Texts.xml")
GUI:LoadText("ArtefactTexts.xml")
GUI:LoadText("ISpyTexts.xml")
GUI:LoadText("BonusTexts.xml")
GUI:LoadText("AltarTexts.xml")
GUI:LoadText("CreditsTexts.xml")
GUI:LoadText("MapTexts.xml")
-- Players, options and the screensaver settings.
GUI:LoadText("ProfileTexts.xml")
-- The cut-scenes' captions, the lands' names on the history tiles and the skip hint.
GUI:LoadText("MultTexts.xml")
-- The catalogue wants "#Light" known, so it comes after the resources.
LoadArtefacts()
GUI:LoadLayers("Transitions.xml")
GUI:LoadLayers("MainMenu.xml")
GUI:LoadLayers("gallery\\Gallery.xml")
GUI:LoadLayers("gallery\\ArtefactsDemo.xml")
GUI:LoadLayers("StageLayers.xml")
GUI:LoadLayers("ISpyLayers.xml")
GUI:LoadLayers("BonusLayers.xml")
GUI:LoadLayers("AltarLayers.xml")
-- The altar screen between the stages (after a won altar level) and its tutorial windows.
GUI:LoadLayers("AltarScreenLayers.xml")
GUI:LoadLayers("Statistics.xml")
GUI:LoadLayers("Credits.xml")
GUI:LoadLayers("MapLayers.xml")
-- Help and more games: their pictures, the help pages' texts and both screens' layers.
LoadResource("HelpResources.xml")
GUI:LoadText("HelpTexts.xml")
GUI:LoadLayers("Help.xml")
-- Players, options and the screensaver settings (scripts\profiles.lua).
GUI:LoadLayers("Profiles.xml")
-- Cut-scenes: the countries' stories, the intro and the history screen.
GUI:LoadLayers("MultLayers.xml")
-- Lives: the window of a game that has run out of them (scripts\lives.lua).
GUI:LoadText("LivesTexts.xml")
GUI:LoadLayers("LivesLayers.xml")
-- Loaded: the loading screen asks for a click (LoadingHandler, scripts\frontend.lua).
GUI:getLayer("Loading"):getWidget("LoadScreen"):AcceptMessage(Message("SetMode", "0"))
