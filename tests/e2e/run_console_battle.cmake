# The program beside a synthetic "Original" folder starts a test battle from the debug console: the
# withdrawal test leaves mission status for the cockpit, runs at full throttle off the battlefield,
# is finalised and shows the debrief; the log shows each step in this order.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)

set(script "wait 1;console battle_test_withdraw;key 13;wait 33;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=120000)

file(READ "${WORK}/qzlog.txt" runLog)
# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
set(problems "")
expect_in_order(runLog "> battle_test_withdraw\n" "Phase 11 interactive battle runtime started; render assets="
                "Cheat battle_test launched the Phase 11 live runtime with kestrin.\n"
                "Phase 11 mission status dismissed; cockpit runtime active.\n"
                "Phase 11 live battle adapter outcome: withdraw, source=accepted_contract, "
                "Phase 11 consequence plan: " "Screen: MissionBattleStub -> MissionDebrief\n")
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}whole log:\n${runLog}\n${err}")
endif()
message(STATUS "the console's withdrawal test battle ran to its debrief")
