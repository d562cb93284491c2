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

function FirstLayerHandler(message)
    if message:is("ExitButton", "press") then
        CloseApplication()
    end
end

LoadResource("Resources.xml")
GUI:LoadText("Texts.xml")
GUI:LoadLayers("FirstLayer.xml")
Screen:pushLayer(GUI:getLayer("FirstLayer"))
