/*
 * Forwards event names to one process-wide sink, which has to stay alive until SetSink replaces
 * it.
 */
#include "platform/analytics/analytics.h"

namespace platform {
namespace {

AnalyticsSink* currentSink = nullptr;

}  // namespace

void Analytics::LogEvent(std::string_view name) {
  if (currentSink != nullptr) currentSink->LogEvent(name);
}

void Analytics::SetSink(AnalyticsSink* sink) { currentSink = sink; }

}  // namespace platform
