/*
 * Builds the online free ride into the city scene in one pass, the screen first and the world
 * second. The screen part lays a waiting notice, a count-down, a nickname card and a chat over the
 * standard mission panel; the world part places the mission, its start places and the volume that
 * starts it. The mission then holds the panel as its `ui`, so the panel has to exist before it.
 * Buttons are bound to the panel or the dialog while they are made, and the pop-up parts are
 * switched off once filled. Both halves carry a fixed network id of their own.
 */
#include "content/wiring/CityOnlineSetup.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "content/parts/UiParts.h"
#include "content/wiring/CityMissionsSetup.h"
#include "content/wiring/MarkerFitting.h"
#include "content/wiring/MissionVolume.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TouchEmulator.h"
#include "game/core/Points.h"
#include "game/interaction/GameKeys.h"
#include "game/missions/MissionTrigger.h"
#include "game/multiplayer/ChatMessageHolder.h"
#include "game/multiplayer/ChatRelay.h"
#include "game/multiplayer/EnterNicknameDialog.h"
#include "game/multiplayer/OnlineFreeRideUI.h"
#include "game/ui/TextLocalizableEntity.h"

namespace game {

namespace {

using content::Yaw;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

constexpr engine::Color PANEL_COLOR{0, 0, 0, 0.7f};
constexpr engine::Color FIELD_COLOR{1, 1, 1, 0.9f};
constexpr engine::Color START_RING_COLOR{0.2f, 0.8f, 1, 0.55f};
// The width of the street, two car lengths deep.
constexpr Vector3 START_SIZE{7, 3, 10};
constexpr float LANE_OFFSET = 1.75f;
// The start volume reaches 5 ahead of its centre (half of 10), so the first row at 14 leaves 9
// clear and no start place lies inside the volume.
constexpr float FIRST_ROW = 14;
constexpr float ROW_SPACING = 8;
// Below the pause menu, whose canvas is sorted at 10 in CitySetup.cpp, so the menu covers this
// panel.
constexpr int PANEL_SORTING_ORDER = 6;

GUIGroup& Group(SceneObject& object) {
  auto& group = object.AddComponent<GUIGroup>();
  group.fadeDuration = 0.2f;
  return group;
}

// Makes a caption from the text table. An empty `textId` marks a label whose words are set while
// the game runs, such as the chat lines and the counts.
engine::Text& Label(SceneObject& parent, std::string name, const engine::RectLayout& layout,
                    std::string_view textId, int size) {
  engine::Text& text = content::AddLabel(parent, std::move(name), layout, textId, "", size);
  // Captions lie over buttons and input fields, and as raycast targets they would take the touch
  // meant for what is beneath.
  text.raycastTarget = false;
  return text;
}

class Wiring {
 public:
  Wiring(engine::Scene& scene, const CityOnlineSetup::Options& options, const CityUiKit& ui)
      : scene_(scene), options_(options), ui_(ui) {}

  // Panel comes first because FreeRide copies `result_.panel` into the mission, which would
  // otherwise get null.
  CityOnlineSetup::Result Run() {
    result_.panel = &Panel();
    FreeRide();
    return result_;
  }

 private:
  // FillPanel must run before the rest: it supplies `mainUI`, which is reused here as `gameUI` and
  // is the parent of the players count and chat button in Chat.
  OnlineFreeRideUI& Panel() {
    SceneObject& root = ui_.canvas(scene_, "OnlineCanvas");
    root.GetComponent<engine::Canvas>()->sortingOrder = PANEL_SORTING_ORDER;
    auto& identity = root.AddComponent<engine::NetworkIdentity>();
    identity.SetSceneViewId(CityOnlineSetup::CHAT_VIEW_ID);
    auto& panel = root.AddComponent<OnlineFreeRideUI>();
    panel.relay = &root.AddComponent<ChatRelay>();
    CityMissionsSetup::FillPanel(ui_, root, panel, false);

    engine::Image& waiting =
        ui_.image(root, "PreloaderUI", ui_.anchored({0.5f, 1}, {420, 56}, {0, -110}), PANEL_COLOR);
    waiting.raycastTarget = false;
    panel.preloaderUI = &Group(waiting.Owner());
    Label(waiting.Owner(), "Waiting", engine::RectLayout::Stretch(), CityOnlineSetup::WAITING_TEXT,
          28);
    waiting.Owner().SetActive(false);

    engine::Image& count = ui_.image(root, "CountdownUI",
                                     ui_.anchored({0.5f, 0.5f}, {200, 120}, {0, 80}), {0, 0, 0, 0});
    count.raycastTarget = false;
    panel.countdownUI = &Group(count.Owner());
    panel.countdownText = &Label(count.Owner(), "Countdown", engine::RectLayout::Stretch(), "", 90);
    count.Owner().SetActive(false);

    // In play the running bar's Leave is the game's: it ends the free ride.
    panel.gameUI = panel.mainUI;
    // The button is looked up by its object name. If it is not found, or has no localized label,
    // the bar keeps the caption it already had and no error is raised.
    if (engine::Transform* leave = panel.mainUI->Owner().transform.Find("Leave")) {
      if (auto* label = leave->Owner().GetComponentInChildren<TextLocalizableEntity>(true)) {
        label->ID = std::string(CityOnlineSetup::LEAVE_TEXT);
      }
    }
    panel.nicknameDialog = &NicknameDialog(root, panel);
    Chat(root, panel);
    return panel;
  }

  // The players count and the chat button on the in-game bar; the chat panel at the right.
  void Chat(SceneObject& root, OnlineFreeRideUI& panel) {
    SceneObject& bar = panel.mainUI->Owner();
    // Anchored to the bar's right edge with a positive offset, so it extends outward past that
    // edge. The chat button below sits 120 further on, leaving 10 between two boxes 110 wide. As
    // children of the bar, both show and hide with it.
    engine::Image& count =
        ui_.image(bar, "Players", ui_.anchored({1, 0.5f}, {110, 52}, {70, 0}), PANEL_COLOR);
    count.raycastTarget = false;
    Label(count.Owner(), "Caption", ui_.anchored({0.5f, 1}, {110, 22}, {0, -12}),
          CityOnlineSetup::PLAYERS_TEXT, 16);
    panel.playersInRoomText =
        &Label(count.Owner(), "Count", ui_.anchored({0.5f, 0}, {110, 30}, {0, 16}), "", 24);
    engine::Button& open =
        ui_.button(bar, "ChatButton", ui_.anchored({1, 0.5f}, {110, 52}, {190, 0}),
                   CityOnlineSetup::CHAT_TEXT);
    open.onClick.AddPersistentListener(Ref<OnlineFreeRideUI>(&panel), &OnlineFreeRideUI::ShowChat);
    engine::Image& badge = ui_.image(open.Owner(), "NewMessagesUI",
                                     ui_.anchored({1, 1}, {40, 28}, {0, 0}), {0.9f, 0.1f, 0.1f, 1});
    badge.raycastTarget = false;
    panel.newMessagesUI = &Group(badge.Owner());
    panel.newMessagesText = &Label(badge.Owner(), "Count", engine::RectLayout::Stretch(), "", 18);
    badge.Owner().SetActive(false);

    engine::Image& chat =
        ui_.image(root, "ChatUI", ui_.anchored({1, 0.5f}, {440, 420}, {-240, 40}), PANEL_COLOR);
    panel.chatUI = &Group(chat.Owner());
    engine::Text& empty =
        Label(chat.Owner(), "EmptyChatUI", ui_.anchored({0.5f, 1}, {400, 40}, {0, -60}),
              CityOnlineSetup::CHAT_EMPTY_TEXT, 22);
    panel.emptyChatUI = &Group(empty.Owner());
    // Each row is 48 high and 52 below the one before: row 0 is at -34 and row 5 at -294, which
    // leaves the foot of the 420 high panel for the message field. The rows start switched off, so
    // an unused one shows no blank avatar. They are not handed to the panel one by one.
    for (int i = 0; i < CityOnlineSetup::CHAT_ROWS; ++i) {
      SceneObject& line = ui_.element(chat.Owner(), "ChatRow",
                                      ui_.anchored({0.5f, 1}, {420, 48}, {0, -34 - 52.0f * i}));
      auto& row = line.AddComponent<ChatMessageHolder>();
      row.avatar = &ui_.image(line, "Avatar", ui_.anchored({0, 0.5f}, {36, 36}, {22, 0}),
                              {0.8f, 0.8f, 0.85f, 1});
      row.avatar->raycastTarget = false;
      row.name = &Label(line, "Name", ui_.anchored({0, 1}, {200, 22}, {150, -12}), "", 18);
      row.message = &Label(line, "Message", ui_.anchored({0, 0}, {370, 26}, {230, 14}), "", 18);
      line.SetActive(false);
    }
    engine::Image& back = ui_.image(chat.Owner(), "MessageField",
                                    ui_.anchored({0.5f, 0}, {300, 44}, {-60, 34}), FIELD_COLOR);
    auto& field = back.Owner().AddComponent<engine::InputField>();
    engine::Text& text = Label(back.Owner(), "Text", engine::RectLayout::Stretch(), "", 20);
    text.color = {0.1f, 0.1f, 0.12f, 1};
    engine::Text& hint = Label(back.Owner(), "Hint", engine::RectLayout::Stretch(),
                               CityOnlineSetup::CHAT_HINT_TEXT, 18);
    hint.color = {0.4f, 0.4f, 0.45f, 1};
    field.textComponent = &text;
    field.placeholder = &hint;
    panel.messageField = &field;
    engine::Button& send =
        ui_.button(chat.Owner(), "Send", ui_.anchored({0.5f, 0}, {110, 44}, {150, 34}),
                   CityOnlineSetup::SEND_TEXT);
    send.onClick.AddPersistentListener(Ref<OnlineFreeRideUI>(&panel),
                                       &OnlineFreeRideUI::SendChatMessage);
    // Despite the name, this is the Send button inside the chat, not the "ChatButton" on the bar
    // that opens it.
    panel.chatButton = &send;
    ui_.button(chat.Owner(), "Close", ui_.anchored({1, 1}, {120, 44}, {-66, -28}),
               CityOnlineSetup::CLOSE_TEXT)
        .onClick.AddPersistentListener(Ref<OnlineFreeRideUI>(&panel), &OnlineFreeRideUI::HideChat);
    chat.Owner().SetActive(false);
  }

  // Takes the panel as its base type, which is all the dialog's `ui` needs. The same group goes to
  // two holders: the dialog gets it as `selfUI`, and the caller stores the returned reference in
  // the panel.
  GUIGroup& NicknameDialog(SceneObject& root, OnlineMissionUI& panel) {
    engine::Image& card = ui_.image(root, "EnterNicknameDialog",
                                    ui_.anchored({0.5f, 0}, {460, 190}, {0, 330}), PANEL_COLOR);
    GUIGroup& group = Group(card.Owner());
    Label(card.Owner(), "Title", ui_.anchored({0.5f, 1}, {440, 36}, {0, -26}),
          CityOnlineSetup::NICKNAME_TITLE_TEXT, 26);
    engine::Image& back = ui_.image(card.Owner(), "NicknameField",
                                    ui_.anchored({0.5f, 1}, {360, 48}, {0, -80}), FIELD_COLOR);
    auto& field = back.Owner().AddComponent<engine::InputField>();
    engine::Text& text = Label(back.Owner(), "Text", engine::RectLayout::Stretch(), "", 28);
    text.color = {0.1f, 0.1f, 0.12f, 1};
    engine::Text& hint = Label(back.Owner(), "Hint", engine::RectLayout::Stretch(),
                               CityOnlineSetup::NICKNAME_HINT_TEXT, 22);
    hint.color = {0.4f, 0.4f, 0.45f, 1};
    field.textComponent = &text;
    field.placeholder = &hint;
    field.SetCharacterLimit(EnterNicknameDialog::MAX_LENGTH);
    auto& dialog = card.Owner().AddComponent<EnterNicknameDialog>();
    dialog.ui = &panel;
    dialog.nicknameField = &field;
    dialog.selfUI = &group;
    ui_.button(card.Owner(), "OK", ui_.anchored({0.5f, 0}, {180, 52}, {-100, 36}),
               CityOnlineSetup::OK_TEXT)
        .onClick.AddPersistentListener(Ref<EnterNicknameDialog>(&dialog),
                                       &EnterNicknameDialog::EnterNickname);
    ui_.button(card.Owner(), "Cancel", ui_.anchored({0.5f, 0}, {180, 52}, {100, 36}),
               CityOnlineSetup::CANCEL_TEXT)
        .onClick.AddPersistentListener(Ref<EnterNicknameDialog>(&dialog),
                                       &EnterNicknameDialog::Cancel);
    card.Owner().SetActive(false);
    return group;
  }

  // The mission object stands at the start point and is turned by `yaw`. What follows is parented
  // to it and placed in local coordinates, so moving or turning the root carries the start places
  // and the volume with it.
  void FreeRide() {
    SceneObject& root = scene_.CreateObject(std::string(CityOnlineSetup::FREE_RIDE_ID));
    root.transform.SetPositionAndRotation(options_.start, Yaw(options_.yaw));
    auto& identity = root.AddComponent<engine::NetworkIdentity>();
    identity.SetSceneViewId(CityOnlineSetup::FREE_RIDE_VIEW_ID);
    auto& ride = root.AddComponent<OnlineFreeRide>();
    ride.missionID = std::string(CityOnlineSetup::FREE_RIDE_ID);
    ride.missionName = std::string(CityOnlineSetup::TITLE_TEXT);
    ride.type = Mission::Type::MAIN;
    ride.isOnlineMission = true;
    // A finished free ride never locks online play.
    ride.showAlways = true;
    ride.logs = true;
    ride.maxWailingTime = 180;
    ride.disconnectedTitleId = std::string(CityOnlineSetup::DISCONNECTED_TITLE_TEXT);
    ride.disconnectedMessageId = std::string(CityOnlineSetup::DISCONNECTED_TEXT);
    ride.popupTitleNoGame = std::string(CityOnlineSetup::NO_GAME_TITLE_TEXT);
    ride.popupMessageNoGame = std::string(CityOnlineSetup::NO_GAME_TEXT);
    // What blocks a start place is set apart from what may start the ride: this mask is for the
    // former, `playerCar` on the start volume for the latter.
    ride.spawnTriggerMask = options_.cars;
    ride.ui = result_.panel;
    result_.freeRide = &ride;

    SceneObject& grid = scene_.CreateObject("SpawnPoints", &root.transform);
    auto& places = grid.AddComponent<SpawnPoints>();
    // Two places to a row: i % 2 picks the side and i / 2, an integer division, the row. Place 0
    // is at x 1.75, z 14; place 5 is at x -1.75, z 14 + 2 * 8 = 30; the last, place 7, is at z 38.
    for (int i = 0; i < CityOnlineSetup::PLACES; ++i) {
      const float x = (i % 2 == 0 ? 1 : -1) * LANE_OFFSET;
      const float z = FIRST_ROW + static_cast<float>(i / 2) * ROW_SPACING;
      SceneObject& place = content::AddPart(grid, "StartPlace", {x, 0.1f, z});
      // The free ride senses the cars on it with a trigger volume of its own.
      place.SetLayer(options_.missionZoneLayer);
      places.points.emplace_back(&place);
    }
    ride.spawn = &places;

    SceneObject& start = scene_.CreateObject("StartVolume", &root.transform);
    start.SetLayer(options_.missionZoneLayer);
    // Half the height up (1.5), so the volume stands on the street instead of being half buried.
    start.transform.SetLocalPosition({0, START_SIZE.y / 2, 0});
    // Cars only: a player on foot would get a networked car with no driving controls.
    content::AddMissionVolume(start, START_SIZE, MissionTriggerType::START, options_.playerCar,
                              START_RING_COLOR);
    MarkerFitting::FitMarker(content::AddPart(start, "Marker", {0, 2, 0}),
                             CityOnlineSetup::TITLE_TEXT);
  }

  engine::Scene& scene_;
  const CityOnlineSetup::Options& options_;
  const CityUiKit& ui_;
  CityOnlineSetup::Result result_;
};

}  // namespace

CityOnlineSetup::Result CityOnlineSetup::Wire(engine::Scene& scene, const Options& options,
                                              const CityUiKit& ui) {
  return Wiring(scene, options, ui).Run();
}

}  // namespace game
