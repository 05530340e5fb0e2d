// Engine overhead: a frame with 1,000 live components, a frame of a scene that mostly waits
// inactive, world positions read down a hierarchy, stored-settings writes, and the headless
// start-up to the first frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/TempFolder.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

// Times the engine's recurring costs and its start-up. The frame, hierarchy and settings
// benchmarks build their world or store before the timed loop, so the figure holds only the
// repeated work; the two start-up benchmarks construct inside the loop, since construction is what
// they measure. Busy is the load of both frame benchmarks: one frame callback and one coroutine
// resumption per component. Those two take one untimed step first, so that starting the coroutines
// stays out of the result.
class Busy final : public Component {
public:
    float angle = 0.0f;

protected:
    void OnFirstFrame() override { StartRoutine(Pulse()); }
    void OnFrame() override { angle += 1.0f; }

private:
    Routine Pulse() {
        for (;;) {
            co_await NextFrame();
            // Together with the frame callback's 1.0, a frame in which both run moves the angle by
            // a net 0.5.
            angle -= 0.5f;
        }
    }
};

void FrameWithThousandComponents(benchmark::State& state) {
    Runtime rt;
    rt.log().SetEcho(false);
    for (int i = 0; i < 1000; ++i) rt.CreateObject("Busy")->AddComponent<Busy>();
    rt.Step(1.0f / 60.0f);
    for (auto _ : state) rt.Step(1.0f / 60.0f);
    state.counters["components"] = 1000;
}
BENCHMARK(FrameWithThousandComponents)->Unit(benchmark::kMicrosecond);

// A race scene holds hundreds of components on inactive objects (menus, effects, spare cars)
// beside the few that run: the frame should cost what the few cost.
void FrameWithFewLiveAmongMany(benchmark::State& state) {
    Runtime rt;
    rt.log().SetEcho(false);
    SceneObject* idle = rt.CreateObject("Idle");
    // Switched off before the children are created, so the thousand components are added beneath
    // an already inactive parent.
    idle->SetLive(false);
    for (int i = 0; i < 1000; ++i) rt.CreateObject("Waiting", idle->transform())->AddComponent<Busy>();
    for (int i = 0; i < 20; ++i) rt.CreateObject("Busy")->AddComponent<Busy>();
    rt.Step(1.0f / 60.0f);
    for (auto _ : state) rt.Step(1.0f / 60.0f);
    state.counters["live"] = 20;
}
BENCHMARK(FrameWithFewLiveAmongMany)->Unit(benchmark::kMicrosecond);

// Wheels, noses and ray origins sit a few levels below a moving car and are read many times a step.
void WorldPositionsBelowAMovingRoot(benchmark::State& state) {
    Runtime rt;
    rt.log().SetEcho(false);
    Transform* root = rt.CreateObject("Car")->transform();
    std::vector<Transform*> leaves;
    for (int i = 0; i < 8; ++i) {
        Transform* t = root;
        for (int depth = 0; depth < 3; ++depth) {
            // Each part becomes the parent of the next, so every leaf ends three levels below the
            // root, in a chain of its own.
            t = rt.CreateObject("Part", t)->transform();
            // For i = 2 the three offsets add up to a leaf at (3.0, 0.3, 0.6) from the root.
            t->SetLocalPosition({0.5f * i, 0.1f, 0.2f * depth});
        }
        leaves.push_back(t);
    }
    float x = 0.0f;
    vec3 sum(0.0f);
    for (auto _ : state) {
        // The root moves every iteration, so no leaf position stays valid from the last one; the
        // reported time covers this move and 32 reads.
        root->SetPosition({x += 0.01f, 0.0f, 0.0f});
        for (int reads = 0; reads < 4; ++reads)
            for (Transform* t : leaves) sum += t->position();
    }
    // Uses the sum, so the compiler cannot drop the reads.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(WorldPositionsBelowAMovingRoot)->Unit(benchmark::kNanosecond);

void CommittedSettingsWrites(benchmark::State& state) {
    const engine::testing::TempFolder folder("holeshot-bench");
    const auto file = folder / "settings.db";
    Log log;
    log.SetEcho(false);
    SettingsStore store(OpenSqliteSettings(file, log));
    int i = 0;
    for (auto _ : state) {
        ++i;
        // The keys cycle through 64 names while the value keeps rising, so a key never gets the
        // value it already holds: Key1 receives 1, then 65.
        store.SetInt("Key" + std::to_string(i % 64), i);
    }
    state.counters["writes_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CommittedSettingsWrites)->Unit(benchmark::kMicrosecond);

void StartupToFirstFrameInProcess(benchmark::State& state) {
    const engine::testing::TempFolder folder("holeshot-bench");
    // Shared by the iterations, so later ones reopen the file that an earlier one used.
    const auto file = folder / "settings.db";
    for (auto _ : state) {
        Log bootLog;
        auto settings = std::make_unique<SettingsStore>(OpenSqliteSettings(file, bootLog));
        // The runtime takes over the store. It is destroyed before bootLog, which was declared
        // first, and that teardown falls inside the timed iteration.
        Runtime rt(std::move(settings), 1);
        rt.log().SetEcho(false);
        scenes::RegisterAll(rt);
        rt.scenes().LoadNow(rt.scenes().NameAt(0));
        rt.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(rt.time().frameCount);
    }
}
BENCHMARK(StartupToFirstFrameInProcess)->Unit(benchmark::kMillisecond);

// The whole program, from exec to exit after one headless frame.
void StartupToFirstFrameProcess(benchmark::State& state) {
    const engine::testing::TempFolder dir("holeshot-bench");
    // Two steps up from the resolved benchmark path: build/bench/engine_bench leads to
    // build/holeshot.
    const std::string exe = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "holeshot";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("holeshot binary not built");
        return;
    }
    std::string dirArg = dir.string();
    for (auto _ : state) {
        const char* argv[] = {exe.c_str(), "--headless", "--frames", "1", "--data-dir", dirArg.c_str(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        posix_spawn(&pid, exe.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
        int status = 0;
        // Waits for the child to exit, so runs never overlap and each one is reaped.
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
}
BENCHMARK(StartupToFirstFrameProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
