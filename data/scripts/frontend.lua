-- The front end: the first screen and the window that tells why a level cannot be played.

function FirstLayerHandler(message)
    if message:is("ExitButton", "press") then
        CloseApplication()
    elseif message:is("PlayButton", "press") then
        StartMatch3Level()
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
