// The player's wallet: one balance kept only in the preference store, as Base64 of its four
// little-endian bytes under the hashed key of "player_money"; every read decodes the stored text
// again. GetMoney is the guarded spend (never below zero, refused quietly); AddMoney is the
// unbounded reward, saturating at the 32-bit limits. A change the store refuses changes nothing
// and raises nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/prefs/PrefsBatch.h"

namespace game {

class PlayerMoney final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(PlayerMoney)

  static constexpr std::string_view LOGICAL_KEY = "player_money";
  // The hashed key of "player_money", as decimal text.
  static const std::string& PrefsTag();

  int32_t defaultMoney = 0;
  bool withSound = true;
  // The new balance as decimal text, after every change and on load.
  engine::Event<std::string> onMoneyUpdate;
  // The amount of every non-zero change (negative for spending).
  engine::Event<int> onMoneyChanged;
  bool logs = false;
  std::string mDefaultMoney;
  std::string mMoney;
  engine::Ref<engine::AudioSource> source;

  // The stored balance; `defaultMoney` when nothing (or nothing readable) is stored.
  int32_t Money();
  // Stores `value`; false (logged, nothing changed) when the store refuses.
  bool SetMoney(int32_t value);

  void LoadMoney();
  // Whether the balance covers `value`; changes nothing.
  bool TryToGetMoney(int32_t value);
  // Takes `value` when the balance covers it; false, with nothing changed or raised, when it does
  // not or when the store refuses the new balance.
  bool GetMoney(int32_t value);
  // As GetMoney, with the writes of `record` (what the money buys) committed in the same store
  // transaction as the new balance: both are stored, or (logged) neither is.
  bool GetMoney(int32_t value, const engine::PrefsBatch& record);
  void AddMoney(int32_t value) { AddMoney(value, true); }
  // False when the store refused the new balance (then nothing is raised or played).
  bool AddMoney(int32_t amount, bool sound);
  // Leaves a balance of 0, without sound.
  void GetAll();
  void UpdateMoney();

  static std::string Encode(int32_t value);
  // Absent for a text that is not Base64 of exactly four bytes.
  static std::optional<int32_t> Decode(std::string_view text);

 protected:
  void OnEnabled() override;

 private:
  // Stores `value` with the writes of `record` (if any) in one transaction.
  bool Store(int32_t value, const engine::PrefsBatch* record);
  bool Change(int32_t amount, bool sound, const engine::PrefsBatch* record);
  // The stored text, or `mDefaultMoney` when nothing is stored.
  std::string ReadStored() const;
  // Logs a damaged text once, not on every read of it.
  int32_t DecodeOrDefault(const std::string& text);

  std::optional<std::string> reportedDamage_;
};

}  // namespace game
