-- The screensaver's first script: the game's dusk over the temple and its name, full screen or in the preview.

function getCurrentLayer()
    return Screen:getMainLayerName()
end

function GetFadeScreensNumber()
    return 0
end

function SetFadeScreensNumber(count)
end

function ResetFadeScreens()
end

function BonusCrossFade()
end

function ScreensaverHandler(message)
end

LoadResource("Resources.xml")
GUI:LoadText("Texts.xml")
GUI:LoadLayers("Screensaver.xml")
Screen:pushLayer(GUI:getLayer("Screensaver"))
