// Routes the analog crossbar in front of a capture card (see
// CrossbarRoutes.h for the choice).
#include "AlternativeGraph.h"
#include "CrossbarRoutes.h"
#include "VideoTrace.h"

namespace orvo::media {

namespace {

// Keeps one entry per pin, even when its info can't be read, so a position in the list is still
// the pin's index on the crossbar. Such a pin gets related -1, meaning no partner.
std::vector<CrossbarPin> ReadPins(IAMCrossbar* crossbar, BOOL inputs, long count) {
  std::vector<CrossbarPin> pins;
  for (long i = 0; i < count; ++i) {
    long related = -1, type = 0;
    if (FAILED(crossbar->get_CrossbarPinInfo(inputs, i, &related, &type))) related = -1, type = 0;
    pins.push_back({type, related});
  }
  return pins;
}

}  // namespace

// The result says whether a crossbar was found, not whether anything was routed: failing pin
// counts or an empty route list still give true.
bool RouteCrossbar(ICaptureGraphBuilder2* builder, IBaseFilter* capture) {
  ComRef<IAMCrossbar> crossbar;
  if (builder == nullptr || capture == nullptr ||
      FAILED(builder->FindInterface(&LOOK_UPSTREAM_ONLY, nullptr, capture, IID_IAMCrossbar, crossbar.PutVoid())) ||
      !crossbar) {
    VideoTraceStdout("No crossbar.\r\n");
    return false;
  }
  VideoTraceStdout("found crossbar.\r\n");
  long outputs = 0, inputs = 0;
  if (FAILED(crossbar->get_PinCounts(&outputs, &inputs))) return true;
  // CanRoute answers S_FALSE for an impossible pair, which is a success code, so the test is for
  // S_OK itself.
  const auto routes = ChooseCrossbarRoutes(ReadPins(crossbar.Get(), TRUE, inputs), ReadPins(crossbar.Get(), FALSE, outputs),
                                           [&crossbar](long out, long in) { return crossbar->CanRoute(out, in) == S_OK; });
  for (const CrossbarRoute& route : routes) crossbar->Route(route.output, route.input);
  return true;
}

}  // namespace orvo::media
