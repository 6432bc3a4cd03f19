# The whole-campaign run's route into its contract battle, without its frames; a retreat (Esc, Y),
# then the console's money cheat on the debrief. The battle closed with the campaign unchanged, so
# leaving the debrief applies the battle's consequences to the campaign as the cheat left it: Enter
# on the debrief reaches the hub with the settlement recorded, Esc there opens the system menu and
# Enter its SAVE GAME, and no try of the hand-over fails.
include(${CMAKE_CURRENT_LIST_DIR}/synthetic_program_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/contract_battle_route.cmake)

without_captures(route "${routeToContractBattle}")
set(script "${route};key 13;key 27;key 89;wait 33;console money;key 13;ticks 30;key 27;ticks 30;key 13")
string(APPEND script ";wait 26;quit")
run_program(QZ_AUTOMATION_QUIT_AFTER_MS=150000 QZ_AUTOMATION_CAMPAIGN_SEED=0 QZ_AUTOMATION_FIXED_STEP_CLOCK=1000)

file(READ "${WORK}/qzlog.txt" runLog)
# (No text starts with the time's closing bracket: a bracket would keep a list from splitting.)
set(problems "")
expect_in_order(runLog "Contract accept selected." "Screen: TravelAnimation -> MissionBattleStub"
                "Phase 11 live battle adapter outcome: withdraw, source=accepted_contract, "
                "Phase 11 campaign persistent state guard: unchanged" "Screen: MissionBattleStub -> MissionDebrief\n"
                "Cheat money applied."
                "Phase 11 post-result receipt: source=accepted_contract, destination=campaign_main_menu, settlement=yes"
                "Phase 11 campaign changed on the debrief: the battle's consequences were applied to it as it stands.\n"
                "Screen: MissionDebrief -> MainMenu\n" "Screen: MainMenu -> SystemMenu\n"
                "Screen: SystemMenu -> SaveGameNameInput\n")
expect_handed_over()
message(STATUS "the battle was handed over with its consequences to the campaign the cheat changed on the debrief")
