// The computer driver's cost per physics step: its seven rays and its decisions alone, for one
// car and for four, and one whole physics step of four computer cars racing on the test track
// (driver, vehicle controller, path follower and the physics world together).
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/ai/AiFixture.h"

using namespace ai_test;

namespace {

// A computer driver whose physics-step work can be called on its own.
class TimedDriver final : public race::CarAI {
public:
    void Step() { OnPhysicsStep(); }
};

// Computer cars on the stadium, brought up to racing speed.
struct Race : AiScene {  // one physics step a frame
    Stadium stadium;
    std::vector<Car> cars;

    explicit Race(int count) {
        Track(stadium);
        GameManager(rt, {});
        for (int slot = 1; slot <= count; ++slot) cars.push_back(OnGrid<TimedDriver>(stadium, slot));
        rt.Step(250);  // five seconds: under way, spread along the track
    }
};

// Only the drivers' physics-step work: seven rays and the decisions, per step of all cars.
void Drivers(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    std::vector<TimedDriver*> drivers;
    for (const Car& c : race.cars) drivers.push_back(static_cast<TimedDriver*>(c.ai));
    for (auto _ : state)
        for (TimedDriver* d : drivers) d->Step();
    state.counters["cars"] = static_cast<double>(race.cars.size());
}

// One whole physics step (a frame of 0.02 s) of the race: drivers, cars, path followers, world.
void RaceStep(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    for (auto _ : state) race.rt.Step();
    int laps = 0;
    for (const Car& c : race.cars) laps += c.path->iLapCounter - 1;
    state.counters["laps_driven"] = laps;
}

}  // namespace

BENCHMARK(Drivers)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceStep)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
