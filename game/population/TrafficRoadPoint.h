// A point of the road graph. It gives its object a small trigger sphere, by which the traffic
// controller's sensing volume finds it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class TrafficRoadPoint final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrafficRoadPoint)

  TrafficRoadPoint() = default;
  template <class V>
  static void Fields(V&& v) {
    v("nextPoints", &TrafficRoadPoint::nextPoints);
  }
  CITYDRIVE_COPY_BY_FIELDS(TrafficRoadPoint, engine::Component)

  static constexpr float SENSE_RADIUS = 0.3f;

  std::vector<engine::Ref<TrafficRoadPoint>> nextPoints;

  // One of the next points at random; null at the end of the graph.
  TrafficRoadPoint* GetNextPoint() const;

 protected:
  void OnCreated() override;
};

}  // namespace game
