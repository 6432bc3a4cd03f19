# Starts the program from a folder that holds only an empty "Original" folder.
include(${CMAKE_CURRENT_LIST_DIR}/../time_scale.cmake)
scaled(runTimeout 100)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/Original")
get_filename_component(programDir "${PROGRAM}" DIRECTORY)
get_filename_component(programName "${PROGRAM}" NAME)
file(REMOVE "${programDir}/resource-check.txt")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QZ_AUTOMATION_MESSAGE_BOXES=1 SDL_VIDEODRIVER=offscreen ${EMULATOR} "${PROGRAM}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT ${runTimeout})
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, expected 1\n${out}\n${err}")
endif()
foreach(text "[message box] Torvanet: Vessaly - original game files" "Files to check:\n  6X6.FNT\n"
        "  ... and 113 more\n" "See resource-check.txt beside ${programName} for details.")
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the message box lacks '${text}':\n${err}")
  endif()
endforeach()
file(READ "${programDir}/resource-check.txt" report)
foreach(text "Checked: 121; problems: 121\n" "6X6.FNT: missing or not a regular file\n" "Original\n")
  string(FIND "${report}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks '${text}':\n${report}")
  endif()
endforeach()
message(STATUS "refused with exit code 1; report written")
