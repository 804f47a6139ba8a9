#pragma once
// The device's network state as the game sees it: whether ads can be requested and over what.
// Headless runs set it from their script; the desktop build reports a local network.
namespace platform {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

class Reachability {
public:
  // Process-wide; ReachableViaLocalAreaNetwork until set.
  static NetworkReachability Current();
  static void Set(NetworkReachability value);
};

}  // namespace platform
