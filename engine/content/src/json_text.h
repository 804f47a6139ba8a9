#pragma once
// What the content readers and writers share: the document type, JSON pointers, descriptions of
// values for messages, and the faults of one file.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/json_parse.h"

namespace engine {

// `base` extended by one key (escaped: "~" as "~0", "/" as "~1") or one list index.
std::string PointerTo(std::string_view base, std::string_view key);
std::string PointerTo(std::string_view base, size_t index);
// The float as the double with the shortest text that reads back as the same float, so dumps
// show 0.1 rather than 0.10000000149011612.
double ToJsonNumber(float value);
// Indented text with lists of plain values on one line, so vectors read as [x, y, z].
std::string PrettyText(const Json& value);

// Collects the faults of one file into a shared list.
class FileErrors {
public:
  FileErrors(std::string displayPath, ContentErrors& sink) : file(std::move(displayPath)), out(sink) {}

  void Add(std::string pointer, std::string message);
  // "expected <what>, got <value>".
  void Expected(std::string pointer, std::string_view what, const Json& got);
  // Faults added through this object.
  int Count() const { return count; }
  ContentErrors& Out() const { return out; }

private:
  std::string file;
  ContentErrors& out;
  int count = 0;
};

// Reads and parses a file; false, with the fault reported, when it cannot be read, is not JSON
// or nests deeper than kContentNestingLimit.
bool ReadJsonFile(const std::filesystem::path& path, Json& document, FileErrors& errors);

}  // namespace engine
