#include "app/run_outputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace app {
namespace {

// Whether `a` and `b` name one file: by device and inode when both exist, else by their spelling
// with links, "." and ".." resolved (a file yet to be made can only be the same as such a name).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
  auto resolved = [&ec](const std::filesystem::path& p) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  };
  const std::filesystem::path ca = resolved(a);
  if (ec) return false;
  const std::filesystem::path cb = resolved(b);
  return !ec && ca == cb;
}

// Whether `file` exists inside the folder `root` (following links).
bool ExistsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  const std::filesystem::path canonicalFile = std::filesystem::canonical(file, ec);
  if (ec) return false;
  const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
  if (ec) return false;
  const auto [rootEnd, fileAt] =
      std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), canonicalFile.begin(), canonicalFile.end());
  return rootEnd == canonicalRoot.end();
}

// Opens `file` for appending, which neither truncates nor moves it, and removes it again when it
// was made only for the test; the error when it cannot be opened.
std::string WriteProbe(const std::filesystem::path& file) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(file, ec);
  std::FILE* probe = std::fopen(file.c_str(), "a");
  if (probe == nullptr) return std::generic_category().message(errno);
  std::fclose(probe);
  if (!existed) std::filesystem::remove(file, ec);
  return {};
}

}  // namespace

std::string CheckRunOutputs(const SimOptions& options, const std::filesystem::path& contentRoot,
                            const std::filesystem::path& dataFolder, const std::vector<RunOutput>& more) {
  std::vector<RunOutput> outputs;
  if (!options.events.empty()) outputs.push_back({"--events", "the event log", options.events});
  for (const DumpRequest& dump : options.dumps) outputs.push_back({"--dump-at", "the scene dump", dump.file});
  outputs.insert(outputs.end(), more.begin(), more.end());

  for (size_t i = 0; i < outputs.size(); ++i) {
    const RunOutput& o = outputs[i];
    const std::string head = std::string(o.option) + " " + o.file.string() + ": ";
    if (!options.script.empty() && SameFile(o.file, options.script)) {
      return head + "it is the script " + options.script.string() + "; refusing to overwrite it";
    }
    for (const char* kept : kKeptDataFiles) {
      if (SameFile(o.file, dataFolder / kept)) {
        return head + "it is " + (dataFolder / kept).string() + " of the data folder; refusing to overwrite it";
      }
    }
    if (ExistsInside(o.file, contentRoot)) {
      return head + "it is a file of the content at " + contentRoot.string() + "; refusing to overwrite it";
    }
    // Dumps may share a file (the later one stays); the event log shares with none.
    if (i == 0 && !options.events.empty()) {
      for (size_t j = 1; j < outputs.size(); ++j) {
        if (SameFile(o.file, outputs[j].file)) return head + "a --dump-at writes the same file";
      }
    }
    if (std::string fault = WriteProbe(o.file); !fault.empty()) {
      return "cannot write " + std::string(o.what) + " " + o.file.string() + ": " + fault;
    }
  }
  return {};
}

}  // namespace app
