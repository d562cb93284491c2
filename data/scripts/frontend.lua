-- The front end: the loading screen, the first screen, the hall of fame and the window that tells why a level
-- cannot be played.

-- The loaded game waits for a click on its loading screen; then the first screen comes with its music.
function LoadingHandler(message)
    if message:is("Start") then
        Screen:popLayer()
        Screen:pushLayer(GUI:getLayer("FirstLayer"))
        Sound:FadeInTrack("MainMenu", 1.5, true)
    end
end

function HiScoresHandler(message)
    if message:is("Ok", "press") or message:is("EscapePressed") then
        Screen:popLayer()
    end
end

function FirstLayerHandler(message)
    if message:is("ExitButton", "press") then
        CloseApplication()
    elseif message:is("PlayButton", "press") then
        StartMatch3Level()
    elseif message:is("HiScoresButton", "press") then
        Screen:pushLayer(GUI:getLayer("HiScores"))
        GUI:getLayer("HiScores"):getWidget("HiScores"):AcceptMessage(Message("Start"))
    elseif message:is("GalleryButton", "press") then
        -- The button is there only with the developer option, and the gallery's script with it.
        if OpenGallery then OpenGallery() end
    end
end

function LevelFailedHandler(message)
    if message:is("LevelFailedBack", "press") or message:is("EscapePressed") then
        Screen:popLayer()
    end
end

-- The roll asks to leave on every update once it has ended, and a click asks as well: only the first request
-- while the credits are on top leaves them.
function OpenCredits()
    Screen:pushLayer(GUI:getLayer("Credits"))
    GUI:getLayer("Credits"):getWidget("Credits"):AcceptMessage(Message("Reset"))
end

function CreditsHandler(message)
    if (message:is("Exit") or message:is("EscapePressed")) and getCurrentLayer() == "Credits" then
        Screen:popLayer()
    end
end
