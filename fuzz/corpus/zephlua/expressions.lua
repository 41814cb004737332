local arr = find_dataref("test/arr")
local v = create_dataref("test/v", "number")
create_command("test/cmd", "c", on_cmd)
replace_command("test/inline", function(phase) end)
x = 1.5e2
y = -inf
function on_cmd()
  v = (1 + 2) * 3 - 10 / 4 - -2
  arr[(v - 1)] = math.max(math.floor(v), math.abs(-3))
  if v > 2 and arr[1] ~= 0 or nan == nan then
    z = SIM_PERIOD * phase + IN_REPLAY
  elseif x <= 150 then
    helper()
  else
    z = 2*-3 / 0
  end
end
function helper()
  for i = 1, 3 do
    q = q + 1
  end
  helper()
end
function before_physics()
  on_cmd()
end
