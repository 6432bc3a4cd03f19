# Every timeout of the tests is a base value, enough for a plain build on a quiet machine, times
# QZ_TEST_TIME_SCALE (a whole number, 1 unless set). The sanitizer presets raise it, since their
# builds run several times slower, and a slow or loaded machine can raise it further
# (`cmake --preset ci -DQZ_TEST_TIME_SCALE=12`; a test's own limit stays within QZ_TEST_TIMEOUT_CAP,
# which such a machine may raise too). The tests' CMakeLists include this file at configure
# time; their CMake scripts include it too, given the same variable by -DQZ_TEST_TIME_SCALE=.
if(NOT DEFINED QZ_TEST_TIME_SCALE OR QZ_TEST_TIME_SCALE STREQUAL "")
  set(QZ_TEST_TIME_SCALE 1)
elseif(NOT QZ_TEST_TIME_SCALE MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "QZ_TEST_TIME_SCALE must be a whole number from 1, not '${QZ_TEST_TIME_SCALE}'")
endif()

# scaled(VAR BASE): VAR becomes BASE times the scale.
function(scaled var base)
  math(EXPR value "${base} * ${QZ_TEST_TIME_SCALE}")
  set(${var} ${value} PARENT_SCOPE)
endfunction()
