/*
 * Checks how the engine finds objects by tag and how it swaps one scene for another. The tag tests
 * change tags, activity and existence, then compare the names found, in order, with a fixed list.
 * The scene tests give the engine a content source made of builder functions, whose recorded
 * objects write their moments into the fixture's log. A requested load is carried out when the
 * frame ends, so these tests run a frame before looking at the result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

using EngineTags = EngineTest;

std::vector<std::string> namesOf(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> names;
  for (const SceneObject* o : objects) names.push_back(o->name());
  return names;
}

TEST_F(EngineTags, FirstActiveByTaggingOrderFollowsActivationTagChangesAndDestruction) {
  SceneObject* x = engine.createObject("x");
  SceneObject* y = engine.createObject("y");
  SceneObject* z = engine.createObject("z");
  engine.createObject("other")->setTag("Other");
  // Tagged in the order z, x, y, unlike the creation order x, y, z, so the expected lists tell
  // which of the two counts.
  z->setTag("Box");
  x->setTag("Box");
  y->setTag("Box");
  EXPECT_EQ(engine.findWithTag("Box"), z);
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"z", "x", "y"}));

  z->setActive(false);
  EXPECT_EQ(engine.findWithTag("Box"), x);
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"x", "y"}));
  z->setActive(true);
  EXPECT_EQ(engine.findWithTag("Box"), z) << "activation does not change the order";

  // Losing the tag gives up the place in the order; getting it back joins at the end, behind x and
  // y.
  z->setTag("Other");
  z->setTag("Box");
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"x", "y", "z"}));

  engine.destroy(x);
  EXPECT_EQ(engine.findWithTag("Box"), x) << "still there until the end of the frame";
  frame();
  EXPECT_EQ(engine.findWithTag("Box"), y);
  EXPECT_EQ(engine.findWithTag("Nothing"), nullptr);
  EXPECT_TRUE(engine.findObjectsWithTag("Nothing").empty());
}

TEST_F(EngineTags, OnlyObjectsActiveInTheOpenSceneAreFound) {
  SceneObject* hiddenParent = engine.createObject("hiddenParent");
  hiddenParent->setActive(false);
  engine.createObject("underHidden", hiddenParent)->setTag("Box");
  SceneObject* staged = engine.createStaged("staged");
  staged->setTag("Box");
  SceneObject* asset = engine.createStaged("asset");
  asset->setTag("Box");
  engine.makeAsset(asset);
  EXPECT_EQ(engine.findWithTag("Box"), nullptr);

  SceneObject* copy = engine.instantiate(*asset);
  engine.attach({staged});
  // `staged` was tagged before the clone existed but is listed after it: a staged object takes its
  // place when it is attached. The asset itself is not found.
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"asset(Clone)", "staged"}));
  hiddenParent->setActive(true);
  EXPECT_EQ(engine.findObjectsWithTag("Box").size(), 3u);
  // Tagged inside the scene before the others, it kept the first place while its parent was
  // hidden.
  EXPECT_EQ(engine.findWithTag("Box")->name(), "underHidden");
  EXPECT_NE(copy, nullptr);
}

TEST_F(EngineTags, IndexStaysRightAcrossManyRemovals) {
  // Enough removals to make the index compact itself, then more changes on the moved entries.
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 10; ++i) {
    boxes.push_back(engine.createObject("b" + std::to_string(i)));
    boxes.back()->setTag("Box");
  }
  // Removes b0 to b6 in one frame, so the survivors are the three tagged last, and they must keep
  // their order while their entries move.
  for (int i = 0; i < 7; ++i) engine.destroy(boxes[static_cast<std::size_t>(i)]);
  frame();
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"b7", "b8", "b9"}));
  boxes[8]->setTag("Crate");
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"b7", "b9"}));
  engine.destroy(boxes[9]);
  frame();
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Box")), (std::vector<std::string>{"b7"}));
  EXPECT_EQ(namesOf(engine.findObjectsWithTag("Crate")), (std::vector<std::string>{"b8"}));
}

// Scenes built in code: scene i has recorded roots "<i>a" and "<i>b"; a scene's builder may also
// give its roots reactions.
class CodeScenes : public ContentSource {
 public:
  using Builder = std::function<std::vector<SceneObject*>(Engine&)>;
  explicit CodeScenes(std::vector<Builder> builders) : builders_(std::move(builders)) {}

  int sceneCount() const override { return static_cast<int>(builders_.size()); }
  // The index is used as it comes, so it must lie in 0 to `sceneCount()` - 1.
  std::vector<SceneObject*> buildScene(Engine& engine, int index) override {
    return builders_[static_cast<std::size_t>(index)](engine);
  }
  SceneObject* loadResource(Engine&, std::string_view) override { return nullptr; }

 private:
  std::vector<Builder> builders_;
};

class EngineScenes : public EngineTest {
 public:
  // Gives a builder for two roots, the first with a child; `react` goes to the first root only.
  // The prefix and the reaction are captured by value because the builder runs after this call has
  // returned. It stages objects through `this`, so the fixture must still exist then.
  CodeScenes::Builder twoRoots(const std::string& prefix, std::function<void(Recorder&, std::string_view)> react = {}) {
    return [this, prefix, react](Engine&) {
      SceneObject* a = stagedRecorded(prefix + "a", react);
      engine.stageChild(a, stagedRecorded(prefix + "child"));
      return std::vector<SceneObject*>{a, stagedRecorded(prefix + "b")};
    };
  }
};

TEST_F(EngineScenes, LoadTakesEffectAtEndOfFrameOldSceneGoesCompletelyFirst) {
  engine.setContent(std::make_unique<CodeScenes>(std::vector<CodeScenes::Builder>{twoRoots("0"), twoRoots("1")}));
  engine.openScene(0);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  frame();
  const Ref<SceneObject> old(engine.roots().front());
  take();

  engine.loadScene(1);
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  frame();
  // The old scene finishes its frame, then goes root by root, each with its child: both disables,
  // then both destroys. In the new scene all objects are created before the first is enabled, and
  // no start appears, since that waits for the next frame.
  EXPECT_EQ(take(),
            MomentLog({"0a:frame", "0child:frame", "0b:frame", "0a:late", "0child:late", "0b:late", "0a:disable",
                       "0child:disable", "0a:destroy", "0child:destroy", "0b:disable", "0b:destroy", "1a:create",
                       "1child:create", "1b:create", "1a:enable", "1child:enable", "1b:enable"}));
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_FALSE(old);
  EXPECT_EQ(namesOf(engine.roots()), (std::vector<std::string>{"1a", "1b"}));
  frame();
  EXPECT_EQ(take().front(), "1a:start");
}

Task stepForever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

TEST_F(EngineScenes, NothingOfTheOldSceneRunsInTheNewOne) {
  int steps = 0;
  // The old scene leaves a running task, a tagged object, and an effect that one of its objects
  // spawns as it is destroyed.
  auto leaveThingsBehind = [&](Recorder& self, std::string_view moment) {
    if (moment == "create") self.object().setTag("Box");
    if (moment == "enable") self.startTask(stepForever(steps));
    // Spawned in the middle of the teardown; it must go with the old scene, or it would show up
    // among the roots and under the tag below.
    if (moment == "destroy") self.engine().createObject("effect")->setTag("Box");
  };
  engine.setContent(
      std::make_unique<CodeScenes>(std::vector<CodeScenes::Builder>{twoRoots("0", leaveThingsBehind), twoRoots("1")}));
  engine.openScene(0);
  frame();
  engine.loadScene(1);
  frame();
  // The old scene is gone by now, so a later change of `steps` would mean its task outlived it.
  const int stepsAtLoad = steps;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(steps, stepsAtLoad);
  EXPECT_EQ(namesOf(engine.roots()), (std::vector<std::string>{"1a", "1b"}));
  EXPECT_EQ(engine.findWithTag("Box"), nullptr);
}

TEST_F(EngineScenes, ObjectDestroyedAtCreationWhileASceneOpensNeverStarts) {
  // A duplicate of a shared manager removes itself as it is created.
  auto removeSelf = [](Recorder& self, std::string_view moment) {
    if (moment == "create") self.engine().destroy(&self.object());
  };
  engine.setContent(std::make_unique<CodeScenes>(
      std::vector<CodeScenes::Builder>{twoRoots("0", removeSelf), twoRoots("1", removeSelf)}));
  for (const int scene : {0, 1}) {
    SCOPED_TRACE(scene);
    if (scene == 0) {
      engine.openScene(0);  // before the first frame
    } else {
      engine.loadScene(1);  // at the end of a frame
      frame();
    }
    take();
    frame();
    const std::string prefix = std::to_string(scene);
    const MomentLog moments = take();
    // `indexOf` gives the size of the log when the moment is missing, so equality means it never
    // came. The start of b below shows that this frame did start objects.
    EXPECT_EQ(indexOf(moments, prefix + "a:start"), moments.size());
    EXPECT_EQ(indexOf(moments, prefix + "a:frame"), moments.size());
    EXPECT_LT(indexOf(moments, prefix + "b:start"), moments.size());
    EXPECT_EQ(namesOf(engine.roots()), std::vector<std::string>{prefix + "b"});
  }
}

TEST_F(EngineScenes, UnknownSceneIsReportedAndTheOpenSceneStays) {
  std::vector<std::string> errors;
  // The sink writes to the local `errors`, so the previous one must be put back before the test
  // returns.
  auto previous = log::setSink([&](log::Level level, std::string_view message) {
    if (level == log::Level::Error) errors.emplace_back(message);
  });
  engine.setContent(std::make_unique<CodeScenes>(std::vector<CodeScenes::Builder>{twoRoots("0")}));
  engine.openScene(0);
  engine.loadScene(3);
  frame();
  log::setSink(std::move(previous));
  EXPECT_EQ(engine.activeSceneIndex(), 0);
  EXPECT_EQ(engine.roots().size(), 2u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find('3'), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace topple::enginetest
