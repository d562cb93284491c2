-- Lives: a lost match-3 level costs one, and the lost round waits on the map to be played again. With the last
-- life gone the game is over: a window says so, and the journey goes on from the same round with three new
-- lives and the score started again.

local kNewLives = 3

-- The field has told of a lost level. The life goes at once and reaches the disk, so that leaving the game
-- now does not give it back; the lost field is not kept, the round starts afresh.
function LoseLife()
    gameInfo:setLives(math.max(0, gameInfo:getLives() - 1))
    gameInfo:SetCurrentGameType("Map")
    gameInfo:Save()
end

-- The lost level's statistics are closed: on to the map, or first the end of the game.
function LostLevelLeft()
    if gameInfo:getLives() > 0 then
        ShowMapFromStage()
    else
        Screen:pushLayer(GUI:getLayer("GameOver"))
    end
end

function GameOverHandler(message)
    if message:is("GameOverOk", "press") or message:is("EnterPressed") or message:is("EscapePressed") then
        Screen:popLayer()
        gameInfo:setLives(kNewLives)
        gameInfo:setScore(0)
        gameInfo:Save()
        ShowMapFromStage()
    end
    -- The button's "down" and a press on the window's panel need nothing.
end
