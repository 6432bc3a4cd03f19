# What the end-to-end runs of the real program share: a copy of the program beside a synthetic
# "Original" folder in a fresh WORK folder (so that its log and report land in a folder of their
# own), with the MT-32 stand-in library beside it under the emulator's file name and two stand-in ROMs
# in the folder's "mt32 roms", and the command that runs it.
#
# Both players open an output of their own, so the run needs an audio driver that opens two: SDL's
# disk driver (its dummy driver opens only one, and the speaker would fail) writing to the null device
# at the pace of real time, and under wine ALSA's null device as the default, through a configuration
# file of the run's own read after the system's.
#
# The cross-built program opens a real window under wine, which needs an X display. Without one, a
# virtual display of true colour (so that a read-back keeps every colour) and a wine prefix of its
# own (the session's persistent wine server has no display), whose server is stopped before the
# display goes away (the shell lines are on lines of their own: a semicolon would split the CMake
# list). run_program(<environment settings>) runs it headless, with `script` (when set) as its
# QZ_AUTOMATION_SCRIPT, and fails unless it exits with 0 within RUN_TIMEOUT seconds (200 unless set);
# its standard error is left in `err`.
#
# Timeouts are given at their base values, for a plain build on a quiet machine, and scaled by the
# build's QZ_TEST_TIME_SCALE (../time_scale.cmake). run_program scales RUN_TIMEOUT, and a
# QZ_AUTOMATION_QUIT_AFTER_MS among its settings when the run is on the real clock; on the
# fixed-step clock the quit timer counts timer messages, which a slow machine stretches by itself,
# and scaled it would outlast the run's timeout (the quit timer ends a stuck script so that the
# failure shows what the run did). Any other wait of a script takes scaled(VAR BASE), as the tool's
# and the frame comparison's do (toolTimeout, compareTimeout).
include(${CMAKE_CURRENT_LIST_DIR}/../time_scale.cmake)
scaled(toolTimeout 240)
scaled(compareTimeout 60)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PROGRAM}" DESTINATION "${WORK}")
get_filename_component(programName "${PROGRAM}" NAME)
execute_process(
  COMMAND ${EMULATOR} "${TOOL}" "${WORK}/Original"
  RESULT_VARIABLE code
  ERROR_VARIABLE err
  TIMEOUT ${toolTimeout})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make-synthetic-folder failed with ${code}:\n${err}")
endif()
# A wine program whose server is stopped under it (by a second run on the same prefix) ends at once,
# printing nothing, with exit code 1 or even 0: a folder without its files says so here, not later.
function(expect_synthetic_folder folder)
  if(NOT EXISTS "${folder}/QZ_MAIN.EXE")
    message(FATAL_ERROR "make-synthetic-folder exited with 0 but ${folder} lacks QZ_MAIN.EXE "
                        "(was the wine server stopped under it?)")
  endif()
endfunction()
expect_synthetic_folder("${WORK}/Original")

if(NOT MT32_STANDIN)
  message(FATAL_ERROR "MT32_STANDIN names no library")
endif()
if(MT32_STANDIN MATCHES "\\.dll$")
  set(mt32Name mt32emu-2.dll)
else()
  set(mt32Name libmt32emu.so.2)
endif()
file(COPY_FILE "${MT32_STANDIN}" "${WORK}/${mt32Name}")
# The stand-in knows a ROM by its first four bytes; the rest of the line is its description.
file(WRITE "${WORK}/Original/mt32 roms/MT32_CONTROL.ROM" "CTRL stand-in control ROM\n")
file(WRITE "${WORK}/Original/mt32 roms/MT32_PCM.ROM" "PCM_ stand-in PCM ROM\n")

set(audio SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)
if(EMULATOR)
  set(alsaConfig /usr/share/alsa/alsa.conf)
  if(NOT EXISTS "${alsaConfig}")
    message(FATAL_ERROR "ALSA's configuration ${alsaConfig} is missing (Debian package libasound2-data)")
  endif()
  file(WRITE "${WORK}/asound.conf" "pcm.!default { type null }\n")
  set(audio "ALSA_CONFIG_PATH=${alsaConfig}:${WORK}/asound.conf")
endif()

set(run ${EMULATOR} "${WORK}/${programName}")
set(prefix "")
set(displayStarted "")
if(EMULATOR AND "$ENV{DISPLAY}" STREQUAL "")
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "the Windows program needs an X display and xvfb-run was not found")
  endif()
  set(prefix "WINEPREFIX=${WORK}/wineprefix")
  # xvfb-run fails silently with exit code 1 when its display or its authority file cannot be set up,
  # before it runs the command: the command's first line leaves a file that says it ran, and the
  # display's own messages go to a file of their own, shown when the run fails.
  set(displayStarted "${WORK}/display-started")
  set(displayErrors "${WORK}/display-errors.txt")
  set(run "${XVFB_RUN}" -a -e "${displayErrors}" -s "-screen 0 1600x1200x24"
      sh -c "touch \"$2\"\n\"$0\" \"$1\"\ncode=$?\nwineserver -k\nexit $code"
      ${EMULATOR} "${WORK}/${programName}" "${displayStarted}")
endif()

# The system's GL and audio drivers keep allocations to the end of the process; the unit tests are the
# leak checks of the engine's own code.
# The script goes apart from the other settings, quoted, because its ';' would split an argument list
# (an empty script runs nothing).
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 200)
endif()
macro(run_program)
  scaled(runTimeout ${RUN_TIMEOUT})
  set(settings "")
  set(realClock TRUE)
  foreach(setting ${ARGN})
    if(setting MATCHES "^QZ_AUTOMATION_FIXED_STEP_CLOCK=")
      set(realClock FALSE)
    endif()
  endforeach()
  foreach(setting ${ARGN})
    if(realClock AND setting MATCHES "^QZ_AUTOMATION_QUIT_AFTER_MS=([0-9]+)$")
      scaled(quitAfter ${CMAKE_MATCH_1})
      set(setting "QZ_AUTOMATION_QUIT_AFTER_MS=${quitAfter}")
    endif()
    list(APPEND settings "${setting}")
  endforeach()
  set(segfaultRetried FALSE)
  foreach(attempt RANGE 1 4)
    if(displayStarted)
      file(REMOVE "${displayStarted}" "${displayErrors}")
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${prefix} QZ_AUTOMATION_MESSAGE_BOXES=1 ${settings} "QZ_AUTOMATION_SCRIPT=${script}"
              ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen ${audio} ${run}
      WORKING_DIRECTORY "${WORK}"
      RESULT_VARIABLE code
      OUTPUT_VARIABLE out
      ERROR_VARIABLE err
      TIMEOUT ${runTimeout})
    set(displayText "")
    if(displayStarted AND EXISTS "${displayErrors}")
      file(READ "${displayErrors}" displayText)
    endif()
    # A virtual display that failed before the program started (the command's file is missing)
    # is set up again, at most twice; the program's own exit code is never retried.
    if(displayStarted AND NOT code EQUAL 0 AND NOT EXISTS "${displayStarted}" AND attempt LESS 3)
      message(STATUS "xvfb-run ended with ${code} before it started the program; once more:\n${displayText}")
      continue()
    endif()
    # Wine's own process has died of a segmentation fault once in many runs (a fault in the program
    # is a Windows exception there, which wine reports with an exit code of its own): one more try.
    if(EMULATOR AND NOT segfaultRetried AND (code EQUAL 139 OR code MATCHES "Segmentation"))
      set(segfaultRetried TRUE)
      message(STATUS "wine itself died of a segmentation fault; the run once more:\n${err}")
      continue()
    endif()
    break()
  endforeach()
  if(NOT code EQUAL 0)
    set(displayNote "")
    if(displayStarted AND NOT EXISTS "${displayStarted}")
      set(displayNote "xvfb-run never started the program; its display said:\n${displayText}\n")
    endif()
    message(FATAL_ERROR "exit code ${code}, expected 0 (run timeout ${runTimeout} s at time scale "
                        "${QZ_TEST_TIME_SCALE})\n${displayNote}${out}\n${err}")
  endif()
endmacro()

# Adds to problems unless the variable named logName holds each text, each after the one before.
function(expect_in_order logName)
  set(rest "${${logName}}")
  foreach(text IN LISTS ARGN)
    string(FIND "${rest}" "${text}" at)
    if(at EQUAL -1)
      set(problems "${problems}the ${logName} lacks '${text}' where expected\n" PARENT_SCOPE)
      return()
    endif()
    string(LENGTH "${text}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

# Passes the opening screens (the caller's `opening`), restores the newest save by keys on the
# restore screen and quits; then reads the log at logFile into the variable named logVar and adds to
# problems, each led by label, a load that failed and any ".qz-old" or ".qz-new" file left in folder.
macro(restore_newest_save logFile logVar folder label)
  set(script "${opening};click 276 178;wait 25;key 40;key 13;wait 27;key 13;wait 5;quit")
  run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
  file(READ "${logFile}" ${logVar})
  string(FIND "${${logVar}}" "Load failed" restoreFailedAt)
  if(NOT restoreFailedAt EQUAL -1)
    string(APPEND problems "${label}: the load failed\n")
  endif()
  file(GLOB restoreLeftovers RELATIVE "${folder}" "${folder}/*.qz-old" "${folder}/*.qz-new")
  if(restoreLeftovers)
    string(APPEND problems "${label}: left behind: ${restoreLeftovers}\n")
  endif()
endmacro()
