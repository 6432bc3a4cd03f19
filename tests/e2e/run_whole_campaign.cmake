# A whole campaign played through the real program's window by keys and clicks only, in two runs of
# the program on one synthetic folder, with the music and the speaker playing throughout. Each step
# captures its frame, and every capture must equal its golden in golden/campaign/ (the same goldens
# for the SDL build and the Windows build under wine).
#
# The first run: a new campaign on the fixed seed, the hub, a pilot hired at the bar; the mech lab,
# a repair, ammunition bought, the market's list and one of its walkers; then the journey to PLANET
# 121 (the start planet of the synthetic catalogue has no contract office) and the save "FIRST";
# the contract office, one term raised and submitted, the offer accepted; the mission, which starts
# the battle from the campaign, where the run ends for now (see the BATTLE block: a scripted fight,
# the debrief, the commit and a save after it are to take its place). The second run: the opening again, the
# save restored (the hub shows the campaign as it was saved), saved again under the same name (the
# bytes of both files must equal the first run's, whose digests are recorded beside the goldens so
# that both builds save the same bytes), a journey to PLANET 116, and its first NewsNet page.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/audio_checks.cmake)

# Screen numbers: 5 hub, 7 NewsNet, 8 contract office, 9 negotiation, 10 contract accepted, 11 mech
# lab, 12 ammunition, 13 walker list, 14 walker status, 15 repair, 19 market list, 20 market walker,
# 24 bar, 25 system menu, 26 save name, 27 restore list, 29 starmap, 30 route, 31 journey, 32 battle,
# 33 debrief. Keys: 13 Enter, 27 Esc, 32 Space, 37 Left, 38 Up, 39 Right, 40 Down. The hub's buttons
# are clicked at their middles: status 44 79, mech lab 44 128, contract 44 178, starmap 276 79, bar
# 276 128, system menu 276 178.
set(opening "wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5")
# From the hub to the starmap, the houses' list, the first house's planets; Down N times picks the
# Nth planet after the first, which becomes the destination; the travel button; the route and the
# journey, to the hub of the planet reached.
macro(journey var downs)
  set(${var} "click 276 79;wait 29;key 39;key 39;key 13;key 13")
  foreach(i RANGE 1 ${downs})
    string(APPEND ${var} ";key 40")
  endforeach()
  string(APPEND ${var} ";key 13;capture ${ARGN}")
  string(APPEND ${var} ";key 37;key 13;wait 30;wait 31;wait 5")
endmacro()

set(first "${opening};capture hub")
# The bar: RECRUIT CREW offers a pilot, Enter on YES hires; Esc leaves.
string(APPEND first ";click 276 128;wait 24;key 40;key 13;capture recruit;key 13;key 27;wait 5")
# The mech lab: REVIEW MECHS, the first walker, REPAIR, the first damaged system repaired.
string(APPEND first ";click 44 128;wait 11;capture lab;key 13;wait 13;key 13;wait 14;key 13;wait 15")
string(APPEND first ";key 13;capture repair;key 27;wait 14;key 27;wait 13;key 27;wait 11")
# EXTRA AMMO: the fourth type (the walker's own) bought once.
string(APPEND first ";key 40;key 13;wait 12;key 40;key 40;key 40;key 13;capture ammo;key 27;wait 11")
# BUY MECHS: the market's list and its first walker; back to the hub.
string(APPEND first ";key 40;key 13;wait 19;capture market;key 13;wait 20;capture marketmech")
string(APPEND first ";key 27;wait 19;key 27;wait 11;key 27;wait 5")
journey(travel 6 destination)
string(APPEND first ";${travel};capture arrived")
# The system menu: SAVE GAME, the name typed, Enter saves; CONTINUE (Up) back to the hub.
string(APPEND first ";click 276 178;wait 25;key 13;wait 26;key 70;key 73;key 82;key 83;key 84")
string(APPEND first ";capture savename;key 13;wait 25;capture saved;key 38;key 13;wait 5")
# The contract office: REQUEST MISSION; the pay term clicked, raised one step, the edit ended, the
# changed offer submitted, then accepted; any key on to the hub.
string(APPEND first ";click 44 178;wait 8;key 13;wait 9;click 197 130;key 38;capture negotiation")
string(APPEND first ";key 13;key 13;key 13;wait 10;capture accepted;key 32;wait 5")
# The mission: the contract button starts it, the journey leads to the battle screen.
string(APPEND first ";click 44 178;wait 32")
# ---- BATTLE --------------------------------------------------------------------------------------
# The battle has started from the campaign (the log says so below); the run ends here for now. This
# block is to become the scripted fight (cockpit, command map, orders, a fight to victory, paced by
# ticks with QZ_AUTOMATION_FIXED_STEP_CLOCK), followed by the debrief ("wait 33;capture debrief;key
# 13;wait 5;capture committed": leaving it commits the result) and a save after the commit, with the
# battle digest compared across the builds.
string(APPEND first ";quit")
# ---- END OF BATTLE -------------------------------------------------------------------------------

set(second "${opening}")
# RESTORE GAME, the newest save; the hub of the restored campaign; SAVE GAME under the same name, and
# CONTINUE (Up) back to the hub.
string(APPEND second ";click 276 178;wait 25;key 40;key 13;wait 27;capture restorelist;key 13;wait 5")
string(APPEND second ";capture restored;click 276 178;wait 25;key 13;wait 26;key 70;key 73;key 82;key 83")
string(APPEND second ";key 84;key 13;wait 25;key 38;key 13;wait 5")
journey(travel 5 destination2)
# The status button, NEWS NET.
string(APPEND second ";${travel};capture arrived2;click 44 79;wait 6;key 40;key 13;wait 7;capture news;quit")

# The quit timer only ends a run whose script got stuck.
set(script "${first}")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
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
# The restored campaign's hub is the one it was saved from.
foreach(pair hub recruit lab repair ammo market marketmech destination arrived savename saved negotiation accepted
        restorelist restored=arrived destination2 arrived2 news)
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
    TIMEOUT 60)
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

# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
expect_in_order(firstLog "Recruit hired: " "Screen: MechStatus -> MechRepairStatus" "Screen: MechLabMenu -> MechExtraAmmo"
                "Screen: MechBuyList -> MechBuyStatus" "Travel completed. Planet: PLANET 121," "Campaign saved: "
                "FIRST.GAM\n" "Contract submit selected." "Contract accept selected." "interactive battle runtime started"
                "Screen: TravelAnimation -> MissionBattleStub")
expect_in_order(secondLog "Campaign loaded: " "FIRST.GAM\n" "Campaign saved: " "FIRST.GAM\n"
                "Travel completed. Planet: PLANET 116," "Screen: StatusMenu -> NewsNet")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}\nfirst run's standard error:\n${firstErr}\nlog:\n${firstLog}\n"
                      "second run's standard error:\n${err}\nlog:\n${secondLog}")
endif()
expect_players_ran("${firstLog}")
expect_players_ran("${secondLog}")
message(STATUS "the campaign ran to the battle's start, its frames match their goldens, the restored campaign saved "
               "the same bytes, and music and speaker played together in both runs")
