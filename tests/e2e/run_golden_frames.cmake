# The program beside a synthetic "Original" folder runs a capture script, then every capture is
# compared with its golden (QZ_UPDATE_GOLDEN=1 in the environment records them instead).
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

# The introduction once the splash timer has passed, Space to the title, then R: the data are
# reloaded and the splash comes back, its 2200 ms counted from then. Space to the title again, Space
# to the welcome notice, any key to the message screen (no page queued: the fallback box, with the
# campaign the reload began), Space on to the hub, clicks on its status button and, after Esc, its
# starmap button; each capture waits for a paint of its screen.
set(captures intro title splash welcome message hub status starmap)
set(script "wait 1;capture intro;key 32;wait 2;capture title;key 82;wait 0;capture splash;key 32;wait 2")
string(APPEND script ";key 32;wait 3;capture welcome;key 32;wait 4;capture message;key 32;wait 5;capture hub")
string(APPEND script ";click 30 60;wait 6;capture status;key 27;wait 5;click 262 60;wait 29;capture starmap;quit")
# The quit timer only ends a run whose script got stuck; the fixed seed gives the same campaign (its
# planet and date on the message screen) every run. The screens' timers run on the fixed-step clock,
# so that a slow start-up or a busy machine cannot move the splash or the introduction on before
# their captures.
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=100000)

set(problems "")
foreach(name IN LISTS captures)
  if(NOT EXISTS "${WORK}/${name}.rgba")
    string(APPEND problems "no capture ${name}\n")
    continue()
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${COMPARE}" "${WORK}/${name}.rgba" "${GOLDEN}/${name}.png"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE compared
    ERROR_VARIABLE compareErr
    TIMEOUT ${compareTimeout})
  if(NOT code EQUAL 0)
    string(APPEND problems "${compared}${compareErr}")
  endif()
endforeach()
if(NOT problems STREQUAL "")
  file(READ "${WORK}/qzlog.txt" log)
  message(FATAL_ERROR "${problems}\nprogram's standard error:\n${err}\nlog:\n${log}")
endif()
string(REGEX MATCHALL "\\[automation\\][^\n]*" steps "${err}")
list(JOIN steps "\n" steps)
message(STATUS "${steps}\nthe eight frames match their goldens")
