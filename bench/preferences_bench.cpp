// The preference flush at the end of a frame, with and without changes, on a real SQLite file.
#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <string_view>

#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// A store in a fresh temp folder that already holds the keys a frame changes.
std::unique_ptr<SqlitePreferenceStore> OpenStore(const TempDir& dir, benchmark::State& state) {
  auto store = SqlitePreferenceStore::Open(dir / "prefs.db");
  if (store == nullptr) {
    state.SkipWithError("cannot open the preference store");
    return nullptr;
  }
  store->SetInt("coins", 100);
  store->SetFloat("sfx", 1);
  store->SetString("nextEnergyTime", "03/14/2024 09:26:53");
  store->Flush();
  return store;
}

// A frame that changed three keys (a balance, a volume, an energy time stamp), then the flush.
// The three writes to memory are timed with it; they cost far less than the transaction.
void BM_FlushThreeChangedKeys(benchmark::State& state) {
  TempDir dir;
  std::unique_ptr<SqlitePreferenceStore> store = OpenStore(dir, state);
  if (store == nullptr) return;
  char stamp[32] = "03/14/2024 09:26:";
  constexpr size_t kPrefix = std::string_view("03/14/2024 09:26:").size();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    char* end = std::to_chars(stamp + kPrefix, stamp + sizeof stamp, frame).ptr;
    store->SetInt("coins", frame);
    store->SetFloat("sfx", static_cast<float>(frame % 100) / 100);
    store->SetString("nextEnergyTime", std::string_view(stamp, static_cast<size_t>(end - stamp)));
    Status status = store->Flush();
    if (!status.Ok()) {
      state.SkipWithError(status.detail.c_str());
      break;
    }
  }
  state.counters["transactions"] = static_cast<double>(store->FlushedTransactions() - 1);
}
BENCHMARK(BM_FlushThreeChangedKeys);

// The flush of a frame that changed nothing: it must return before reaching SQLite.
void BM_FlushNothingChanged(benchmark::State& state) {
  TempDir dir;
  std::unique_ptr<SqlitePreferenceStore> store = OpenStore(dir, state);
  if (store == nullptr) return;
  for (auto _ : state) benchmark::DoNotOptimize(store->Flush());
  state.counters["transactions"] = static_cast<double>(store->FlushedTransactions() - 1);
}
BENCHMARK(BM_FlushNothingChanged);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
