// A WebSocket message from the client, read and handed on the way the event loop does: the
// session to the reduction and the bridge, the phase as text, and the state as the page gets it.
#include "bridge/bridge.h"
#include "fuzz_support.h"
#include "lcu/events.h"
#include "lcu/session.h"

namespace {

// The page's side of the bridge: every state it is sent, as the text it would receive.
class SerializingEmitter : public dravine::StateEmitter {
public:
  void emitState(const dravine::BridgeState &state) override {
    lastText = dravine::dumpJson(dravine::toJson(state));
  }
  void emitHistoryUpdated() override {}
  void emitAccountUpdated() override {}
  std::string lastText;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace dravine;
  fuzz::silenceLogs();
  auto event = lcu::parseEventMessage(fuzz::asText(data, size));
  if (!event) return 0;
  auto emitter = std::make_shared<SerializingEmitter>();
  Bridge bridge(emitter, {}, {});
  bridge.updateState([](BridgeState &s) { s.queueId = kRankedSoloDuoQueue; });
  if (event->name == lcu::kSessionEvent) {
    if (event->eventType == "Delete")
      bridge.updateState([](BridgeState &s) { s.champSelect.reset(); });
    else
      lcu::applySession(bridge, event->data);
    FUZZ_CHECK(bridge.snapshotState().champSelect.has_value() == (event->eventType != "Delete"));
  } else if (event->name == lcu::kGameflowPhaseEvent && event->data.is_string()) {
    std::string phase = event->data.get<std::string>();
    bridge.updateState([&](BridgeState &s) { s.gameflowPhase = phase; });
  }
  FUZZ_CHECK(parseJson(emitter->lastText).has_value());
  return 0;
}
