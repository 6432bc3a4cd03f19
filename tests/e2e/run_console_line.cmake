# The program beside a synthetic "Original" folder types a debug console line through its window
# procedure; the log shows the line as matched and the command's answer, in this order.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

set(script "wait 1;console  MONEY ;console no such thing;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000)

file(READ "${WORK}/qzlog.txt" runLog)
# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
set(problems "")
expect_in_order(runLog "Debug console opened.\n" "> money\n" "Cheat money applied. Wealth: 10,000,000\n"
                "Debug console closed.\n" "> no such thing\n" "Unknown debug command: no such thing\n")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}whole log:\n${runLog}\n${err}")
endif()
message(STATUS "the console lines ran and logged their answers")
