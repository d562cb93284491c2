-- The front end: the loading screen, the main menu over its scene, the hall of fame and the window that tells why
-- a level cannot be played.

-- The loaded game waits for a click on its loading screen; then the main menu comes with its music.
function LoadingHandler(message)
    if message:is("Start") then
        Screen:popLayer()
        ShowMainMenu()
        Sound:FadeInTrack("MainMenu", 1.5, true)
        -- Players: on a first start there is nobody to greet; the players window asks for a name over the menu.
        if gameInfo:NoPlayers() then OpenPlayers() end
    end
    -- The keys' "EnterPressed", "EscapePressed" and "SpacePressed" are let go: the screen asks for a click.
end

-- The table's "Ok" button also tells "down" and "up", which need nothing.
function HiScoresHandler(message)
    if message:is("Ok", "press") or message:is("EscapePressed") then
        Screen:popLayer()
    end
end

-- The window's panel tells of a press on it ("LevelFailedPanel"), and its button of "down": neither needs anything.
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
    -- Enter and Space are let go: the roll is left by a click or Escape.
end

-- The main menu stands over its scene: a transition that shows a screen by its name brings both for the menu.
-- The menu is told each time it is shown, so that it greets the player and chooses its tip.
function ScreenLayers(name, settings)
    if name == "MyMainMenu" then
        settings.Layer1 = "MainMenuFon"
        settings.Layer2 = "MyMainMenu"
        MainMenuShown()
    else
        settings.Layer1 = name
    end
    return settings
end

function MainMenuShown()
    GUI:getLayer("MyMainMenu"):getWidget("MyMainMenu"):AcceptMessage(Message("InitMainMenu"))
end

function ShowMainMenu()
    Screen:pushLayer(GUI:getLayer("MainMenuFon"))
    Screen:pushLayer(GUI:getLayer("MyMainMenu"))
    MainMenuShown()
end

function MainMenuHandler(message)
    -- Cut-scenes: a new player's first game begins with the intro and the first country's story.
    if message:is("newGame", "press") and CutScenesBeforeFirstGame(StartMatch3Level) then return end
    if message:is("continue", "press") then
        ContinueGame()
    elseif message:is("newGame", "press") then
        StartMatch3Level()
    elseif message:is("hiScores", "press") then
        Screen:pushLayer(GUI:getLayer("HiScores"))
        GUI:getLayer("HiScores"):getWidget("HiScores"):AcceptMessage(Message("Start"))
    elseif message:is("credits", "press") then
        OpenCredits()
    elseif message:is("help", "press") then
        OpenHelp()
    elseif message:is("moreGames", "press") then
        OpenMoreGames()
    elseif message:is("exit", "press") then
        CloseApplication()
    elseif message:is("baner", "press") then
        GUI:getLayer("MyMainMenu"):getWidget("MyMainMenu"):AcceptMessage(Message("BanerMainMenu"))
    -- Players, options and the screensaver settings (scripts\profiles.lua).
    elseif message:is("profile", "press") then
        OpenPlayers()
    elseif message:is("options", "press") then
        OpenOptions()
    elseif message:is("screensavers", "press") then
        OpenScreensaverOptions()
    elseif message:is("altar", "press") then
        -- The menu slides away and the view rises to the Pantheon, where the altar menu slides in.
        Transition("MenuPopSlider", { Layer1 = "MyMainMenu", NeedPopLayer = "true" })
    end
    -- The buttons' "down" and "up" need nothing; nor do the keys: the menu is left by its buttons only, "Exit"
    -- among them, so that a stray Escape does not end the game.
end

-- The altar menu at the Pantheon: its button leads back down to the sea, where the main menu slides in again.
function MainMenuFonHandler(message)
    if message:is("MainMenu", "press") then
        Transition("MenuPopSlider", { Layer1 = "MainMenuFon" })
    end
    -- The button's "down" and "up" and the keys need nothing: the stones answer the mouse themselves.
end

-- Help and more games ------------------------------------------------------------------------------------------
-- The help screen opens at the page shown last, whose example starts again; leaving it gives back what its
-- examples loaded. The page of more games turns with its arrows; its button "Menu" leads back.
function OpenHelp()
    Screen:pushLayer(GUI:getLayer("Help"))
    GUI:getLayer("Help"):getWidget("Help"):AcceptMessage(Message("Init"))
end

function HelpHandler(message)
    local help = GUI:getLayer("Help"):getWidget("Help")
    if message:is("Back", "press") or message:is("EscapePressed") then
        if getCurrentLayer() == "Help" then
            help:AcceptMessage(Message("Release"))
            Screen:popLayer()
        end
    elseif message:is("Right", "press") or message:is("Left", "press") then
        help:AcceptMessage(message)
    end
    -- The buttons' "down" and "up", Enter and Space need nothing.
end

function OpenMoreGames()
    Screen:pushLayer(GUI:getLayer("MoreGames"))
end

function MoreGamesHandler(message)
    local page = GUI:getLayer("MoreGames"):getWidget("MoreGames")
    if message:is("Left", "press") then
        page:AcceptMessage(Message("LeftButtonPressed"))
    elseif message:is("Right", "press") then
        page:AcceptMessage(Message("RightButtonPressed"))
    elseif message:is("TryPromo", "press") then
        page:AcceptMessage(Message("TryPromoButtonPressed"))
    elseif (message:is("Menu", "press") or message:is("EscapePressed")) and getCurrentLayer() == "MoreGames" then
        page:AcceptMessage(Message("ReleaseResources"))
        Screen:popLayer()
    end
    -- The buttons' "down" and "up", Enter and Space need nothing.
end
