# A copy of the program beside a synthetic "Original" folder, so that its log and report land in a
# folder of their own; run until the automation hook closes the window.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

# The system's GL and audio drivers keep allocations to the end of the process; the unit tests are the
# leak checks of the engine's own code.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${prefix} QZ_AUTOMATION_MESSAGE_BOXES=1 QZ_AUTOMATION_QUIT_AFTER_MS=600
          ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${run}
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 200)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, expected 0\n${out}\n${err}")
endif()
string(FIND "${err}" "[message box]" box)
if(NOT box EQUAL -1)
  message(FATAL_ERROR "the program showed a message box:\n${err}")
endif()

# Read as text: the entries' CR LF ends come out as LF.
file(READ "${WORK}/qzlog.txt" log)
string(FIND "${log}" "Resource load failed: " failed)
if(NOT failed EQUAL -1)
  message(FATAL_ERROR "the game data did not load:\n${log}")
endif()

# Each entry in turn, each found after the one before.
set(rest "${log}")
macro(expect_next text)
  string(FIND "${rest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${text}' where expected; whole log:\n${log}")
  endif()
  string(LENGTH "${text}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endmacro()
# The next entry: its text after the time, up to its line end.
macro(next_entry var)
  string(FIND "${rest}" "\n" end)
  string(SUBSTRING "${rest}" 0 ${end} ${var})
  string(SUBSTRING "${${var}}" 11 -1 ${var})
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" ${end} -1 rest)
endmacro()

expect_next("] Debug tools enabled. Log file: ")
expect_next("] Build timestamp: ")
expect_next("] Application initialize. Resource root: ")
expect_next("Original\n")
expect_next("] Torvanet: Vessaly 0.7.0 - original resource SHA-256 check\n")
expect_next("Checked: 121; problems: 0\n\n[")
expect_next("] Loading game resources from: ")
expect_next("Original\n")
next_entry(summary)
set(expected "Loaded PICS: QZ_1=16, QZ_A=4, QZ_T=3, QZ_G=50, QZ_C=26, QZ_PICS raw=65, planets=145, pilots=42, text=qz_main.endgame.020c12")
if(NOT summary STREQUAL expected)
  message(FATAL_ERROR "the loader's summary is '${summary}', expected '${expected}'; whole log:\n${log}")
endif()
foreach(player music speaker)
  next_entry(status)
  string(FIND "${status}" "; " separator)
  if(separator EQUAL -1 OR status MATCHES "^Audio exit")
    message(FATAL_ERROR "the ${player} status line is '${status}'; whole log:\n${log}")
  endif()
endforeach()
expect_next("] Audio exit music: ")
expect_next("] Audio exit speaker: ")
expect_next("] Debug tools shutting down.\n")
message(STATUS "ran on the synthetic folder and closed with exit code 0")
