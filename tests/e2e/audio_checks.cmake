# Checks of the two players' log lines: each opens an output of its own, and both keep theirs fed
# until the program closes.

# A player's start line: its own status first, then its open output's diagnostics (not "WinMM not
# open").
function(expect_output_opened player prefix line)
  string(FIND "${line}" "${prefix}" at)
  string(FIND "${line}" "; WinMM audio-compat-1; " opened)
  if(NOT at EQUAL 0 OR opened EQUAL -1)
    message(FATAL_ERROR "the ${player} did not open its output: '${line}'")
  endif()
endfunction()

# The exit lines: each player submitted many more buffers than the four it primes its output with,
# so both streams ran at once for the whole run.
function(expect_players_ran log)
  foreach(player music speaker)
    string(REGEX MATCH "Audio exit ${player}: [^\n]*WinMM audio-compat-1;[^\n]*submitted=([0-9]+)" line "${log}")
    if(line STREQUAL "")
      message(FATAL_ERROR "the ${player}'s exit line shows no open output; whole log:\n${log}")
    endif()
    if(CMAKE_MATCH_1 LESS 16)
      message(FATAL_ERROR "the ${player} submitted only ${CMAKE_MATCH_1} buffers: '${line}'")
    endif()
  endforeach()
endfunction()
