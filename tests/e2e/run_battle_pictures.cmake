# A battle of the campaign as the real program paints it, in two runs on the synthetic folder, both
# by keys and clicks only, with every clock on the fixed-step clock (16 ms a timer tick), so that both
# builds paint the same frames. The client size is fixed by the preferences file: full screen on a
# display of 1024x768 (SDL's off-screen display has that size and no other, so the virtual display
# of the Windows build is made the same), which shows the frame at 640x400. Each capture's 320x200 frame must equal its golden in golden/battle/; where
# the battle view is shown, its own rectangle of the client too, at the client's resolution, within
# the tolerance of the GL goldens (the view is drawn by the system's GL on each build).
#
# The first run's folder lacks one WLD file of the battle's terrain: the battle start records a launch
# failure and the battle screen shows the result page with its reason. The second run fights: the
# mission status page (the battle view is made there, showing the tactical map), the cockpit, throttle
# up and a second of the battle, the command map, the cockpit again, the retreat (Esc, then Y at its
# prompt) and the debrief.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)
# The first tile of the battle's terrain, and the captures that show the battle view.
set(MISSING_WORLD TILE0.WLD)
set(VIEW_CAPTURES status cockpit moving map back)
file(WRITE "${WORK}/qzvald.ini" "[display]\nresolution=auto\nfullscreen=yes\n")
string(REPLACE "-screen 0 1600x1200x24" "-screen 0 1024x768x24" run "${run}")

# Screen numbers: 2 title, 3 welcome, 4 message, 5 hub, 8 contract office, 9 negotiation, 10 contract
# accepted, 29 starmap, 30 route, 31 journey, 32 battle, 33 debrief. Keys: 13 Enter, 27 Esc, 32 Space,
# 37 Left, 38 Up, 39 Right, 40 Down, 67 C, 78 N, 89 Y.
set(opening "wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5")
# The starmap, the first house's planets, the seventh (PLANET 121, which has a contract office) as the
# destination, the route and the journey to its hub.
set(journey "click 276 79;wait 29;key 39;key 39;key 13;key 13;key 40;key 40;key 40;key 40;key 40;key 40")
string(APPEND journey ";key 13;key 37;key 13;wait 30;wait 31;wait 5")
# The contract office: REQUEST MISSION, the pay raised one step and submitted, the offer accepted; the
# contract button starts the mission, whose journey leads to the battle screen.
set(contract "click 44 178;wait 8;key 13;wait 9;click 197 130;key 38;key 13;key 13;key 13;wait 10;key 32;wait 5")
string(APPEND contract ";click 44 178;wait 32")
set(toBattle "${opening};${journey};${contract}")

# ---- the launch failure ----
# The start-up checks that every file is there, so the file goes while the journey to the battle runs:
# a watcher started beside the program removes it once the journey's capture is written (the journey
# lasts well over a second, the watcher looks every 20 ms, and it gives up after 15,000 looks, scaled).
set(contractToJourney "${contract}")
string(REPLACE ";wait 32" ";wait 31;capture journey;wait 32" contractToJourney "${contract}")
set(script "${opening};${journey};${contractToJourney};ticks 4;capture failure;quit")
set(removals "")
foreach(world ${MISSING_WORLD})
  string(APPEND removals " \"${WORK}/Original/${world}\"")
endforeach()
scaled(looks 15000)
execute_process(
  COMMAND sh -c "(i=0; while [ ! -f \"${WORK}/journey.rgba\" ] && [ $i -lt ${looks} ]; do sleep 0.02; i=$((i+1)); done; rm -f${removals}) </dev/null >/dev/null 2>&1 &")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=100000)
set(failureErr "${err}")
file(READ "${WORK}/qzlog.txt" failureLog)
file(COPY_FILE "${WORK}/failure.rgba" "${WORK}/kept-failure.rgba" RESULT copied)

# ---- the scripted battle ----
# A fresh folder with every file.
execute_process(COMMAND ${EMULATOR} "${TOOL}" "${WORK}/Original" RESULT_VARIABLE code ERROR_VARIABLE toolErr
                TIMEOUT ${toolTimeout})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make-synthetic-folder failed with ${code}:\n${toolErr}")
endif()
expect_synthetic_folder("${WORK}/Original")
set(script "${toBattle};ticks 4;capture status;key 67;ticks 4;capture cockpit;key 38;ticks 60;capture moving")
string(APPEND script ";key 67;ticks 4;capture map;key 67;ticks 4;capture back")
string(APPEND script ";key 27;key 89;wait 33;capture debrief;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=100000)
file(READ "${WORK}/qzlog.txt" battleLog)
if(EXISTS "${WORK}/kept-failure.rgba")
  file(RENAME "${WORK}/kept-failure.rgba" "${WORK}/failure.rgba")
endif()

# Under wine a child window's GL drawable keeps the size it had when its pixel format was set, and the
# view is made for the mission status page, whose rectangle the command map shares; the cockpit's
# frames (a rectangle of another size) are compared on the SDL build only.
set(frames failure status cockpit moving map back debrief)
if(EMULATOR)
  set(cockpitFrames cockpit moving back)
  list(REMOVE_ITEM frames ${cockpitFrames})
  list(REMOVE_ITEM VIEW_CAPTURES ${cockpitFrames})
endif()

set(problems "")
function(compare capture golden)
  if(NOT EXISTS "${WORK}/${capture}")
    set(problems "${problems}no capture ${capture}\n" PARENT_SCOPE)
    return()
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${COMPARE}" "${WORK}/${capture}" "${GOLDEN}/battle/${golden}" ${ARGN}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE compared
    ERROR_VARIABLE compareErr
    TIMEOUT ${compareTimeout})
  if(NOT code EQUAL 0)
    set(problems "${problems}${capture}: ${compared}${compareErr}" PARENT_SCOPE)
  endif()
endfunction()
foreach(name ${frames})
  compare(${name}.rgba ${name}.png)
endforeach()
foreach(name ${VIEW_CAPTURES})
  compare(${name}.view.rgba ${name}.view.png --view)
endforeach()

expect_in_order(failureLog "campaign battle collision WLD resource is unavailable")
expect_in_order(battleLog "Phase 11 mission status dismissed; cockpit runtime active." "Phase 11 live battle adapter outcome: ")

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}\nfirst run's standard error:\n${failureErr}\nsecond run's:\n${err}\nfirst log:\n${failureLog}\nsecond log:\n${battleLog}")
endif()
string(REGEX MATCHALL "\\[automation\\][^\n]*" steps "${failureErr}\n${err}")
list(JOIN steps "\n" steps)
message(STATUS "${steps}\nthe battle's frames match their goldens")
