/*
 * Runs whole engine frames and checks when a renderer counts as visible and when its object is
 * told that it went out of view. A typical test places a box, runs a frame so that visibility is
 * worked out, changes something and runs another. The moment belongs to the change from seen to
 * unseen, so a box that should get one has to be in view for a frame first. InvisibleProbe counts
 * the moments and can run a handler inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_test_fixture.h"

namespace topple::render {
namespace {

using VisibilityTest = RenderTest;

TEST_F(VisibilityTest, LeavingTheViewIsOneMomentEachTime) {
  struct Exit {
    const char* name;
    glm::vec3 position;
  };
  // The box is one unit wide, so at z = 1002 its near face is at 1001.5, and even that has to be
  // past the far plane.
  const std::vector<Exit> exits = {{"behind", {0, 0, -10}},
                                   {"far aside", {-100, 0, 10}},
                                   {"above", {0, 100, 10}},
                                   {"beyond the far plane", {0, 0, 1002}}};
  for (const Exit& exit : exits) {
    SCOPED_TRACE(exit.name);
    SceneObject* box = addBox("Box", {0, 0, 10});
    const MeshRenderer& renderer = *box->getComponent<MeshRenderer>();
    frame();
    EXPECT_TRUE(renderer.isVisible());

    box->setPosition(exit.position);
    frame();
    EXPECT_FALSE(renderer.isVisible());
    EXPECT_EQ(moments(box), 1);
    frame();
    EXPECT_EQ(moments(box), 1) << "staying out is no new moment";

    box->setPosition({0, 0, 10});
    frame();
    box->setPosition(exit.position);
    frame();
    EXPECT_EQ(moments(box), 2) << "back in view, then out again";
    engine.destroy(box);
  }
}

TEST_F(VisibilityTest, ARendererNeverSeenGetsNoMoment) {
  SceneObject* box = addBox("Box", {0, 0, -10});
  frame();
  box->setPosition({50, 0, -10});
  frame();
  EXPECT_FALSE(box->getComponent<MeshRenderer>()->isVisible());
  EXPECT_EQ(moments(box), 0);
}

TEST_F(VisibilityTest, SwitchingARendererOffIsNoMomentEvenWhenItComesBackOutOfView) {
  struct Way {
    const char* name;
    void (*off)(SceneObject&);
    void (*on)(SceneObject&);
  };
  const std::vector<Way> ways = {
      {"disable the renderer", [](SceneObject& o) { o.getComponent<MeshRenderer>()->setEnabled(false); },
       [](SceneObject& o) { o.getComponent<MeshRenderer>()->setEnabled(true); }},
      {"deactivate the object", [](SceneObject& o) { o.setActive(false); }, [](SceneObject& o) { o.setActive(true); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SceneObject* box = addBox("Marker", {0, 0, 10});
    frame();
    way.off(*box);
    // Read before the next frame: switching off clears visibility at once.
    EXPECT_FALSE(box->getComponent<MeshRenderer>()->isVisible());
    frame();
    // Moved while off, so it comes back unseen. If the renderer still remembered being visible,
    // the next frame would take this for leaving the view and deliver a moment.
    box->setPosition({0, 0, -10});
    way.on(*box);
    frame();
    EXPECT_EQ(moments(box), 0);
    EXPECT_TRUE(box->activeInHierarchy());
    engine.destroy(box);
  }
}

TEST_F(VisibilityTest, WithoutAMainCameraNothingIsVisible) {
  SceneObject* box = addBox("Box", {0, 0, 10});
  frame();
  // Losing the main camera counts as leaving the view, so the box seen in the first frame gets its
  // one moment.
  camera.setEnabled(false);
  frame();
  EXPECT_FALSE(box->getComponent<MeshRenderer>()->isVisible());
  EXPECT_EQ(moments(box), 1);
}

TEST_F(VisibilityTest, ABoxWhoseCentreIsOutOfViewButWhichReachesIntoItIsVisible) {
  // At depth 10 the view reaches about 3.25 to either side; a box 40 long at x = 20 reaches 0.
  SceneObject* beam = addBox("Beam", {20, 0, 10});
  beam->setLocalScale({40, 1, 1});
  frame();
  EXPECT_TRUE(beam->getComponent<MeshRenderer>()->isVisible());
  // Turned, the beam spans x from 19.5 to 20.5 and z from -10 to 30. At its far end the view
  // reaches about 3.25 * 3 = 9.75 to the side, so no part is inside.
  beam->setLocalEulerAngles({0, 90, 0});  // now it runs along z, far to the side
  frame();
  EXPECT_FALSE(beam->getComponent<MeshRenderer>()->isVisible());
  EXPECT_EQ(moments(beam), 1);
}

TEST_F(VisibilityTest, OnlyEnabledComponentsGetTheMomentInTheirOrder) {
  SceneObject* box = addBox("Box", {0, 0, 10});
  std::vector<std::string> log;
  auto* first = box->getComponent<InvisibleProbe>();
  // addBox already gave the box one probe; two more join it, so the order of adding is first, off,
  // last.
  auto* off = box->addComponent<InvisibleProbe>();
  auto* last = box->addComponent<InvisibleProbe>();
  first->then = [&] { log.push_back("first"); };
  off->then = [&] { log.push_back("off"); };
  last->then = [&] { log.push_back("last"); };
  off->setEnabled(false);
  frame();
  box->setPosition({0, 0, -10});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

TEST_F(VisibilityTest, HandlersMayDestroyObjectsAndSwitchOffOtherRenderers) {
  std::vector<Ref<SceneObject>> boxes;
  for (int i = 0; i < 20; ++i) boxes.emplace_back(addBox("Box " + std::to_string(i), {0, 0, 10.0f + i}));
  SceneObject* spared = boxes.back().get();
  int delivered = 0;
  for (const Ref<SceneObject>& box : boxes) {
    box.get()->getComponent<InvisibleProbe>()->then = [this, box, spared, &delivered] {
      ++delivered;
      engine.destroy(box.get());
      // Switches off a renderer that left in the same frame, and adds one while the moments run.
      spared->getComponent<MeshRenderer>()->setEnabled(false);
      addBox("Spawned", {0, 0, 10});
    };
  }
  frame();
  for (const Ref<SceneObject>& box : boxes) box.get()->setPosition({0, 0, -10});
  frame();

  // The spared box is last in the list, and an earlier handler turns its renderer off before its
  // own moment is due. The other 19 handlers each destroy their box and spawn one, which leaves 19
  // listed renderers; the spared object lives on, but its disabled renderer is not among them.
  EXPECT_EQ(delivered, 19) << "every box but the one switched off before its turn";
  for (const Ref<SceneObject>& box : boxes) EXPECT_EQ(static_cast<bool>(box), box.get() == spared);
  EXPECT_EQ(moments(spared), 0);
  EXPECT_EQ(visibility.renderers().size(), 19u) << "the spawned boxes";
}

TEST_F(VisibilityTest, RenderersAreKnownWhileEnabledOnActiveObjects) {
  SceneObject* a = addBox("A", {0, 0, 10});
  SceneObject* b = addBox("B", {0, 0, 10});
  SceneObject* c = addBox("C", {0, 0, 10});
  EXPECT_EQ(visibility.renderers().size(), 3u);
  a->setActive(false);
  engine.destroy(b);
  frame();
  ASSERT_EQ(visibility.renderers().size(), 1u);
  EXPECT_EQ(visibility.renderers().front(), c->getComponent<MeshRenderer>());
  // Coming back is listed at once, with no frame in between.
  a->setActive(true);
  EXPECT_EQ(visibility.renderers().size(), 2u);
}

}  // namespace
}  // namespace topple::render
