// Engine core costs: an event raise per listener, and resuming a routine once per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Serves as both listener and routine owner; the benchmarks hand total to DoNotOptimize at the end
// so that the counting isn't optimized away.
class Sink : public Component {
 public:
  CITYDRIVE_COMPONENT(Sink)
  int total = 0;
  void Add(int v) { total += v; }
  Routine Loop() {
    for (;;) {
      // Counts first, then waits for the next frame, so a frame adds 1 per running routine.
      ++total;
      co_await WaitFrame{};
    }
  }
};

void EventRaisePerListener(benchmark::State& state) {
  Engine engine;
  Sink& sink = engine.CreateObject("sink").AddComponent<Sink>();
  Event<int> event;
  const int listeners = static_cast<int>(state.range(0));
  for (int i = 0; i < listeners; ++i) {
    event.AddListener(&sink, &Sink::Add);
  }
  for (auto _ : state) {
    event.Invoke(1);
  }
  // Items are single listener calls: 10 iterations with 8 listeners count as 80, which makes the
  // rate a per-listener figure.
  state.SetItemsProcessed(state.iterations() * listeners);
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(EventRaisePerListener)->Arg(1)->Arg(8)->Arg(64);

void RoutineResumePerFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  Sink& sink = engine.CreateObject("sink").AddComponent<Sink>();
  const int routines = static_cast<int>(state.range(0));
  for (int i = 0; i < routines; ++i) {
    sink.StartRoutine(sink.Loop());
  }
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
  }
  // Counted per routine resumed; the frame's own fixed cost is included and weighs most at Arg(1).
  state.SetItemsProcessed(state.iterations() * routines);
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(RoutineResumePerFrame)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace engine
