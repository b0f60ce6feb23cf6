// The typed reads of room and player properties: defaults when absent, defaults (logged once)
// when another client wrote a value of the wrong type or range, and the tuning text in pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/PhotonMatchmakerBehaviour.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::NetValue;
using engine::PropertyTable;

// Wraps the table in a player state the way another client's properties would arrive. The player
// made here is not the local one, which the test of saving a foreign player depends on.
PhotonPlayerHolder Remote(const PropertyTable& properties) {
  auto state = std::make_shared<engine::PlayerState>();
  state->actor = 7;
  state->properties = properties;
  return PhotonPlayerHolder::With(engine::NetworkPlayer(state));
}

TEST(PlayerHolderTest, AbsentPropertiesReadAsTheDefaults) {
  PhotonPlayerHolder h = Remote({});
  EXPECT_EQ(h.carId, "");
  EXPECT_EQ(h.nickname, "Blaster!");
  EXPECT_EQ(h.googlePlayId, "");
  EXPECT_EQ(h.passedDistance, 0);
  EXPECT_EQ(h.tuningState, "");
}

TEST(PlayerHolderTest, MalformedPeerValuesReadAsTheDefaults) {
  engine::LogCapture log;
  struct Case {
    const char* key;
    NetValue value;
  };
  // Each row is read alone, with the other properties absent. The 500-byte nickname and the NaN
  // and infinite distances have an accepted type and are refused for length or value.
  const Case cases[] = {
      {"nickname", NetValue(int32_t{5})},
      {"nickname", NetValue(std::string(500, 'n'))},
      {"player_car", NetValue(1.5f)},
      {"passed_distance", NetValue("far")},
      {"passed_distance", NetValue(std::numeric_limits<float>::quiet_NaN())},
      {"passed_distance", NetValue(std::numeric_limits<float>::infinity())},
      {"gp_id", NetValue(true)},
  };
  for (const Case& c : cases) {
    PhotonPlayerHolder h = Remote({{c.key, c.value}});
    EXPECT_EQ(h.nickname, "Blaster!") << c.key;
    EXPECT_EQ(h.carId, "") << c.key;
    EXPECT_EQ(h.passedDistance, 0) << c.key;
    EXPECT_EQ(h.googlePlayId, "") << c.key;
  }
  // The capture spans the whole loop, so a warning from a single row is enough to satisfy this.
  EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "reads as the default"));
  // Valid text is kept, invalid UTF-8 is repaired.
  EXPECT_EQ(Remote({{"nickname", NetValue("Bee")}}).nickname, "Bee");
  // The byte FF cannot occur in UTF-8, so it becomes U+FFFD, whose encoding is EF BF BD. The valid
  // B in front of it is kept, and the nickname does not fall back to the default.
  EXPECT_EQ(Remote({{"nickname", NetValue(std::string("B\xff"))}}).nickname, "B\xEF\xBF\xBD");
  EXPECT_EQ(Remote({{"passed_distance", NetValue(12.5f)}}).passedDistance, 12.5f);
}

TEST(PlayerHolderTest, TuningPiecesJoinUpToTheFirstMissingOrMalformedPiece) {
  PhotonPlayerHolder h = Remote({{"tuning_state_part0", NetValue("ab")},
                                 {"tuning_state_part1", NetValue("cd")},
                                 {"tuning_state_part3", NetValue("zz")}});
  // Piece 2 is absent, so joining stops after "abcd" and the "zz" in piece 3 is left out.
  EXPECT_EQ(h.tuningState, "abcd");
  EXPECT_EQ(Remote({{"tuning_state_part1", NetValue("cd")}}).tuningState, "");
  // A piece of the wrong type ends the text just as a gap does, so the sound "ef" behind it is not
  // joined.
  EXPECT_EQ(Remote({{"tuning_state_part0", NetValue("ab")},
                    {"tuning_state_part1", NetValue(int32_t{3})},
                    {"tuning_state_part2", NetValue("ef")}})
                .tuningState,
            "ab");
  // Each piece is one byte, so the length of the joined text equals the number of pieces read. The
  // hundred offered pieces must stop at the cap, which bounds what another client can make the
  // reader gather.
  PropertyTable many;
  for (int i = 0; i < 100; ++i) {
    many.Set(PhotonPlayerHolder::TuningPieceKey(i), NetValue("x"));
  }
  EXPECT_EQ(Remote(many).tuningState.size(), size_t(PhotonPlayerHolder::MAX_TUNING_PIECES));
}

TEST(PlayerHolderTest, TuningTextIsCutIntoPiecesOf255BytesOnCodePoints) {
  PhotonPlayerHolder h;
  struct Case {
    size_t length;
    size_t pieces;
    size_t last;
  };
  // 511 bytes split as 255 + 255 + 1, while 510 fills two pieces exactly and must not leave an
  // empty third one. Empty text gives no pieces.
  for (Case c : {Case{0, 0, 0}, Case{510, 2, 255}, Case{511, 3, 1}, Case{255, 1, 255}}) {
    h.tuningState = std::string(c.length, 'a');
    auto pieces = h.SaveTuningState();
    ASSERT_EQ(pieces.size(), c.pieces) << c.length;
    // With no pieces the last index would be -1, so there is no key to look up.
    if (c.pieces) {
      EXPECT_EQ(pieces[PhotonPlayerHolder::TuningPieceKey(int(c.pieces) - 1)].size(), c.last);
    }
  }
  // A two-byte letter straddling byte 255 moves whole into the next piece.
  h.tuningState = std::string(254, 'a') + "\xC3\xA9" + "b";
  auto pieces = h.SaveTuningState();
  ASSERT_EQ(pieces.size(), 2u);
  // The 254 letters leave one free byte and the accented letter needs two, so piece 0 ends short
  // of its limit and piece 1 holds three bytes.
  EXPECT_EQ(pieces["tuning_state_part0"].size(), 254u);
  // The literal is split because a hex escape takes as many hex digits as follow it, and "b" is
  // one.
  EXPECT_EQ(pieces["tuning_state_part1"],
            "\xC3\xA9"
            "b");
}

TEST(PlayerHolderTest, SavingTheLocalPlayerOfflineKeepsThePropertiesAndDropsStalePieces) {
  engine::testing::HeadlessWorld world;
  PhotonPlayerHolder* local = PhotonMatchmakerBehaviour::CurrentPlayer();
  ASSERT_NE(local, nullptr);
  local->nickname = "Ann";
  // 600 bytes make pieces of 255, 255 and 90, so the first save writes part0 to part2.
  local->tuningState = std::string(600, 't');
  local->Save();
  // Kept by reference so that the checks after the second Save see the same table as it changes.
  const PropertyTable& props = engine::NetworkService::Current().LocalPlayer().CustomProperties();
  EXPECT_EQ(props.GetText("nickname"), "Ann");
  EXPECT_TRUE(props.Has("tuning_state_part2"));
  EXPECT_FALSE(props.Has("gp_id"));
  // Five bytes need part0 alone. If part1 and part2 stayed behind, a reader would join them on and
  // get "short" followed by 345 old letters.
  local->tuningState = "short";
  local->Save();
  EXPECT_FALSE(props.Has("tuning_state_part1"));
  EXPECT_FALSE(props.Has("tuning_state_part2"));
  // A new holder rebuilds the text from the stored pieces, so this does not merely read back the
  // field set above.
  EXPECT_EQ(PhotonPlayerHolder::With(engine::NetworkService::Current().LocalPlayer()).TuningState(),
            "short");
  EXPECT_EQ(PhotonMatchmakerBehaviour::CurrentPlayer(), local) << "one holder for the process";
}

TEST(PlayerHolderTest, SavingAPlayerThatIsNotLocalLogsAndWritesNothing) {
  engine::testing::HeadlessWorld world;
  engine::LogCapture log;
  PhotonPlayerHolder h = Remote({});
  h.nickname = "Mallory";
  h.Save();
  EXPECT_TRUE(log.Contains("Player properties not saved: no local player"));
  // A refused save must not fall through to the local player's own table. The check needs that
  // table to start without a nickname, although an earlier test saves one.
  EXPECT_FALSE(engine::NetworkService::Current().LocalPlayer().CustomProperties().Has("nickname"));
}

TEST(RoomHolderTest, RoomTypeAndMapOfTheWrongTypeOrRangeReadAsDefaults) {
  EXPECT_EQ(RoomTypeName(RoomType::LAP_RACE), "LAP_RACE");
  // A value without a name prints as its number, so a log line still shows what was received.
  EXPECT_EQ(RoomTypeName(static_cast<RoomType>(99)), "99");
  EXPECT_EQ(RoomTypeFromInt(99), RoomType::UNDEFINED);
  EXPECT_EQ(RoomTypeFromInt(-1), RoomType::UNDEFINED);
  struct Case {
    engine::NetValue type;
    RoomType expected;
  };
  // Only the integer 3 gives LAP_RACE. The text "3" and the float 3.0 are not converted, and 99
  // and -1 are integers outside the enum.
  for (const Case& c : {Case{engine::NetValue(int32_t{3}), RoomType::LAP_RACE},
                        Case{engine::NetValue(int32_t{99}), RoomType::UNDEFINED},
                        Case{engine::NetValue(int32_t{-1}), RoomType::UNDEFINED},
                        Case{engine::NetValue("3"), RoomType::UNDEFINED},
                        Case{engine::NetValue(3.0f), RoomType::UNDEFINED}}) {
    EXPECT_EQ(PhotonRoomHolder::TypeOf({{"room_type", c.type}}), c.expected) << c.type.ToString();
  }
  EXPECT_EQ(PhotonRoomHolder::MapOf({{"room_map", engine::NetValue("ring")}}), "ring");
  EXPECT_EQ(PhotonRoomHolder::MapOf({{"room_map", engine::NetValue(int32_t{1})}}), "map_undefined");
  EXPECT_EQ(PhotonRoomHolder::MapOf({{"room_map", engine::NetValue(std::string(100, 'm'))}}),
            "map_undefined");
  // A holder may have no room behind it. Its getters then answer with the same defaults as
  // malformed properties, and it does not count as full.
  PhotonRoomHolder none = PhotonRoomHolder::With(nullptr);
  EXPECT_EQ(none.Type(), RoomType::UNDEFINED);
  EXPECT_EQ(none.Map(), "map_undefined");
  EXPECT_FALSE(none.Full());
  EXPECT_EQ(none.ToString(), "PhotonRoom=null, Type=UNDEFINED, Map=map_undefined");
}

TEST(PeerTextTest, LogTextEscapesControlCharacters) {
  EXPECT_EQ(PeerText::ForLog("a\nb\r\tc\x01\x7f"), "a\\nb\\r\\tc\\x01\\x7f");
  // The text is four bytes long and the limit is three. The second letter would end at byte 4, so
  // the cut moves back to byte 2 and does not split it.
  EXPECT_EQ(PeerText::Clean("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9");
}

}  // namespace
}  // namespace game
