#pragma once
// The files a run writes (--events, --dump-at), checked before anything is opened: none may be a
// file the run reads or keeps (the script, a content file, the preference store and its
// companions, the analytics log), and each must be writable.
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

// The files of the data folder: the preference store, the analytics log and (for the window's
// runs) the folder of navigation meshes built before.
inline constexpr const char* kPreferencesFile = "prefs.db";
inline constexpr const char* kAnalyticsFile = "analytics.log";
inline constexpr const char* kNavMeshCacheFolder = "navmesh";
// The content's folder of navigation meshes baked for its levels (`kestrel sim --bake-nav-meshes`).
inline constexpr const char* kBakedNavMeshFolder = "navmesh";
// Those a run keeps, the store's WAL and shared-memory companions included.
inline constexpr const char* kKeptDataFiles[] = {kPreferencesFile, "prefs.db-wal", "prefs.db-shm", kAnalyticsFile};

// An output besides the event log and the dumps (the window's recording and screenshots).
struct RunOutput {
  const char* option;  // "--record"
  const char* what;    // for messages: "the recording"
  std::filesystem::path file;
};

// Empty when every output of `options` may be written; else the first fault, naming the option,
// the file and what it would overwrite. Files are compared by what they are (links and other
// spellings of one file are the same file), not by how they are named.
std::string CheckRunOutputs(const SimOptions& options, const std::filesystem::path& contentRoot,
                            const std::filesystem::path& dataFolder, const std::vector<RunOutput>& more = {});

}  // namespace app
