#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/content_source.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/task.h"
#include "platform/engine/time.h"

namespace topple {

struct EngineSettings {
  std::filesystem::path persistentDataPath;  // where save files live
  std::uint64_t seed = 1;
};

// Owns the scene's objects and runs the frame. One call of runFrame does, in order: input,
// start-up of new components, the fixed physics steps, per-frame work and resumable tasks, work
// after all per-frame work, animation, visibility, drawing, and the end of the frame (queued
// destructions, then a requested scene load). Everything runs on the calling thread.
//
// While play is suspended (something covers the game, as an advert does) a frame runs only its
// input phase, drawing and its end: the game stands still, its clocks included.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;

  // --- objects ---
  // A new empty object in the open scene, active, at the origin.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  // A deep copy of an object tree (scene object or template) as a new root of the open scene,
  // "(Clone)" appended to its name, references inside the tree pointing to the copies. An active
  // copy runs its creation and enable moments before this returns.
  SceneObject* instantiate(const SceneObject& original);
  SceneObject* instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                           SceneObject* parent = nullptr);
  // Destruction takes effect at the end of the frame (or of the frame in which the delay, in game
  // time, has passed); until then the object still exists and still counts among its parent's
  // children. Destroying twice is destroying once.
  void destroy(SceneObject* object, float delay = 0.0f);
  void destroy(Component* component, float delay = 0.0f);

  // The first active object with this tag, by the order in which objects got their tag.
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
  // Root objects of the open scene, in order.
  const std::vector<SceneObject*>& roots() const { return roots_; }

  // --- building objects without running them (scene files, templates) ---
  SceneObject* createStaged(std::string name);
  void stageChild(SceneObject* parent, SceneObject* child);
  Component* stageComponent(SceneObject* object, std::unique_ptr<Component> component, const ComponentType& type);
  // A staged deep copy of a tree, references inside it pointing to the copies (templates placed
  // by content files).
  SceneObject* copyStaged(const SceneObject& original);
  // Adds staged roots to the open scene and runs creation then enable moments for all of them.
  void attach(const std::vector<SceneObject*>& stagedRoots);
  // Turns a staged tree into an asset (a template), or frees a staged tree.
  void makeAsset(SceneObject* stagedRoot);
  void discardStaged(SceneObject* stagedRoot);

  // --- time and frames ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Tasks started and not yet finished or dropped.
  std::size_t taskCount() const { return tasks_.size(); }
  // One frame of `frameSeconds` of real time (game time: that times the time scale, a third of a
  // second at most).
  void runFrame(float frameSeconds);
  // True during a physics step: its components' work and the systems' step turns.
  bool inPhysicsStep() const { return inPhysicsStep_; }
  // How far game time has run past the last physics step, as a fraction of the step length
  // (0..1): drawing places bodies that far between their last two step poses.
  float physicsStepFraction() const;

  // --- scenes ---
  void setContent(std::unique_ptr<ContentSource> content) { content_ = std::move(content); }
  ContentSource* content() const { return content_.get(); }
  // Opens a scene now (used once to start). Later loads go through loadScene.
  void openScene(int buildIndex);
  // Requests a scene load at the end of the frame.
  void loadScene(int buildIndex) { pendingScene_ = buildIndex; }
  int activeSceneIndex() const { return activeScene_; }
  int sceneCount() const { return content_ ? content_->sceneCount() : 0; }
  // A template from the resources by path ("Prefabs/..."), or nullptr.
  SceneObject* loadResource(std::string_view path);

  // --- app moments ---
  // The app sent to the background (true) or back (false).
  void appPause(bool paused);
  void appFocus(bool focused);
  void quit();

  // --- play suspended ---
  // From the next phase on, frames run suspended (true) or whole again (false). Read after the
  // input phase: a system may suspend or resume the frame it is in. Suspended play also pauses
  // the app, as a full-screen view over it does on a phone: the pause moment is told when either
  // appPause or a suspension begins a pause, and its end once neither holds.
  void suspendPlay(bool suspended);
  // The app is paused or play is suspended: what stands still with the game without being part
  // of it (the sound) reads this.
  bool paused() const { return appPaused_ || playSuspended_; }

  // --- services ---
  Random& random() { return random_; }
  const std::filesystem::path& persistentDataPath() const { return settings_.persistentDataPath; }
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systemsByType_[std::type_index(typeid(S))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  // Every system, in the order added: a layer above finds those of its own kind among them.
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
  template <class S>
  S* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // The system of type S, added now when the engine has none: a system that only keeps the
  // list of its members (cameras, particle emitters, toggles) comes with its first member.
  template <class S>
  S& ensureSystem() {
    if (S* existing = system<S>()) return *existing;
    return addSystem(std::make_unique<S>());
  }

  // Calls fn for every component of the open scene that implements the hook.
  void forEachWithHook(Hook hook, const std::function<void(Component&)>& fn);

 private:
  friend class SceneObject;
  friend class Component;

  enum class FrameList { Frame = 0, Late = 1, Physics = 2 };
  struct TagBucket {
    std::vector<SceneObject*> objects;
    std::size_t holes = 0;
  };
  struct RunningTask {
    Ref<Component> owner;
    Task task;
    std::int64_t suspendedFrame;
    double resumeAt;
  };
  struct DelayedDestroy {
    Ref<EngineObject> target;
    double due;
  };

  SceneObject* newObject(std::string name);
  void freeObject(SceneObject* object);
  SceneObject* copyTree(const SceneObject& original, std::unordered_map<const EngineObject*, EngineObject*>& copies);

  // Lifecycle
  void onHierarchyActivated(const std::vector<SceneObject*>& activated);
  void onHierarchyDeactivated(const std::vector<SceneObject*>& deactivated);
  void createComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void addToFrameLists(Component& c);
  void removeFromFrameLists(Component& c);
  void forEachSystem(const std::function<void(EngineSystem&)>& turn);
  void advanceClocks(float frameSeconds);
  // Takes back a suspended frame's time, which its input phase saw, from the game's clocks.
  void holdClocks(const Time& before);
  void runSuspendedFrame(const Time& before);
  void runStartUps();
  void runPhysicsSteps();
  void dispatch(FrameList list, void (Component::*hook)());
  void compactFrameLists();
  void compactTagIndex();

  // Tags
  void indexTag(SceneObject& object);
  void unindexTag(SceneObject& object);

  // Tasks
  void startTask(Component& owner, Task task);
  void cancelTasksOf(const Component& owner);
  void resumeTasks();
  bool taskIsDue(RunningTask& t) const;

  // App moments
  void tellPauseIfChanged();

  // End of frame
  void endFrame();
  void queueDestroy(SceneObject& object);
  void queueDestroy(Component& component);
  void flushDestroyed();
  void destroyObjectNow(SceneObject& object);
  void destroyComponentNow(Component& component);
  void clearScene();

  EngineSettings settings_;
  Time time_;
  Random random_;
  double physicsAccumulator_ = 0.0;
  bool inPhysicsStep_ = false;
  bool playSuspended_ = false;
  bool appPaused_ = false;
  bool pauseTold_ = false;  // the pause moment the components heard last

  std::vector<std::unique_ptr<SceneObject>> owned_;
  std::vector<SceneObject*> roots_;
  std::unordered_map<std::string, TagBucket> tags_;

  std::vector<Component*> frameLists_[3];
  bool frameListsHaveHoles_ = false;
  bool tagIndexHasHoles_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<RunningTask> tasks_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::unique_ptr<ContentSource> content_;
  int activeScene_ = -1;
  int pendingScene_ = -1;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
};

}  // namespace topple
