# The program beside a synthetic "Original" folder types a debug console line through its window
# procedure; the log shows the line as matched and the command's answer, in this order.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

set(script "wait 1;console  MONEY ;console no such thing;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000)

file(READ "${WORK}/qzlog.txt" log)
set(rest "${log}")
foreach(text "] Debug console opened.\n" "] > money\n" "] Cheat money applied. Wealth: 10,000,000\n"
        "] Debug console closed.\n" "] > no such thing\n" "] Unknown debug command: no such thing\n")
  string(FIND "${rest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log lacks '${text}' where expected; whole log:\n${log}\n${err}")
  endif()
  string(LENGTH "${text}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
message(STATUS "the console lines ran and logged their answers")
