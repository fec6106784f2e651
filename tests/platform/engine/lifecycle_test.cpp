/*
 * Pins down the order in which the engine hands out component moments, from creation and enabling
 * through start-up, physics and per-frame work to disabling and app-wide events. Tests built on
 * Recorder components set up a small scene, trigger a change and compare the log with an exact
 * list. take() both returns and empties that log, so each expectation covers just what happened
 * since the previous call. Reactions hung on a recorder change the scene from inside a moment,
 * which tests changes made while a dispatch is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/recording_component.h"

namespace topple::enginetest {
namespace {

class LifecycleFrameOnly : public Component {
 public:
  // Static, so instances of the derived class add to the same counter and a test has to reset it
  // first.
  static inline int frames = 0;
  void onFrame() override { ++frames; }
};
class LifecycleFrameAndDestroy : public LifecycleFrameOnly {
 public:
  // The empty body is enough: overriding the hook is what sets its bit in the mask.
  void onDestroy() override {}
};
class LifecycleNoHooks : public Component {};

using EngineLifecycle = EngineTest;

TEST_F(EngineLifecycle, EveryCreationRunsBeforeAnyEnableWhateverActivatesTheTree) {
  // Each way of making a tree active: the tree is root "r" with child "c", plus a second root
  // "s" where the way allows activating two trees at once.
  struct Way {
    const char* name;
    std::function<void(EngineLifecycle&)> activate;
    std::vector<std::string> expected;
  };
  const std::vector<Way> ways = {
      {"attach",
       [](EngineLifecycle& t) {
         SceneObject* r = t.stagedRecorded("r");
         t.engine.stageChild(r, t.stagedRecorded("c"));
         // Both trees go into one attach() call, so s:create has to come before r:enable.
         t.engine.attach({r, t.stagedRecorded("s")});
       },
       {"r:create", "c:create", "s:create", "r:enable", "c:enable", "s:enable"}},
      {"setActive",
       [](EngineLifecycle& t) {
         SceneObject* r = t.engine.createObject("r");
         // Switched off before the recorder is added; otherwise r:create and r:enable would
         // already run at addComponent().
         r->setActive(false);
         r->addComponent<Recorder>();
         t.recorded("c", r);
         EXPECT_TRUE(t.log.empty()) << "an inactive tree runs no moments";
         r->setActive(true);
       },
       {"r:create", "c:create", "r:enable", "c:enable"}},
      {"setParent under an active parent",
       [](EngineLifecycle& t) {
         SceneObject* holder = t.engine.createObject("holder");
         holder->setActive(false);
         SceneObject* r = t.recorded("r", holder);
         t.recorded("c", r);
         // r's own flag was on all along; only the inactive holder kept it quiet, so the move
         // itself activates the tree.
         r->setParent(t.engine.createObject("active"));
       },
       {"r:create", "c:create", "r:enable", "c:enable"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    take();
    way.activate(*this);
    EXPECT_EQ(take(), way.expected);
  }
}

TEST_F(EngineLifecycle, TreeDeactivatedByACreationMomentFinishesActivatingLater) {
  // The reaction runs inside p:create, before c has had its turn. c therefore still owes its
  // creation moment when p comes back, while p, already created, goes straight to enable.
  SceneObject* p = stagedRecorded("p", [](Recorder& self, std::string_view moment) {
    if (moment == "create") self.object().setActive(false);
  });
  engine.stageChild(p, stagedRecorded("c"));
  engine.attach({p});
  EXPECT_EQ(take(), MomentLog({"p:create"}));
  p->setActive(true);
  EXPECT_EQ(take(), MomentLog({"c:create", "p:enable", "c:enable"}));
}

TEST_F(EngineLifecycle, FrameRunsStartUpThenPhysicsThenPerFrameThenLateWork) {
  recorded("a");
  recorded("b");
  take();
  // The fixture's huge step length keeps physics out of the logs; here one step equals one frame.
  engine.time().fixedDeltaTime = 0.02f;
  frame(0.02f);  // exactly one physics step
  EXPECT_EQ(take(),
            MomentLog({"a:start", "b:start", "a:physics", "b:physics", "a:frame", "b:frame", "a:late", "b:late"}));
  frame(0.02f);
  EXPECT_EQ(take(), MomentLog({"a:physics", "b:physics", "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(EngineLifecycle, CreationRunsForDisabledComponentsButStartUpWaitsForEnable) {
  SceneObject* a = engine.createStaged("a");
  stageRecorder(a, {})->setEnabled(false);
  engine.attach({a});
  EXPECT_EQ(take(), MomentLog({"a:create"}));
  frame();
  EXPECT_TRUE(take().empty());

  recorderOf(a).setEnabled(true);
  EXPECT_EQ(take(), MomentLog({"a:enable"}));
  frame();
  EXPECT_EQ(take(), MomentLog({"a:start", "a:frame", "a:late"}));

  // Start-up and creation are once in a lifetime.
  a->setActive(false);
  // The second activation brings a:enable but neither a:create nor a:start.
  a->setActive(true);
  frame();
  EXPECT_EQ(take(), MomentLog({"a:disable", "a:enable", "a:frame", "a:late"}));
}

TEST_F(EngineLifecycle, ComponentToggledDuringStartUpStartsOnce) {
  SceneObject* b = engine.createStaged("b");
  stageRecorder(b, {});
  // a is attached first, so its start-up runs while b is still waiting for its own. The second
  // frame would show a b:start queued twice.
  SceneObject* a = stagedRecorded("a", [b](Recorder&, std::string_view moment) {
    if (moment != "start") return;
    recorderOf(b).setEnabled(false);
    recorderOf(b).setEnabled(true);
  });
  engine.attach({a, b});
  take();
  frame();
  frame();
  EXPECT_EQ(take(), MomentLog({"a:start", "b:disable", "b:enable", "b:start", "a:frame", "b:frame", "a:late", "b:late",
                               "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST_F(EngineLifecycle, DeactivatingParentDisablesWholeTreeAndStopsItsFrameWork) {
  SceneObject* p = recorded("p");
  recorded("c", p);
  frame();
  take();
  p->setActive(false);
  EXPECT_EQ(take(), MomentLog({"p:disable", "c:disable"}));
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(EngineLifecycle, ComponentAddedDuringFrameStartsOnTheNextFrame) {
  // Created before a, yet its recorder runs after a's: the order follows the components, not the
  // age of their objects.
  SceneObject* later = engine.createObject("later");
  SceneObject* a = recorded("a");
  frame();
  take();
  recorderOf(a).react = [later](Recorder& self, std::string_view moment) {
    if (moment != "frame") return;
    later->addComponent<Recorder>();
    self.react = {};
  };
  frame();
  EXPECT_EQ(take(), MomentLog({"a:frame", "later:create", "later:enable", "a:late"}));
  frame();
  EXPECT_EQ(take(), MomentLog({"later:start", "a:frame", "later:frame", "a:late", "later:late"}));
}

TEST_F(EngineLifecycle, DisablingAndEnablingDuringDispatch) {
  SceneObject* a = recorded("a");
  SceneObject* b = recorded("b");
  SceneObject* c = recorded("c");
  frame();
  // c already had its start-up in the frame above, so enabling it again logs no c:start.
  recorderOf(c).setEnabled(false);
  take();
  // a runs first: b loses this frame's turn; c, enabled once per-frame work is under way, joins
  // at the next list it has not yet missed.
  recorderOf(a).react = [b, c](Recorder&, std::string_view moment) {
    if (moment != "frame") return;
    recorderOf(b).setEnabled(false);
    recorderOf(c).setEnabled(true);
  };
  frame();
  EXPECT_EQ(take(), MomentLog({"a:frame", "b:disable", "c:enable", "a:late", "c:late"}));
  frame();
  EXPECT_EQ(take(), MomentLog({"a:frame", "c:frame", "a:late", "c:late"}));
}

TEST_F(EngineLifecycle, ComponentDisablingItselfInItsEnableMomentNeverStarts) {
  // The disable arrives before the first frame, so the start-up that was due is dropped.
  engine.attach({stagedRecorded("a", [](Recorder& self, std::string_view moment) {
    if (moment == "enable") self.setEnabled(false);
  })});
  frame();
  EXPECT_EQ(take(), MomentLog({"a:create", "a:enable", "a:disable"}));
}

TEST_F(EngineLifecycle, HookMaskHoldsExactlyTheOverriddenHooks) {
  auto& registry = ComponentRegistry::instance();
  EXPECT_EQ(registry.typeFor<LifecycleNoHooks>().hooks(), 0u);
  EXPECT_EQ(registry.typeFor<LifecycleFrameOnly>().hooks(), static_cast<HookMask>(Hook::Frame));
  // An override inherited from an intermediate class still counts.
  EXPECT_EQ(registry.typeFor<LifecycleFrameAndDestroy>().hooks(),
            static_cast<HookMask>(Hook::Frame) | static_cast<HookMask>(Hook::Destroy));
}

TEST_F(EngineLifecycle, PerFrameWorkReachesInheritedOverrides) {
  // The counter outlives a test, so a repeated run would otherwise begin at 2.
  LifecycleFrameOnly::frames = 0;
  engine.createObject("x")->addComponent<LifecycleFrameAndDestroy>();
  engine.createObject("y")->addComponent<LifecycleNoHooks>();
  frame();
  frame();
  EXPECT_EQ(LifecycleFrameOnly::frames, 2);
}

TEST_F(EngineLifecycle, AppMomentsReachOnlyLiveComponents) {
  SceneObject* on = recorded("on");
  SceneObject* off = recorded("off");
  recorderOf(off).setEnabled(false);
  SceneObject* hidden = recorded("hidden");
  hidden->setActive(false);
  // Comes after "on" in the dispatch, so it is already inactive when its quit turn arrives:
  // late:disable stands where late:quit would have been.
  SceneObject* late = recorded("late");  // switched off by the first one as the app quits
  recorderOf(on).react = [late](Recorder&, std::string_view moment) {
    if (moment == "quit") late->setActive(false);
  };
  take();
  engine.appPause(true);
  engine.appFocus(false);
  engine.quit();
  EXPECT_EQ(take(), MomentLog({"on:pause", "late:pause", "on:blur", "late:blur", "on:quit", "late:disable"}));
}

}  // namespace
}  // namespace topple::enginetest
