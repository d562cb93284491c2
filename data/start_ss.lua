-- The screensaver's first script: the countries the player has seen, one after another, full screen or in
-- the preview; a key or a moved mouse ends it.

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

local shown = nil

-- "StageLayer_3" shows the third country; the one shown before leaves memory.
local function ShowCountry(stageLayer)
    local stage = tonumber(string.match(stageLayer, "(%d+)$"))
    if not stage or stage < 1 or stage > 7 then return end
    UploadResourceGroup(stageLayer)
    local layer = GUI:getLayer("Screensaver")
    for i = 1, 7 do
        layer:getWidget("Country" .. i):setVisible(i == stage)
    end
    if shown and shown ~= stageLayer then ReleaseResourceGroup(shown) end
    shown = stageLayer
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
LoadResource("Match3Resources.xml")
-- The countries' ambience and the rain.
Sound:Reload()
GUI:LoadText("Texts.xml")
GUI:LoadLayers("Screensaver.xml")
local layer = GUI:getLayer("Screensaver")
for i = 1, 7 do
    layer:getWidget("Country" .. i):setVisible(false)
end
Screen:pushLayer(layer)
layer:getWidget("Screensaver"):AcceptMessage(Message("Enable"))
