-- The first script the game runs. It defines what the program asks the scripts by name and the helpers every
-- screen's script uses, loads the game's files, then opens the main menu. Each family of screens has a script
-- of its own, run by the layer file that builds its screens: the front end (scripts\frontend.lua), the levels
-- (scripts\levels.lua) and the developer's gallery (gallery\gallery.lua, beside its layer files).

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

-- Starts a transition; settings is a table of names and strings.
function Transition(kind, settings)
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
-- Loaded: the loading screen asks for a click (LoadingHandler, scripts\frontend.lua).
GUI:getLayer("Loading"):getWidget("LoadScreen"):AcceptMessage(Message("SetMode", "0"))
