#include "engine/content/json_parse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr size_t kExcerpt = 40;  // bytes of a value or token quoted in a message

// The first `size` bytes of `text` or fewer, never cutting a UTF-8 sequence in two.
std::string_view Utf8Prefix(std::string_view text, size_t size) {
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

std::string Excerpt(std::string_view text) {
  if (text.size() <= kExcerpt) return std::string(text);
  return std::string(Utf8Prefix(text, kExcerpt)) + "...";
}

struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};

TextPosition PositionOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition at;
  const std::string_view before = text.substr(0, offset);
  at.line += static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lineStart = before.rfind('\n');
  at.column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return at;
}

std::string At(std::string_view text, size_t offset) {
  const TextPosition at = PositionOf(text, offset);
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// The offset of the first '[' or '{' that opens a level beyond `limit`, or npos. Strings are
// skipped; faults of any other kind are left to the parser.
size_t FirstTooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's message without its "[json.exception.parse_error.101] " prefix, and with the
// token it quotes ("last read: '...'") cut to an excerpt: that token may be a whole long string.
std::string ParserMessage(std::string_view what) {
  if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  constexpr std::string_view kLastRead = "last read: '";
  const size_t token = what.find(kLastRead);
  if (token == std::string_view::npos || what.back() != '\'') return std::string(what);
  const size_t start = token + kLastRead.size();
  return std::string(what.substr(0, start)) + Excerpt(what.substr(start, what.size() - start - 1)) + "'";
}

// Builds the document as the library's own builder does, keeping the first fault in words.
class Builder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
  Builder(std::string_view parsedText, Json& document)
      : json_sax_dom_parser(document, /*allow_exceptions_=*/false), text(parsedText) {}

  std::string fault;

  template <class Exception>
  bool parse_error(size_t position, const std::string& lastToken, const Exception& ex) {
    if constexpr (std::is_same_v<Exception, nlohmann::detail::parse_error>) {
      fault = ParserMessage(ex.what());
    } else {
      // Numbers beyond the double range come here as an out_of_range error, without a place.
      const size_t start = position >= lastToken.size() ? position - lastToken.size() : position;
      fault = "number out of range at " + At(text, start) + ": " + Excerpt(lastToken);
    }
    return json_sax_dom_parser::parse_error(position, lastToken, ex);
  }

private:
  std::string_view text;
};

// Appends the JSON text of `value` to `out` until `out` is longer than `limit`. Every level
// appends before it descends, so the recursion is no deeper than `limit`.
void AppendBounded(const Json& value, size_t limit, std::string& out);

void AppendString(std::string_view text, size_t limit, std::string& out) {
  out += Json(std::string(Utf8Prefix(text, limit + 1))).dump();
}

void AppendBounded(const Json& value, size_t limit, std::string& out) {
  if (out.size() > limit) return;
  if (value.is_string()) {
    AppendString(value.get_ref<const std::string&>(), limit, out);
  } else if (value.is_object()) {
    out += '{';
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (it != value.begin()) out += ',';
      AppendString(it.key(), limit, out);
      out += ':';
      AppendBounded(it.value(), limit, out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (it != value.begin()) out += ',';
      AppendBounded(*it, limit, out);
    }
    out += ']';
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string ParseJson(std::string_view text, int nestingLimit, Json& document) {
  document = Json();
  if (size_t deep = FirstTooDeep(text, nestingLimit); deep != std::string_view::npos) {
    return "lists and objects nested deeper than " + std::to_string(nestingLimit) + " levels at " + At(text, deep);
  }
  Builder builder(text, document);
  try {
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return {};
  } catch (const Json::exception& e) {
    // Not expected from the parser itself; kept so that no fault of the library ends the program.
    builder.fault = ParserMessage(e.what());
  }
  document = Json();
  return builder.fault.empty() ? "malformed JSON" : builder.fault;
}

bool ToFloat(const Json& value, float& out) {
  if (!value.is_number() || !(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(value.get<double>());
  return true;
}

std::string Describe(const Json& value) {
  std::string text;
  AppendBounded(value, kExcerpt, text);
  if (text.size() <= kExcerpt) return text;
  if (value.is_object()) return "an object of " + std::to_string(value.size()) + " keys";
  if (value.is_array()) return "a list of " + std::to_string(value.size()) + " values";
  return Excerpt(text);
}

}  // namespace engine
