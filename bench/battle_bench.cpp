// Construction of a typical battle: eight walkers on the full synthetic terrain with every combat
// rule on. It runs once per battle; the terrain preparation that precedes it is measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "battle/battle_runtime.h"
#include "battle/old_rule_integers.h"
#include "battle/projectile_flight.h"
#include "battle/runtime_abi.h"
#include "battle/snapshot_digest.h"
#include "battle/terrain_scene_query.h"
#include "battle/travel_probes.h"
#include "tests/support/battle_launch_builder.h"

namespace {

constexpr std::uint64_t kScenario = 2;

// The terrain lies in a folder of its own for the program's run.
// One tick with the player's trigger pulled.
void stepFiring(qz::battle::BattleRuntime& runtime) {
    qz::battle::InputCommand fire;
    fire.tick = runtime.tickCount();
    fire.fire = true;
    queueInputCommand(runtime, fire);
    runtime.step();
}

const testsupport::ScratchBattleTerrain& terrain() {
    static const testsupport::ScratchBattleTerrain instance("qz-battle-bench-terrain", kScenario);
    return instance;
}

qz::battle::BattleLaunchConfig typicalLaunch() {
    qz::battle::BattleLaunchConfig config;
    testsupport::addBattleTerrain(config, terrain().files, kScenario);
    testsupport::enableCompleteRules(config);
    config.behaviourMode = qz::battle::kBehaviourReplacement;
    config.playerChassisId = "dravelin";
    const char* allies[] = {"talvek", "ostrevan", "kestrin"};
    for (int i = 0; i < 3; ++i)
        config.alliedRoster.push_back(testsupport::rosterEntry(allies[i], 0, 42000.0 + 600.0 * i, 22000.0));
    const char* opposition[] = {"castovane", "skellion", "mordakel", "tessarin"};
    for (int i = 0; i < 4; ++i)
        config.opposingRoster.push_back(
            testsupport::rosterEntry(opposition[i], 1, 20000.0 + 600.0 * i, 12000.0));
    return config;
}

void BM_BattleConstruction(benchmark::State& state) {
    const qz::battle::BattleLaunchConfig config = typicalLaunch();
    for (auto _ : state) {
        qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
        benchmark::DoNotOptimize(runtime.initialSnapshot().combatants.size());
    }
}
BENCHMARK(BM_BattleConstruction)->Unit(benchmark::kMillisecond);

void BM_TerrainPreparation(benchmark::State& state) {
    for (auto _ : state) {
        qz::battle::BattleLaunchConfig config;
        testsupport::addBattleTerrain(config, terrain().files, kScenario);
        benchmark::DoNotOptimize(config.sceneCatalog.objects.size());
    }
}
BENCHMARK(BM_TerrainPreparation)->Unit(benchmark::kMillisecond);

qz::battle::BattleLaunchConfig walkersLaunch(int walkers) {
    qz::battle::BattleLaunchConfig config = typicalLaunch();
    config.tickSeconds = 0.05;
    config.alliedRoster.clear();
    config.opposingRoster.clear();
    const char* chassis[] = {"talvek",   "ostrevan", "kestrin", "castovane",
                             "skellion", "mordakel", "tessarin"};
    for (int i = 1; i < walkers; ++i) {
        const bool allied = i < walkers / 2;
        auto& roster = allied ? config.alliedRoster : config.opposingRoster;
        roster.push_back(testsupport::rosterEntry(chassis[i % 7], allied ? 0 : 1, 20000.0 + 600.0 * i,
                                                  allied ? 22000.0 : 12000.0));
    }
    return config;
}

// The driver's catch-up needs this many ticks a second of eight walkers to keep up comfortably, in
// the release build and at -O2 (the demo build's level: the README's bench-o2 build).
constexpr double kTicksPerSecondLimit = 30000.0;

// The battles below run the same stretch in every iteration: the first kStretchTicks ticks (50
// seconds of battle) of a copy of the freshly built runtime, the copy made and dropped while the
// timer is paused. Stepping one battle for as long as the timer wanted measured another stretch in
// each repetition, and later stretches cost more, so the figures did not repeat.
constexpr int kStretchTicks = 1000;

// Ticks per second is the items rate; per_tick is the CPU time of one tick.
void countTicks(benchmark::State& state, std::int64_t ticksPerIteration) {
    state.SetItemsProcessed(state.iterations() * ticksPerIteration);
    state.counters["per_tick"] =
        benchmark::Counter(static_cast<double>(ticksPerIteration),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Returns the last iteration's battle at the stretch's end, for the counters.
template <typename Tick>
std::optional<qz::battle::BattleRuntime> runStretch(benchmark::State& state,
                                                    const qz::battle::BattleRuntime& prepared, Tick tick) {
    std::optional<qz::battle::BattleRuntime> runtime;
    for (auto _ : state) {
        state.PauseTiming();
        runtime = prepared;
        state.ResumeTiming();
        for (int t = 0; t < kStretchTicks; ++t)
            tick(*runtime);
    }
    countTicks(state, kStretchTicks);
    return runtime;
}

// One catch-up tick as the driver runs it: step, export and digest, for 2 to 16 walkers split
// between the sides, at a 0.05 s tick.
void BM_TickExportDigest(benchmark::State& state) {
    const qz::battle::BattleRuntime prepared(walkersLaunch(static_cast<int>(state.range(0))),
                                             qz::battle::battleRuntimeAbiTag());
    runStretch(state, prepared, [](qz::battle::BattleRuntime& runtime) {
        runtime.step();
        benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    });
    if (state.range(0) == 8)
        state.counters["limit_ticks_per_s"] = kTicksPerSecondLimit;
}
BENCHMARK(BM_TickExportDigest)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// The same with every walker's throttle and turn queued each tick, so that all of them walk in
// circles of their own, run into each other and into the layout's edges.
void BM_TickExportDigestMoving(benchmark::State& state) {
    qz::battle::BattleLaunchConfig config = walkersLaunch(static_cast<int>(state.range(0)));
    // No AI: the replacement AI would set the demands of its walkers itself.
    config.behaviourMode = qz::battle::kBehaviourNone;
    const qz::battle::BattleRuntime prepared(config, qz::battle::battleRuntimeAbiTag());
    runStretch(state, prepared, [](qz::battle::BattleRuntime& runtime) {
        for (const qz::battle::Combatant& c : runtime.combatants) {
            qz::battle::InputCommand command;
            command.tick = runtime.tickCount();
            command.combatantId = c.id;
            command.throttle = 1.0;
            command.turn = 0.1 * static_cast<double>(c.id % 5) - 0.2;
            queueInputCommand(runtime, command);
        }
        runtime.step();
        benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
    });
    if (state.range(0) == 8)
        state.counters["limit_ticks_per_s"] = kTicksPerSecondLimit;
}
BENCHMARK(BM_TickExportDigestMoving)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// Eight walkers in the simple combat of hit counts: the opposing four walk in under the approach
// AI and attack from their range, the player fires every tick. The hits never add up to a kill, so
// the fight goes on through the whole stretch.
qz::battle::BattleLaunchConfig simpleCombatLaunch() {
    qz::battle::BattleLaunchConfig config;
    testsupport::addBattleTerrain(config, terrain().files, kScenario);
    config.tickSeconds = 0.05;
    config.behaviourMode = qz::battle::kBehaviourSimple;
    config.deterministicCombat = 1;
    config.criticalEffects = 1;
    config.collisionReady = 1;
    config.simpleCombatValue = 1000000000;
    config.playerChassisId = "dravelin";
    config.playerX = 24000.0;
    config.playerZ = 22000.0;
    const char* allies[] = {"talvek", "ostrevan", "kestrin"};
    for (int i = 0; i < 3; ++i)
        config.alliedRoster.push_back(testsupport::rosterEntry(allies[i], 0, 22800.0 + 800.0 * i, 22400.0));
    const char* opposition[] = {"castovane", "skellion", "mordakel", "tessarin"};
    for (int i = 0; i < 4; ++i)
        config.opposingRoster.push_back(
            testsupport::rosterEntry(opposition[i], 1, 22800.0 + 800.0 * i, 24500.0, 3.0));
    return config;
}

void BM_TickExportDigestSimpleCombat(benchmark::State& state) {
    const qz::battle::BattleRuntime prepared(simpleCombatLaunch(), qz::battle::battleRuntimeAbiTag());
    const std::optional<qz::battle::BattleRuntime> last =
        runStretch(state, prepared, [](qz::battle::BattleRuntime& runtime) {
            stepFiring(runtime);
            benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
        });
    if (!last)
        return;
    std::uint64_t shots = 0;
    for (std::size_t i = 0; i < last->combatants.size(); ++i)
        shots += last->combatants[i].shotsFired - prepared.combatants[i].shotsFired;
    state.counters["shots_per_tick"] = static_cast<double>(shots) / kStretchTicks;
    state.counters["limit_ticks_per_s"] = kTicksPerSecondLimit;
}
BENCHMARK(BM_TickExportDigestSimpleCombat)->Unit(benchmark::kMillisecond);

// The parts of that tick apart: the step, the export and the digest of the exported snapshot.
void BM_TickStep(benchmark::State& state) {
    const qz::battle::BattleRuntime prepared(walkersLaunch(static_cast<int>(state.range(0))),
                                             qz::battle::battleRuntimeAbiTag());
    runStretch(state, prepared, [](qz::battle::BattleRuntime& runtime) {
        runtime.step();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_TickStep)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SnapshotExport(benchmark::State& state) {
    qz::battle::BattleRuntime runtime(walkersLaunch(static_cast<int>(state.range(0))),
                                      qz::battle::battleRuntimeAbiTag());
    for (int i = 0; i < 100; ++i)
        runtime.step();
    for (auto _ : state)
        benchmark::DoNotOptimize(runtime.exportSnapshot().combatants.size());
}
BENCHMARK(BM_SnapshotExport)->Arg(8)->Unit(benchmark::kMicrosecond);

qz::battle::BattleSnapshot snapshotAfterTicks(int walkers) {
    qz::battle::BattleRuntime runtime(walkersLaunch(walkers), qz::battle::battleRuntimeAbiTag());
    for (int i = 0; i < 100; ++i)
        runtime.step();
    return runtime.exportSnapshot();
}

void BM_SnapshotDigest(benchmark::State& state) {
    const qz::battle::BattleSnapshot snapshot = snapshotAfterTicks(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qz::battle::snapshotDigest(snapshot));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(qz::battle::snapshotDigestBytes(snapshot)));
}
BENCHMARK(BM_SnapshotDigest)->Arg(8)->Unit(benchmark::kMicrosecond);

// Eight walkers with hit profiles, all walking, and 32 missiles in flight between them; every tick
// the player's laser is fired through the crosshair, so the ray meets the seven posed walkers and
// the interception test meets every missile's model. The missiles fly high and slowly, so that all
// 32 stay live through the stretch.
struct ProjectileBattle {
    qz::battle::BattleRuntime runtime;
    std::size_t laser = 0;

    ProjectileBattle() : runtime(projectileLaunch(), qz::battle::battleRuntimeAbiTag()) {
        qz::battle::Combatant& player = runtime.combatants.front();
        while (player.weapons[laser].weaponId != "medium_laser")
            ++laser;
        refill();
    }

    void refill() {
        for (std::size_t i = runtime.projectiles.size(); i < qz::battle::kProjectilePoolSize; ++i) {
            runtime.projectiles.push_back(missile(i));
            runtime.nextProjectileId += 1;
        }
    }

    static qz::battle::BattleLaunchConfig projectileLaunch() {
        qz::battle::BattleLaunchConfig config = walkersLaunch(8);
        config.auxSwitch4 = 2;  // the crosshair
        testsupport::addBoxHitProfiles(config, {"dravelin", "talvek", "ostrevan", "kestrin", "castovane",
                                                "skellion", "mordakel", "tessarin"});
        return config;
    }

    // A missile of one walker bound to one of the other side, launched as a discharge launches it.
    qz::battle::Projectile missile(std::size_t i) const {
        const std::size_t count = runtime.combatants.size();
        const qz::battle::Combatant& shooter = runtime.combatants[i % count];
        const qz::battle::Combatant& target = runtime.combatants[(i + count / 2) % count];
        qz::battle::CombatantWeapon weapon;
        weapon.id = 1;
        weapon.weaponId = "qen4";
        weapon.location = "CT";
        weapon.projectileKind = 3;
        weapon.projectileValues = {1, 65535, 8, 1};
        qz::battle::FireEvent e;
        e.valid = true;
        e.eventId = 1000 + i;
        e.shooterId = static_cast<std::uint32_t>(shooter.id);
        e.targetKind = 1;
        e.targetId = static_cast<std::uint32_t>(target.id);
        e.hit = true;
        e.outcome = 1;
        e.impactPoint = {target.position.x, target.position.y + 3000.0, target.position.z};
        e.provenance = "phase12_crosshair_visible_combatant_component_ray_provisional_projection";
        qz::battle::Projectile p = qz::battle::launchProjectile(runtime, shooter, weapon, e);
        p.position.y += 2000.0;
        return p;
    }

    void tick() {
        qz::battle::Combatant& player = runtime.combatants.front();
        player.weapons[laser].cooldownRemaining = 0;
        player.heat.heat = 0;
        for (const qz::battle::Combatant& c : runtime.combatants) {
            qz::battle::InputCommand command;
            command.tick = runtime.tickCount();
            command.combatantId = c.id;
            command.throttle = 1.0;
            command.turn = 0.1 * static_cast<double>(c.id % 5) - 0.2;
            command.fire = c.id == runtime.playerCombatantId();
            command.selectWeaponId = command.fire ? player.weapons[laser].id : 0;
            queueInputCommand(runtime, command);
        }
        runtime.step();
    }
};

void countProjectiles(benchmark::State& state, const qz::battle::BattleRuntime& runtime) {
    std::size_t live = 0;
    for (const qz::battle::Projectile& p : runtime.projectiles)
        live += p.active ? 1 : 0;
    state.counters["live_projectiles"] = static_cast<double>(live);
    state.counters["posed_walkers"] = static_cast<double>(runtime.combatants.size());
}

// The same stretch in every iteration, as for the battles above.
void BM_ProjectilesTickStep(benchmark::State& state) {
    const ProjectileBattle prepared;
    std::optional<ProjectileBattle> battle;
    std::int64_t refills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle = prepared;
        state.ResumeTiming();
        for (int t = 0; t < kStretchTicks; ++t) {
            battle->tick();
            benchmark::ClobberMemory();
            // A missile the laser shot down, or one that found the ground, is replaced outside the time.
            if (battle->runtime.projectiles.size() < qz::battle::kProjectilePoolSize) {
                state.PauseTiming();
                battle->refill();
                ++refills;
                state.ResumeTiming();
            }
        }
    }
    countTicks(state, kStretchTicks);
    if (!battle)
        return;
    countProjectiles(state, battle->runtime);
    state.counters["refills_per_tick"] =
        static_cast<double>(refills) / static_cast<double>(state.iterations() * kStretchTicks);
}
BENCHMARK(BM_ProjectilesTickStep)->Unit(benchmark::kMillisecond);

void BM_ProjectilesSnapshotExport(benchmark::State& state) {
    ProjectileBattle battle;
    for (int i = 0; i < 20; ++i)
        battle.tick();
    for (auto _ : state)
        benchmark::DoNotOptimize(battle.runtime.exportSnapshot().projectiles.size());
    countProjectiles(state, battle.runtime);
}
BENCHMARK(BM_ProjectilesSnapshotExport)->Unit(benchmark::kMicrosecond);

void BM_ProjectilesSnapshotDigest(benchmark::State& state) {
    ProjectileBattle battle;
    for (int i = 0; i < 20; ++i)
        battle.tick();
    const qz::battle::BattleSnapshot snapshot = battle.runtime.exportSnapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(qz::battle::snapshotDigest(snapshot));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(qz::battle::snapshotDigestBytes(snapshot)));
    countProjectiles(state, battle.runtime);
}
BENCHMARK(BM_ProjectilesSnapshotDigest)->Unit(benchmark::kMicrosecond);

// The digest's floor: a bare FNV-1a pass, byte by byte, over as many bytes as that digest mixes.
void BM_BareFnvOverDigestBytes(benchmark::State& state) {
    const std::uint64_t count =
        qz::battle::snapshotDigestBytes(snapshotAfterTicks(static_cast<int>(state.range(0))));
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131u);
    for (auto _ : state) {
        std::uint64_t hash = qz::kFnvOffsetBasis;
        for (const std::uint8_t b : bytes)
            hash = (hash ^ b) * qz::kFnvPrime;
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["digest_bytes"] = static_cast<double>(count);
}
BENCHMARK(BM_BareFnvOverDigestBytes)->Arg(8)->Unit(benchmark::kMicrosecond);

// Eight walkers under the old rules' mode 7, both sides picking targets and steering once a tenth of
// a second, on the synthetic terrain's grid and scene catalog. Ticks per second is the items rate.
qz::battle::BattleLaunchConfig actOnOwnLaunch() {
    qz::battle::BattleLaunchConfig config = walkersLaunch(8);
    config.behaviourMode = 7;
    const double cell = config.cellSize;
    const auto slot = [cell](double x, double z) {
        qz::battle::PlacementSlot s;
        s.valid = 1;
        s.rawValid = 1;
        s.rawX = qz::battle::oldXFromWorld(x, cell);
        s.rawY = qz::battle::oldZFromWorld(z, cell);
        s.pose = {x, 0.0, z, 0.0};
        return s;
    };
    config.placement.valid = 1;
    config.placement.playerSlots.push_back(slot(config.playerX, config.playerZ));
    for (const qz::battle::LaunchRosterEntry& e : config.alliedRoster)
        config.placement.playerSlots.push_back(slot(e.x, e.z));
    for (const qz::battle::LaunchRosterEntry& e : config.opposingRoster)
        config.placement.opposingSlots.push_back(slot(e.x, e.z));
    return config;
}

void BM_TickExportDigestActOnOwn(benchmark::State& state) {
    const qz::battle::BattleRuntime prepared(actOnOwnLaunch(), qz::battle::battleRuntimeAbiTag());
    const std::optional<qz::battle::BattleRuntime> last =
        runStretch(state, prepared, [](qz::battle::BattleRuntime& runtime) {
            runtime.step();
            benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
        });
    if (!last)
        return;
    std::uint64_t moves = 0;
    for (const qz::battle::Combatant& c : last->combatants)
        moves += c.liveObject.moveCount;
    state.counters["slot_moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_TickExportDigestActOnOwn)->Unit(benchmark::kMillisecond);

// The longest line of travel the field allows: corner to corner along x, one step a cell column
// (172 steps; the walk's limit of 512 steps is never reached on a 174-column field).
void BM_ProbeTravelLineLongest(benchmark::State& state) {
    qz::battle::CollisionGrid grid;
    grid.valid = true;
    grid.cells.assign(qz::battle::kCollisionGridCells, 0);
    std::uint64_t steps = 0;
    for (auto _ : state) {
        const qz::battle::LineProbe probe =
            qz::battle::probeTravelLine(grid, -44000, -23000, 300, 44000, 23000, 300);
        steps = probe.stepCount;
        benchmark::DoNotOptimize(probe.clear);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_ProbeTravelLineLongest)->Unit(benchmark::kMicrosecond);

// The terrain scene query at a point no object holds, so every query record of the synthetic
// catalog is tried.
void BM_QueryTerrainSceneWholeCatalog(benchmark::State& state) {
    qz::battle::BattleLaunchConfig config;
    testsupport::addBattleTerrain(config, terrain().files, kScenario);
    const qz::battle::TerrainSceneCatalog& catalog = config.sceneCatalog;
    std::uint64_t tried = 0;
    for (auto _ : state) {
        const qz::battle::TerrainQuery q = qz::battle::queryTerrainScene(catalog, 1000000000, 1000000000, 0,
                                                                         0, 0, qz::battle::SceneHint{}, 0);
        tried = q.queriesMade;
        benchmark::DoNotOptimize(q.found);
    }
    state.counters["records_tried"] = static_cast<double>(tried);
    state.counters["query_records"] = static_cast<double>(catalog.queryObjects.size());
}
BENCHMARK(BM_QueryTerrainSceneWholeCatalog)->Unit(benchmark::kMicrosecond);

// A whole battle of the replacement scenario AI: an engagement of eight walkers under the complete
// rules with projectiles and the box hit model at 0.05 s a tick, the player firing every tick, run
// from construction to its ending (at most 4000 ticks). Each iteration is one battle; ticks per
// second is the items rate, so the figures are averaged over the battle.
constexpr std::uint64_t kScenarioTickLimit = 4000;

qz::battle::BattleLaunchConfig scenarioBattleLaunch() {
    qz::battle::BattleLaunchConfig config = walkersLaunch(8);
    config.missionParameters.valid = true;
    config.missionParameters.kind = 1;  // engagement
    config.projectileProfiles = testsupport::syntheticProjectileProfiles();
    testsupport::addBoxHitProfiles(config, {"dravelin", "talvek", "ostrevan", "kestrin", "castovane",
                                            "skellion", "mordakel", "tessarin"});
    for (auto* roster : {&config.alliedRoster, &config.opposingRoster}) {
        for (qz::battle::LaunchRosterEntry& e : *roster) {
            e.entryState.heatSinksCurrent = 10;
            e.entryState.heatSinksMaximum = 10;
            e.z = e.z + (e.team == 0 ? -4000.0 : 4000.0);  // 18000 apart: they walk before they fight
        }
    }
    return config;
}

enum class ScenarioWork { Step, StepExportDigest };

void runScenarioBattles(benchmark::State& state, ScenarioWork work) {
    const qz::battle::BattleLaunchConfig config = scenarioBattleLaunch();
    std::uint64_t ticks = 0;
    std::uint64_t battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qz::battle::BattleRuntime runtime(config, qz::battle::battleRuntimeAbiTag());
        state.ResumeTiming();
        while (!runtime.finalOutcome() && runtime.tickCount() < kScenarioTickLimit) {
            stepFiring(runtime);
            if (work == ScenarioWork::StepExportDigest)
                benchmark::DoNotOptimize(qz::battle::snapshotDigest(runtime.exportSnapshot()));
            else
                benchmark::ClobberMemory();
        }
        ticks += runtime.tickCount();
        ++battles;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(ticks));
    state.counters["ticks_per_battle"] = static_cast<double>(ticks) / static_cast<double>(battles);
    state.counters["limit_ticks_per_s"] = work == ScenarioWork::Step ? 20000.0 : 10000.0;
}

void BM_ScenarioBattleStep(benchmark::State& state) {
    runScenarioBattles(state, ScenarioWork::Step);
}
BENCHMARK(BM_ScenarioBattleStep)->Unit(benchmark::kMillisecond);

void BM_ScenarioBattleStepExportDigest(benchmark::State& state) {
    runScenarioBattles(state, ScenarioWork::StepExportDigest);
}
BENCHMARK(BM_ScenarioBattleStepExportDigest)->Unit(benchmark::kMillisecond);

// The digest's floor for that battle: a bare FNV-1a pass over as many bytes as the battle's
// digests mix, one tick's worth per item, timed in the same run.
void BM_ScenarioBattleBareFnv(benchmark::State& state) {
    std::uint64_t bytesPerBattle = 0;
    std::uint64_t ticksPerBattle = 0;
    {
        qz::battle::BattleRuntime runtime(scenarioBattleLaunch(), qz::battle::battleRuntimeAbiTag());
        while (!runtime.finalOutcome() && runtime.tickCount() < kScenarioTickLimit) {
            stepFiring(runtime);
            bytesPerBattle += qz::battle::snapshotDigestBytes(runtime.exportSnapshot());
        }
        ticksPerBattle = runtime.tickCount();
    }
    std::vector<std::uint8_t> bytes(bytesPerBattle / std::max<std::uint64_t>(ticksPerBattle, 1));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 131u);
    for (auto _ : state) {
        for (std::uint64_t t = 0; t < ticksPerBattle; ++t) {
            std::uint64_t hash = qz::kFnvOffsetBasis;
            for (const std::uint8_t b : bytes)
                hash = (hash ^ b) * qz::kFnvPrime;
            benchmark::DoNotOptimize(hash);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ticksPerBattle));
    state.counters["digest_bytes_per_tick"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ScenarioBattleBareFnv)->Unit(benchmark::kMillisecond);

}  // namespace
