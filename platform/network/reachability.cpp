/*
 * Holds one process-wide network state, which Set overwrites and Current returns without asking
 * the device.
 */
#include "platform/network/reachability.h"

namespace platform {
namespace {

NetworkReachability current = NetworkReachability::ReachableViaLocalAreaNetwork;

}  // namespace

NetworkReachability Reachability::Current() { return current; }

void Reachability::Set(NetworkReachability value) { current = value; }

}  // namespace platform
