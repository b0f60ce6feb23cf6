/*
 * Keeps a money balance as encoded text in the preference store and sends changes of amount
 * through one path. Both GetMoney overloads, AddMoney and GetAll end in Change, which reads the
 * stored text anew, adds, clamps and hands the result to Store. Store touches mMoney only after
 * the write went through, so a refused write leaves the old state. Listeners are told after the
 * write, the balance text first and the amount second.
 */
#include "game/persistence/PlayerMoney.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/HashedKey.h"

namespace game {

const std::string& PlayerMoney::PrefsTag() {
  static const std::string tag = HashedKey(LOGICAL_KEY);
  return tag;
}

std::string PlayerMoney::Encode(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // Lowest byte first whatever the host's byte order: 300 (0x12C) becomes 2C 01 00 00.
  const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                     static_cast<uint8_t>(bits >> 16),
                                     static_cast<uint8_t>(bits >> 24)};
  return engine::Base64Encode(bytes);
}

std::optional<int32_t> PlayerMoney::Decode(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = engine::Base64Decode(text);
  if (!bytes || bytes->size() != 4) {
    return std::nullopt;
  }
  const std::vector<uint8_t>& b = *bytes;
  // Each byte is widened to unsigned before its shift, because a plain int shifted by 24 could run
  // into the sign bit.
  const uint32_t bits = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return static_cast<int32_t>(bits);
}

std::string PlayerMoney::ReadStored() const {
  auto store = engine::Prefs::Current();
  if (!store->HasKey(PrefsTag())) {
    // While mDefaultMoney is still empty, as before OnEnabled has run, the default is encoded on
    // the spot.
    return mDefaultMoney.empty() ? Encode(defaultMoney) : mDefaultMoney;
  }
  // A value of another kind reads as "", which is damaged like any other unreadable text.
  return store->GetString(PrefsTag(), "");
}

int32_t PlayerMoney::DecodeOrDefault(const std::string& text) {
  if (std::optional<int32_t> value = Decode(text)) {
    return *value;
  }
  // Only the last damaged text is remembered, so a different one is logged again. The optional
  // starts absent, which lets even an empty text be reported once.
  if (text == reportedDamage_) {
    return defaultMoney;
  }
  reportedDamage_ = text;
  engine::Log::Warning(engine::Format(
      "PlayerMoney: the balance stored under {0} (\"{1}\") is not Base64 of four bytes; reading "
      "the default balance {2}",
      PrefsTag(), text, defaultMoney));
  return defaultMoney;
}

int32_t PlayerMoney::Money() {
  mMoney = ReadStored();
  return DecodeOrDefault(mMoney);
}

bool PlayerMoney::SetMoney(int32_t value) {
  return Store(value, nullptr);
}

bool PlayerMoney::Store(int32_t value, const engine::PrefsBatch* record) {
  std::string encoded = Encode(value);
  try {
    if (record) {
      // `record` is const, so the balance joins a copy of it and one Apply commits both.
      engine::PrefsBatch batch = *record;
      engine::Prefs::Current()->Apply(batch.SetString(PrefsTag(), encoded));
    } else {
      engine::Prefs::Current()->SetString(PrefsTag(), encoded);
    }
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error(engine::Format("PlayerMoney: could not store the balance {0} under {1}: {2}",
                                      value, PrefsTag(), e.what()));
    return false;
  }
  mMoney = std::move(encoded);
  return true;
}

void PlayerMoney::LoadMoney() {
  mMoney = ReadStored();
  if (engine::Prefs::Current()->HasKey(PrefsTag())) {
    // Only a readable balance is rewritten canonically; a damaged one stays as it was until the
    // next real change, so nothing stored is overwritten by a guess.
    if (std::optional<int32_t> value = Decode(mMoney)) {
      SetMoney(*value);
    } else {
      // Called for its warning alone; UpdateMoney below reads the same text again without a second
      // log line.
      DecodeOrDefault(mMoney);
    }
  }
  UpdateMoney();
}

bool PlayerMoney::TryToGetMoney(int32_t value) {
  if (logs) {
    engine::Log::Info(engine::Format("Try to get money {0}", value));
  }
  return Money() >= value;
}

bool PlayerMoney::GetMoney(int32_t value) {
  if (!TryToGetMoney(value)) {
    return false;
  }
  // With a balance of 100 and a value of 30, listeners get "70" and then -30.
  return Change(-value, true, nullptr);
}

bool PlayerMoney::GetMoney(int32_t value, const engine::PrefsBatch& record) {
  if (!TryToGetMoney(value)) {
    return false;
  }
  return Change(-value, true, &record);
}

bool PlayerMoney::AddMoney(int32_t amount, bool sound) {
  return Change(amount, sound, nullptr);
}

bool PlayerMoney::Change(int32_t amount, bool sound, const engine::PrefsBatch* record) {
  if (logs) {
    engine::Log::Info(engine::Format("Add money {0}", amount));
  }
  // A zero change has nothing to store, unless a record comes with it: those writes must still be
  // committed.
  if (amount == 0 && !record) {
    return true;
  }
  // Added in 64 bits so the sum cannot overflow before the clamp: 2147483600 + 100 is stored as
  // 2147483647.
  const int64_t sum = int64_t{Money()} + int64_t{amount};
  const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  if (!Store(clamped, record)) {
    return false;
  }
  UpdateMoney();
  if (amount == 0) {
    return true;
  }
  onMoneyChanged.Invoke(amount);
  if (sound && withSound && source) {
    source->Play();
  }
  return true;
}

void PlayerMoney::GetAll() {
  // Widened before the negation, since the lowest int32 has no positive counterpart. A balance of
  // 250 gives -250, and one of -40 gives 40.
  const int64_t balance = Money();
  const auto amount = static_cast<int32_t>(std::clamp<int64_t>(
      -balance, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  AddMoney(amount, false);
}

void PlayerMoney::UpdateMoney() {
  const int32_t balance = Money();
  if (logs) {
    engine::Log::Info(engine::Format("Update money {0}", balance));
  }
  onMoneyUpdate.Invoke(engine::ToInvariantString(balance));
}

void PlayerMoney::OnEnabled() {
  // Must come before LoadMoney, which falls back to this text when nothing is stored.
  mDefaultMoney = Encode(defaultMoney);
  source = Owner().GetComponent<engine::AudioSource>();
  if (!source && withSound) {
    auto& added = Owner().AddComponent<engine::AudioSource>();
    added.playOnAwake = false;
    source = &added;
  }
  LoadMoney();
}

}  // namespace game
