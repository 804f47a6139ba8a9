#pragma once
// JSON text from outside the program (content files, sim scripts) read safely: nesting is
// bounded before the parser builds anything, numbers beyond the double range are faults like
// syntax errors, and every message quotes a bounded excerpt of the text.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Keys keep their file order, so dumps read like the files they came from.
using Json = nlohmann::ordered_json;

// Lists and objects nested deeper than this make a content file malformed. Well above what a
// real object tree needs (a child is two levels: its "children" list and its record), and low
// enough that every recursive walk of a document (loading, messages, dumps) stays far from the
// end of the stack.
constexpr int kContentNestingLimit = 256;

// Parses `text` into `document`. Empty on success; otherwise what is wrong and where, as
// "line 3, column 5: ...". Lists and objects may nest at most `nestingLimit` deep.
std::string ParseJson(std::string_view text, int nestingLimit, Json& document);

// A JSON number as a float, when it lies within the float range (converting a double beyond it
// is undefined); false for numbers beyond it and for other values.
bool ToFloat(const Json& value, float& out);
// What messages call the numbers ToFloat accepts.
inline constexpr std::string_view kFloatRangeText = "a number from -3.4e38 to 3.4e38";

// A value as quoted in messages: short values as JSON text, long ones by their kind and size.
// Costs time in the excerpt's length, whatever the size of the value.
std::string Describe(const Json& value);

}  // namespace engine
