/*
 * Plays the moving-box obstacles on the real engine and physics and checks where they travel and
 * what makes them stop or fall. Each test places a kinematic box, adds one movement component with
 * fields given as JSON, runs 0.02 s frames, then reads the box's position, its rigid body or the
 * component's current target. The sweeping kinds react to the tag "fire" alone, while the others
 * fall for the tested tags other than "Untagged", so the two groups have separate tests. Loops
 * over several cases destroy their objects and run one more frame before the next case, because
 * removal takes effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "course/movin_boxes_circle.h"
#include "course/movin_boxes_left_to_right.h"
#include "course/movin_boxes_random.h"
#include "course/movin_boxes_static_pos.h"
#include "course/movin_boxes_up_to_down.h"
#include "course/obstacle_test_fixture.h"

namespace topple::coursetest {
namespace {

using MovingBoxesTest = ObstacleTest;

// The two sweeping boxes along their own axis: x across the course, z along it.
struct Sweep {
  const char* name;
  std::function<void(ObstacleScene&, SceneObject*)> configure;
  // Index into a glm vector: 0 reads x and 2 reads z, so one test body can follow either kind of
  // box.
  int axis;
};

// Both entries use the same numbers, so one set of expected positions serves both axes: from 0 at
// speed 2 the bound at 3 is reached after 3 / 2 = 1.5 s.
std::vector<Sweep> sweeps() {
  return {
      {"MovinBoxesLeftToRight",
       [](ObstacleScene& t, SceneObject* box) {
         t.configure(box->addComponent<MovinBoxesLeftToRight>(),
                     {{"right_x", 3}, {"left_x", -3}, {"startin_x", 0}, {"speed", 2}});
       },
       0},
      {"MovinBoxesUpToDown",
       [](ObstacleScene& t, SceneObject* box) {
         t.configure(box->addComponent<MovinBoxesUpToDown>(),
                     {{"up_z", 3}, {"down_z", -3}, {"startin_z", 0}, {"speed", 2}});
       },
       2},
  };
}

TEST_F(MovingBoxesTest, ASweepingBoxTurnsAtItsBoundsAndKeepsItsLocalHeightAtZero) {
  for (const Sweep& sweep : sweeps()) {
    SCOPED_TRACE(sweep.name);
    // The height of 1.7 is there to be overwritten. A box placed at 0 could not show that the
    // component sets local y itself.
    SceneObject* box = movingBox(sweep.name, {0.0f, 1.7f, 0.0f});
    sweep.configure(*this, box);
    // Within one frame's travel: the running sum of frame times meets the bound a frame late or not.
    const float frameTravel = 2.0f * step + 1e-4f;
    // 75 steps of 0.04 units each bring the box to the upper bound at 3.
    seconds(1.5f);
    EXPECT_NEAR(box->localPosition()[sweep.axis], 3.0f, frameTravel);
    EXPECT_EQ(box->localPosition().y, 0.0f) << "whatever the level data said";
    // 0.75 s is 37.5 steps, which the fixture rounds up to 38. The box therefore travels 1.52
    // units back, not 1.5, and the two legs together overshoot 0 by about 0.04, still inside the
    // one-frame tolerance.
    seconds(0.75f);
    EXPECT_NEAR(box->localPosition()[sweep.axis], 1.5f, frameTravel) << "it turned back";
    seconds(0.75f);
    EXPECT_NEAR(box->localPosition()[sweep.axis], 0.0f, frameTravel);
    EXPECT_EQ(box->localPosition().y, 0.0f);
    engine.destroy(box);
    steps(1);
  }
}

TEST_F(MovingBoxesTest, ASweepingBoxStopsAndTurnsFreelyOnlyWhenSomethingTaggedFireStrikesIt) {
  for (const Sweep& sweep : sweeps()) {
    for (const std::string tag : {"fire", "ShooterBullet", "Death_10", "Untagged"}) {
      SCOPED_TRACE(std::string(sweep.name) + " struck by " + tag);
      // Every combination of sweep and tag gets a new box, since a strike by "fire" changes the
      // box for good.
      SceneObject* box = movingBox(sweep.name, {0.0f, 0.0f, 0.0f});
      sweep.configure(*this, box);
      // The shot's lower face starts 3 - 0.2 - 0.5 = 2.3 units above the box's top. At 20 units a
      // second it lands in the sixth step, well within the ten run below, and by then the box has
      // moved only about 0.24 sideways and is still underneath.
      SceneObject* shot = projectile(tag, {0.0f, 3.0f, 0.0f}, {0.0f, -20.0f, 0.0f});
      steps(10);
      const bool stopped = tag == "fire";
      // Exact equality is meant here: a stopped box must not drift at all over ten more steps,
      // while a sweeping one moves 0.04 in each.
      const float held = box->localPosition()[sweep.axis];
      steps(10);
      EXPECT_EQ(box->localPosition()[sweep.axis] == held, stopped);
      // The level's constraint is FreezeRotation, so a value of 0 shows that the strike released
      // the rotation.
      EXPECT_EQ(box->getComponent<Rigidbody>()->constraints() == 0, stopped);
      EXPECT_TRUE(box->getComponent<Rigidbody>()->isKinematic()) << "the rest is left as the level set it";
      engine.destroy(box);
      engine.destroy(shot);
      steps(1);
    }
  }
}

TEST_F(MovingBoxesTest, ACirclingBoxTurnsOnceInAboutFiveAndAHalfSecondsAndFollowsItsCentre) {
  SceneObject* centre = guide("Centre", {0.0f, 2.0f, 10.0f});
  SceneObject* box = movingBox("Circling", {2.0f, 2.0f, 10.0f});
  auto* circle = configure(box->addComponent<MovinBoxesCircle>(), {{"center", "Centre"}, {"rotateForward", true}});
  EXPECT_EQ(circle->degreesPerSecond, -65.0f);
  const float turn = 360.0f / 65.0f;
  seconds(turn / 2.0f);
  EXPECT_NEAR(glm::distance(box->localPosition(), glm::vec3(-2.0f, 2.0f, 10.0f)), 0.0f, 0.05f);
  seconds(turn / 4.0f);
  EXPECT_NEAR(glm::distance(box->localPosition(), glm::vec3(0.0f, 4.0f, 10.0f)), 0.0f, 0.05f)
      << "a negative rate turns from +x through -x to +y about +z";
  seconds(turn / 4.0f);
  EXPECT_NEAR(glm::distance(box->localPosition(), glm::vec3(2.0f, 2.0f, 10.0f)), 0.0f, 0.05f);

  // Moving the centre along the rotation axis separates following from circling: only a box that
  // takes on the centre's new position reaches z = 20 in one step.
  centre->setLocalPosition({0.0f, 2.0f, 20.0f});
  steps(1);
  EXPECT_NEAR(box->localPosition().z, 20.0f, 1e-4f);
  // Guides are recognised by their "unbox" tag, so changing the tag is enough to make the centre
  // stop counting, although the object still exists.
  centre->setTag("Untagged");
  const glm::vec3 waiting = box->localPosition();
  seconds(1.0f);
  EXPECT_EQ(box->localPosition(), waiting) << "a centre that is no guide holds the box";
}

// Forward wins over up and up wins over left. With none of the flags set the axis is forward as
// well.
TEST_F(MovingBoxesTest, TheCirclesAxisIsTheFirstChosenOfForwardUpAndLeft) {
  struct Case {
    nlohmann::json fields;
    glm::vec3 axis;
  };
  const std::vector<Case> cases = {
      {{{"rotateUp", true}, {"rotateLeft", true}}, {0, 1, 0}},
      {{{"rotateLeft", true}}, {-1, 0, 0}},
      {nlohmann::json::object(), {0, 0, 1}},
      {{{"rotateForward", true}, {"rotateUp", true}}, {0, 0, 1}},
  };
  guide("Centre", {0.0f, 0.0f, 0.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    SceneObject* box = movingBox("Circling", {0.0f, 0.0f, 1.0f});
    // The case is const, so the centre is added to a copy of its fields.
    nlohmann::json fields = c.fields;
    fields["center"] = "Centre";
    auto* circle = configure(box->addComponent<MovinBoxesCircle>(), fields);
    // The axis is read after a frame has run, once the component has had its chance to choose it.
    steps(1);
    EXPECT_EQ(circle->rotate, c.axis);
    engine.destroy(box);
    steps(1);
  }
}

// The three variants that fall when touched, each set to move from a guide it starts on.
struct Faller {
  const char* name;
  std::function<void(ObstacleScene&, SceneObject*)> configure;
};

// The slow speeds keep each box under the falling shot: in the 15 steps up to the end of the
// strike, 0.5 units a second moves it 0.15 at most, and the circling box turns only 3 degrees at
// radius 1.
TEST_F(MovingBoxesTest, CirclingRandomAndSequencedBoxesFallAtOnceWhenAnythingTaggedTouchesThem) {
  guide("0", {0.0f, 3.0f, 5.0f});
  guide("1", {0.0f, 3.0f, 8.0f});
  const std::vector<Faller> fallers = {
      {"MovinBoxesCircle",
       [](ObstacleScene& t, SceneObject* box) {
         t.configure(box->addComponent<MovinBoxesCircle>(), {{"center", "0"}, {"degreesPerSecond", 10}});
       }},
      {"MovinBoxesRandom",
       [](ObstacleScene& t, SceneObject* box) {
         t.configure(box->addComponent<MovinBoxesRandom>(), {{"speed", 0.5}, {"t", {"0", "1"}}});
       }},
      {"MovinBoxesStaticPos",
       [](ObstacleScene& t, SceneObject* box) {
         t.configure(box->addComponent<MovinBoxesStaticPos>(), {{"speed", 0.5}, {"t", {"0", "1"}}});
       }},
  };
  for (const Faller& faller : fallers) {
    for (const std::string tag : {"ShooterBullet", "Death_5", "Floor", "Untagged"}) {
      SCOPED_TRACE(std::string(faller.name) + " touched by " + tag);
      SceneObject* box = movingBox(faller.name, {1.0f, 3.0f, 5.0f});
      // The hull starts as a trigger so that the test can see it become solid when the box falls.
      box->getComponent<MeshCollider>()->setTrigger(true);
      box->addComponent<BoxCollider>();  // the solid part that meets what strikes the box
      faller.configure(*this, box);
      steps(5);
      // The gap of 2.3 units at 30 units a second closes in the fourth step, so the reaction has
      // happened before the checks after ten.
      SceneObject* shot = projectile(tag, {1.0f, 6.0f, 5.0f}, {0.0f, -30.0f, 0.0f});
      steps(10);
      const bool falls = tag != "Untagged";
      const auto* body = box->getComponent<Rigidbody>();
      // A fall needs all three changes together: dynamic, pulled by gravity and free to rotate. An
      // untouched box has none of them.
      EXPECT_EQ(!body->isKinematic() && body->useGravity() && body->constraints() == 0, falls);
      EXPECT_EQ(!box->getComponent<MeshCollider>()->isTrigger(), falls);
      const float height = box->position().y;
      // Another half second tells a body that is really falling from one whose flags merely
      // changed.
      steps(25);
      if (falls) EXPECT_LT(box->position().y, height - 1.0f);
      else EXPECT_GT(box->position().y, 2.5f);
      engine.destroy(box);
      engine.destroy(shot);
      steps(1);
    }
  }
}

// Four waypoints at the corners of a square; the box starts on waypoint 0.
class SequencedBoxTest : public ObstacleTest {
 protected:
  // The first `count` targets, the starting one included.
  std::vector<int> targets(bool backAndForth, std::size_t count) {
    const std::vector<glm::vec3> corners = {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}};
    for (std::size_t i = 0; i < corners.size(); ++i) guide(std::to_string(i), corners[i]);
    SceneObject* box = movingBox("Sequenced", corners[0]);
    auto* route = configure(box->addComponent<MovinBoxesStaticPos>(),
                            {{"speed", 6}, {"t", {"0", "1", "2", "3"}}, {"sifira_don", backAndForth}});
    std::vector<int> seen = {route->count};
    // A side of 3 units at speed 6 takes about 25 frames, so the eight further targets asked for
    // need roughly 200. The cap of 500 ends the loop if the box gets stuck, and the shorter list
    // then fails the comparison.
    for (int i = 0; i < 500 && seen.size() < count; ++i) {
      steps(1);
      if (route->count != seen.back()) seen.push_back(route->count);
    }
    return seen;
  }
};

TEST_F(SequencedBoxTest, InLoopModeTheBoxGoesRoundItsWaypoints) {
  EXPECT_EQ(targets(false, 9), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(SequencedBoxTest, InBackAndForthModeTheBoxTurnsAtBothEnds) {
  EXPECT_EQ(targets(true, 9), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));
}

// The box starts on waypoint 1 while its first target is waypoint 0, ten units away. Two steps
// move it only 0.08 units, so a target of 2 can come only from touching 1, not from reaching 0.
TEST_F(MovingBoxesTest, ASequencedBoxContinuesFromTheWaypointItEntersWhateverItsTarget) {
  guide("0", {10.0f, 0.0f, 0.0f});
  guide("1", {0.0f, 0.0f, 0.0f});
  guide("2", {0.0f, 0.0f, -10.0f});
  SceneObject* box = movingBox("Sequenced", {0.0f, 0.0f, 0.0f});
  auto* route = configure(box->addComponent<MovinBoxesStaticPos>(), {{"speed", 2}, {"t", {"0", "1", "2"}}});
  steps(2);
  EXPECT_EQ(route->count, 2) << "heading for 0, it crossed 1";
}

TEST_F(MovingBoxesTest, ARandomBoxNeverSetsOffTowardsTheWaypointItHasJustReached) {
  const std::vector<std::string> names = {"A", "B", "C"};
  // The corners form a triangle with sides of about 3 units, so each leg takes much the same time
  // whichever waypoint is chosen.
  const std::vector<glm::vec3> corners = {{0, 0, 0}, {3, 0, 0}, {1.5f, 0, 2.6f}};
  for (std::size_t i = 0; i < names.size(); ++i) guide(names[i], corners[i]);
  SceneObject* box = movingBox("Wandering", {-2.0f, 0.0f, 0.0f});
  auto* wandering = configure(box->addComponent<MovinBoxesRandom>(), {{"speed", 10}, {"t", names}});
  steps(1);
  ASSERT_EQ(wandering->x.get()->name(), "A") << "an unset target starts as the first waypoint";
  std::vector<std::string> targets = {"A"};
  // 400 steps at 10 units a second cover 80 units, or about 26 legs, which leaves a margin over
  // the 20 target changes required below.
  for (int i = 0; i < 400; ++i) {
    steps(1);
    const std::string now = wandering->x.get()->name();
    if (now != targets.back()) targets.push_back(now);
  }
  ASSERT_GT(targets.size(), 20u);
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]) << "after " << i;
  for (const std::string& name : names) EXPECT_GT(std::count(targets.begin(), targets.end(), name), 3) << name;
}

}  // namespace
}  // namespace topple::coursetest
