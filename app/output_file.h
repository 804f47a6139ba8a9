#pragma once
// A file the app writes its logs to, closed when the object goes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

class OutputFile {
public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` with the fopen `mode` ("w", "a"), replacing any file open before; false with
  // `error` naming `what` (e.g. "the event log") when it cannot.
  bool Open(const std::filesystem::path& path, const char* mode, std::string_view what, std::string& error);
  // The open file, or nullptr.
  std::FILE* get() const { return file; }

private:
  std::FILE* file = nullptr;
};

}  // namespace app
