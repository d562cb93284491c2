-- The motions of the gallery's cut-scene that its key tracks leave out. Each function gets the object and
-- the movie's progress (0 to 1) at every step and sets what it adds: they start from nothing each time.

local turn = 0

function Init()
    turn = 2 * math.pi
end

-- The gull rides the air up and down.
function Bob(object, progress)
    object.y = 6 * math.sin(progress * turn * 6)
end

-- The sun breathes.
function Pulse(object, progress)
    local scale = 1 + 0.06 * math.sin(progress * turn * 4)
    object.xZoom = scale
    object.yZoom = scale
end

-- The words under the frame rock gently, like the ships.
function Sway(object, progress)
    object.angle = 2 * math.sin(progress * turn * 3)
end
