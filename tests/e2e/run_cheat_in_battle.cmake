# The whole-campaign run's route into its contract battle, without its frames; in the battle the
# console's money cheat, then a retreat (Esc, Y). The cheat changed the campaign the battle's plan was
# made against, so leaving the debrief hands the battle over without its consequences: Enter on the
# debrief reaches the hub, Esc there opens the system menu, and no try of the hand-over fails.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/contract_battle_route.cmake)

without_captures(route "${routeToContractBattle}")
set(script "${route};key 13;console money;key 27;key 89;wait 33;key 13;wait 5;key 27;wait 25;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=1000)

file(READ "${WORK}/qzlog.txt" runLog)
# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
set(problems "")
expect_in_order(runLog "Contract accept selected." "Screen: TravelAnimation -> MissionBattleStub"
                "Cheat money applied." "Phase 11 live battle adapter outcome: withdraw, source=accepted_contract, "
                "Phase 11 campaign persistent state guard: changed" "Screen: MissionBattleStub -> MissionDebrief\n"
                "Phase 11 campaign consequence commit/state guard failed.\n"
                "Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, settlement=no"
                "Phase 11 battle consequences dropped: the campaign changed during the battle.\n"
                "Screen: MissionDebrief -> MainMenu\n" "Screen: MainMenu -> SystemMenu\n")
expect_handed_over()
message(STATUS "the battle changed by a cheat was handed over without its consequences, to the hub")
