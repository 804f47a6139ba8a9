#pragma once
// Counts live instances in `counter`: a routine holding one as a local shows whether stopping
// the routine destroyed its frame.
namespace testing_support {

struct Alive {
  explicit Alive(int& counter) : count(counter) { ++count; }
  ~Alive() { --count; }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
  int& count;
};

}  // namespace testing_support
