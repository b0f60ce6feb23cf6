// Agents on the fixture mesh driven frame by frame: reaching a goal, partial paths, binding on
// enable, area masks, links, obstacles, holding still, warps by code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "tests/engine/navigation/NavTesting.h"

namespace engine::testing {
namespace {

// Places agents in the navigation world and steps them. The defaults suit a walker on open ground;
// tests pass their own speed and area mask where these matter.
class NavAgentTest : public NavWorldTest {
 protected:
  NavMeshAgent& Agent(Vector3 position, float speed = 8.0f, uint32_t mask = NavArea::ALL_AREAS) {
    SceneObject& object = world.Create("Agent");
    // Set before the component is added, because the agent binds to the mesh when it is enabled,
    // at the place its object then has.
    object.transform.SetPosition(position);
    NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
    // The setters act on an agent that has already joined the crowd, so these settings have to
    // take effect on a live agent.
    agent.SetSpeed(speed);
    agent.SetAcceleration(40);
    agent.SetRadius(0.4f);
    agent.SetAreaMask(mask);
    return agent;
  }
  // Steps until the agent is within `reach` of `goal` or `frames` run out; the frames used.
  int WalkTo(NavMeshAgent& agent, Vector3 goal, int frames, float reach = 0.3f) {
    for (int i = 0; i < frames; ++i) {
      Steps(1);
      if (Vector3::Distance(Position(agent), goal) < reach) {
        return i + 1;
      }
    }
    // Running out of frames and arriving in the very last one give the same number, so a caller
    // that wants to know of an arrival compares with less than `frames`.
    return frames;
  }
  static Vector3 Position(const NavMeshAgent& agent) { return agent.OwnerTransform().Position(); }
};

TEST_F(NavAgentTest, ReachesItsGoalWhileRemainingDistanceFallsToZero) {
  NavMeshAgent& agent = Agent({-10, KERB, -25});
  const Vector3 goal{-10, KERB, 25};
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(goal));
  // Known at once, before any frame.
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::COMPLETE);
  // The goal lies straight ahead on the same pavement, from z -25 to z 25, hence 50 m.
  EXPECT_NEAR(agent.RemainingDistance(), 50, 0.5f);
  EXPECT_FALSE(agent.PathPending());

  float previous = agent.RemainingDistance();
  float fastest = 0;
  // The frame limit ends the loop if the agent gets stuck; the checks after it then fail instead
  // of the test hanging.
  for (int i = 0; i < 600 && agent.RemainingDistance() > 0.01f; ++i) {
    Steps(1);
    float remaining = agent.RemainingDistance();
    // The distance may grow by 5 cm from one frame to the next, which leaves room for small
    // corrections but not for a detour.
    EXPECT_LE(remaining, previous + 0.05f) << "frame " << i;
    previous = remaining;
    fastest = std::max(fastest, agent.Velocity().Length());
  }
  EXPECT_LT(agent.RemainingDistance(), 0.05f);
  EXPECT_LT(Vector3::Distance(Position(agent), goal), 0.3f);
  EXPECT_NEAR(fastest, 8.0f, 0.5f);
  Steps(30);
  EXPECT_LT(agent.Velocity().Length(), 0.1f);
  // Arriving does not clear the path. Code that waits for arrival has to look at the remaining
  // distance, not at HasPath.
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.IsPathStale());
  // It turned to face where it walked.
  EXPECT_GT(agent.OwnerTransform().Forward().z, 0.95f);
}

TEST_F(NavAgentTest, UnreachableGoalGivesPartialPathThatIsStillFollowed) {
  // The mask has the pavement bit alone, so the road between the agent and its goal cannot be
  // crossed. SetDestination still succeeds, with a partial path.
  NavMeshAgent& agent = Agent({-10, KERB, 5}, 8.0f, 1u << PAVEMENT);
  ASSERT_TRUE(agent.SetDestination({10, KERB, 5}));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::PARTIAL);
  EXPECT_GT(agent.RemainingDistance(), 3.0f);
  Steps(120);
  // The two bounds hold the agent at the near edge of the road: it left x -10, walked toward the
  // goal and stopped short of the roadway.
  EXPECT_GT(Position(agent).x, -6.0f) << "walked to the kerb nearest the goal";
  EXPECT_LT(Position(agent).x, -4.0f);
  EXPECT_TRUE(agent.HasPath());
}

// A place to move a disabled agent to, and whether enabling it there should bind it to the mesh.
struct BindCase {
  const char* name;
  Vector3 movedTo;
  bool onMesh;
};

class NavAgentBind : public NavAgentTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(NavAgentBind, DisabledMovedAndEnabledAgainReportsOnMesh) {
  const BindCase& c = GetParam();
  NavMeshAgent& agent = Agent({-10, KERB, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  // Disabling takes the agent out of the crowd at once; the checks below run without a step in
  // between.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(nav.AgentCount(), 0);
  agent.OwnerTransform().SetPosition(c.movedTo);
  agent.SetEnabled(true);
  EXPECT_EQ(agent.IsOnNavMesh(), c.onMesh);
  // SetDestination reports the same thing as the binding: it is refused for an agent that is off
  // the mesh.
  EXPECT_EQ(agent.SetDestination({-10, KERB, 20}), c.onMesh);
  Steps(2);
  EXPECT_EQ(agent.IsOnNavMesh(), c.onMesh);
  if (!c.onMesh) {
    EXPECT_TRUE(Vector3::ApproxEqual(Position(agent), c.movedTo))
        << "an agent off the mesh stays put";
  }
}

// The search for the mesh reaches only a short way. At 1.2 above the road the agent still binds,
// at 10 above the pavement it does not, nor beside the mesh or in places the mesh leaves out.
INSTANTIATE_TEST_SUITE_P(Places, NavAgentBind,
                         ::testing::Values(BindCase{"pavement", {-12, KERB, 8}, true},
                                           BindCase{"a_little_above_the_road", {0, 1.2f, -8}, true},
                                           BindCase{"far_outside", {100, 0, 0}, false},
                                           BindCase{"inside_building", {20, 0, 0}, false},
                                           BindCase{"dropped_courtyard", {-19.5f, 0, 0}, false},
                                           BindCase{"high_above", {-10, 10, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, AreaMaskKeepsPedestrianOffTheRoadExceptOnCrossings) {
  NavMeshAgent& agent = Agent({-10, KERB, 5}, 8.0f, PEDESTRIAN);
  const Vector3 goal{10, KERB, 5};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::COMPLETE);
  bool crossed = false;
  for (int i = 0; i < 600 && Vector3::Distance(Position(agent), goal) > 0.3f; ++i) {
    Steps(1);
    // Asks the mesh which area lies under the agent, within half a metre. This checks where it
    // really walked, not what its path claims.
    auto hit = NavFixtureMesh()->SamplePosition(Position(agent), 0.5f);
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->area, ROAD) << "on the road at " << Position(agent).x << ","
                               << Position(agent).z;
    crossed |= hit->area == CROSSING;
  }
  // Reaching the far side off the road is not enough: at least one frame must have been on the
  // crossing.
  EXPECT_TRUE(crossed);
  EXPECT_LT(Vector3::Distance(Position(agent), goal), 0.3f);
}

TEST_F(NavAgentTest, LinkIsCrossedAndReportedThroughout) {
  NavMeshAgent& agent = Agent({-10, KERB, -20}, 6.0f, PEDESTRIAN);
  const Vector3 goal{10, KERB, -20};
  ASSERT_TRUE(agent.SetDestination(goal));
  // Start and goal are 20 m apart in a straight line along x. A way round by the crossing would be
  // longer than the tolerance of 1 m allows.
  EXPECT_NEAR(agent.RemainingDistance(), 20, 1.0f) << "the path takes the link, not the crossing";
  int framesOnLink = 0;
  float minX = 1e9f, maxX = -1e9f;
  bool setDuringLink = false;
  for (int i = 0; i < 600 && Vector3::Distance(Position(agent), goal) > 0.3f; ++i) {
    Steps(1);
    if (agent.IsOnOffMeshLink()) {
      ++framesOnLink;
      minX = std::min(minX, Position(agent).x);
      maxX = std::max(maxX, Position(agent).x);
      EXPECT_GT(agent.RemainingDistance(), 0.0f);
      EXPECT_NEAR(agent.Velocity().Length(), 6.0f, 0.01f) << "crosses at its own speed";
      // Done once, on the first frame seen on the link. The checks after the loop then show that a
      // new destination in the middle does not break off the crossing.
      if (!setDuringLink) {
        // Applies once the link is done.
        EXPECT_TRUE(agent.SetDestination(goal));
        setDuringLink = true;
      }
    }
  }
  EXPECT_LT(Vector3::Distance(Position(agent), goal), 0.3f);
  // 12 m of link at 6 m/s is about two seconds.
  EXPECT_GT(framesOnLink, 100);
  // The link was reported from one side of the road to the other, not just for some frames in the
  // middle.
  EXPECT_LT(minX, -4.0f);
  EXPECT_GT(maxX, 4.0f);
  EXPECT_FALSE(agent.IsOnOffMeshLink());
}

TEST_F(NavAgentTest, ObstacleIsSteeredAround) {
  SceneObject& car = world.Create("StandingCar");
  car.transform.SetPosition({0, 0, 0});
  NavMeshObstacle& obstacle = car.AddComponent<NavMeshObstacle>();
  obstacle.SetSize({2, 1.5f, 4});
  // Raised by half the height of 1.5, so that the box stands on the ground.
  obstacle.SetCenter({0, 0.75f, 0});
  ASSERT_EQ(nav.ObstacleCount(), 1);

  // Starts in line with the car and has its goal straight behind it, so a path that ignored the
  // obstacle would run through the box.
  NavMeshAgent& agent = Agent({0, 0, -20}, 5.0f, CAR);
  const Vector3 goal{0, 0, 20};
  ASSERT_TRUE(agent.SetDestination(goal));
  float closest = 1e9f;
  for (int i = 0; i < 900 && Vector3::Distance(Position(agent), goal) > 0.3f; ++i) {
    Steps(1);
    Vector3 p = Position(agent);
    // Distance from the agent's centre to the car's footprint.
    float dx = std::max(std::fabs(p.x) - 1.0f, 0.0f);
    // The 1 and 2 are half the obstacle's size in x and z. With p at x 1.5 and z 3 the excess is
    // 0.5 and 1, a distance of about 1.12; a centre inside the box gives 0.
    float dz = std::max(std::fabs(p.z) - 2.0f, 0.0f);
    closest = std::min(closest, std::sqrt(dx * dx + dz * dz));
  }
  EXPECT_LT(Vector3::Distance(Position(agent), goal), 0.3f);
  EXPECT_GT(closest, 0.2f) << "the agent ran into the car";
}

TEST_F(NavAgentTest, SpeedAtOrBelowZeroHoldsItStill) {
  NavMeshAgent& agent = Agent({-10, KERB, -10});
  ASSERT_TRUE(agent.SetDestination({-10, KERB, 20}));
  Steps(20);
  for (float speed : {0.0f, -1.0f}) {
    agent.SetSpeed(speed);
    // One frame lets the new speed take effect before the position to be held is read.
    Steps(1);
    Vector3 held = Position(agent);
    Steps(30);
    EXPECT_TRUE(Vector3::ApproxEqual(Position(agent), held, 1e-4f)) << "speed " << speed;
    EXPECT_LT(agent.Velocity().Length(), 1e-4f);
    // Standing still keeps the path, so setting the speed back to 8 further down sends the agent
    // on without a new destination.
    EXPECT_TRUE(agent.HasPath());
  }
  agent.SetSpeed(8);
  Vector3 before = Position(agent);
  Steps(30);
  EXPECT_GT(Position(agent).z, before.z + 1.0f);
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkEarly) {
  NavMeshAgent& agent = Agent({-10, KERB, -10});
  agent.SetStoppingDistance(3.0f);
  ASSERT_TRUE(agent.SetDestination({-10, KERB, 10}));
  Steps(300);
  // The remaining distance is still measured to the destination itself, so it settles near the
  // stopping distance and not near 0.
  EXPECT_NEAR(agent.RemainingDistance(), 3.0f, 0.5f);
  EXPECT_LT(agent.Velocity().Length(), 0.01f);
}

// The two speeds bound what is measured when the agent is 1 m from its destination. The ranges of
// the cases do not overlap, so the setting must make a difference for both to pass.
struct BrakingCase {
  const char* name;
  bool autoBraking;
  float minSpeed;  // at 1 m before the destination
  float maxSpeed;
};

class NavAgentBraking : public NavAgentTest, public ::testing::WithParamInterface<BrakingCase> {};

TEST_P(NavAgentBraking, CarSizedAgentSlowsBeforeItsDestinationOnlyWithAutoBraking) {
  const BrakingCase& c = GetParam();
  NavMeshAgent& agent = Agent({0, 0, -25}, 8, CAR);
  agent.SetRadius(1.2f);
  // Strong enough to stop within a very short way: from 8 m/s, 64 / (2 * 400) is 0.08 m. Without
  // auto braking the agent can therefore still be at full speed 1 m before the goal.
  agent.SetAcceleration(400);
  agent.SetAutoBraking(c.autoBraking);
  const Vector3 goal{0, 0, 5};
  ASSERT_TRUE(agent.SetDestination(goal));
  // Negative means not measured yet. It ends the loop once set, and fails the lower bound if the
  // agent does not come within 1 m in time.
  float speedAtOneMetre = -1;
  for (int i = 0; i < 300 && speedAtOneMetre < 0; ++i) {
    Steps(1);
    if (agent.RemainingDistance() <= 1.0f) {
      speedAtOneMetre = agent.Velocity().Length();
    }
  }
  EXPECT_GE(speedAtOneMetre, c.minSpeed);
  EXPECT_LE(speedAtOneMetre, c.maxSpeed);
  // Either way it stops at the destination.
  Steps(60);
  EXPECT_LT(Vector3::Distance(Position(agent), goal), 0.3f);
  EXPECT_LT(agent.Velocity().Length(), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavAgentBraking,
                         ::testing::Values(BrakingCase{"On", true, 0.5f, 4.0f},
                                           BrakingCase{"Off", false, 7.5f, 8.01f}),
                         [](const ::testing::TestParamInfo<BrakingCase>& info) {
                           return info.param.name;
                         });

TEST_F(NavAgentTest, MovingTheObjectByCodeWarpsAndKeepsTheDestination) {
  NavMeshAgent& agent = Agent({-10, KERB, -25});
  const Vector3 goal{-10, KERB, 25};
  ASSERT_TRUE(agent.SetDestination(goal));
  Steps(20);
  // Written straight to the transform, with no call on the agent, which has to notice the move in
  // the next step.
  agent.OwnerTransform().SetPosition({-12, KERB, 10});
  Steps(1);
  EXPECT_LT(Vector3::Distance(Position(agent), {-12, KERB, 10}), 0.5f);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_TRUE(Vector3::ApproxEqual(agent.Destination(), goal));
  // Measured from the new place: z 10 to z 25 is 15 m, and the 2 m sideways add little. Counted
  // from the old place it would be far more.
  EXPECT_NEAR(agent.RemainingDistance(), 15, 1.0f);
  EXPECT_LT(WalkTo(agent, goal, 300), 300);
}

TEST_F(NavAgentTest, AgentMovedEveryFrameByCodeKeepsPlanningFromWhereItIs) {
  // The navigator: code places it each frame; the agent only reports where to go.
  NavMeshAgent& agent = Agent({0, 0, -25});
  // The agent no longer moves its object, so the transform changes through the loop below alone.
  agent.SetUpdatePosition(false);
  ASSERT_TRUE(agent.SetDestination({0, 0, 25}));
  for (int i = 0; i < 30; ++i) {
    agent.OwnerTransform().SetPosition({0, 0.5f, -25.0f + i * 0.5f});
    Steps(1);
    // The agent's own position must follow the one written by code in the same step, while it
    // still reports a wish to move toward the goal.
    EXPECT_NEAR(agent.NextPosition().z, -25.0f + i * 0.5f, 0.2f);
    EXPECT_GT(agent.DesiredVelocity().z, 0.0f);
  }
  // The last pass has i = 29 and puts the object at z -10.5, which leaves 35.5 m to z 25.
  EXPECT_NEAR(agent.RemainingDistance(), 35.5f, 1.0f);
}

TEST_F(NavAgentTest, SameDestinationEveryFrameKeepsThePathGoing) {
  NavMeshAgent& agent = Agent({-10, KERB, -25});
  const Vector3 goal{-12, KERB, 25};
  float previous = 1e9f;
  int frames = 0;
  for (; frames < 600 && Vector3::Distance(Position(agent), goal) > 0.3f; ++frames) {
    // Repeated ahead of every step. Setting the same goal again must neither halt the agent nor
    // lengthen the way left.
    ASSERT_TRUE(agent.SetDestination(goal));
    float remaining = agent.RemainingDistance();
    EXPECT_LE(remaining, previous + 0.05f);
    previous = remaining;
    Steps(1);
  }
  // Less than the limit means that the loop ended by arrival and not by running out of frames.
  EXPECT_LT(frames, 600);
}

TEST_F(NavAgentTest, MoreImportantAgentKeepsItsLineWhenTwoMeet) {
  // Head on along the same line: the one with the lower priority number gives way less.
  NavMeshAgent& important = Agent({-10, KERB, -15}, 4.0f);
  NavMeshAgent& other = Agent({-10, KERB, 15}, 4.0f);
  important.SetAvoidancePriority(0);
  other.SetAvoidancePriority(99);
  // Each agent's goal is the other's start, so they must pass on the line x = -10.
  ASSERT_TRUE(important.SetDestination({-10, KERB, 15}));
  ASSERT_TRUE(other.SetDestination({-10, KERB, -15}));
  float importantSway = 0, otherSway = 0;
  for (int i = 0; i < 600; ++i) {
    Steps(1);
    // The widest distance from that line so far; x + 10 is 0 as long as the agent keeps to it.
    importantSway = std::max(importantSway, std::fabs(Position(important).x + 10));
    otherSway = std::max(otherSway, std::fabs(Position(other).x + 10));
  }
  EXPECT_LT(important.RemainingDistance(), 0.5f);
  EXPECT_LT(other.RemainingDistance(), 0.5f);
  // The margin of 0.1 m asks for a clear difference, so two agents that sway equally do not pass.
  EXPECT_LT(importantSway + 0.1f, otherSway);
}

TEST_F(NavAgentTest, OffTheMeshSetDestinationFails) {
  NavMeshAgent& agent = Agent({100, 0, 0});
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({-10, KERB, 0}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::INVALID);
  // Without a path the distance reads 0, as it does on arrival. A caller that tells the two apart
  // needs HasPath or PathStatus as well.
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  // Moved onto the mesh by code, it binds there.
  agent.OwnerTransform().SetPosition({-10, KERB, 0});
  Steps(1);
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavAgentTest, SwitchingBetweenAgentAndObstacleOnOneObject) {
  NavMeshAgent& agent = Agent({-10, KERB, 0});
  NavMeshObstacle& obstacle = agent.Owner().AddComponent<NavMeshObstacle>();
  obstacle.SetShape(NavObstacleShape::CAPSULE);
  // The new component starts out enabled, so it is switched off before the rounds begin with the
  // agent active.
  obstacle.SetEnabled(false);
  for (int round = 0; round < 3; ++round) {
    // The one is switched off before the other goes on, so the object is not agent and obstacle
    // together. The counts follow at once, before a step.
    agent.SetEnabled(false);
    obstacle.SetEnabled(true);
    EXPECT_EQ(nav.AgentCount(), 0);
    EXPECT_EQ(nav.ObstacleCount(), 1);
    Steps(1);
    obstacle.SetEnabled(false);
    agent.SetEnabled(true);
    EXPECT_EQ(nav.AgentCount(), 1);
    EXPECT_EQ(nav.ObstacleCount(), 0);
    // Checked in each round: the obstacle that stood on this spot must leave no hole that keeps
    // the agent from binding again.
    EXPECT_TRUE(agent.IsOnNavMesh());
    Steps(1);
  }
}

TEST_F(NavAgentTest, ManyAgentsShareTheCrowdAndKeepApart) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    NavMeshAgent& a = Agent({-12.0f + i * 1.2f, KERB, -15});
    // The goals mirror the starts: agent 0 goes from x -12 to x -6 and agent 5 the other way, so
    // their lines cross half way.
    ASSERT_TRUE(a.SetDestination({-12.0f + (5 - i) * 1.2f, KERB, 15}));
    agents.push_back(&a);
  }
  float closest = 1e9f;
  for (int frame = 0; frame < 400; ++frame) {
    Steps(1);
    for (size_t i = 0; i < agents.size(); ++i) {
      for (size_t j = i + 1; j < agents.size(); ++j) {
        Vector3 d = Position(*agents[i]) - Position(*agents[j]);
        // Distance is taken on the ground plane, so a difference in height cannot hide two agents
        // standing in the same place.
        d.y = 0;
        closest = std::min(closest, d.Length());
      }
    }
  }
  // Two radii of 0.4 touch at 0.8. The limit of 0.5 tolerates some overlap in the crowd but not
  // one agent passing through another.
  EXPECT_GT(closest, 0.5f) << "agents of radius 0.4 walked through each other";
  for (NavMeshAgent* a : agents) {
    EXPECT_LT(a->RemainingDistance(), 0.5f);
  }
}

TEST_F(NavAgentTest, ResetPathStopsTheAgent) {
  NavMeshAgent& agent = Agent({-10, KERB, -10});
  ASSERT_TRUE(agent.SetDestination({-10, KERB, 20}));
  Steps(20);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  // Gives the agent time to slow down after the path is gone; the position is compared from here
  // on.
  Steps(30);
  Vector3 stopped = Position(agent);
  Steps(30);
  EXPECT_TRUE(Vector3::ApproxEqual(Position(agent), stopped, 0.01f));
}

TEST_F(NavAgentTest, ClonedAgentKeepsItsSettingsAndJoinsOnItsOwn) {
  NavMeshAgent& agent = Agent({-10, KERB, -10}, 4.5f, PEDESTRIAN);
  agent.SetAvoidancePriority(20);
  agent.SetStoppingDistance(0.1f);
  agent.SetAutoBraking(false);
  SceneObject& copy = world.engine.Clone(agent.Owner(), nullptr);
  NavMeshAgent* cloned = copy.GetComponent<NavMeshAgent>();
  ASSERT_NE(cloned, nullptr);
  // Compared exactly, as the clone should carry over the same value and not one worked out again.
  EXPECT_EQ(cloned->Speed(), 4.5f);
  EXPECT_EQ(cloned->AreaMask(), PEDESTRIAN);
  EXPECT_EQ(cloned->AvoidancePriority(), 20);
  EXPECT_EQ(cloned->StoppingDistance(), 0.1f);
  EXPECT_FALSE(cloned->AutoBraking());
  // The clone has joined the crowd and bound to the mesh with no step since the call, at the same
  // place as its source.
  EXPECT_EQ(nav.AgentCount(), 2);
  EXPECT_TRUE(cloned->IsOnNavMesh());
  EXPECT_FALSE(cloned->HasPath());
}

}  // namespace
}  // namespace engine::testing
