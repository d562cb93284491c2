-- The screensaver's first script: the countries the player has seen, one after another, full screen or in
-- the preview, each living its day; a key or a moved mouse ends it.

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

-- The pictures of each stage's country (the resource groups of CountryResources.xml), by stage.
local kCountryPictures = { "Rome", "Greece", "Troy", "Phoenicia", "Babylon", "EgyptNew", "Karfagen" }

local shown = nil

-- "StageLayer_3" shows the third country under the screensaver's own layer; the others (the one shown before
-- among them) leave memory, and the music and sounds of the one before give way to the new one's.
local function ShowCountry(stageLayer)
    local stage = tonumber(string.match(stageLayer, "(%d+)$"))
    if not stage or stage < 1 or stage > 7 then return end
    local screensaver = GUI:getLayer("Screensaver")
    gameInfo:UploadScreensaverBG()
    UploadResourceGroup(kCountryPictures[stage])
    Screen:popLayer()
    if shown then Screen:popLayer() end
    Screen:pushLayer(GUI:getLayer(stageLayer))
    Screen:pushLayer(screensaver)
    for other, pictures in ipairs(kCountryPictures) do
        if other ~= stage then ReleaseResourceGroup(pictures) end
    end
    shown = stage
end

function ScreensaverHandler(message)
    if message:is("RunNextBackground") then
        ShowCountry(message:getData())
    elseif message:is("ShutDown") then
        CloseApplication()
    end
    -- The keys' own messages need nothing: the screensaver's widget answers a key or a moved mouse with "ShutDown".
end

LoadResource("Resources.xml")
LoadResource("CountryResources.xml")
-- The countries' music and ambience and the rain.
Sound:Reload()
LoadParticles("Particles.xml")
LoadEffects("Particles.xml")
InitPlaneRain()
GUI:LoadText("Texts.xml")
GUI:LoadLayers("Screensaver.xml")
-- The countries' time of day runs by itself while this is set.
gameInfo:setPreviewSSMode(true)
local layer = GUI:getLayer("Screensaver")
Screen:pushLayer(layer)
layer:getWidget("Screensaver"):AcceptMessage(Message("Enable"))
