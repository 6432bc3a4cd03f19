# A whole campaign played through the real program's window by keys and clicks only, in two runs of
# the program on one synthetic folder, with the music and the speaker playing throughout. Each step
# captures its frame, and every capture must equal its golden in golden/campaign/ (the same goldens
# for the SDL build and the Windows build under wine).
#
# The first run: a new campaign on the fixed seed, the hub, a pilot hired at the bar; the mech lab,
# one repair and then REPAIR ALL (the synthetic walker enters the battle with one point of centre
# structure otherwise, too frail for the fight below), ammunition bought, the market's list and one of
# its walkers; then the journey to PLANET 121 (the start planet of the synthetic catalogue has no
# contract office); the contract office, one term raised and submitted, the offer accepted; the
# mission and its battle, fought to a victory (below); the debrief, whose leaving commits the result;
# the save "FIRST"; EXIT TO DOS. The second run: the opening again, the save restored (the hub shows
# the campaign as it was saved), saved again under the same name (the bytes of both files must equal
# the first run's, whose digests are recorded beside the goldens so that both builds save the same
# bytes), a journey to PLANET 116, and its first NewsNet page.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/audio_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/contract_battle_route.cmake)

set(first "${routeToContractBattle}")
# ---- BATTLE --------------------------------------------------------------------------------------
# The battle runs on the fixed-step clock (16 ms a timer tick, a battle tick every 50 ms), so that each
# input lands on the same battle tick on both builds. Frames are captured only where the battle stands
# still (the mission status page, the retreat prompt, the command map): a capture waits for a painted
# frame, and under wine that can take a timer tick more. Each way out of those pages restarts the
# battle's clock, so what follows keeps its ticks however long the captures took.
# The lance is the one walker; the two opponents walk to a point before it and stand there from about
# tick 1,200. Held Left turns by pi/160 a tick: 34 ticks face the nearer one, whose salvo at tick 1,212
# (four hits) disables it; its mate moves off and stands again by tick 1,800, one tick of turning further,
# and the salvo at tick 1,805 disables it too: the victory, at tick 1,907.
string(APPEND first ";capture status;key 13;key 27;capture cockpit;key 78;key 67;capture map;key 67")
string(APPEND first ";ticks 3;hold 37;ticks 104;release 37;ticks 3680;key 9")
string(APPEND first ";ticks 1838;hold 37;ticks 3;release 37;ticks 10;key 9")
# ---- END OF BATTLE -------------------------------------------------------------------------------
# The debrief; Enter leaves it and commits the result; the hub.
string(APPEND first ";wait 33;capture debrief;key 13;wait 5;capture committed")
# The system menu: SAVE GAME, the name typed, Enter saves; EXIT TO DOS (Up twice) ends the program.
string(APPEND first ";click 276 178;wait 25;key 13;wait 26;key 70;key 73;key 82;key 83;key 84")
string(APPEND first ";capture savename;key 13;wait 25;capture saved;key 38;key 38;key 13")

set(second "${opening}")
# RESTORE GAME, the newest save; the hub of the restored campaign; SAVE GAME under the same name, and
# CONTINUE (Up) back to the hub.
string(APPEND second ";click 276 178;wait 25;key 40;key 13;wait 27;capture restorelist;key 13;wait 5")
string(APPEND second ";capture restored;click 276 178;wait 25;key 13;wait 26;key 70;key 73;key 82;key 83")
string(APPEND second ";key 84;key 13;wait 25;key 38;key 13;wait 5")
journey(travel 5 destination2)
# The status button, NEWS NET.
string(APPEND second ";${travel};capture arrived2;click 44 79;wait 6;key 40;key 13;wait 7;capture news;quit")

# The quit timer only ends a run whose script got stuck. The battle alone lasts about 1,900 ticks of
# 50 ms on the fixed-step clock, whose timer ticks come in real time.
set(script "${first}")
set(RUN_TIMEOUT 420)
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=400000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=1000)
set(RUN_TIMEOUT 200)
set(firstErr "${err}")
file(READ "${WORK}/qzlog.txt" firstLog)
foreach(file FIRST.GAM FIRST.GAM.qzstate)
  if(NOT EXISTS "${WORK}/Original/${file}")
    message(FATAL_ERROR "the first run saved no ${file}\n${firstErr}\nlog:\n${firstLog}")
  endif()
  file(COPY_FILE "${WORK}/Original/${file}" "${WORK}/first-run-${file}")
endforeach()

set(script "${second}")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
file(READ "${WORK}/qzlog.txt" secondLog)

set(problems "")
# Each frame against its golden; the restored campaign's hub is the committed one's.
# The battle's frames hold the battle view, which the system's GL draws into a child window: at this
# window size wine's read-back of that rectangle differs (parts of it stay black; a child window's GL
# drawable keeps the size it was made with), so they are compared on the SDL build only
# (the battle pictures' run compares them on both builds, at a display size both share); under wine
# the battle's digest, the debrief and the saved bytes show that it was the same battle.
set(frames hub recruit lab repair repairall ammo market marketmech destination arrived negotiation accepted
    status cockpit map debrief committed savename saved restorelist restored=committed destination2 arrived2 news)
if(EMULATOR)
  list(REMOVE_ITEM frames status cockpit map)
endif()
foreach(pair ${frames})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair -1 golden)
  if(NOT EXISTS "${WORK}/${name}.rgba")
    string(APPEND problems "no capture ${name}\n")
    continue()
  endif()
  execute_process(
    COMMAND ${EMULATOR} "${COMPARE}" "${WORK}/${name}.rgba" "${GOLDEN}/campaign/${golden}.png"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE compared
    ERROR_VARIABLE compareErr
    TIMEOUT ${compareTimeout})
  if(NOT code EQUAL 0)
    string(APPEND problems "${name}: ${compared}${compareErr}")
  endif()
endforeach()

foreach(file FIRST.GAM FIRST.GAM.qzstate)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/first-run-${file}" "${WORK}/Original/${file}"
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    string(APPEND problems "${file} saved after the restore differs from the first run's\n")
  endif()
endforeach()

# The save's bytes are the same on both builds: their digests are kept beside the goldens.
set(digests "")
foreach(file FIRST.GAM FIRST.GAM.qzstate)
  file(SHA256 "${WORK}/first-run-${file}" digest)
  string(APPEND digests "${digest}  ${file}\n")
endforeach()
set(savedDigests "${GOLDEN}/campaign/first-save.sha256")
if("$ENV{QZ_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE "${savedDigests}" "${digests}")
endif()
file(READ "${savedDigests}" expectedDigests)
if(NOT digests STREQUAL expectedDigests)
  string(APPEND problems "the first run's save differs from the recorded one:\n${digests}expected:\n${expectedDigests}")
endif()

# So is the battle: its last tick and the digest of its final snapshot, as the scripted run reports them.
string(REGEX MATCH "battle ended: tick=[0-9]+ digest=[0-9a-f]+" battleEnd "${firstErr}")
set(savedBattleEnd "${GOLDEN}/campaign/battle-end.txt")
if("$ENV{QZ_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE "${savedBattleEnd}" "${battleEnd}\n")
endif()
file(STRINGS "${savedBattleEnd}" expectedBattleEnd LIMIT_COUNT 1)
if(NOT battleEnd STREQUAL expectedBattleEnd)
  string(APPEND problems "the battle differs from the recorded one: '${battleEnd}', expected '${expectedBattleEnd}'\n")
endif()

# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
expect_in_order(firstLog "Recruit hired: " "Screen: MechStatus -> MechRepairStatus" "Screen: MechLabMenu -> MechExtraAmmo"
                "Screen: MechBuyList -> MechBuyStatus" "Travel completed. Planet: PLANET 121," "Contract submit selected."
                "Contract accept selected." "interactive battle runtime started" "Screen: TravelAnimation -> MissionBattleStub"
                "Phase 11 mission status dismissed; cockpit runtime active."
                "Phase 11 live battle adapter outcome: victory, source=accepted_contract, raw=0, tick=1907, reason=all_opposing_mechs_destroyed"
                "Screen: MissionBattleStub -> MissionDebrief" "Campaign saved: " "FIRST.GAM\n")
expect_in_order(secondLog "Campaign loaded: " "FIRST.GAM\n" "Campaign saved: " "FIRST.GAM\n"
                "Travel completed. Planet: PLANET 116," "Screen: StatusMenu -> NewsNet")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}\nfirst run's standard error:\n${firstErr}\nlog:\n${firstLog}\n"
                      "second run's standard error:\n${err}\nlog:\n${secondLog}")
endif()
expect_players_ran("${firstLog}")
expect_players_ran("${secondLog}")
message(STATUS "the campaign ran through a battle won to its save, its frames match their goldens, the restored "
               "campaign saved the same bytes, and music and speaker played together in both runs")
