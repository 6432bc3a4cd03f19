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
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "WINEPREFIX=${PREFIX}"
            "${XVFB_RUN}" -a -s "-screen 0 1024x768x24"
            sh -c "\"$0\" \"$1\" --gtest_brief=1\ncode=$?\nwineserver -k\nexit $code" ${EMULATOR} "${PROGRAM}"
    RESULT_VARIABLE code
    TIMEOUT ${runTimeout})
else()
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --gtest_brief=1 RESULT_VARIABLE code TIMEOUT ${runTimeout})
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the GL tests failed with ${code}")
endif()
