-- The player's own windows over the main menu: the players (make one by typing a name, choose one, delete one
-- after a question), the options (volumes, full screen, cursor) and the screensaver settings. Every change is
-- put to work at once and kept in the saved game.

-- A longer name does not fit the list's row nor the menu's welcome line.
local kMaxNameLength = 14

local function PlayersWidget(name)
    return GUI:getLayer("Players"):getWidget(name)
end

local function SaySomething(textId)
    PlayersWidget("NameMessage"):AcceptMessage(Message("SetString", textId))
end

-- Why the typed name cannot be a new player's: the text to show, or nil when it can.
function NewPlayerNameRefusal(name)
    if name == "" then return "#NameEmpty" end
    if #name > kMaxNameLength then return "#NameTooLong" end
    if gameInfo:isPlayerExist(name) then return "#NameTaken" end
    return nil
end

-- The list holds the names it was given; it is brought in line with the saved game's players each time the
-- window opens, the active player chosen.
local listedPlayers = {}

-- Adds to a players list the saved players it does not show yet (listed: the names it shows, as keys) and
-- chooses the active one in it.
function ListSavedPlayers(list, listed)
    for i = 0, gameInfo:getNumberOfPlayers() - 1 do
        local name = gameInfo:getPlayerName(i)
        if not listed[name] then
            listed[name] = true
            list:AcceptMessage(Message("Add", name))
        end
    end
    if gameInfo:isPlayerExist(gameInfo:getName()) then
        list:AcceptMessage(Message("Set", gameInfo:getName()))
    end
end

local function ListPlayers()
    local list = PlayersWidget("PlayersList")
    for name in pairs(listedPlayers) do
        if not gameInfo:isPlayerExist(name) then
            list:AcceptMessage(Message("Delete", name))
            listedPlayers[name] = nil
        end
    end
    ListSavedPlayers(list, listedPlayers)
    list:AcceptMessage(Message("UpdateButtons"))
end

local function ListedPlayer()
    return PlayersWidget("PlayersList"):QueryState(Message("CurrentItem")):getData()
end

function OpenPlayers()
    ListPlayers()
    PlayersWidget("NewPlayerName"):AcceptMessage(Message("Clear"))
    SaySomething("")
    Screen:pushLayer(GUI:getLayer("Players"))
end

-- The menu greets the player it now has and chooses its tips for him.
local function BackToMenu(playerChanged)
    Screen:popLayer()
    if playerChanged then MainMenuShown() end
end

local function MakeTypedPlayer()
    local edit = PlayersWidget("NewPlayerName")
    -- The box takes no leading space; a trailing one is not part of the name.
    local name = string.gsub(edit:QueryState(Message("Text")):getData(), "%s+$", "")
    local refusal = NewPlayerNameRefusal(name)
    if refusal == nil and not gameInfo:AddNewPlayer(name) then refusal = "#NameTaken" end
    if refusal then
        SaySomething(refusal)
        return
    end
    gameInfo:Save()
    edit:AcceptMessage(Message("Clear"))
    ListPlayers()
    SaySomething("#NameMade")
    MainMenuShown()
end

local function ChooseListedPlayer()
    local name = ListedPlayer()
    if name == "" then return end
    local changed = name ~= gameInfo:getName()
    gameInfo:setActivePlayer(name)
    gameInfo:Save()
    BackToMenu(changed)
end

local playerToDelete = ""

local function AskToDelete()
    playerToDelete = ListedPlayer()
    if playerToDelete == "" then return end
    local window = GUI:getLayer("DeletePlayerConfirm")
    window:getWidget("DeleteName"):AcceptMessage(Message("SetString", playerToDelete))
    Screen:pushLayer(window)
end

local function DeleteAskedPlayer()
    local wasActive = playerToDelete == gameInfo:getName()
    gameInfo:DeletePlayer(playerToDelete)
    -- The game goes on with the first player left, or with none.
    if wasActive then gameInfo:setActivePlayer(gameInfo:getPlayerName(0)) end
    gameInfo:Save()
    playerToDelete = ""
    ListPlayers()
    if wasActive then MainMenuShown() end
end

function PlayersHandler(message)
    -- "Up" brings the later names up into view.
    if message:is("PlayersUp", "press") then
        PlayersWidget("PlayersList"):AcceptMessage(Message("ScrollDown"))
    elseif message:is("PlayersDown", "press") then
        PlayersWidget("PlayersList"):AcceptMessage(Message("ScrollUp"))
    elseif message:is("ChoosePlayer", "press") or message:is("PlayersList", "DoubleClick") then
        ChooseListedPlayer()
    elseif message:is("DeletePlayer", "press") then
        AskToDelete()
    elseif message:is("CreatePlayer", "press") or message:is("EnterPressed") then
        MakeTypedPlayer()
    elseif message:is("PlayersBack", "press") or message:is("EscapePressed") then
        BackToMenu(false)
    end
    -- The rest (the buttons' "down", a press on the window's panel, the typed keys, which the name box takes
    -- itself) needs nothing here.
end

function DeletePlayerConfirmHandler(message)
    if message:is("DeleteYes", "press") or message:is("EnterPressed") then
        Screen:popLayer()
        DeleteAskedPlayer()
    elseif message:is("DeleteNo", "press") or message:is("EscapePressed") then
        playerToDelete = ""
        Screen:popLayer()
    end
    -- The buttons' "down" and a press on the window's panel need nothing.
end

-- The options: each change is heard or seen at once and saved.
local function OptionsWidget(name)
    return GUI:getLayer("Options"):getWidget(name)
end

local function ShowVolumes()
    OptionsWidget("MusicSlider"):AcceptMessage(Message("SetPos", tostring(gameInfo:getMusicVolume())))
    OptionsWidget("SoundSlider"):AcceptMessage(Message("SetPos", tostring(gameInfo:getSoundVolume())))
    OptionsWidget("MusicValue"):AcceptMessage(Message("SetString", tostring(gameInfo:getMusicVolume())))
    OptionsWidget("SoundValue"):AcceptMessage(Message("SetString", tostring(gameInfo:getSoundVolume())))
end

local function Checked(widget)
    return widget:QueryState(Message("GetState")):getData() == "1"
end

local function ShowCheck(widget, on)
    widget:AcceptMessage(Message("SetState", on and "1" or "0"))
end

function OpenOptions()
    ShowVolumes()
    ShowCheck(OptionsWidget("FullscreenCheck"), gameInfo:getFullscreen())
    ShowCheck(OptionsWidget("CursorCheck"), gameInfo:getCustomCursor())
    Screen:pushLayer(GUI:getLayer("Options"))
end

function OptionsHandler(message)
    if message:is("MusicSlider") then
        gameInfo:setMusicVolume(message:getIntegerParam())
        Sound:SetMusicVolume(gameInfo:getMusicVolume())
        ShowVolumes()
        -- A drag is kept when the handle is let go.
        if message:is("MusicSlider", "up") then gameInfo:Save() end
    elseif message:is("SoundSlider") then
        gameInfo:setSoundVolume(message:getIntegerParam())
        Sound:SetSoundVolume(gameInfo:getSoundVolume())
        ShowVolumes()
        if message:is("SoundSlider", "up") then gameInfo:Save() end
    elseif message:is("FullscreenCheck", "Change") then
        local on = Checked(OptionsWidget("FullscreenCheck"))
        gameInfo:setFullscreen(on)
        if on then SetFullscreenMode() else SetWindowedMode() end
        gameInfo:Save()
    elseif message:is("CursorCheck", "Change") then
        local on = Checked(OptionsWidget("CursorCheck"))
        gameInfo:setCustomCursor(on)
        SetCustomCursor(on)
        gameInfo:Save()
    elseif message:is("OptionsOk", "press") or message:is("EscapePressed") or message:is("EnterPressed") then
        gameInfo:Save()
        Screen:popLayer()
    end
    -- The button's "down" and a press on the window's panel need nothing.
end

-- The screensaver settings: the page shows the kept settings; "Ok" takes the page's and installs or removes
-- the screensaver, "Cancel" leaves the kept ones as they were.
function OpenScreensaverOptions()
    gameInfo:CopySSOptionsToBuff()
    gameInfo:SetSSOptionsToLayer()
    Screen:pushLayer(GUI:getLayer("SSOptions"))
end

function SSOptionsHandler(message)
    if message:is("SSOk", "press") or message:is("EnterPressed") then
        gameInfo:ReadSSOptionsFromLayer()
        if gameInfo:isScreensaverEnabled() then
            gameInfo:EnableScreensaver()
        else
            gameInfo:DisableScreensaver()
        end
        gameInfo:Save()
        Screen:popLayer()
    elseif message:is("SSCancel", "press") or message:is("EscapePressed") then
        gameInfo:CopySSOptionsFromBuff()
        Screen:popLayer()
    end
    -- The page's check boxes, sliders and countries are read as they stand when "Ok" is pressed, so their own
    -- messages ("Change", the sliders' moves) need nothing here; nor do the buttons' "down" or the panel's press.
end
