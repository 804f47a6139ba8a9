/*
 * Turns JSON values into text and files into JSON values for the content code, recording faults on
 * the way. Output goes through one recursive writer that appends to a single string and picks a
 * layout for each non-empty container. Input runs from raw bytes to a parsed document; a failure
 * there is recorded with an empty pointer, which stands for the whole file, and ends the read with
 * false.
 */
#include "json_text.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

std::string PointerTo(std::string_view base, std::string_view key) {
  std::string pointer(base);
  pointer += '/';
  // Goes one character at a time, so a '~' brought in by an escape is not escaped again: "a/b~c"
  // gives "a~1b~0c".
  for (char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
  return pointer;
}

std::string PointerTo(std::string_view base, size_t index) {
  std::string pointer(base);
  pointer += '/';
  pointer += std::to_string(index);
  return pointer;
}

double ToJsonNumber(float value) {
  if (value == 0.0f) return 0.0;  // -0 too: rotations often come out as -0
  char text[32];
  // to_chars writes no terminator and strtod needs one, so the last byte is held back. 0.1f
  // becomes "0.1", then the double 0.1.
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

namespace {

bool IsFlat(const Json& list) {
  for (const Json& element : list) {
    // Empty lists and objects count as plain, as they print as [] or {}: [1, []] stays on one
    // line, [1, [2]] is split.
    if (element.is_structured() && !element.empty()) return false;
  }
  return true;
}

void Indent(int depth, std::string& out) { out.append(static_cast<size_t>(depth) * 2, ' '); }

void WritePretty(const Json& value, int depth, std::string& out) {
  if (value.is_object() && !value.empty()) {
    out += "{\n";
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it != value.begin()) out += ",\n";
      Indent(depth + 1, out);
      out += Json(it.key()).dump() + ": ";
      WritePretty(it.value(), depth + 1, out);
    }
    out += "\n";
    Indent(depth, out);
    out += "}";
  } else if (value.is_array() && !value.empty()) {
    const bool flat = IsFlat(value);
    out += flat ? "[" : "[\n";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += flat ? ", " : ",\n";
      if (!flat) Indent(depth + 1, out);
      WritePretty(value[i], depth + 1, out);
    }
    if (!flat) {
      out += "\n";
      Indent(depth, out);
    }
    out += "]";
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string PrettyText(const Json& value) {
  std::string out;
  WritePretty(value, 0, out);
  out += "\n";
  return out;
}

void FileErrors::Add(std::string pointer, std::string message) {
  out.push_back({file, std::move(pointer), std::move(message)});
  ++count;
}

void FileErrors::Expected(std::string pointer, std::string_view what, const Json& got) {
  Add(std::move(pointer), "expected " + std::string(what) + ", got " + Describe(got));
}

bool ReadJsonFile(const std::filesystem::path& path, Json& document, FileErrors& errors) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit of `text`, not of `in`, so it still goes to the parser, as
  // empty text.
  if (in) text << in.rdbuf();
  if (!in) {
    errors.Add("", "cannot be read");
    return false;
  }
  if (std::string fault = ParseJson(text.str(), kContentNestingLimit, document); !fault.empty()) {
    errors.Add("", "malformed JSON: " + fault);
    return false;
  }
  return true;
}

}  // namespace engine
