/*
 * Builds the race in the city scene: first its screen, with the lap figures, the racer list and an
 * exit button on each result card, then the mission with its route, start grid, checkpoints and
 * start volume. The exit buttons are made before the race exists, so they wait in a shared list
 * until the race is there to bind them to. The route drives the rest: its points go to the route
 * container in order, and the checkpoints are picked from them. A route too short to have a
 * direction wires nothing.
 */
#include "content/wiring/CityRaceSetup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/parts/PartBuilder.h"
#include "content/parts/UiParts.h"
#include "content/scenes/CityNavigation.h"
#include "content/wiring/CityMissionsSetup.h"
#include "content/wiring/MarkerFitting.h"
#include "content/wiring/MissionVolume.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchEmulator.h"
#include "game/core/Points.h"
#include "game/interaction/GameKeys.h"
#include "game/missions/MissionTrigger.h"
#include "kits/vehicle/RouteContainer.h"

namespace game {

namespace {

using content::Yaw;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

constexpr engine::Color PANEL_COLOR{0, 0, 0, 0.7f};
constexpr engine::Color START_RING_COLOR{1, 0.85f, 0.1f, 0.55f};
constexpr engine::Color ARROW_COLOR{1, 0.8f, 0.1f, 0.6f};
constexpr engine::Color FLAG_COLOR{1, 1, 1, 0.75f};
// Across the whole carriageway, a car length deep.
constexpr Vector3 CHECKPOINT_SIZE{14, 5, 2};
constexpr Vector3 START_SIZE{10, 3, 16};
// Start places: both lanes, two rows ahead of the start line, beyond the pass distance of the
// last route point, so no car has a lap before the start.
constexpr float LANE_SPACING = -3.75f;
constexpr float FRONT_ROW = 10;
constexpr float ROW_SPACING = 6;
constexpr int PANEL_SORTING_ORDER = 6;

// Heading in degrees, measured from +z towards +x and ignoring height, hence x before z in atan2:
// a step along +z gives 0, along +x 90, along -x -90. Two equal points give 0.
float YawAlong(Vector3 from, Vector3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::RAD2DEG;
}

class Wiring {
 public:
  Wiring(engine::Scene& scene, const CityRaceSetup::Options& options, const CityUiKit& ui)
      : scene_(scene), options_(options), ui_(ui) {}

  CityRaceSetup::Result Run() {
    // Returns null for both pointers and creates nothing, so the caller has to check before using
    // them. One point has no direction to drive in.
    if (options_.route.size() < 2) {
      return {};
    }
    result_.panel = &Panel();
    Race();
    return result_;
  }

 private:
  engine::Text& Label(SceneObject& parent, std::string name, const engine::RectLayout& layout,
                      std::string_view textId, int size) {
    engine::Text& text = content::AddLabel(parent, std::move(name), layout, textId, "", size);
    text.raycastTarget = false;
    return text;
  }

  RaceUI& Panel() {
    SceneObject& root = ui_.canvas(scene_, "RaceCanvas");
    root.GetComponent<engine::Canvas>()->sortingOrder = PANEL_SORTING_ORDER;
    auto& panel = root.AddComponent<RaceUI>();
    CityMissionsSetup::FillPanel(ui_, root, panel, true);

    engine::Image& count = ui_.image(root, "CountdownUI",
                                     ui_.anchored({0.5f, 0.5f}, {200, 120}, {0, 80}), {0, 0, 0, 0});
    count.raycastTarget = false;
    panel.countdownUI = &count.Owner().AddComponent<GUIGroup>();
    panel.countdownUI->fadeDuration = 0.2f;
    panel.countdownText = &Label(count.Owner(), "Countdown", engine::RectLayout::Stretch(), "", 90);
    count.Owner().SetActive(false);

    // The mission clock is not a race's: the lap panel shows the time.
    panel.timerUI = nullptr;
    engine::Image& lap =
        ui_.image(root, "GameUI", ui_.anchored({0.5f, 1}, {360, 120}, {0, -65}), PANEL_COLOR);
    lap.raycastTarget = false;
    panel.gameUI = &lap.Owner().AddComponent<GUIGroup>();
    panel.timer =
        &Label(lap.Owner(), "LapTimer", ui_.anchored({0.5f, 1}, {120, 44}, {-30, -26}), "", 36);
    panel.timerMillsText =
        &Label(lap.Owner(), "LapMills", ui_.anchored({0.5f, 1}, {80, 44}, {60, -26}), "", 26);
    Label(lap.Owner(), "BestLapCaption", ui_.anchored({0.5f, 0}, {140, 30}, {-90, 50}),
          CityRaceSetup::BEST_LAP_TEXT, 20);
    panel.bestLapText =
        &Label(lap.Owner(), "BestLap", ui_.anchored({0.5f, 0}, {80, 30}, {20, 50}), "", 22);
    panel.bestLapMillsText =
        &Label(lap.Owner(), "BestLapMills", ui_.anchored({0.5f, 0}, {60, 30}, {85, 50}), "", 18);
    Label(lap.Owner(), "LapCaption", ui_.anchored({0.5f, 0}, {80, 30}, {-130, 18}),
          CityRaceSetup::LAP_TEXT, 20);
    panel.lapText =
        &Label(lap.Owner(), "Lap", ui_.anchored({0.5f, 0}, {80, 30}, {-60, 18}), "", 22);
    Label(lap.Owner(), "PlaceCaption", ui_.anchored({0.5f, 0}, {80, 30}, {40, 18}),
          CityRaceSetup::PLACE_TEXT, 20);
    panel.placeText =
        &Label(lap.Owner(), "Place", ui_.anchored({0.5f, 0}, {60, 30}, {110, 18}), "", 22);
    Rows(lap.Owner());
    lap.Owner().SetActive(false);

    // Both cards need a way out, so each gets a button of its own. The groups are used without a
    // check, so FillPanel must have set them. The click is bound later, in Race.
    for (GUIGroup* card : {panel.finishUI.Get(), panel.failUI.Get()}) {
      exits_.push_back(&ui_.button(card->Owner(), "ExitRace",
                                   ui_.anchored({0.5f, 0}, {220, 50}, {0, -30}),
                                   CityRaceSetup::EXIT_TEXT));
      exits_.back()->Owner().AddComponent<engine::TouchEmulator>().action =
          std::string(GameKeys::MISSION_LEAVE);
    }
    return panel;
  }

  // The racer list down the left side: place, name and the gap to the player.
  void Rows(SceneObject& lapPanel) {
    SceneObject& list =
        ui_.element(lapPanel, "Racers", ui_.anchored({0.5f, 1}, {260, 320}, {-480, -120}));
    // Rows are 34 high and 38 apart: row 0 is at -20 and row 7 at -286. A ninth would be at -324,
    // past the end of the 320 high list, so raising ROWS means a taller list.
    for (int i = 0; i < CityRaceSetup::ROWS; ++i) {
      engine::Image& back = ui_.image(
          list, "Racer", ui_.anchored({0.5f, 1}, {250, 34}, {0, -20 - 38.0f * i}), PANEL_COLOR);
      back.raycastTarget = false;
      auto& row = back.Owner().AddComponent<PlayerUI>();
      row.group = &back.Owner().AddComponent<engine::CanvasGroup>();
      row.number =
          &Label(back.Owner(), "Number", ui_.anchored({0, 0.5f}, {30, 30}, {20, 0}), "", 20);
      row.name = &Label(back.Owner(), "Name", ui_.anchored({0, 0.5f}, {120, 30}, {100, 0}), "", 20);
      row.distance =
          &Label(back.Owner(), "Distance", ui_.anchored({1, 0.5f}, {80, 30}, {-45, 0}), "", 18);
      back.Owner().SetActive(false);
    }
  }

  void Race() {
    const std::vector<Vector3>& route = options_.route;
    SceneObject& root = scene_.CreateObject(std::string(CityRaceSetup::RACE_ID));
    root.transform.SetPositionAndRotation(options_.grid, Yaw(options_.gridYaw));
    auto& race = root.AddComponent<SinglePlayerRace>();
    race.missionID = std::string(CityRaceSetup::RACE_ID);
    race.missionName = std::string(CityRaceSetup::TITLE_TEXT);
    race.type = Mission::Type::MAIN;
    race.logs = true;
    race.reward = CityRaceSetup::REWARD;
    // The race ends when its lap count exceeds this value, so it is one less than the laps to
    // drive: 1 gives 0, and 3 would give 2.
    race.laps = CityRaceSetup::LAPS - 1;
    race.lockMinutesAfterComplete = 1;
    race.obstacle = options_.obstacle;
    // The computer cars keep to the roads (crossings lie on them).
    race.navigationAreaMask =
        static_cast<int>(engine::NavArea::Mask(content::CityNavigation::ROAD_AREA) |
                         engine::NavArea::Mask(content::CityNavigation::CROSSING_AREA));
    race.ui = result_.panel;
    result_.race = &race;
    for (engine::Button* exit : exits_) {
      exit->onClick.AddPersistentListener(Ref<BaseRace>(&race), &BaseRace::OnRaceExit);
    }

    SceneObject& routeObject = scene_.CreateObject("Route", &root.transform);
    auto& container = routeObject.AddComponent<kits::RouteContainer>();
    container.passDistance = CityRaceSetup::PASS_DISTANCE;
    for (const Vector3& p : route) {
      container.AddPoint(p);
    }

    SceneObject& grid = scene_.CreateObject("SpawnPoints", &root.transform);
    auto& places = grid.AddComponent<SpawnPoints>();
    // Front row first, and in each row the route's own lane before the other. In local x and z the
    // places are (0, 10), (-3.75, 10), (0, 4) and (-3.75, 4); the grid's yaw turns them into the
    // driving direction.
    for (int row = 0; row < 2; ++row) {
      for (int lane = 0; lane < 2; ++lane) {
        SceneObject& place = content::AddPart(
            grid, "StartPlace", {lane * LANE_SPACING, 0.6f, FRONT_ROW - row * ROW_SPACING});
        places.points.emplace_back(&place);
      }
    }

    // Checkpoints spread along the loop; the last one stands on the last route point, the line.
    size_t n = route.size();
    // Picks points at even steps by index, not by distance. With 40 points the eight checkpoints
    // take 5, 10, 15, 20, 25, 30, 35 and, as 40 is past the end, 39. A route of fewer than eight
    // points repeats some: with 5 points, checkpoints 2 and 3 both land on point 1.
    for (int i = 1; i <= CityRaceSetup::CHECKPOINTS; ++i) {
      size_t at = std::min(n - 1, i * n / CityRaceSetup::CHECKPOINTS);
      if (i == CityRaceSetup::CHECKPOINTS) {
        at = n - 1;
      }
      // Faces along the stretch leading into the point. Adding n - 1 and taking the remainder
      // steps back one without going below zero in an unsigned index: for point 0 of 40 it gives
      // 39, the last point of the closed loop.
      Checkpoint(root, route[at], YawAlong(route[(at + n - 1) % n], route[at]), i);
    }

    SceneObject& start = scene_.CreateObject("StartVolume", &root.transform);
    start.SetLayer(options_.missionZoneLayer);
    // Centred between the two lanes (x -1.875) and the two rows (z 7). At 16 deep it reaches from
    // z -1 to 15 and so covers both rows. The offset is turned by the grid's yaw before it is
    // added, because this is a world position.
    start.transform.SetPositionAndRotation(
        options_.grid + Yaw(options_.gridYaw) * Vector3{LANE_SPACING / 2, START_SIZE.y / 2,
                                                        FRONT_ROW - ROW_SPACING / 2},
        Yaw(options_.gridYaw));
    content::AddMissionVolume(start, START_SIZE, MissionTriggerType::START, options_.playerCar,
                              START_RING_COLOR);
    MarkerFitting::FitMarker(content::AddPart(start, "Marker", {0, 2, 0}),
                             CityRaceSetup::TITLE_TEXT);
  }

  // One trigger box across the road. `at` is a point on the road, so the box is raised by half its
  // height, 2.5, to stand on it. The index only goes into the object's name.
  void Checkpoint(SceneObject& root, Vector3 at, float yaw, int index) {
    SceneObject& object =
        scene_.CreateObject("Checkpoint" + std::to_string(index), &root.transform);
    object.SetLayer(options_.missionZoneLayer);
    object.transform.SetPositionAndRotation(at + Vector3{0, CHECKPOINT_SIZE.y / 2, 0}, Yaw(yaw));
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(CHECKPOINT_SIZE);
    auto& waypoint = object.AddComponent<RaceWaypoint>();
    SceneObject& arrow = content::AddPart(object, "Arrow", {});
    // The offset of 2.48 is 0.02 short of the box's half height, which keeps the mark just off the
    // road surface instead of level with it.
    content::AddFloorMark(arrow, {CHECKPOINT_SIZE.x, CHECKPOINT_SIZE.z}, ARROW_COLOR,
                          CHECKPOINT_SIZE.y / 2 - 0.02f);
    SceneObject& flag = content::AddPart(object, "Finish", {});
    content::AddFloorMark(flag, {CHECKPOINT_SIZE.x, CHECKPOINT_SIZE.z}, FLAG_COLOR,
                          CHECKPOINT_SIZE.y / 2 - 0.02f);
    waypoint.arrow = &arrow;
    waypoint.finish = &flag;
    object.SetActive(false);
  }

  engine::Scene& scene_;
  const CityRaceSetup::Options& options_;
  const CityUiKit& ui_;
  std::vector<engine::Button*> exits_;
  CityRaceSetup::Result result_;
};

}  // namespace

CityRaceSetup::Result CityRaceSetup::Wire(engine::Scene& scene, const Options& options,
                                          const CityUiKit& ui) {
  return Wiring(scene, options, ui).Run();
}

}  // namespace game
