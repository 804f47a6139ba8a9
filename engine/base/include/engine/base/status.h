#pragma once
// The outcome of work that can fail for reasons outside the program: a file, a database, data
// read from disk. (Calls that break an engine rule are programmer errors: see check.h.)
//
//   Status status = store.Flush();
//   if (!status.Ok()) Log::Error(status.detail);
//
//   Result<NavMesh, NavMeshCode> built = NavMesh::Build(vertices, indices);
//   if (built.status.code == NavMeshCode::Truncated) ...
#include <optional>
#include <string>
#include <utility>

namespace engine {

// The code of work that fails in one way only.
enum class StatusCode { Ok, Failed };

// Ok, or a code saying which kind of failure, with a detail line for the log. An ok status may
// still carry a detail when something was recovered (a damaged file moved aside). `Code` is an
// enumeration with a member Ok; a module that tells its failures apart gives its own.
template <class Code>
struct BasicStatus {
  Code code = Code::Ok;
  std::string detail;

  bool Ok() const { return code == Code::Ok; }
  static BasicStatus Failed(Code failure, std::string detail) { return {failure, std::move(detail)}; }
  static BasicStatus Failed(std::string detail) requires requires { Code::Failed; }
  { return {Code::Failed, std::move(detail)}; }
};

using Status = BasicStatus<StatusCode>;

// A value, or the status saying why there is none.
template <class T, class Code = StatusCode>
struct Result {
  BasicStatus<Code> status;
  std::optional<T> value;

  bool Ok() const { return status.Ok(); }
};

// A pointer result: nullptr when there is none.
template <class T, class Code>
struct Result<T*, Code> {
  BasicStatus<Code> status;
  T* value = nullptr;

  bool Ok() const { return status.Ok(); }
};

}  // namespace engine
