function f()
  if 1 then
    while x do
  end
  repeat
  until y
  f()
end
local function g() end
-- "a--b"
h = 1 -- comment
