# An interrupted save recovered by the real program. The first run saves a new campaign as FIRST,
# gives itself money through the debug console and saves again as SECOND: two pairs that differ. Each
# of the next runs finds one save, CAMP, laid out as a save stopped part-way would leave it, and
# restores it by keys on the restore screen: the old pair moved to the backups with a partial new
# save beside them keeps the old pair (FIRST's bytes); the new pair in place with the backups left
# keeps the new one (SECOND's bytes); the new .GAM in place beside the old pair in the backups, with
# the new companion's temporary empty, half written or gone (what a power cut left when the temporaries
# reached the disk only inside their renames), keeps the old pair, and the name then saves again.
# No load fails, and no ".qz-old" or ".qz-new" file is left. On the Linux build, the last of these
# layouts in a folder that refuses every change first shows the restore list's line for a save that
# cannot be recovered now.
# A run stopped while its folder was immutable left it so; the fresh WORK folder could not be made.
execute_process(COMMAND chattr -i "${WORK}/Original" OUTPUT_QUIET ERROR_QUIET)
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

# Keys: 13 Enter, 32 Space, 38 Up, 40 Down; the hub's system-menu button is clicked at 276 178.
# Screens: 5 hub, 25 system menu, 26 save name, 27 restore list.
set(opening "wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5")
set(saveFirst "click 276 178;wait 25;key 13;wait 26;key 70;key 73;key 82;key 83;key 84;key 13;wait 25;key 38;key 13;wait 5")
set(saveSecond "click 276 178;wait 25;key 13;wait 26;key 83;key 69;key 67;key 79;key 78;key 68;key 13;wait 25")
set(script "${opening};${saveFirst};console money;${saveSecond};quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=100000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
file(READ "${WORK}/qzlog.txt" savingLog)
foreach(file FIRST.GAM FIRST.GAM.qzstate SECOND.GAM SECOND.GAM.qzstate)
  if(NOT EXISTS "${WORK}/Original/${file}")
    message(FATAL_ERROR "the first run saved no ${file}\n${err}\nlog:\n${savingLog}")
  endif()
  file(RENAME "${WORK}/Original/${file}" "${WORK}/${file}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/FIRST.GAM" "${WORK}/SECOND.GAM"
                RESULT_VARIABLE code)
if(code EQUAL 0)
  message(FATAL_ERROR "the two saves are the same; the money did not change the second\nlog:\n${savingLog}")
endif()

set(problems "")
# recover(layout kept): lays out CAMP from the pairs named in the layout's list, restores it by keys
# and checks what is left against the pair `kept`.
macro(recover layoutName kept)
  file(GLOB leftovers "${WORK}/Original/CAMP.GAM*")
  if(leftovers)
    file(REMOVE ${leftovers})
  endif()
  foreach(entry ${${layoutName}})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 source)
    if(source STREQUAL "empty")
      file(WRITE "${WORK}/Original/${target}" "")
    elseif(source MATCHES "^half:(.*)$")
      # The first half of a file, as a cache dropped by a power cut may leave it.
      file(SIZE "${WORK}/${CMAKE_MATCH_1}" size)
      math(EXPR size "${size} / 2")
      execute_process(COMMAND head -c ${size} "${WORK}/${CMAKE_MATCH_1}" OUTPUT_FILE "${WORK}/Original/${target}"
                      RESULT_VARIABLE code)
    elseif(source MATCHES "^partial:(.*)$")
      # The first half of a save, as a write stopped part-way leaves it.
      execute_process(COMMAND head -c 900 "${WORK}/${CMAKE_MATCH_1}" OUTPUT_FILE "${WORK}/Original/${target}"
                      RESULT_VARIABLE code)
    else()
      file(COPY_FILE "${WORK}/${source}" "${WORK}/Original/${target}")
    endif()
  endforeach()
  restore_newest_save("${WORK}/qzlog.txt" runLog "${WORK}/Original" ${layoutName})
  expect_in_order(runLog "Save recovered: CAMP.GAM (${kept} pair kept)" "Campaign loaded: " "CAMP.GAM\n")
  if("${kept}" STREQUAL "old")
    set(keptSave FIRST)
  else()
    set(keptSave SECOND)
  endif()
  foreach(suffix "" ".qzstate")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${keptSave}.GAM${suffix}"
                            "${WORK}/Original/CAMP.GAM${suffix}"
                    RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
      string(APPEND problems "${layoutName}: CAMP.GAM${suffix} is not ${keptSave}'s\n")
    endif()
  endforeach()
  if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}log:\n${runLog}\n${err}")
  endif()
endmacro()

set(movedToBackups "CAMP.GAM.qz-old=FIRST.GAM" "CAMP.GAM.qzstate.qz-old=FIRST.GAM.qzstate"
                   "CAMP.GAM.qz-new=partial:SECOND.GAM")
recover(movedToBackups old)
set(newInPlace "CAMP.GAM=SECOND.GAM" "CAMP.GAM.qzstate=SECOND.GAM.qzstate" "CAMP.GAM.qz-old=FIRST.GAM"
               "CAMP.GAM.qzstate.qz-old=FIRST.GAM.qzstate")
recover(newInPlace new)
# A power cut when the temporaries reached the disk only inside their renames: the new .GAM in
# place, the old pair in the backups, the new companion's temporary empty; half written; gone.
set(powerCutEmpty "CAMP.GAM=SECOND.GAM" "CAMP.GAM.qz-old=FIRST.GAM" "CAMP.GAM.qzstate.qz-old=FIRST.GAM.qzstate"
                  "CAMP.GAM.qzstate.qz-new=empty")
recover(powerCutEmpty old)
set(powerCutHalf "CAMP.GAM=SECOND.GAM" "CAMP.GAM.qz-old=FIRST.GAM" "CAMP.GAM.qzstate.qz-old=FIRST.GAM.qzstate"
                 "CAMP.GAM.qzstate.qz-new=half:SECOND.GAM.qzstate")
recover(powerCutHalf old)
set(powerCutGone "CAMP.GAM=SECOND.GAM" "CAMP.GAM.qz-old=FIRST.GAM" "CAMP.GAM.qzstate.qz-old=FIRST.GAM.qzstate")
recover(powerCutGone old)
# The same power cut in a folder that refuses every rename and removal (made immutable, which holds
# for root too, where a read-only mode bit does not): the restore list cannot recover CAMP now and
# says so in its status line, and the files stay as they were; once the folder allows it, the next
# list puts the old pair back and draws no such line. A capture is a raw frame of 320 x 200 pixels of
# 4 bytes; the status line is drawn in its rows 4 to 12 (with its shadow).
set(listAndCapture "${opening};click 276 178;wait 25;key 40;key 13;wait 27")
set(statusBand OFFSET 5120 LIMIT 11520)
macro(release_folder)
  execute_process(COMMAND chattr -i "${WORK}/Original" RESULT_VARIABLE releaseCode ERROR_VARIABLE releaseErr)
  if(NOT releaseCode EQUAL 0)
    message(FATAL_ERROR "chattr -i left ${WORK}/Original immutable: ${releaseErr}")
  endif()
endmacro()
if(EMULATOR)
  message(STATUS "the restore list in a refusing folder is run on the Linux build alone")
else()
  file(GLOB leftovers "${WORK}/Original/CAMP.GAM*")
  if(leftovers)
    file(REMOVE ${leftovers})
  endif()
  foreach(entry ${powerCutGone})
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 source)
    file(COPY_FILE "${WORK}/${source}" "${WORK}/Original/${target}")
  endforeach()
  execute_process(COMMAND chattr +i "${WORK}/Original" RESULT_VARIABLE code ERROR_VARIABLE chattrErr)
  if(NOT code EQUAL 0)
    message(STATUS "SKIPPED the restore list in a refusing folder: this file system makes no folder "
                   "immutable (chattr +i: ${chattrErr})")
  else()
    # Not through run_program, which stops the test on a failure: the folder is released first.
    scaled(refusedTimeout 200)
    scaled(refusedQuitAfter 60000)
    set(script "${listAndCapture};capture unrecovered;quit")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env QZ_AUTOMATION_MESSAGE_BOXES=1 QZ_AUTOMATION_QUIT_AFTER_MS=${refusedQuitAfter}
              QZ_AUTOMATION_CAMPAIGN_SEED=0 "QZ_AUTOMATION_SCRIPT=${script}" ASAN_OPTIONS=detect_leaks=0
              SDL_VIDEODRIVER=offscreen ${audio} ${run}
      WORKING_DIRECTORY "${WORK}"
      RESULT_VARIABLE code
      OUTPUT_VARIABLE out
      ERROR_VARIABLE err
      TIMEOUT ${refusedTimeout})
    release_folder()
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "the run in the refusing folder ended with ${code}\n${out}\n${err}")
    endif()
    file(READ "${WORK}/qzlog.txt" runLog)
    expect_in_order(runLog "Save recovery failed: CAMP.GAM: filesystem error: rename: ")
    foreach(entry ${powerCutGone})
      string(REPLACE "=" ";" entry "${entry}")
      list(GET entry 0 target)
      list(GET entry 1 source)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${source}" "${WORK}/Original/${target}"
                      RESULT_VARIABLE code)
      if(NOT code EQUAL 0)
        string(APPEND problems "the refusing folder's ${target} changed\n")
      endif()
    endforeach()
    set(script "${listAndCapture};capture recovered;quit")
    run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
    file(READ "${WORK}/qzlog.txt" recoveredLog)
    expect_in_order(recoveredLog "Save recovered: CAMP.GAM (old pair kept)")
    file(READ "${WORK}/unrecovered.rgba" refusedBand ${statusBand} HEX)
    file(READ "${WORK}/recovered.rgba" recoveredBand ${statusBand} HEX)
    if(refusedBand STREQUAL recoveredBand)
      string(APPEND problems "the restore list that could not recover CAMP drew no status line\n")
    endif()
    if(NOT problems STREQUAL "")
      message(FATAL_ERROR "${problems}log:\n${runLog}\n${err}")
    endif()
  endif()
endif()

# The name saves again.
set(script "${opening};click 276 178;wait 25;key 13;wait 26;key 67;key 65;key 77;key 80;key 13;wait 25;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=60000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
file(READ "${WORK}/qzlog.txt" runLog)
string(FIND "${runLog}" "Save failed" failed)
if(NOT failed EQUAL -1)
  message(FATAL_ERROR "the save after the recovered power cut failed\nlog:\n${runLog}\n${err}")
endif()
expect_in_order(runLog "Campaign saved: " "CAMP.GAM\n")
message(STATUS "every interrupted save was recovered, restored by keys, and left the kept pair's bytes")
