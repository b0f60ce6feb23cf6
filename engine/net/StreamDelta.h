// Stream records with only what changed. The owner's side thins a record: a value that reads
// back the same as in the view's last two records goes as none ("unchanged"), so one lost record
// loses no change; every WHOLE_INTERVAL-th record of a view goes whole, so a newcomer, or a
// reader who lost more, is caught up within it. The readers' side fills the nones from the
// view's last completed record; a record it cannot complete (no earlier one, another length) is
// dropped whole.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/net/NetValue.h"

namespace engine {

class StreamDelta {
 public:
  static constexpr int WHOLE_INTERVAL = 10;

  // Owner's side: the record to send for `viewId`.
  std::vector<NetValue> Thin(int32_t viewId, const std::vector<NetValue>& values);
  // Readers' side: the whole record, or none when it cannot be completed.
  std::optional<std::vector<NetValue>> Fill(int32_t viewId, std::vector<NetValue> values);

  // The next record of every view goes whole (a reader has come who holds none).
  void SendWholeNext() { sent_.clear(); }
  void Forget(int32_t viewId);
  void Clear();

 private:
  struct Sent {
    std::vector<NetValue> last;    // as the readers decode them
    std::vector<NetValue> before;  // the record before that
    int records = 0;
  };
  std::unordered_map<int32_t, Sent> sent_;
  std::unordered_map<int32_t, std::vector<NetValue>> received_;
};

}  // namespace engine
