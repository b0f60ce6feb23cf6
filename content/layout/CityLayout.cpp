/*
 * Writes the city layout as JSON text, reads it back, and looks up places and routes in it.
 * Reading goes through stages in a fixed order: parse, version, point graphs, number ranges. The
 * first stage that fails logs one line and yields nothing, so a returned layout has passed every
 * check here. The checks report by text, where an empty string means no problem. The lookups scan
 * the layout's own lists and return pointers into them, so a pointer holds only while the layout
 * lives and its list is not changed.
 */
#include "content/layout/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace content {
namespace {

// A graph is sound when every point's id is its index and every successor exists.
std::string GraphProblem(const std::vector<LayoutPathPoint>& points, std::string_view graph) {
  // Ids equal to indices let a reader use a successor directly as an index. With 3 points, a
  // successor of 3 on point 0 gives "trafficPoints[0] leads to missing point 3". An empty graph
  // and a point without successors both pass.
  const int count = static_cast<int>(points.size());
  for (int i = 0; i < count; ++i) {
    const LayoutPathPoint& point = points[static_cast<size_t>(i)];
    if (point.id != i) {
      return std::string(graph) + "[" + std::to_string(i) + "] has id " + std::to_string(point.id);
    }
    for (int next : point.next) {
      if (next < 0 || next >= count) {
        return std::string(graph) + "[" + std::to_string(i) + "] leads to missing point " +
               std::to_string(next);
      }
    }
  }
  return {};
}

// Far beyond any city the generator makes, and well inside what the physics and the renderer's
// floats hold.
constexpr float MAX_EXTENT = 100'000.0f;
// A lane width must be above zero and at most this; the lane count of a road runs from 1 to
// MAX_LANES, both included.
constexpr float MAX_LANE_WIDTH = 10.0f;
constexpr int MAX_LANES = 8;

// Collects the first value out of its range, naming it by its path in the layout.
class RangeCheck {
 public:
  // The upper limit always counts as inside; lowIncluded decides only about the lower one, and the
  // message shows which by its bracket. A width of 0 on the third block reads
  // "blocks[2].rect.width 0 outside (0, 100000]". NaN and infinity fail whatever the limits are.
  void Value(const std::string& path, float value, float low, float high, bool lowIncluded) {
    bool inside =
        std::isfinite(value) && (lowIncluded ? value >= low : value > low) && value <= high;
    // Later calls still run after a failure but leave the first message in place, so the order of
    // the calls in RangeProblem decides which problem is reported.
    if (!inside && problem.empty()) {
      problem = path + " " + Number(value) + " outside " + (lowIncluded ? "[" : "(") + Number(low) +
                ", " + Number(high) + "]";
    }
  }
  void Coordinate(const std::string& path, float value) {
    Value(path, value, -MAX_EXTENT, MAX_EXTENT, true);
  }
  void Point(const std::string& path, const LayoutPoint& p) {
    Coordinate(path + ".x", p.x);
    Coordinate(path + ".y", p.y);
    Coordinate(path + ".z", p.z);
  }
  void Rect(const std::string& path, const LayoutRect& r) {
    Coordinate(path + ".x", r.x);
    Coordinate(path + ".z", r.z);
    // Width and depth must be above zero, while the centre may lie on either side of the origin.
    Value(path + ".width", r.width, 0, MAX_EXTENT, false);
    Value(path + ".depth", r.depth, 0, MAX_EXTENT, false);
    Value(path + ".yaw", r.yaw, -360, 360, true);
  }
  void Slab(const std::string& path, float bottom, float top) {
    Coordinate(path + ".bottom", bottom);
    // The bottom is the lower limit for the top, so an upside-down slab fails and one of no
    // thickness passes. The bottom is checked first, so a bad one is reported under its own name.
    Value(path + ".top", top, bottom, MAX_EXTENT, true);
  }
  void LaneWidth(const std::string& path, float width) {
    Value(path, width, 0, MAX_LANE_WIDTH, false);
  }

  // Empty as long as every value so far was in range.
  std::string problem;

 private:
  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
  }
};

// Hands the check each item with its path, such as "roads[3]". The number is the position in the
// list, not an index field the item may carry.
template <class T, class F>
void Each(const std::vector<T>& items, const char* name, F&& check) {
  for (size_t i = 0; i < items.size(); ++i) {
    check(std::string(name) + "[" + std::to_string(i) + "]", items[i]);
  }
}

// The numbers the builders take on trust: sizes that must be positive, coordinates that must
// stay inside the world, counts that must be small.
std::string RangeProblem(const CityLayout& layout) {
  RangeCheck check;
  check.Rect("bounds", layout.bounds);
  check.LaneWidth("laneWidth", layout.laneWidth);
  check.Value("kerbHeight", layout.kerbHeight, 0, 1, true);
  Each(layout.blocks, "blocks",
       [&](const std::string& at, const LayoutBlock& b) { check.Rect(at + ".rect", b.rect); });
  Each(layout.roads, "roads", [&](const std::string& at, const LayoutRoad& r) {
    check.Point(at + ".from", r.from);
    check.Point(at + ".to", r.to);
    // The count goes through the float check; whole numbers this small convert exactly, so 8
    // passes and 9 fails.
    check.Value(at + ".lanes", static_cast<float>(r.lanes), 1, MAX_LANES, true);
    check.LaneWidth(at + ".laneWidth", r.laneWidth);
  });
  Each(layout.surfaces, "surfaces", [&](const std::string& at, const LayoutSurface& s) {
    check.Rect(at + ".rect", s.rect);
    check.Slab(at, s.bottom, s.top);
  });
  Each(layout.solids, "solids", [&](const std::string& at, const LayoutSolid& s) {
    check.Rect(at + ".rect", s.rect);
    check.Slab(at, s.bottom, s.top);
  });
  Each(layout.waters, "waters", [&](const std::string& at, const LayoutWater& w) {
    check.Rect(at + ".rect", w.rect);
    // The water level plays the part of the top, so it may not lie under the bottom.
    check.Slab(at, w.bottom, w.level);
  });
  Each(layout.lamps, "lamps", [&](const std::string& at, const LayoutLamp& l) {
    check.Point(at + ".position", l.position);
    check.Value(at + ".yaw", l.yaw, -360, 360, true);
  });
  Each(layout.trees, "trees", [&](const std::string& at, const LayoutTree& t) {
    check.Point(at + ".position", t.position);
    check.Value(at + ".height", t.height, 0, 200, false);
    check.Value(at + ".crownRadius", t.crownRadius, 0, 50, false);
  });
  Each(layout.places, "places", [&](const std::string& at, const LayoutPlace& p) {
    check.Point(at + ".position", p.position);
    check.Value(at + ".yaw", p.yaw, -360, 360, true);
  });
  // Both graphs have the same point type, so one loop serves them; the pairs hold pointers to
  // avoid copying the lists.
  for (auto [points, graph] : {std::pair{&layout.trafficPoints, "trafficPoints"},
                               std::pair{&layout.walkPoints, "walkPoints"}}) {
    Each(*points, graph, [&](const std::string& at, const LayoutPathPoint& p) {
      check.Point(at + ".position", p.position);
    });
  }
  Each(layout.routes, "routes", [&](const std::string& at, const LayoutRoute& r) {
    // The inner path is joined to the outer one, giving names like "routes[0].points[4].x".
    Each(r.points, "points",
         [&](const std::string& point, const LayoutPoint& p) { check.Point(at + "." + point, p); });
  });
  return check.problem;
}

}  // namespace

// When two places share kind and index, the first in the list wins.
const LayoutPlace* CityLayout::FindPlace(std::string_view kind, int index) const {
  for (const LayoutPlace& p : places) {
    if (p.kind == kind && p.index == index) {
      return &p;
    }
  }
  return nullptr;
}

// Takes the first match in list order, so a name used twice hides the later place.
const LayoutPlace* CityLayout::FindPlaceByName(std::string_view name) const {
  for (const LayoutPlace& p : places) {
    if (p.name == name) {
      return &p;
    }
  }
  return nullptr;
}

std::vector<const LayoutPlace*> CityLayout::PlacesOfKind(std::string_view kind) const {
  std::vector<const LayoutPlace*> out;
  for (const LayoutPlace& p : places) {
    if (p.kind == kind) {
      out.push_back(&p);
    }
  }
  // The stable sort keeps places with equal indices in the order of the layout. Indices 2, 0, 1
  // come out as 0, 1, 2; gaps are not filled, so a position in the result need not equal the
  // place's index.
  std::stable_sort(out.begin(), out.end(),
                   [](const LayoutPlace* a, const LayoutPlace* b) { return a->index < b->index; });
  return out;
}

const LayoutRoute* CityLayout::FindRoute(std::string_view name) const {
  for (const LayoutRoute& r : routes) {
    if (r.name == name) {
      return &r;
    }
  }
  return nullptr;
}

std::string CityLayoutToText(const CityLayout& layout) {
  nlohmann::ordered_json json = engine::ToJsonValue(layout);
  std::string text = "{\n";
  bool firstMember = true;
  for (auto it = json.begin(); it != json.end(); ++it) {
    // The separator goes before every member except the first, which leaves no trailing comma for
    // a JSON parser to reject.
    text += firstMember ? "" : ",\n";
    firstMember = false;
    // The key is written without escaping, which holds because the keys are the member names of
    // the record.
    text += "\"" + it.key() + "\": ";
    if (!it.value().is_array()) {
      text += engine::json_record::DumpCompact(it.value());
      continue;
    }
    // An empty list stays on one line instead of opening a bracket around a blank line.
    if (it.value().empty()) {
      text += "[]";
      continue;
    }
    text += "[\n";
    bool firstElement = true;
    for (const auto& element : it.value()) {
      text += firstElement ? "  " : ",\n  ";
      firstElement = false;
      text += engine::json_record::DumpCompact(element);
    }
    text += "\n]";
  }
  text += "\n}\n";
  return text;
}

std::optional<CityLayout> CityLayoutFromText(std::string_view text, std::string_view source) {
  CityLayout layout;
  // A fresh layout already carries the current version. Clearing it first means that only a
  // version read from the text can match below.
  layout.version = 0;
  std::string problem;
  if (!engine::FromJson(text, layout, &problem)) {
    engine::Log::Error(std::string(source) + ": " + problem);
    return std::nullopt;
  }
  // The version is compared before the graphs and ranges, so a text of another version gets the
  // advice to regenerate it rather than a complaint about some detail.
  if (layout.version != CityLayout::VERSION) {
    engine::Log::Error(std::string(source) + ": layout version " + std::to_string(layout.version) +
                       ", expected " + std::to_string(CityLayout::VERSION) +
                       " (regenerate it with citygen)");
    return std::nullopt;
  }
  for (auto [points, graph] : {std::pair{&layout.trafficPoints, "trafficPoints"},
                               std::pair{&layout.walkPoints, "walkPoints"}}) {
    problem = GraphProblem(*points, graph);
    if (!problem.empty()) {
      engine::Log::Error(std::string(source) + ": " + problem);
      return std::nullopt;
    }
  }
  problem = RangeProblem(layout);
  if (!problem.empty()) {
    engine::Log::Error(std::string(source) + ": " + problem);
    return std::nullopt;
  }
  return layout;
}

}  // namespace content
