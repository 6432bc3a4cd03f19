# Runs the Windows test program PROGRAM under wine with an X display: the session's when it has one,
# else a virtual display of true colour with a wine prefix of its own (PREFIX; the session's
# persistent wine server has no display), whose server is stopped before the display goes away.
include(${CMAKE_CURRENT_LIST_DIR}/../time_scale.cmake)
scaled(runTimeout 280)
if("$ENV{DISPLAY}" STREQUAL "")
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "the GL tests need an X display under wine and xvfb-run was not found")
  endif()
  file(MAKE_DIRECTORY "${PREFIX}")
  # xvfb-run fails silently with exit code 1 when it cannot set up its display, before it runs the
  # command; the command's first line leaves a file that says it ran, and a run that never started
  # is set up again, at most twice.
  set(started "${PREFIX}.started")
  set(displayErrors "${PREFIX}.display-errors.txt")
  foreach(attempt RANGE 1 3)
    file(REMOVE "${started}" "${displayErrors}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "WINEPREFIX=${PREFIX}"
              "${XVFB_RUN}" -a -e "${displayErrors}" -s "-screen 0 1024x768x24"
              sh -c "touch \"$2\"\n\"$0\" \"$1\" --gtest_brief=1\ncode=$?\nwineserver -k\nexit $code"
              ${EMULATOR} "${PROGRAM}" "${started}"
      RESULT_VARIABLE code
      TIMEOUT ${runTimeout})
    if(code EQUAL 0 OR EXISTS "${started}")
      break()
    endif()
    set(displayText "")
    if(EXISTS "${displayErrors}")
      file(READ "${displayErrors}" displayText)
    endif()
    message(STATUS "xvfb-run ended with ${code} before it started the tests:\n${displayText}")
  endforeach()
else()
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --gtest_brief=1 RESULT_VARIABLE code TIMEOUT ${runTimeout})
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the GL tests failed with ${code}")
endif()
