/*
 * Turns a relative path into one below the content root in two steps: the text is checked first,
 * then the real locations of root and target are compared to catch symbolic links.
 */
#include "content_path.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {

// The real location of `path`: links resolved as far as the path exists.
std::filesystem::path RealPath(const std::filesystem::path& path, std::error_code& error) {
  std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  // An empty last part in the root would match nothing in the comparison below, and every path
  // would be refused.
  if (!real.empty() && real.filename().empty()) real = real.parent_path();  // "content/" -> "content"
  return real;
}

}  // namespace

ContentPath ResolveContentPath(const std::filesystem::path& root, std::string_view relative) {
  const std::string quoted = "'" + std::string(relative) + "'";
  if (relative.empty()) return {Status::Failed("the path is empty"), std::nullopt};
  const std::filesystem::path path{std::string(relative)};
  if (path.has_root_path())
    return {Status::Failed(quoted + " is absolute; content paths are relative to the content root"), std::nullopt};
  for (const auto& part : path) {
    // Refused wherever it stands, even in "a/../b", which would stay inside.
    if (part == "..") return {Status::Failed(quoted + " uses \"..\" to leave the content root"), std::nullopt};
  }
  std::filesystem::path full = root / path;
  std::error_code error;
  const std::filesystem::path realRoot = RealPath(root, error);
  // Skipped after an error, as a second call could overwrite it.
  const std::filesystem::path realFull = error ? std::filesystem::path() : RealPath(full, error);
  if (error) return {Status::Failed(quoted + " cannot be resolved: " + error.message()), std::nullopt};
  // Compares whole parts, not characters: "/data/content-old/x" is outside "/data/content", though
  // the text begins alike.
  auto [inRoot, inFull] = std::mismatch(realRoot.begin(), realRoot.end(), realFull.begin(), realFull.end());
  if (inRoot != realRoot.end())
    return {Status::Failed(quoted + " leads out of the content root through a symbolic link"), std::nullopt};
  return {{}, std::move(full)};
}

}  // namespace engine
