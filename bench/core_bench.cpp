// The game's own work per event, headless: what a tick, a food placement and
// a level load cost before any painting.
#include <benchmark/benchmark.h>

#include "Headless.h"

namespace worm::bench {
namespace {

void BM_OrdinaryTick(benchmark::State& s) {
    HeadlessGame g;
    g.keepFoodAway();
    for (auto _ : s) g.form.Timer1_Timer();
}
BENCHMARK(BM_OrdinaryTick);

void BM_FoodPlacement(benchmark::State& s) {
    HeadlessGame g;
    for (auto _ : s) g.form.Draw_Fud1();
}
BENCHMARK(BM_FoodPlacement);

// One level load without the frame waits; the argument is the map.
void BM_LevelLoad(benchmark::State& s) {
    HeadlessGame g;
    for (auto _ : s) {
        g.form.state.LevelIndex = static_cast<int16_t>(s.range(0));
        g.form.Contur_Load();
    }
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_Startup(benchmark::State& s) {
    for (auto _ : s) {
        HeadlessGame g;
        benchmark::DoNotOptimize(g.form.state.Bonus);
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace worm::bench

BENCHMARK_MAIN();
