// Engine core costs: an event raise per listener, resuming a routine once per frame, and reading
// a Ref beside a raw pointer to the same targets in the same run (counter ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The target of all three benchmarks: listeners and routines write total, and the handle sums read
// it.
class Sink : public Component {
 public:
  CITYDRIVE_COMPONENT(Sink)
  int total = 0;
  void Add(int v) { total += v; }
  // Never returns, so the number of live routines stays the same however many frames are timed.
  Routine Loop() {
    for (;;) {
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
    // One method of one sink is added every time, so the item count below relies on the event
    // keeping each addition as a separate listener.
    event.AddListener(&sink, &Sink::Add);
  }
  for (auto _ : state) {
    event.Invoke(1);
  }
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
    // The whole frame is timed. With one routine its fixed cost falls on that single item, with
    // 1000 it is shared among them.
    engine.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * routines);
  benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(RoutineResumePerFrame)->Arg(1)->Arg(100)->Arg(1000);

// Sums a field through every handle, as a frame hook reading its references does.
template <class Handle>
int SumThrough(const std::vector<Handle>& handles) {
  int sum = 0;
  for (const Handle& h : handles) {
    sum += h->total;
  }
  return sum;
}

void RefReadPerTarget(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Engine engine;
  const int targets = static_cast<int>(state.range(0));
  std::vector<Ref<Sink>> refs;
  std::vector<Sink*> raw;
  // Both vectors name the same sinks in the same order, so the two sums differ only in the handle.
  // Nothing may destroy a sink during the loop, as the raw pointers would dangle.
  for (int i = 0; i < targets; ++i) {
    Sink& sink = engine.CreateObject("sink").AddComponent<Sink>();
    refs.emplace_back(sink);
    raw.push_back(&sink);
  }
  Clock::duration refTime{}, rawTime{};
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(SumThrough(refs));
    Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(SumThrough(raw));
    // The clock is read before either total is updated, and t1 ends one span and starts the other,
    // so this bookkeeping falls in neither.
    rawTime += Clock::now() - t1;
    refTime += t1 - t0;
  }
  state.SetItemsProcessed(state.iterations() * targets);
  state.counters["ratio"] =
      rawTime.count() > 0 ? static_cast<double>(refTime.count()) / rawTime.count() : 0;
}
BENCHMARK(RefReadPerTarget)->Arg(64)->Arg(4096);

}  // namespace
}  // namespace engine
