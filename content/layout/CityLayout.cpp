/*
 * Looks up places and routes in a city layout and converts the layout to and from JSON text.
 * Reading is the strict side: the text goes through parsing, a version check and a check of both
 * point graphs, and the first failure is logged and yields no layout. The lookups are linear scans
 * that return pointers into the layout's own vectors, so a result is valid only while the layout
 * lives and those vectors stay unchanged.
 */
#include "content/layout/CityLayout.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace content {
namespace {

// A graph is sound when every point's id is its index and every successor exists.
std::string GraphProblem(const std::vector<LayoutPathPoint>& points, std::string_view graph) {
  const int count = static_cast<int>(points.size());
  for (int i = 0; i < count; ++i) {
    const LayoutPathPoint& point = points[static_cast<size_t>(i)];
    if (point.id != i) {
      return std::string(graph) + "[" + std::to_string(i) + "] has id " + std::to_string(point.id);
    }
    for (int next : point.next) {
      // Valid ids run from 0 to count - 1: with 3 points, a successor of 3 or of -1 is reported.
      if (next < 0 || next >= count) {
        return std::string(graph) + "[" + std::to_string(i) + "] leads to missing point " +
               std::to_string(next);
      }
    }
  }
  return {};
}

}  // namespace

const LayoutPlace* CityLayout::FindPlace(std::string_view kind, int index) const {
  for (const LayoutPlace& p : places) {
    // If two places share kind and index, the first in the list wins.
    if (p.kind == kind && p.index == index) {
      return &p;
    }
  }
  return nullptr;
}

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
  // The stable sort keeps places with equal indices in layout order, so the result is the same on
  // every call.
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
    text += firstMember ? "" : ",\n";
    firstMember = false;
    text += "\"" + it.key() + "\": ";
    // Scalars and the bounds object stay on their member's line; only top-level arrays are spread
    // out, one compact element per line.
    if (!it.value().is_array()) {
      text += engine::json_record::DumpCompact(it.value());
      continue;
    }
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
  // A new layout starts with the current VERSION, so it is cleared first; otherwise text without a
  // version member could pass the check below.
  layout.version = 0;
  std::string problem;
  if (!engine::FromJson(text, layout, &problem)) {
    engine::Log::Error(std::string(source) + ": " + problem);
    return std::nullopt;
  }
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
  return layout;
}

}  // namespace content
