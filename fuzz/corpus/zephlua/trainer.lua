-- Corvane Trainer: small cockpit systems written for the script host.
--
-- * A flap overspeed lamp: lit while the flaps are out above 85 kt.
-- * A beacon switch toggled by the command "corvane/trainer/beacon_toggle";
--   while it is on, the beacon lamp flashes once a second.

local flap_ratio = find_dataref("sim/cockpit2/controls/flap_ratio")
local airspeed = find_dataref("sim/flightmodel/position/indicated_airspeed")

local flap_warn = create_dataref("corvane/trainer/flap_overspeed_warn", "number")
local beacon_switch = create_dataref("corvane/trainer/beacon_switch", "number")
local beacon_lamp = create_dataref("corvane/trainer/beacon_lamp", "number")

create_command("corvane/trainer/beacon_toggle", "Toggle the beacon switch", beacon_toggle)

flap_limit_kt = 85
beacon_timer = 0

function flight_start()
  beacon_switch = 0
  beacon_lamp = 0
  beacon_timer = 0
end

function beacon_toggle()
  if beacon_switch > 0.5 then
    beacon_switch = 0
  else
    beacon_switch = 1
  end
end

function update_flap_warning()
  if flap_ratio > 0.05 and airspeed > flap_limit_kt then
    flap_warn = 1
  else
    flap_warn = 0
  end
end

function update_beacon()
  if beacon_switch > 0.5 then
    beacon_timer = beacon_timer + SIM_PERIOD
    if beacon_timer >= 1 then
      beacon_timer = beacon_timer - 1
    end
    if beacon_timer < 0.1 then
      beacon_lamp = 1
    else
      beacon_lamp = 0
    end
  else
    beacon_timer = 0
    beacon_lamp = 0
  end
end

function after_physics()
  update_flap_warning()
  update_beacon()
end
