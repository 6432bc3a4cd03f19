# The player's qzvalues.ini beside the synthetic "Original" folder, in two runs of the real program.
# The first file gives every story value, the invented ones of the tests with fixed story planet 1
# named PLANET 121 (the first journey's destination): the contract office there tells its story
# instead of opening, and nothing is reported unknown. The second names a planet the catalog lacks:
# the log names the key, and the line of unknown values lists that planet.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

set(values "; invented values\n[story]\nfixed_planet_1=PLANET 121\nfixed_planet_2=PLANET 17\n")
string(APPEND values "fixed_planet_3=PLANET 29\nfixed_planet_4=PLANET 47\nfixed_planet_5=PLANET 88\n")
string(APPEND values "fixed_planet_6=PLANET 133\nfallback_constant_1=0x71C3A9E5\nfallback_constant_3=0x4B8D2F17\n")
string(APPEND values "fallback_constant_5=0x9E05C6B3\nperson_1=VESSA ORLAN\nperson_2=DUMAK TREVE\n")
string(APPEND values "strike_choice_1=TAKE THE DEAL\nstrike_choice_2=TAKE THE MONEY\nbar_story_choice_1=LISTEN\n")
string(APPEND values "bar_story_choice_2=BUY A ROUND\narrival_choice_1=FOLLOW HER\narrival_choice_2=WALK AWAY\n")
string(APPEND values "leave_prompt_choice=LOOK AROUND\n")

# Screen numbers: 4 campaign message, 5 hub, 8 contract office, 29 starmap, 30 route, 31 journey.
# Keys: 13 Enter, 32 Space, 37 Left, 39 Right, 40 Down. The hub's buttons are clicked at their
# middles: contract 44 178, starmap 276 79.
set(opening "wait 1;key 32;wait 2;key 32;wait 3;key 32;wait 4;key 32;wait 5")
# The starmap, the houses' list, the first house's planets, the sixth after the first (PLANET 121),
# the travel button, the route and the journey, to its hub; then the contract office.
set(journey "click 276 79;wait 29;key 39;key 39;key 13;key 13;key 40;key 40;key 40;key 40;key 40;key 40")
string(APPEND journey ";key 13;key 37;key 13;wait 30;wait 31;wait 5")

file(WRITE "${WORK}/qzvalues.ini" "${values}")
set(script "${opening};${journey};click 44 178;wait 4;key 32;wait 8;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=120000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
file(READ "${WORK}/qzlog.txt" fullLog)

file(WRITE "${WORK}/qzvalues.ini" "${values}fixed_planet_2=NOWHERE\n")
set(script "${opening};${journey};quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=120000 QZ_AUTOMATION_CAMPAIGN_SEED=0)
file(READ "${WORK}/qzlog.txt" badLog)

set(problems "")
# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
expect_in_order(fullLog "Travel completed. Planet: PLANET 121," "Screen: MainMenu -> CampaignMessage"
                "Screen: CampaignMessage -> ContractMenu")
foreach(text "qzvalues.ini" "Story values not known")
  string(FIND "${fullLog}" "${text}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "the run with every value logged '${text}'\n")
  endif()
endforeach()
expect_in_order(badLog "qzvalues.ini: fixed_planet_2: no planet of the catalog is named NOWHERE"
                "Story values not known, what needs them stays inactive: fixed story planet 2.")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}\nthe first run's log:\n${fullLog}\nthe second run's log:\n${badLog}\n${err}")
endif()
message(STATUS "the player's values made the contract office tell its story, and a bad entry was logged")
