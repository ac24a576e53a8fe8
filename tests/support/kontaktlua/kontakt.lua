-- A stand-in of the part of Kontakt's script API that the load script calls, for
-- tests. Runs the script given as the first argument with these functions in
-- place:
--   lua5.4 kontakt.lua <script> [error=<text>] [nothing=1] [name=<text>]
--                    [rack=<name>]... [snapshot=<path>] [optionserror=<text>]
-- By default a load succeeds for an existing ".nki" file (any case) and names the
-- instrument after its file; any other path fails with an error text. Options:
--   error=<text>   every load fails with error(<text>)
--   nothing=1      a load succeeds but lists no instrument; the rack lists none
--   name=<text>    the name of every loaded instrument
--   rack=<name>    an instrument already in the rack when the script starts, in
--                  the rack's order (one option per instrument)
--   snapshot=<path>     the factory_snapshot_path of every instrument's options
--                       (without it the field is missing)
--   optionserror=<text> get_instrument_options fails with error(<text>)
-- Each call is reported on standard output as one line "@kontakt <call> <value>".

local script = arg[1]
local options = {}
local rack = {}
for i = 2, #arg do
  local key, value = arg[i]:match("^([%a_]+)=(.*)$")
  if key == "rack" then
    rack[#rack + 1] = value
  elseif key then
    options[key] = value
  end
end

local function report(call, value)
  io.stdout:write("@kontakt ", call, " ", value or "", "\n")
  io.stdout:flush()
end

local slots = {}
for i = 1, #rack do slots[i] = rack[i] end

Kontakt = {}

function Kontakt.reset_multi()
  slots = {}
  report("reset_multi")
end

function Kontakt.load_instrument(path)
  report("load_instrument", tostring(path))
  if options.error then error(options.error) end
  if type(path) ~= "string" or not path:lower():match("%.nki$") then
    error("Not an instrument file: " .. tostring(path), 0)
  end
  local file = io.open(path, "rb")
  if not file then error("File not found: " .. path, 0) end
  file:close()
  if options.nothing then return end
  local name = options.name or path:match("([^/]*)%.[nN][kK][iI]$")
  slots[#slots + 1] = name
  report("loaded", name)
end

function Kontakt.get_instrument_indices()
  local indices = {}
  if options.nothing then return indices end
  for i = 1, #slots do indices[i] = i - 1 end
  return indices
end

function Kontakt.get_instrument_name(index)
  return slots[index + 1]
end

function Kontakt.get_instrument_options(index)
  report("get_instrument_options", tostring(index))
  if options.optionserror then error(options.optionserror, 0) end
  if type(index) ~= "number" or slots[index + 1] == nil then
    error("No instrument at index " .. tostring(index), 0)
  end
  return { factory_snapshot_path = options.snapshot }
end

dofile(script)
