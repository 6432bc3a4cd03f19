# Named pipes stand where the program keeps its own files: the preferences beside the "Original"
# folder, the log and the report beside the program. Opening one would wait for its other end before
# any window; the program must pass them by, start, and close by itself through the automation hook.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

set(pipes "${WORK}/qzvald.ini" "${WORK}/qzlog.txt" "${WORK}/resource-check.txt")
foreach(pipe IN LISTS pipes)
  execute_process(COMMAND mkfifo "${pipe}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "mkfifo ${pipe} failed with ${made}")
  endif()
endforeach()

run_program(QZ_AUTOMATION_QUIT_AFTER_MS=1000)
string(FIND "${err}" "[message box]" box)
if(NOT box EQUAL -1)
  message(FATAL_ERROR "the program showed a message box:\n${err}")
endif()
# Nothing took a pipe's place: none was replaced by a file of the program's.
foreach(pipe IN LISTS pipes)
  execute_process(COMMAND test -p "${pipe}" RESULT_VARIABLE still)
  if(NOT still EQUAL 0)
    message(FATAL_ERROR "${pipe} is no longer a named pipe")
  endif()
endforeach()
message(STATUS "started past named pipes at its preferences, log and report and closed with exit code 0")
