# Saves of the real program in a program folder whose name holds a byte that is not UTF-8
# ("caf" and 0xE9, as Latin-1 spells "café"), which a Linux file system allows. The first run saves
# the campaign as GAME1, gives itself money through the debug console, saves it as GAME2 and restores
# GAME1 by keys on the restore screen. The second run finds only a save put there by hand under a name
# of the same kind ("F" and 0xC9, ".GAM"), laid out as a save stopped part-way leaves it (the new pair,
# GAME2's, in place with the old pair, GAME1's, left in the backups), and restores it by keys: the
# recovery keeps the new pair and the load reads it. The log shows each such byte as U+FFFD.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

# The program, its MT-32 stand-in and its resource folder move into the folder of that name; the
# program finds its own folder (through the system) under the name's own bytes.
string(ASCII 233 latinSmallEAcute)
string(ASCII 201 latinCapitalEAcute)
set(home "${WORK}/caf${latinSmallEAcute}")
file(MAKE_DIRECTORY "${home}")
foreach(name Original ${programName} ${mt32Name})
  file(RENAME "${WORK}/${name}" "${home}/${name}")
endforeach()
set(run "${home}/${programName}")

# Keys: 13 Enter, 32 Space, 38 Up, 40 Down; the hub's system-menu button is clicked at 276 178.
# Screens: 5 hub, 25 system menu, 26 save name, 27 restore list.
set(opening "wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5")
set(saveGame1 "click 276 178;wait 25;key 13;wait 26;key 71;key 65;key 77;key 69;key 49;key 13;wait 25;key 38;key 13;wait 5")
set(saveGame2 "click 276 178;wait 25;key 13;wait 26;key 71;key 65;key 77;key 69;key 50;key 13;wait 25;key 38;key 13;wait 5")
# GAME2 is the newest, on the first row; GAME1 on the second.
set(restoreSecondRow "click 276 178;wait 25;key 40;key 13;wait 27;key 40;key 13;wait 5")
set(script "${opening};${saveGame1};console money;${saveGame2};${restoreSecondRow};quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0)

set(problems "")
set(root "${home}/Original")
file(READ "${home}/qzlog.txt" firstLog)
foreach(file GAME1.GAM GAME1.GAM.qzstate GAME2.GAM GAME2.GAM.qzstate)
  if(NOT EXISTS "${root}/${file}")
    string(APPEND problems "the first run saved no ${file}\n")
  endif()
endforeach()
foreach(failure "Load failed" "Save failed")
  string(FIND "${firstLog}" "${failure}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "the first run's log has '${failure}'\n")
  endif()
endforeach()
expect_in_order(firstLog "Campaign saved: " "caf�/Original/GAME1.GAM\n" "Campaign saved: "
                "caf�/Original/GAME2.GAM\n" "Campaign loaded: " "caf�/Original/GAME1.GAM\n")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}log:\n${firstLog}\n${err}")
endif()

foreach(file GAME1.GAM GAME1.GAM.qzstate GAME2.GAM GAME2.GAM.qzstate)
  file(RENAME "${root}/${file}" "${WORK}/${file}")
endforeach()
set(save "${root}/F${latinCapitalEAcute}.GAM")
file(COPY_FILE "${WORK}/GAME2.GAM" "${save}")
file(COPY_FILE "${WORK}/GAME2.GAM.qzstate" "${save}.qzstate")
file(COPY_FILE "${WORK}/GAME1.GAM" "${save}.qz-old")
file(COPY_FILE "${WORK}/GAME1.GAM.qzstate" "${save}.qzstate.qz-old")
restore_newest_save("${home}/qzlog.txt" secondLog "${root}" "the hand-placed save")
expect_in_order(secondLog "Save recovered: F�.GAM (new pair kept)" "Campaign loaded: "
                "caf�/Original/F�.GAM\n")
foreach(suffix "" ".qzstate")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/GAME2.GAM${suffix}" "${save}${suffix}"
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    string(APPEND problems "the hand-placed save${suffix} is not GAME2's\n")
  endif()
endforeach()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}log:\n${secondLog}\n${err}")
endif()
message(STATUS "a save in a folder named in bytes that are not UTF-8 restored, and so did a save so named")
