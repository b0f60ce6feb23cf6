/*
 * Thins a view's records on the sending side and completes them on the reading side, with a
 * separate history per view for each. The sender compares values as a reader would decode them, so
 * a change lost in rounding counts as no change.
 */
#include "engine/net/StreamDelta.h"

#include "engine/net/WireCodec.h"

namespace engine {

std::vector<NetValue> StreamDelta::Thin(int32_t viewId, const std::vector<NetValue>& values) {
  std::vector<NetValue> received;
  received.reserve(values.size());
  for (const NetValue& value : values) {
    received.push_back(wire::StreamValueAsReceived(value));
  }
  Sent& sent = sent_[viewId];
  bool whole = sent.records++ % WHOLE_INTERVAL == 0 || sent.last.size() != values.size() ||
               sent.before.size() != values.size();
  std::vector<NetValue> out = values;
  if (!whole) {
    for (size_t i = 0; i < out.size(); ++i) {
      // When 1 turns into 2, the 2 is sent twice, since `before` still holds 1 the second time;
      // the third goes as none.
      if (received[i] == sent.last[i] && received[i] == sent.before[i] && !received[i].IsNone()) {
        out[i] = NetValue();
      }
    }
  }
  sent.before = std::move(sent.last);
  sent.last = std::move(received);
  return out;
}

std::optional<std::vector<NetValue>> StreamDelta::Fill(int32_t viewId,
                                                       std::vector<NetValue> values) {
  std::vector<NetValue>& last = received_[viewId];
  for (size_t i = 0; i < values.size(); ++i) {
    if (!values[i].IsNone()) {
      continue;
    }
    // Returning here leaves `last` untouched, so a later record can still be filled.
    if (last.size() != values.size()) {
      return std::nullopt;
    }
    values[i] = last[i];
  }
  last = values;
  return values;
}

void StreamDelta::Forget(int32_t viewId) {
  sent_.erase(viewId);
  received_.erase(viewId);
}

void StreamDelta::Clear() {
  sent_.clear();
  received_.clear();
}

}  // namespace engine
