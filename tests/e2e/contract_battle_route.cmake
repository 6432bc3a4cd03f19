# The whole-campaign run's road from a new campaign to its contract battle, as pieces that other runs
# reuse: the opening screens, a journey by the starmap, and the route itself (the bar, the mech lab,
# the market, the journey to PLANET 121, the contract office and the accepted offer, the mission),
# which ends on the battle screen with the mission status page up, the captures of the whole-campaign
# run's frames along the way. A run that wants no frames strips the captures (without_captures).

# Screen numbers: 5 hub, 7 NewsNet, 8 contract office, 9 negotiation, 10 contract accepted, 11 mech
# lab, 12 ammunition, 13 walker list, 14 walker status, 15 repair, 19 market list, 20 market walker,
# 24 bar, 25 system menu, 26 save name, 27 restore list, 29 starmap, 30 route, 31 journey, 32 battle,
# 33 debrief. Keys: 9 Tab, 13 Enter, 27 Esc, 32 Space, 37 Left, 38 Up, 39 Right, 40 Down, 67 C, 78 N.
# The hub's buttons are clicked at their middles: status 44 79, mech lab 44 128, contract 44 178,
# starmap 276 79, bar 276 128, system menu 276 178.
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

set(routeToContractBattle "${opening};capture hub")
# The bar: RECRUIT CREW offers a pilot, Enter on YES hires; Esc leaves.
string(APPEND routeToContractBattle ";click 276 128;wait 24;key 40;key 13;capture recruit;key 13;key 27;wait 5")
# The mech lab: REVIEW MECHS, the first walker, REPAIR, the first damaged system repaired; back on its
# status page REPAIR ALL, whose notice the first Esc closes.
string(APPEND routeToContractBattle ";click 44 128;wait 11;capture lab;key 13;wait 13;key 13;wait 14;key 13;wait 15")
string(APPEND routeToContractBattle ";key 13;capture repair;key 27;wait 14;key 40;key 13;capture repairall;key 27;key 27;wait 13")
string(APPEND routeToContractBattle ";key 27;wait 11")
# EXTRA AMMO: the fourth type (the walker's own) bought once.
string(APPEND routeToContractBattle ";key 40;key 13;wait 12;key 40;key 40;key 40;key 13;capture ammo;key 27;wait 11")
# BUY MECHS: the market's list and its first walker; back to the hub.
string(APPEND routeToContractBattle ";key 40;key 13;wait 19;capture market;key 13;wait 20;capture marketmech")
string(APPEND routeToContractBattle ";key 27;wait 19;key 27;wait 11;key 27;wait 5")
journey(travel 6 destination)
string(APPEND routeToContractBattle ";${travel};capture arrived")
# The contract office: REQUEST MISSION; the pay term clicked, raised one step, the edit ended, the
# changed offer submitted, then accepted; any key on to the hub.
string(APPEND routeToContractBattle ";click 44 178;wait 8;key 13;wait 9;click 197 130;key 38;capture negotiation")
string(APPEND routeToContractBattle ";key 13;key 13;key 13;wait 10;capture accepted;key 32;wait 5")
# The mission: the contract button starts it, the journey leads to the battle screen.
string(APPEND routeToContractBattle ";click 44 178;wait 32")

# without_captures(VAR SCRIPT): SCRIPT without its capture steps.
function(without_captures var script)
  string(REGEX REPLACE ";capture [^;]+" "" script "${script}")
  set(${var} "${script}" PARENT_SCOPE)
endfunction()

# expect_handed_over(): fails the run, with the whole log, when `problems` holds any or a try of the
# battle's hand-over was refused (a macro, so that it reads the caller's runLog, problems and err).
macro(expect_handed_over)
  string(FIND "${runLog}" "Battle state transfer failed" failed)
  if(NOT failed EQUAL -1)
    string(APPEND problems "a hand-over failed\n")
  endif()
  if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${problems}whole log:\n${runLog}\n${err}")
  endif()
endmacro()
