-- Where the saved game stands: "Continue" leads there, and a level that begins is saved first, so that a game
-- ended at any moment (even killed) comes back to the last level begun or won.

-- A match-3 level left unfinished comes back as it was left; a player between levels finds the map, whose
-- flag opens the round he stands on, whatever its kind; a new player begins at the start.
function ContinueGame()
    local player = gameInfo:getName()
    local kind = gameInfo:GetCurrentGameType()
    if gameInfo:isPlayerExist(player) and kind ~= "Match3" and kind ~= "NewGame" then
        ShowMapFromMenu()
    else
        StartMatch3Level()
    end
end

-- From the main menu to the map: the flag stands where the player stands.
function ShowMapFromMenu()
    MapComing()
    MusicFor("MainMenu", "Map", false)
    Transition("CrossFade", { Layer1 = "Map", EndHandler = "MapArrived" })
end

-- A level has begun: the player, his place and the level's kind reach the disk.
function LevelBegun()
    gameInfo:Save()
end
