# Writes the synthetic folder with its data file and compares that file with the checked-in one.
include(${CMAKE_CURRENT_LIST_DIR}/../../time_scale.cmake)
scaled(toolTimeout 240)
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND ${EMULATOR} "${TOOL}" "${WORK}/Original" "${WORK}/expected-files.txt"
  RESULT_VARIABLE code
  ERROR_VARIABLE err
  TIMEOUT ${toolTimeout})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make-synthetic-folder failed with ${code}:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/expected-files.txt" "${EXPECTED}"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "the synthetic folder differs from ${EXPECTED}; run scripts/update-synthetic-table.sh "
                      "after changing a writer (new table: ${WORK}/expected-files.txt)")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the synthetic folder matches its table")
