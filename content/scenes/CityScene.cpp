/*
 * Turns a CityLayout into scene objects. A Builder runs once through fixed steps that gather boxes
 * and shapes into mesh batches, so large parts of the city become a few merged meshes instead of
 * one object per piece. Colliders, water volumes, place markers, lights and the sun are added
 * beside them, with the later steps using lights and groups made by the earlier ones. When the
 * Builder is done, the registered wirings run on the same scene and layout and add what depends on
 * the finished city.
 */
#include "content/scenes/CityScene.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "content/parts/ContentMaterials.h"
#include "content/parts/Layers.h"
#include "content/parts/MeshBatch.h"
#include "content/parts/PartBuilder.h"
#include "content/scenes/CityLayoutAsset.h"
#include "content/scenes/CityLighting.h"
#include "content/scenes/ParkedCars.h"
#include "content/templates/CarModels.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/PropTemplates.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/city/CityPlace.h"
#include "game/city/CitySurface.h"
#include "game/city/NightHeadlights.h"
#include "game/city/WaterBody.h"
#include "game/core/EmitRenderer.h"
#include "game/core/StreetLightFlare.h"
#include "game/core/StreetLightsController.h"
#include "game/core/Sun.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr float LAMP_FLARE_BRIGHTNESS = 0.6f;
// Less than the 260 m at which Environment stops drawing the PROPS layer, which carries the lamps.
constexpr float LAMP_FLARE_METRES = 200;

// A static inside the function exists from its first use, so wirings can be registered before main
// without depending on the order in which files are initialised. The vector keeps the order of
// registration, which is the order in which Build runs them.
std::vector<std::pair<std::string, CityScene::Wiring>>& Wirings() {
  static std::vector<std::pair<std::string, CityScene::Wiring>> wirings;
  return wirings;
}

// Without a parent the group becomes a root object. Groups are left at their default pose, so the
// builder can use layout coordinates directly for the meshes and colliders it puts on them.
SceneObject& Group(engine::Scene& scene, SceneObject* parent, std::string name, int layer) {
  SceneObject& group = scene.CreateObject(std::move(name), parent ? &parent->transform : nullptr);
  group.SetLayer(layer);
  return group;
}

// A merged batch drawn with `material`; with `collide`, also its mesh collider.
void Emit(SceneObject& object, const MeshBatch& batch, std::string_view material, bool collide) {
  // An empty batch adds neither renderer nor collider, but the object itself stays in the scene,
  // so code that looks it up by name still finds it.
  if (batch.Empty()) {
    return;
  }
  Draw(object, batch.BuildMesh(object.Name()), material);
  if (collide) {
    object.AddComponent<engine::MeshCollider>().SetMesh(batch.BuildCollisionMesh());
  }
}

// Layout slabs give a bottom and a top, while boxes want a centre: -0.5 and 0 give a centre at y =
// -0.25.
Vector3 SlabCenter(const LayoutRect& r, float bottom, float top) {
  return {r.x, (bottom + top) / 2, r.z};
}

class Builder {
 public:
  Builder(engine::Scene& scene, const CityLayout& layout) : scene_(scene), layout_(layout) {}

  // The order matters. The city root comes first because most steps hang their groups on it.
  // Environment must follow Lamps and Places: it looks up the "StreetLights" group and connects
  // the canopy lights gathered while the pumps were placed.
  void Run() {
    city_ = &Group(scene_, nullptr, "City", layers::DEFAULT);
    Surfaces();
    Markings();
    Solids();
    Water();
    Lamps();
    Trees();
    Places();
    Parked();
    Environment();
    Camera();
  }

 private:
  void Surfaces() {
    struct Kind {
      std::string_view kind, object, material;
    };
    // Each row becomes one object with one material. A layout surface whose kind is not in this
    // table is neither drawn nor given a collider, so a new kind needs a row here.
    const Kind kinds[] = {{surface::ROAD, "Roads", "Road"},
                          {surface::PAVEMENT, "Pavements", "Pavement"},
                          {surface::CROSSING, "Crossings", "Crossing"},
                          {surface::GROUND, "Grass", "Grass"},
                          {surface::PARK, "Park", "Park"},
                          {surface::LOT, "Lots", "Lot"},
                          {surface::LAKEBED, "Lakebed", "Lakebed"}};
    SceneObject& group = Group(scene_, city_, "Surfaces", layers::GROUND);
    MeshBatch kerbs;
    // One pass over the surfaces per kind, so that each kind ends up in a single batch. The kerbs
    // batch lives outside the loop but is filled and used only in the pavement pass.
    for (const Kind& k : kinds) {
      MeshBatch batch;
      // Pavement edges are kerb stones; other slabs show their top only where seen.
      bool pavement = k.kind == surface::PAVEMENT;
      for (const LayoutSurface& s : layout_.surfaces) {
        if (s.kind == k.kind) {
          Vector3 center = SlabCenter(s.rect, s.bottom, s.top);
          Vector3 size{s.rect.width, s.top - s.bottom, s.rect.depth};
          batch.AddBox(center, size, s.rect.yaw,
                       pavement ? MeshBatch::TOP : MeshBatch::TOP | MeshBatch::SIDES);
          if (pavement) {
            kerbs.AddBox(center, size, s.rect.yaw, MeshBatch::SIDES);
          }
        }
      }
      SceneObject& object = Group(scene_, &group, std::string(k.object), layers::GROUND);
      // CityNavigation::Wire reads this tag to choose the walking area, so a surface object
      // without it would not be marked.
      object.AddComponent<game::CitySurface>().kind = std::string(k.kind);
      Emit(object, batch, k.material, true);
      if (pavement) {
        // The kerbs are drawn in another material and so need an object of their own. They collide
        // too, which closes the sides that the pavement's top-only mesh leaves open.
        Emit(AddPart(object, "Kerbs", {}), kerbs, "Kerb", true);
      }
    }
  }

  // Dashed centre lines on streets, a solid centre and dashed lanes on the highway, zebra
  // stripes on the street crossings (driveways are longer and stay plain).
  void Markings() {
    // LIFT is the height of a stripe's middle over the road. With THICK at 0.01 the stripe reaches
    // from 0.001 to 0.011 above it, enough to keep the two faces from lying in the same plane.
    constexpr float DASH = 3, GAP = 3, WIDTH = 0.15f, THICK = 0.01f, LIFT = 0.006f;
    MeshBatch batch;
    for (const LayoutRoad& road : layout_.roads) {
      Vector3 from{road.from.x, road.from.y, road.from.z}, to{road.to.x, road.to.y, road.to.z};
      Vector3 along = to - from;
      float length = along.Length();
      // Too short for a single dash. This also keeps a road of length zero out of the division
      // below.
      if (length < DASH) {
        continue;
      }
      Vector3 dir = along / length;
      // A quarter turn in the ground plane: a road along +z has its right side at +x and a yaw of
      // 0.
      Vector3 right{dir.z, 0, -dir.x};
      float yaw = std::atan2(dir.x, dir.z) * 180.0f / 3.14159265f;
      // Draws one line parallel to the road, `offset` metres to the right of its centre or, when
      // negative, to the left.
      auto line = [&](float offset, bool dashed) {
        if (!dashed) {
          batch.AddBox(from + along / 2 + right * offset + Vector3{0, LIFT, 0},
                       {WIDTH, THICK, length}, yaw);
          return;
        }
        // The first dash starts half a gap in, and a dash that would run past the end is left out.
        // A road of 20 m gets dashes at 1.5, 7.5 and 13.5 m; the next would end at 22.5.
        for (float at = GAP / 2; at + DASH <= length; at += DASH + GAP) {
          batch.AddBox(from + dir * (at + DASH / 2) + right * offset + Vector3{0, LIFT, 0},
                       {WIDTH, THICK, DASH}, yaw);
        }
      };
      if (road.lanes == 1) {
        line(0, true);
        continue;
      }
      // Two solid lines of 0.15 m, their middles 0.15 m to each side of the centre, leave a gap of
      // 0.15 m between them.
      line(-WIDTH, false);
      line(WIDTH, false);
      // Lanes are counted per direction, so each step draws a line on both sides: 3 lanes of 3.5 m
      // give lines at 3.5 and 7 m to the left and right.
      for (int k = 1; k < road.lanes; ++k) {
        float offset = static_cast<float>(k) * road.laneWidth;
        line(offset, true);
        line(-offset, true);
      }
    }
    constexpr float MAX_CROSSING = 16, BAR = 0.5f;
    for (const LayoutSurface& s : layout_.surfaces) {
      const LayoutRect& r = s.rect;
      if (s.kind != surface::CROSSING || std::max(r.width, r.depth) > MAX_CROSSING) {
        continue;
      }
      bool acrossX = r.width > r.depth;  // the long side runs across the road
      float span = acrossX ? r.width : r.depth;
      float bar = acrossX ? r.depth : r.width;
      // Bars are 0.5 m wide and 1 m apart from middle to middle. A span of 8 m gets eight of them,
      // from -3.5 to 3.5.
      for (float at = -span / 2 + BAR; at + BAR / 2 <= span / 2; at += 2 * BAR) {
        Vector3 c{r.x + (acrossX ? at : 0), s.top + LIFT, r.z + (acrossX ? 0 : at)};
        batch.AddBox(c, acrossX ? Vector3{BAR, THICK, bar} : Vector3{bar, THICK, BAR});
      }
    }
    Emit(Group(scene_, city_, "Markings", layers::GROUND), batch, "Marking", false);
  }

  // The returned name serves twice: it is the key under which AddSolid merges boxes, and the
  // material that Solids passes to Emit. Buildings of a block whose palettes give the same name
  // therefore share one mesh.
  static std::string MaterialOf(const LayoutSolid& s) {
    if (s.kind == solid::BUILDING) {
      return ContentMaterials::Building(s.palette)->Name();
    }
    return s.kind == solid::RAILING ? "Railing" : "Wall";
  }

  // A building's boxes by material: a shop band at street level under the facade of a tall
  // one, a gravel roof; at the gas station a canopy (painted edge, panelled underside) and a
  // shop front all round the kiosk.
  static void AddSolid(std::map<std::string, MeshBatch>& batches, const LayoutSolid& s,
                       bool gasStation) {
    constexpr float SHOP_HEIGHT = 4;
    Vector3 center = SlabCenter(s.rect, s.bottom, s.top);
    Vector3 size{s.rect.width, s.top - s.bottom, s.rect.depth};
    float yaw = s.rect.yaw;
    if (s.kind != solid::BUILDING) {
      batches[MaterialOf(s)].AddBox(center, size, yaw);
      return;
    }
    // At a gas station, a building that starts above the ground is taken for the canopy; one that
    // stands on the ground becomes the kiosk further down.
    if (gasStation && s.bottom > 0) {
      batches["CanopyFascia"].AddBox(center, size, yaw, MeshBatch::SIDES);
      batches["Canopy"].AddBox(center, size, yaw, MeshBatch::TOP | MeshBatch::BOTTOM);
      return;
    }
    batches["Roof"].AddBox(center, size, yaw, MeshBatch::TOP);
    // Only a raised building can be seen from below, so one on the ground gets no underside.
    unsigned under = s.bottom > 0 ? MeshBatch::BOTTOM : 0u;
    if (gasStation) {
      batches["Shop"].AddBox(center, size, yaw, MeshBatch::SIDES | under);
      return;
    }
    float upper = size.y - SHOP_HEIGHT;
    // A raised building has no street level, and with less than 3 m left above the shop band the
    // facade would be too thin. Anything under 7 m is therefore clad in one material.
    if (s.bottom > 0 || upper < 3) {
      batches[MaterialOf(s)].AddBox(center, size, yaw, MeshBatch::SIDES | under);
      return;
    }
    // The two boxes split the height without overlap: a building from 0 to 20 m has the shop band
    // from 0 to 4 and the facade from 4 to 20, centred at 12.
    batches["Shop"].AddBox({center.x, s.bottom + SHOP_HEIGHT / 2, center.z},
                           {size.x, SHOP_HEIGHT, size.z}, yaw, MeshBatch::SIDES);
    batches[MaterialOf(s)].AddBox({center.x, s.top - upper / 2, center.z}, {size.x, upper, size.z},
                                  yaw, MeshBatch::SIDES);
  }

  // A box collider per solid on `object`: turned solids get a child of their own.
  void Collider(SceneObject& object, const LayoutSolid& s) {
    Vector3 center = SlabCenter(s.rect, s.bottom, s.top);
    Vector3 size{s.rect.width, s.top - s.bottom, s.rect.depth};
    // A box collider follows the axes of its object. An unturned solid can thus share the block's
    // object, with the box moved to its centre, while a turned one needs a child that carries the
    // rotation.
    if (s.rect.yaw == 0) {
      auto& box = object.AddComponent<engine::BoxCollider>();
      box.SetCenter(center);
      box.SetSize(size);
      return;
    }
    SceneObject& turned = AddPart(object, "Turned", center, {0, s.rect.yaw, 0});
    turned.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  // Lit windows and shop fronts glow with the sun's cycle; one shared material serves them all.
  static bool Glows(std::string_view material) {
    return material.starts_with("Building") || material == "Shop" || material == "Canopy";
  }

  std::string_view BlockUse(int block) const {
    for (const LayoutBlock& b : layout_.blocks) {
      if (b.index == block) {
        return b.use;
      }
    }
    // An unknown block gives an empty use, which matches no special case, so its buildings are
    // built as ordinary ones.
    return {};
  }

  // Buildings merged per block and material; lake walls and the bridge as structures.
  void Solids() {
    std::map<int, std::vector<const LayoutSolid*>> byBlock;
    for (const LayoutSolid& s : layout_.solids) {
      byBlock[s.block].push_back(&s);
    }
    SceneObject& blocks = Group(scene_, city_, "Blocks", layers::BUILDINGS);
    // Solids with a negative block index belong to no block and go into a "Structures" group on
    // the ground layer. CityNavigation finds "Blocks" and "Structures" by these names among the
    // direct children of the city, so renaming or moving them would stop them from blocking
    // walkers.
    for (auto& [block, solids] : byBlock) {
      SceneObject& owner =
          block < 0 ? Group(scene_, city_, "Structures", layers::GROUND)
                    : Group(scene_, &blocks, "Block_" + std::to_string(block), layers::BUILDINGS);
      std::map<std::string, MeshBatch> batches;
      bool gasStation = BlockUse(block) == "gas_station";
      for (const LayoutSolid* s : solids) {
        AddSolid(batches, *s, gasStation);
        Collider(owner, *s);
      }
      for (auto& [material, batch] : batches) {
        // The part is named after its material, and Emit names the mesh after the part.
        SceneObject& part = AddPart(owner, material, {});
        Emit(part, batch, material, false);
        if (Glows(material)) {
          part.AddComponent<game::EmitRenderer>().useSharedMaterial = true;
        }
      }
    }
  }

  void Water() {
    SceneObject& group = Group(scene_, city_, "Water", layers::WATER);
    for (const LayoutWater& w : layout_.waters) {
      SceneObject& body = Group(scene_, &group, w.name, layers::WATER);
      auto& info = body.AddComponent<game::WaterBody>();
      info.level = w.level;
      info.bottom = w.bottom;
      info.deep = w.deep;
      auto& volume = body.AddComponent<engine::BoxCollider>();
      // A trigger, so that things can enter the water instead of standing on it. The volume
      // reaches from the bottom to the surface: -3 and -1 give a box 2 m high centred at -2.
      volume.SetIsTrigger(true);
      volume.SetCenter(SlabCenter(w.rect, w.bottom, w.level));
      volume.SetSize({w.rect.width, w.level - w.bottom, w.rect.depth});
      if (!w.deep) {
        // Deep water lies inside the lake: one surface shows both.
        SceneObject& surface =
            AddPart(body, "Surface", {w.rect.x, w.level, w.rect.z}, {0, w.rect.yaw, 0});
        Draw(surface, engine::MeshFactory::Plane(w.rect.width, w.rect.depth), "Water");
      }
    }
  }

  // Poles and their colliders stand always; the heads' bulbs, flares, lights and the pools they
  // throw sit under the street lights' controller, which the sun switches on at dusk.
  void Lamps() {
    constexpr float HEIGHT = 6, ARM = 1.6f;
    constexpr float POOL = 11;     // metres across the light's pool on the ground
    constexpr float CLUSTER = 80;  // metres: lamps sharing one bulb mesh and its visibility
    SceneObject& group = Group(scene_, city_, "StreetLamps", layers::PROPS);
    SceneObject& lights = Group(scene_, city_, "StreetLights", layers::PROPS);
    lights.AddComponent<game::StreetLightsController>();
    MeshBatch poles, heads, pools;
    // Bulbs are grouped by square cells of the ground, as one mesh for the whole city could not be
    // left out of view piece by piece.
    std::map<std::pair<int, int>, std::vector<Vector3>> clusters;
    const auto plane = engine::MeshFactory::Shared(engine::PrimitiveShape::PLANE);
    for (const LayoutLamp& lamp : layout_.lamps) {
      Vector3 base{lamp.position.x, lamp.position.y, lamp.position.z};
      float yaw = lamp.yaw * 3.14159265f / 180;
      // The direction of the arm over the road: a yaw of 0 points along +z.
      Vector3 reach{std::sin(yaw), 0, std::cos(yaw)};
      poles.AddBox(base + Vector3{0, HEIGHT / 2, 0}, {0.16f, HEIGHT, 0.16f});
      poles.AddBox(base + Vector3{0, HEIGHT, 0} + reach * (ARM / 2), {0.1f, 0.1f, ARM}, lamp.yaw);
      Vector3 head = base + Vector3{0, HEIGHT - 0.1f, 0} + reach * ARM;
      heads.AddBox(head, {0.3f, 0.12f, 0.55f}, lamp.yaw);
      // The pool lies under the head, not the pole. At 4 cm above the lamp's base it also clears
      // road markings at the same height, whose top is about 1 cm up.
      pools.Add(*plane, {head.x, base.y + 0.04f, head.z}, engine::Quaternion::Identity(),
                {POOL, 1, POOL});
      // One collider per pole, all on the group object. Arms and heads have none, so only the pole
      // itself stops a car.
      auto& pole = group.AddComponent<engine::BoxCollider>();
      pole.SetCenter(base + Vector3{0, HEIGHT / 2, 0});
      pole.SetSize({0.16f, HEIGHT, 0.16f});
      // Rounding down rather than towards zero keeps the cells around the origin apart: a head at
      // x = 170, z = -10 falls into cell (2, -1), while a plain cast would give 0 for z.
      clusters[{static_cast<int>(std::floor(head.x / CLUSTER)),
                static_cast<int>(std::floor(head.z / CLUSTER))}]
          .push_back(head);
    }
    Emit(AddPart(group, "Poles", {}), poles, "LampPole", false);
    SceneObject& housings = AddPart(group, "Heads", {});
    Emit(housings, heads, "LampHead", false);
    housings.AddComponent<game::EmitRenderer>().useSharedMaterial = true;
    // The pools hang under `lights` and so go on and off with the street lights, unlike the poles
    // and heads, which belong to the other group.
    Emit(AddPart(lights, "LightPools", {}), pools, "LightPool", false);
    int lampIndex = 0;
    for (const auto& [cell, lamps] : clusters) {
      MeshBatch bulbs;
      for (const Vector3& head : lamps) {
        // The housing reaches 6 cm below the head's centre and the bulb fills the next 4 cm, so
        // the bulb hangs right under it.
        bulbs.AddBox(head - Vector3{0, 0.08f, 0}, {0.22f, 0.04f, 0.4f});
      }
      SceneObject& cluster = Group(
          scene_, &lights,
          "Bulbs_" + std::to_string(cell.first) + "_" + std::to_string(cell.second), layers::PROPS);
      Emit(cluster, bulbs, "LampBulb", false);
      for (const Vector3& head : lamps) {
        // The index runs on across cells, so lamp names are unique in the city. They follow the
        // order of the cells, not that of the lamps in the layout.
        LampGlare(cluster, head, lampIndex++);
      }
    }
  }

  // Under a bulb: its flare and the light it throws.
  void LampGlare(SceneObject& cluster, Vector3 head, int index) {
    SceneObject& lamp =
        Group(scene_, &cluster, "StreetLamp_" + std::to_string(index), layers::PROPS);
    // Below the bulb, so the light does not start inside the lamp's own boxes. The cluster sits at
    // the origin, which lets the local position equal the layout position.
    lamp.transform.SetLocalPosition(head - Vector3{0, 0.2f, 0});
    auto& l = lamp.AddComponent<engine::Light>();
    l.type = engine::LightType::POINT;
    l.color = {1, 0.9f, 0.72f, 1};
    l.range = 18;
    l.intensity = 1.2f;
    auto& glare = lamp.AddComponent<engine::LensFlare>();
    glare.color = {1, 0.85f, 0.6f, 1};
    auto& flare = lamp.AddComponent<game::StreetLightFlare>();
    flare.brightness = LAMP_FLARE_BRIGHTNESS;
    flare.maxDistance = LAMP_FLARE_METRES;
  }

  void Trees() {
    SceneObject& group = Group(scene_, city_, "Trees", layers::PROPS);
    MeshBatch trunks, crowns;
    const auto trunk = engine::MeshFactory::Shared(engine::PrimitiveShape::CYLINDER);
    const auto crown = engine::MeshFactory::Shared(engine::PrimitiveShape::SPHERE);
    for (const LayoutTree& t : layout_.trees) {
      Vector3 base{t.position.x, t.position.y, t.position.z};
      // The crown's centre lies one crown radius below the tree's height. A tree of 8 m with a
      // crown radius of 2.5 has a trunk up to 3.6 m and a crown from 2.75 to 8.25 m, so the two
      // overlap.
      float trunkHeight = t.height * 0.45f;
      trunks.Add(*trunk, base + Vector3{0, trunkHeight / 2, 0}, engine::Quaternion::Identity(),
                 {0.35f, trunkHeight, 0.35f});
      float d = 2 * t.crownRadius;
      crowns.Add(*crown, base + Vector3{0, t.height - t.crownRadius, 0},
                 engine::Quaternion::Identity(), {d, d * 1.1f, d});
      // Only the trunk is solid; the crown has no collider.
      auto& box = group.AddComponent<engine::BoxCollider>();
      box.SetCenter(base + Vector3{0, trunkHeight / 2, 0});
      box.SetSize({0.35f, trunkHeight, 0.35f});
    }
    Emit(AddPart(group, "Trunks", {}), trunks, "TreeTrunk", false);
    Emit(AddPart(group, "Crowns", {}), crowns, "TreeCrown", false);
  }

  void Places() {
    // A root of its own beside "City", so the places are not visited when CityNavigation walks the
    // city's tree.
    SceneObject& root = Group(scene_, nullptr, "Places", layers::DEFAULT);
    std::map<std::string, SceneObject*, std::less<>> groups;
    MeshBatch bays;
    for (const LayoutPlace& p : layout_.places) {
      std::string_view groupName = CityScene::PlaceGroup(p.kind);
      // A reference into the map: a new group name starts as null, and the group made below is
      // stored through it. Kinds that share a name, such as the station, its pumps and its
      // counter, share one group.
      SceneObject*& group = groups[std::string(groupName)];
      if (!group) {
        group = &Group(scene_, &root, std::string(groupName), layers::DEFAULT);
      }
      SceneObject& place =
          AddPart(*group, p.name, {p.position.x, p.position.y, p.position.z}, {0, p.yaw, 0});
      auto& marker = place.AddComponent<game::CityPlace>();
      marker.kind = p.kind;
      marker.index = p.index;
      marker.titleId = p.titleId;
      if (p.kind == place::CASH_MACHINE) {
        Stand(place, CASH_MACHINE_TEMPLATE);
      } else if (p.kind == place::GAS_PUMP) {
        // A pump adds three things: the template instance, a light above it, and lines in a batch
        // that all pumps share and that is drawn once after the loop.
        Stand(place, GAS_PUMP_TEMPLATE);
        CanopyLight(place);
        PaintBays(bays, p);
      } else if (p.kind == place::POLICE_POST) {
        SceneObject& booth =
            AddBox(place, "Booth", {0, 1.25f, -0.6f}, {1.2f, 2.5f, 1.0f}, "PoliceBooth");
        // The places are on the default layer, so the booth is moved to PROPS to get that layer's
        // draw distance.
        booth.SetLayer(layers::PROPS);
        booth.AddComponent<engine::BoxCollider>();
      }
    }
    Emit(Group(scene_, &root, "PumpBays", layers::GROUND), bays, "Marking", false);
  }

  // Painted lines round a pump's island and the bay on each side of it.
  static void PaintBays(MeshBatch& batch, const LayoutPlace& pump) {
    constexpr float LINE = 0.12f, THICK = 0.01f, ISLAND = 0.8f, BAY = 3.0f, LENGTH = 6.0f;
    const engine::Quaternion turn = engine::Quaternion::Euler(0, pump.yaw, 0);
    const Vector3 at{pump.position.x, pump.position.y + 0.006f, pump.position.z};
    // Takes two corners in the pump's own axes. A side without extent is widened to LINE, so from
    // (0.8, -3) to (0.8, 3) comes a stripe 0.12 m wide and 6 m long; the turn then carries it to
    // the pump's direction.
    auto line = [&](float x0, float z0, float x1, float z1) {
      Vector3 middle{(x0 + x1) / 2, 0, (z0 + z1) / 2};
      Vector3 size{std::max(LINE, std::abs(x1 - x0)), THICK, std::max(LINE, std::abs(z1 - z0))};
      batch.AddBox(at + turn * middle, size, pump.yaw, MeshBatch::TOP);
    };
    // For each side of the island there are two long lines, at 0.8 and 3.8 m from the pump, and
    // two short ones closing the ends at -3 and 3 m.
    for (float side : {-1.0f, 1.0f}) {
      for (float x : {ISLAND, ISLAND + BAY}) {
        line(side * x, -LENGTH / 2, side * x, LENGTH / 2);
      }
      for (float z : {-LENGTH / 2, LENGTH / 2}) {
        line(side * ISLAND, z, side * (ISLAND + BAY), z);
      }
    }
  }

  // A light under the canopy over a pump: lit at night with the street lamps.
  void CanopyLight(SceneObject& pump) {
    SceneObject& light = AddPart(pump, "CanopyLight", {0, 4.6f, 0});
    light.SetLayer(layers::PROPS);
    auto& l = light.AddComponent<engine::Light>();
    l.type = engine::LightType::POINT;
    l.color = {1, 0.97f, 0.9f, 1};
    l.range = 14;
    l.intensity = 1.4f;
    l.SetEnabled(false);  // the sun switches it with the street lights
    // Kept so that Environment can connect it to the sun, which does not exist yet at this point.
    canopyLights_.push_back(&l);
  }

  void Parked() {
    SceneObject& group = Group(scene_, city_, std::string(ParkedCars::GROUP), layers::PROPS);
    std::span<const CarModel> models = CarModels();
    std::vector<ParkedCars::Spot> spots = ParkedCars::Plan(layout_);
    // The check on models comes with each turn of the loop, so without car models no bay is made
    // and the index below is not used on an empty list.
    for (size_t i = 0; i < spots.size() && !models.empty(); ++i) {
      const ParkedCars::Spot& spot = spots[i];
      std::string name =
          CarTemplateName(models[static_cast<size_t>(spot.model)].id, CarTemplateKind::DISPLAY);
      SceneObject& bay =
          AddPart(group, "ParkedCar_" + std::to_string(i), spot.position, {0, spot.yaw, 0});
      Stand(bay, name);
    }
  }

  // An instance of a template standing at a place.
  static void Stand(SceneObject& place, std::string_view templateName) {
    if (SceneObject* prototype = engine::TemplateLibrary::Get(templateName)) {
      SceneObject& copy = engine::Instantiate(*prototype, &place.transform);
      copy.transform.SetLocalPosition({});
      copy.transform.SetLocalRotation(engine::Quaternion::Identity());
      copy.SetName(std::string(templateName));
    }
  }

  void Environment() {
    SceneObject& environment = Group(scene_, nullptr, "Environment", layers::DEFAULT);
    SceneObject& sunObject = AddPart(environment, "Sun", {0, 100, 0});
    // The light is added before AddSun, which turns the object carrying it into the sun.
    auto& light = sunObject.AddComponent<engine::Light>();
    light.type = engine::LightType::DIRECTIONAL;
    game::Sun& sun = CityLighting::AddSun(sunObject);
    if (SceneObject* lights = scene_.FindObject("StreetLights")) {
      // Switches the whole group, so bulbs, pools, flares and lamp lights follow one call. The
      // canopy lights hang under their pumps and need the listeners below.
      sun.onLightsStateChanged.AddPersistentListener(engine::Ref<SceneObject>(lights),
                                                     &SceneObject::SetActive);
    }
    for (engine::Light* canopy : canopyLights_) {
      sun.onLightsStateChanged.AddPersistentListener(engine::Ref<engine::Component>(canopy),
                                                     &engine::Component::SetEnabled);
    }
    environment.AddComponent<game::NightHeadlights>().sun = engine::Ref<game::Sun>(&sun);
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.ambientColor = {0.45f, 0.48f, 0.55f, 1};
    settings.fog = true;
    // The same colour and density as the day values in CityLighting.
    settings.fogColor = {0.7f, 0.76f, 0.84f, 1};
    settings.fogDensity = 0.0025f;
    settings.skybox = engine::Material::Create("Sky/Procedural", "Sky");
    settings.sun = engine::Ref<engine::Light>(&light);
    // The sun gets the very material the sky is drawn with, so what it changes there shows in the
    // sky.
    sun.skyMat = settings.skybox;
    // Small things fade out first; blocks and the ground go to the far plane.
    settings.layerDrawDistances = {};
    for (auto [layer, metres] : {std::pair{layers::PROPS, 260.0f},
                                 {layers::PEDESTRIAN, 160.0f},
                                 {layers::INTERACTIVE, 80.0f},
                                 {layers::TRAFFIC_CAR, 320.0f},
                                 {layers::AI_CAR, 320.0f},
                                 {layers::REMOTE_CAR, 320.0f},
                                 {layers::TRAILER, 240.0f}}) {
      settings.layerDrawDistances[static_cast<size_t>(layer)] = metres;
    }
  }

  // A camera at the player's start, looking down the lot to the street.
  void Camera() {
    const LayoutPlace* start = layout_.FindPlace(place::PLAYER_START);
    Vector3 at =
        start ? Vector3{start->position.x, start->position.y, start->position.z} : Vector3::Zero();
    // Half a turn from the start's own heading: a start facing 90 gives a camera facing 270.
    // Without a start the camera stands at the origin with a yaw of 0.
    float yaw = start ? start->yaw + 180 : 0;
    SceneObject& camera = scene_.CreateObject("Main Camera");
    camera.transform.SetPosition(at + Vector3{0, 1.7f, 0});
    camera.transform.SetEulerAngles({5, yaw, 0});
    auto& c = camera.AddComponent<engine::Camera>();
    // Also the limit for layers that have no draw distance of their own in Environment.
    c.farClipPlane = 1200;
  }

  engine::Scene& scene_;
  const CityLayout& layout_;
  std::vector<engine::Light*> canopyLights_;
  SceneObject* city_ = nullptr;
};

}  // namespace

void CityScene::Build(engine::Scene& scene) {
  if (const CityLayout* layout = CityLayoutAsset::Get()) {
    Build(scene, *layout);
    return;
  }
  engine::Log::Error("CityScene: the city layout '" + std::string(CityLayout::RESOURCE_NAME) +
                     "' could not be read; building a flat ground (regenerate it with citygen)");
  // A single slab, 200 m by 200 m with its top at 0, so there is still ground to stand on. The
  // wirings run on this layout too and must cope with empty lists.
  CityLayout flat;
  flat.bounds = {0, 0, 200, 200, 0};
  flat.surfaces.push_back({std::string(surface::GROUND), flat.bounds, -0.5f, 0});
  Build(scene, flat);
}

void CityScene::Build(engine::Scene& scene, const CityLayout& layout) {
  Builder(scene, layout).Run();
  // Runs after the Builder because wirings look up its objects, such as "City". A wiring must not
  // register a new one from here, since growing the vector would break this loop.
  for (auto& [name, wiring] : Wirings()) {
    wiring(scene, layout);
  }
}

// Registering a known name replaces the wiring but keeps its place in the order, so repeated
// registration does not run it twice.
void CityScene::AddWiring(std::string name, Wiring wiring) {
  for (auto& entry : Wirings()) {
    if (entry.first == name) {
      entry.second = std::move(wiring);
      return;
    }
  }
  Wirings().emplace_back(std::move(name), std::move(wiring));
}

std::string_view CityScene::PlaceGroup(std::string_view kind) {
  // The views point to constants and literals that live as long as the program, so the result can
  // be kept without a copy.
  static const std::map<std::string_view, std::string_view> groups = {
      {place::PLAYER_START, "Start"},
      {place::GARAGE, "Garages"},
      {place::DEALER, "Dealers"},
      {place::GAS_STATION, "Gas"},
      {place::GAS_PUMP, "Gas"},
      {place::GAS_COUNTER, "Gas"},
      {place::CAR_SERVICE, "Service"},
      {place::POLICE_POST, "PolicePosts"},
      {place::CASH_MACHINE, "CashMachines"},
      {place::MISSION_START, "Missions"},
      {place::MISSION_FINISH, "Missions"},
      {place::RACE_START, "Race"}};
  auto it = groups.find(kind);
  return it == groups.end() ? std::string_view("Other") : it->second;
}

}  // namespace content
