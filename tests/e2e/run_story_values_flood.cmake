# Three damaged qzvalues.ini files beside the synthetic "Original" folder, each in a run of the real
# program, which reads the file once as it loads the game data: 64 KiB of lines of an equals sign, 64
# KiB of random bytes, and keys full of control bytes. Each read logs at most eleven lines naming the
# file, and the log holds no control character (C0 but the line ends, DEL, C1 as UTF-8).
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

string(REPEAT "=\n" 32768 equalsLines)
file(WRITE "${WORK}/equals.ini" "${equalsLines}")
execute_process(COMMAND head -c 65536 /dev/urandom OUTPUT_FILE "${WORK}/random.ini" RESULT_VARIABLE made)
execute_process(COMMAND printf "[story]\\n\\001\\033[2J\\205key\\233\\177\\\\=\\007\\n" OUTPUT_FILE "${WORK}/key.ini"
                RESULT_VARIABLE printed)
if(NOT made EQUAL 0 OR NOT printed EQUAL 0)
  message(FATAL_ERROR "the damaged files could not be made (${made}, ${printed})")
endif()
file(READ "${WORK}/key.ini" keyLines)
string(REPEAT "${keyLines}" 2000 controlKeys)
file(WRITE "${WORK}/keys.ini" "${controlKeys}")

set(problems "")
foreach(name equals random keys)
  file(COPY_FILE "${WORK}/${name}.ini" "${WORK}/qzvalues.ini")
  run_program(QZ_AUTOMATION_QUIT_AFTER_MS=1000)
  # Counted through the text: a cited "[" would keep a CMake list from splitting.
  file(READ "${WORK}/qzlog.txt" rest)
  set(count 0)
  string(FIND "${rest}" "qzvalues.ini" at)
  while(NOT at EQUAL -1)
    math(EXPR count "${count} + 1")
    math(EXPR at "${at} + 12")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" "qzvalues.ini" at)
  endwhile()
  if(count GREATER 11 OR (NOT name STREQUAL "random" AND NOT count EQUAL 11))
    string(APPEND problems "the ${name} file gave ${count} lines naming qzvalues.ini\n")
  endif()
  # The log's bytes as hexadecimal pairs, one apart, so that a pattern matches whole bytes only.
  file(READ "${WORK}/qzlog.txt" hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " pairs "${hex}")
  if(pairs MATCHES "(^| )(0[0-9bcef]|1[0-9a-f]|7f|c2 [89][0-9a-f]) ")
    string(APPEND problems "the ${name} file put the control byte(s) '${CMAKE_MATCH_2}' into the log\n")
  endif()
endforeach()
if(NOT problems STREQUAL "")
  file(READ "${WORK}/qzlog.txt" lastLog)
  message(FATAL_ERROR "${problems}\nthe last run's log:\n${lastLog}")
endif()
message(STATUS "each damaged qzvalues.ini gave at most eleven clean lines")
