#pragma once
// A behaviour that notes every loop callback it gets, for the world tests, and a fixture whose
// journal outlives the world (the world's teardown still calls OnDisable and OnDestroy).
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/world_fixture.h"

namespace core_test {

// Callbacks as "label.Callback", in the order they were made.
using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
public:
  Probe(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Runs after each callback is noted, with the callback's name: how a test acts mid-frame.
  std::function<void(std::string_view callback)> onCallback;

private:
  void Note(std::string_view callback) {
    journal_->push_back(label_ + "." + std::string(callback));
    if (onCallback) onCallback(callback);
  }

  Journal* journal_;
  std::string label_;
};

// Listed before the world fixture so that it is destroyed after the world.
struct JournalHolder {
  Journal journal;
};

class ProbeTest : protected JournalHolder, public testing_support::WorldFixture {
protected:
  Probe& AddProbe(engine::GameObject& object, std::string label) {
    return object.AddComponent<Probe>(&journal, std::move(label));
  }
  // A new root object carrying a probe of the same label.
  Probe& CreateProbe(const std::string& label) { return AddProbe(world.CreateObject(label), label); }
  // The lines noted since the last call.
  Journal Take() { return std::exchange(journal, {}); }
};

}  // namespace core_test
