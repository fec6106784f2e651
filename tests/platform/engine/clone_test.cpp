/*
 * Checks what engine.instantiate copies and when the copy comes to life. The fixture builds a
 * small linked tree; the tests copy part of it and follow the links in the copy. References into
 * the copied tree must point at the copies, while others keep their target. Life-cycle moments are
 * checked through Recorder components, whose log take() returns and empties, so tests call it
 * beforehand to drop entries from their setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

// Puts a reference one level down, inside an element of a vector, where it is reached through the
// element's own visitFields.
struct AnchorSlot {
  Ref<SceneObject> at;
  void visitFields(FieldVisitor& v) { v("at", at); }
};

// Holds every kind of reference field that a clone must remap.
class CloneLinker : public Component {
 public:
  Ref<SceneObject> target;
  Ref<CloneLinker> peer;
  std::vector<Ref<SceneObject>> list;
  std::vector<AnchorSlot> slots;
  std::int32_t value = 0;

  // The visitor sees just the fields listed here, so a new field has to be added to take part.
  void visitFields(FieldVisitor& v) override {
    v("target", target);
    v("peer", peer);
    v("list", list);
    v("slots", slots);
    v("value", value);
  }
};

class EngineClone : public EngineTest {
 public:
  // "Box" with child "Lid", both linked to each other, to themselves and to "World" outside.
  void SetUp() override {
    world = engine.createObject("World");
    box = engine.createObject("Box");
    lid = engine.createObject("Lid", box);
    boxLinker = box->addComponent<CloneLinker>();
    lidLinker = lid->addComponent<CloneLinker>();
    boxLinker->target = lid;
    boxLinker->peer = lidLinker;
    // One list mixes a child, an outsider and the owner itself, so remapping has to be decided
    // entry by entry.
    boxLinker->list = {lid, world, box};
    boxLinker->slots = {{world}, {lid}};
    boxLinker->value = 7;
    lidLinker->target = world;
    lidLinker->peer = boxLinker;
  }

  SceneObject* world = nullptr;
  SceneObject* box = nullptr;
  SceneObject* lid = nullptr;
  CloneLinker* boxLinker = nullptr;
  CloneLinker* lidLinker = nullptr;
};

TEST_F(EngineClone, ReferencesInsideTheTreeFollowTheCopyOutsideOnesStay) {
  SceneObject* copy = engine.instantiate(*box);
  ASSERT_NE(copy, box);
  EXPECT_EQ(copy->name(), "Box(Clone)");
  ASSERT_EQ(copy->childCount(), 1);
  SceneObject* copyLid = copy->child(0);
  EXPECT_EQ(copyLid->name(), "Lid");
  auto* copyBoxLinker = copy->getComponent<CloneLinker>();
  auto* copyLidLinker = copyLid->getComponent<CloneLinker>();
  ASSERT_NE(copyBoxLinker, nullptr);
  ASSERT_NE(copyLidLinker, nullptr);

  EXPECT_EQ(copyBoxLinker->target.get(), copyLid);
  EXPECT_EQ(copyBoxLinker->peer.get(), copyLidLinker);
  EXPECT_EQ(copyBoxLinker->list, (std::vector<Ref<SceneObject>>{copyLid, world, copy}));
  ASSERT_EQ(copyBoxLinker->slots.size(), 2u);
  EXPECT_EQ(copyBoxLinker->slots[0].at.get(), world);
  EXPECT_EQ(copyBoxLinker->slots[1].at.get(), copyLid);
  EXPECT_EQ(copyBoxLinker->value, 7);
  EXPECT_EQ(copyLidLinker->target.get(), world);
  EXPECT_EQ(copyLidLinker->peer.get(), copyBoxLinker);

  // The original is untouched.
  EXPECT_EQ(boxLinker->target.get(), lid);
  EXPECT_EQ(boxLinker->list, (std::vector<Ref<SceneObject>>{lid, world, box}));
  EXPECT_EQ(lidLinker->peer.get(), boxLinker);
}

TEST_F(EngineClone, CloningAChildGivesARootAndKeepsRefsToTheLeftOutParent) {
  // box is the parent and not part of this copy, so both target and peer must still name the
  // originals.
  lidLinker->target = box;
  SceneObject* copy = engine.instantiate(*lid);
  EXPECT_EQ(copy->name(), "Lid(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(engine.roots().back(), copy);
  EXPECT_EQ(copy->getComponent<CloneLinker>()->target.get(), box);
  EXPECT_EQ(copy->getComponent<CloneLinker>()->peer.get(), boxLinker);
}

TEST_F(EngineClone, PlacementAndParentOfTheCopy) {
  box->setPosition({1, 2, 3});
  SceneObject* holder = engine.createObject("Holder");
  holder->setPosition({10, 0, 0});
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  // The position given is in world space: under a holder at x = 10, world (0, 5, 0) becomes local
  // (-10, 5, 0).
  SceneObject* copy = engine.instantiate(*box, {0, 5, 0}, turned, holder);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_EQ(holder->childCount(), 1);
  EXPECT_NEAR(glm::distance(copy->position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(copy->localPosition(), glm::vec3(-10, 5, 0)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(copy->rotation(), turned)), 1.0f, 1e-5f);
  // Without a placement, the copy stands where the original stands in the world.
  box->setParent(holder);
  // box now sits under a holder shifted by 10, while this copy is a root, so taking over the local
  // position would put it 10 units off.
  EXPECT_NEAR(glm::distance(engine.instantiate(*box)->position(), box->position()), 0.0f, 1e-5f);
}

TEST_F(EngineClone, ActiveCopyRunsCreationThenEnableBeforeInstantiateReturns) {
  recorded("Orig");
  recorded("Inner", box);  // a recorder inside the tree being copied
  box->addComponent<Recorder>();
  recorderOf(box).setEnabled(false);  // the enabled flag is copied
  frame();
  take();
  SceneObject* copy = engine.instantiate(*box);
  // The copied root's recorder is disabled, so it gets create but no enable. Only the root is
  // renamed; Inner keeps its name.
  EXPECT_EQ(take(), MomentLog({"Box(Clone):create", "Inner:create", "Inner:enable"}));
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(recorderOf(copy).enabled());
  // Copies start on their own, even when the original had started long ago.
  frame();
  // The original Inner and its copy log under one name, which is why its frame and late entries
  // come twice; only the copy still has to start.
  EXPECT_EQ(take(), MomentLog({"Inner:start", "Orig:frame", "Inner:frame", "Inner:frame", "Orig:late", "Inner:late",
                               "Inner:late"}));
}

TEST_F(EngineClone, InactiveOriginalGivesAnInactiveCopyThatRunsNothingUntilActivated) {
  box->addComponent<Recorder>();
  box->setActive(false);
  take();
  SceneObject* copy = engine.instantiate(*box);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->activeInHierarchy());
  frame();
  EXPECT_TRUE(take().empty());
  // Create was put off too, not just enable: both run inside this call, with no frame in between.
  copy->setActive(true);
  EXPECT_EQ(take(), MomentLog({"Box(Clone):create", "Box(Clone):enable"}));
  EXPECT_FALSE(box->activeSelf());
}

// A template lives in the resources: never active, never destroyed, copied into the scene.
class TemplateContent : public ContentSource {
 public:
  int sceneCount() const override { return 0; }
  std::vector<SceneObject*> buildScene(Engine&, int) override { return {}; }
  // Builds the template on the first request and returns the same one afterwards; any other path
  // gives null. The parts are staged, which runs no create or enable moments, and makeAsset comes
  // last, once the tree is complete.
  SceneObject* loadResource(Engine& engine, std::string_view path) override {
    if (path != "Prefabs/Crate") return nullptr;
    if (crate_ == nullptr) {
      crate_ = engine.createStaged("Crate");
      SceneObject* part = engine.createStaged("Part");
      engine.stageChild(crate_, part);
      auto& registry = ComponentRegistry::instance();
      auto* linker = static_cast<CloneLinker*>(
          engine.stageComponent(crate_, std::make_unique<CloneLinker>(), registry.typeFor<CloneLinker>()));
      linker->target = part;
      engine.stageComponent(part, std::make_unique<Recorder>(), registry.typeFor<Recorder>());
      engine.makeAsset(crate_);
    }
    return crate_;
  }

 private:
  SceneObject* crate_ = nullptr;
};

TEST_F(EngineClone, TemplateFromResourcesIsCopiedAliveAndStaysAnInertAsset) {
  engine.setContent(std::make_unique<TemplateContent>());
  EXPECT_EQ(engine.loadResource("Prefabs/Missing"), nullptr);
  SceneObject* crate = engine.loadResource("Prefabs/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(crate->isAsset());
  EXPECT_FALSE(crate->activeInHierarchy());

  SceneObject* copy = engine.instantiate(*crate);
  EXPECT_FALSE(copy->isAsset());
  EXPECT_EQ(take(), MomentLog({"Part:create", "Part:enable"}));
  EXPECT_EQ(copy->getComponent<CloneLinker>()->target.get(), copy->child(0));

  engine.destroy(crate);
  // The copy still runs start, frame and late, because destruction waits for the end of the frame.
  // The template logs nothing and can be copied again.
  engine.destroy(copy);
  frame();
  EXPECT_EQ(take(), MomentLog({"Part:start", "Part:frame", "Part:late", "Part:disable", "Part:destroy"}));
  EXPECT_TRUE(Ref<SceneObject>(crate)) << "templates outlive any destroy";
  EXPECT_EQ(engine.instantiate(*crate)->child(0)->name(), "Part");
}

}  // namespace
}  // namespace topple::enginetest
