#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/reference_remapper.h"

namespace topple {

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {}

Engine::~Engine() {
  clearScene();
  // Assets and anything still staged go without moments: they never ran.
  while (!owned_.empty()) {
    // The last owned object may sit anywhere in a tree, while discardStaged takes a whole one, so
    // start from the top.
    SceneObject* top = owned_.back().get();
    while (top->parent_ != nullptr) top = top->parent_;
    discardStaged(top);
  }
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::newObject(std::string name) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  object->ownerSlot_ = owned_.size();
  owned_.push_back(std::move(object));
  return owned_.back().get();
}

// Frees without shifting the list, by moving the last object into the gap: freeing slot 1 of 4
// puts the object from slot 3 into slot 1. Its ownerSlot_ must follow, or a later free would hit
// the wrong object. Parent links, roots_ and the tag index are not touched here.
void Engine::freeObject(SceneObject* object) {
  const std::size_t slot = object->ownerSlot_;
  if (slot != owned_.size() - 1) {
    std::swap(owned_[slot], owned_.back());
    owned_[slot]->ownerSlot_ = slot;
  }
  owned_.pop_back();
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
  SceneObject* object = createStaged(std::move(name));
  if (parent != nullptr) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  // A child takes both flags from its parent, so one added under a staged parent stays out of the
  // tag index until attach reaches it.
  object->inScene_ = parent == nullptr || parent->inScene_;
  object->asset_ = parent != nullptr && parent->asset_;
  if (parent == nullptr) roots_.push_back(object);
  indexTag(*object);
  std::vector<SceneObject*> changed;
  object->updateActiveInHierarchy(changed);
  return object;
}

SceneObject* Engine::createStaged(std::string name) { return newObject(std::move(name)); }

void Engine::stageChild(SceneObject* parent, SceneObject* child) {
  child->parent_ = parent;
  parent->children_.push_back(child);
}

Component* Engine::stageComponent(SceneObject* object, std::unique_ptr<Component> component,
                                  const ComponentType& type) {
  return object->attachComponent(std::move(component), type);
}

namespace {
void collectTree(SceneObject* root, std::vector<SceneObject*>& out) {
  out.push_back(root);
  for (SceneObject* c : root->children()) collectTree(c, out);
}
}  // namespace

// Links, indexes and activates every tree before the first hook runs, so an onCreate in the first
// tree can already find a tagged object in the last.
void Engine::attach(const std::vector<SceneObject*>& stagedRoots) {
  std::vector<SceneObject*> all;
  for (SceneObject* root : stagedRoots) {
    roots_.push_back(root);
    collectTree(root, all);
  }
  for (SceneObject* o : all) {
    o->inScene_ = true;
    indexTag(*o);
  }
  std::vector<SceneObject*> activated;
  for (SceneObject* root : stagedRoots) root->updateActiveInHierarchy(activated);
  onHierarchyActivated(activated);
}

// Only marks the tree. It enters neither roots_ nor the tag index, so clearScene leaves it alone
// and destroy ignores its objects.
void Engine::makeAsset(SceneObject* stagedRoot) {
  std::vector<SceneObject*> all;
  collectTree(stagedRoot, all);
  for (SceneObject* o : all) o->asset_ = true;
}

void Engine::discardStaged(SceneObject* stagedRoot) {
  if (stagedRoot->parent_ != nullptr) std::erase(stagedRoot->parent_->children_, stagedRoot);
  std::vector<SceneObject*> all;
  collectTree(stagedRoot, all);
  // The list holds parents before children; walking it backwards frees each child before the
  // parent it points to.
  for (auto it = all.rbegin(); it != all.rend(); ++it) freeObject(*it);
}

// Copies depth first and records which copy stands for each object and component. The caller must
// pass the finished map to remapReferences afterwards, not sooner, since a field may refer to a
// part of the tree that is copied later.
SceneObject* Engine::copyTree(const SceneObject& original,
                              std::unordered_map<const EngineObject*, EngineObject*>& copies) {
  SceneObject* copy = newObject(original.name_);
  copy->tag_ = original.tag_;
  copy->activeSelf_ = original.activeSelf_;
  copy->localPosition_ = original.localPosition_;
  copy->localRotation_ = original.localRotation_;
  copy->localScale_ = original.localScale_;
  copies[&original] = copy;
  for (const auto& c : original.components_) {
    Component* cc = copy->attachComponent(c->type().copy(*c), c->type());
    copies[c.get()] = cc;
  }
  for (const SceneObject* child : original.children_) stageChild(copy, copyTree(*child, copies));
  return copy;
}

// Unlike instantiate, this keeps the name unchanged and leaves the copy staged, with no hooks run.
SceneObject* Engine::copyStaged(const SceneObject& original) {
  std::unordered_map<const EngineObject*, EngineObject*> copies;
  SceneObject* root = copyTree(original, copies);
  remapReferences(copies);
  return root;
}

SceneObject* Engine::instantiate(const SceneObject& original) {
  return instantiate(original, original.position(), original.rotation());
}

SceneObject* Engine::instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                 SceneObject* parent) {
  std::unordered_map<const EngineObject*, EngineObject*> copies;
  SceneObject* root = copyTree(original, copies);
  root->name_ += "(Clone)";
  remapReferences(copies);

  std::vector<SceneObject*> all;
  collectTree(root, all);
  for (SceneObject* o : all) {
    o->inScene_ = parent == nullptr || parent->inScene_;
    o->asset_ = parent != nullptr && parent->asset_;
    indexTag(*o);
  }
  if (parent != nullptr) stageChild(parent, root);
  else roots_.push_back(root);
  // Placed before activation, so onCreate and onEnable already see the final position and
  // rotation.
  root->setPosition(position);
  root->setRotation(rotation);

  std::vector<SceneObject*> activated;
  root->updateActiveInHierarchy(activated);
  onHierarchyActivated(activated);
  return root;
}

void Engine::destroy(SceneObject* object, float delay) {
  if (object == nullptr || object->asset_) return;
  // The delay counts in game time: 2 seconds asked for at time 10 fall due at the end of the first
  // frame whose time reaches 12. A delay of zero or less queues the object at once, for the next
  // flush.
  if (delay > 0.0f) delayed_.push_back({Ref<EngineObject>(object), time_.time + delay});
  else queueDestroy(*object);
}

void Engine::destroy(Component* component, float delay) {
  if (component == nullptr) return;
  if (delay > 0.0f) delayed_.push_back({Ref<EngineObject>(component), time_.time + delay});
  else queueDestroy(*component);
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return nullptr;
  // Objects stand in the order they were indexed, and compaction keeps it, so the result is the
  // earliest indexed one that is active.
  for (SceneObject* o : it->second.objects)
    if (o != nullptr && o->activeInHierarchy_) return o;
  return nullptr;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  auto it = tags_.find(std::string(tag));
  if (it == tags_.end()) return found;
  for (SceneObject* o : it->second.objects)
    if (o != nullptr && o->activeInHierarchy_) found.push_back(o);
  return found;
}

void Engine::indexTag(SceneObject& object) {
  if (!object.inScene_ || object.tagIndexed_) return;
  TagBucket& bucket = tags_[object.tag_];
  object.tagSlot_ = bucket.objects.size();
  object.tagIndexed_ = true;
  bucket.objects.push_back(&object);
}

void Engine::unindexTag(SceneObject& object) {
  if (!object.tagIndexed_) return;
  // The bucket is picked by tag_, which must still hold the value the object was indexed under; a
  // tag change has to unindex before assigning. The slot is nulled, not erased, so that the other
  // objects' tagSlot_ values stay right.
  TagBucket& bucket = tags_[object.tag_];
  bucket.objects[object.tagSlot_] = nullptr;
  ++bucket.holes;
  tagIndexHasHoles_ = true;
  object.tagIndexed_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::onHierarchyActivated(const std::vector<SceneObject*>& activated) {
  // Every creation moment of the newly active objects runs before any enable moment, so that
  // components may look each other up at creation.
  for (SceneObject* o : activated) {
    // Indexing against the current size copes with a hook that adds components, and the active
    // test stops the walk when a hook switches the object off.
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
      createComponent(*o->components_[i]);
  }
  for (SceneObject* o : activated) {
    for (std::size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i)
      enableComponent(*o->components_[i]);
  }
}

void Engine::onHierarchyDeactivated(const std::vector<SceneObject*>& deactivated) {
  for (SceneObject* o : deactivated) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      disableComponent(c);
      cancelTasksOf(c);  // tasks belong to active objects only
    }
  }
}

void Engine::createComponent(Component& c) {
  if (c.created_) return;
  // Set before the call, so a hook that leads back here cannot run onCreate twice.
  c.created_ = true;
  if (c.type().implements(Hook::Create)) c.onCreate();
}

void Engine::enableComponent(Component& c) {
  // A component enabled by another's onCreate before its own has run is turned away here; the
  // second pass of onHierarchyActivated then picks it up.
  if (c.live_ || !c.enabled_ || !c.created_ || !c.object_->activeInHierarchy_) return;
  c.live_ = true;
  if (c.type().implements(Hook::Enable)) c.onEnable();
  if (!c.live_) return;  // disabled itself
  // Per-frame hooks must not run before onStart, so a component that has not started waits in
  // pendingStart_. One enabled again after starting rejoins the lists directly, at their end.
  if (c.started_) addToFrameLists(c);
  else pendingStart_.push_back(&c);
}

void Engine::disableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before onDisable, so a nested disable returns at once. The lists are also cleaned
  // first, which lets the hook enable the component again without leaving a stale slot.
  c.live_ = false;
  removeFromFrameLists(c);
  std::erase(pendingStart_, &c);
  if (c.type().implements(Hook::Disable)) c.onDisable();
}

namespace {
// The order must match the values of FrameList, because dispatch picks a list by the enum while
// adding and removing use the position in this array.
constexpr Hook frameListHooks[3] = {Hook::Frame, Hook::LateFrame, Hook::PhysicsStep};
}

void Engine::addToFrameLists(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (!c.type().implements(frameListHooks[i]) || c.hookSlot_[i] >= 0) continue;
    c.hookSlot_[i] = static_cast<int>(frameLists_[i].size());
    frameLists_[i].push_back(&c);
  }
}

void Engine::removeFromFrameLists(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if (c.hookSlot_[i] < 0) continue;
    // A null keeps every other slot valid and lets a dispatch in progress carry on by index;
    // erasing would shift the next component into a place already passed.
    frameLists_[i][static_cast<std::size_t>(c.hookSlot_[i])] = nullptr;
    c.hookSlot_[i] = -1;
    frameListsHaveHoles_ = true;
  }
}

void Engine::compactFrameLists() {
  // Most frames remove nothing; walking thousands of live components for nothing would cost
  // as much as a trivial per-frame hook.
  if (!frameListsHaveHoles_) return;
  frameListsHaveHoles_ = false;
  for (int i = 0; i < 3; ++i) {
    auto& list = frameLists_[i];
    // Closes the gaps in order: a, null, b becomes a, b, and the slot of b goes from 2 to 1.
    // Without the new slot, removing b later would null the wrong entry.
    std::size_t kept = 0;
    for (Component* c : list) {
      if (c == nullptr) continue;
      c->hookSlot_[i] = static_cast<int>(kept);
      list[kept++] = c;
    }
    list.resize(kept);
  }
}

void Engine::compactTagIndex() {
  if (!tagIndexHasHoles_) return;
  tagIndexHasHoles_ = false;
  // A bucket is rebuilt only when more than half of it is holes: of 10 entries, 5 holes are left
  // and 6 are closed.
  for (auto& [tag, bucket] : tags_) {
    // Holes only grow when a tag is dropped, which raises the flag again.
    if (bucket.holes * 2 <= bucket.objects.size()) continue;
    std::erase(bucket.objects, nullptr);
    for (std::size_t i = 0; i < bucket.objects.size(); ++i) bucket.objects[i]->tagSlot_ = i;
    bucket.holes = 0;
  }
}

void Engine::dispatch(FrameList which, void (Component::*hook)()) {
  auto& list = frameLists_[static_cast<int>(which)];
  // Components added during the pass wait for the next frame; removed ones leave a null behind.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = list[i]) (c->*hook)();
}

void Engine::runStartUps() {
  std::vector<Component*> starting;
  // Swapped out so that components enabled by an onStart queue for the next frame instead of
  // growing the list being walked.
  starting.swap(pendingStart_);
  for (std::size_t i = 0; i < starting.size(); ++i) {
    Component* c = starting[i];
    // A component disabled before its turn leaves the list, but may still sit in this snapshot;
    // one disabled and enabled again sits in it and in the new list, and starts once.
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    if (c->type().implements(Hook::Start)) c->onStart();
    // The hook may have disabled its own component. Otherwise it joins now, in time for this
    // frame's physics steps and onFrame.
    if (c->live_) addToFrameLists(*c);
  }
}

void Engine::forEachWithHook(Hook hook, const std::function<void(Component&)>& fn) {
  // Collected before any call, because fn may create objects and so reallocate owned_ during the
  // walk.
  std::vector<Ref<Component>> targets;
  for (const auto& o : owned_) {
    if (!o->activeInHierarchy_) continue;
    for (const auto& c : o->components_)
      if (c->live_ && c->type().implements(hook)) targets.emplace_back(c.get());
  }
  // An earlier call may have switched a later target off: like the frame lists, skip it.
  for (const auto& t : targets)
    if (Component* c = t.get(); c && c->live_) fn(*c);
}

// ---------------------------------------------------------------- frame

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& turn) {
  // By index: a system that only keeps a list may be added by its first member during a turn.
  for (std::size_t i = 0; i < systems_.size(); ++i) turn(*systems_[i]);
}

void Engine::runFrame(float frameSeconds) {
  const Time before = time_;
  advanceClocks(frameSeconds);
  forEachSystem([&](EngineSystem& s) { s.readInput(*this); });
  if (playSuspended_) {
    runSuspendedFrame(before);
    return;
  }
  runStartUps();
  runPhysicsSteps();
  dispatch(FrameList::Frame, &Component::onFrame);
  resumeTasks();
  dispatch(FrameList::Late, &Component::onLateFrame);
  forEachSystem([&](EngineSystem& s) { s.animate(*this); });
  forEachSystem([&](EngineSystem& s) { s.updateVisibility(*this); });
  forEachSystem([&](EngineSystem& s) { s.draw(*this); });
  endFrame();
}

void Engine::advanceClocks(float frameSeconds) {
  time_.realDeltaTime = frameSeconds;
  time_.unscaledDeltaTime = frameSeconds;
  time_.deltaTime = std::min(frameSeconds, Time::maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += frameSeconds;
  ++time_.frameCount;
}

void Engine::holdClocks(const Time& before) {
  time_.time = before.time;
  time_.unscaledTime = before.unscaledTime;
  time_.deltaTime = 0.0f;
  time_.unscaledDeltaTime = 0.0f;
  time_.suspendedTime += time_.realDeltaTime;
}

void Engine::runSuspendedFrame(const Time& before) {
  // The input phase saw the frame's time (the clocks advance before it, as in every frame);
  // what comes after sees none, so nothing of the game moves on under the cover.
  holdClocks(before);
  forEachSystem([&](EngineSystem& s) { s.draw(*this); });
  endFrame();
}

void Engine::runPhysicsSteps() {
  physicsAccumulator_ += time_.deltaTime;
  // The step length may change inside a step (a handler resumes play); read it each time.
  while (time_.fixedDeltaTime > 0.0f && physicsAccumulator_ >= time_.fixedDeltaTime) {
    const float step = time_.fixedDeltaTime;
    physicsAccumulator_ -= step;
    inPhysicsStep_ = true;
    forEachSystem([&](EngineSystem& s) { s.beginPhysicsStep(*this); });
    dispatch(FrameList::Physics, &Component::onPhysicsStep);
    forEachSystem([&](EngineSystem& s) { s.stepPhysics(*this, step); });
    inPhysicsStep_ = false;
  }
}

// Tells how far the leftover time reaches into the next step: 0.01 s of a 0.02 s step gives 0.5.
// The clamp keeps the result within 0 to 1 if the step was shortened since, and a step of zero or
// less gives 0 instead of a division by it.
float Engine::physicsStepFraction() const {
  if (time_.fixedDeltaTime <= 0.0f) return 0.0f;
  return std::clamp(static_cast<float>(physicsAccumulator_ / time_.fixedDeltaTime), 0.0f, 1.0f);
}

// ---------------------------------------------------------------- tasks

void Engine::cancelTasksOf(const Component& owner) {
  // Entries are only marked here: this may run while a task is being resumed. The task of a
  // marked entry is dropped at once unless it is the one running (then it was moved out).
  for (RunningTask& t : tasks_) {
    if (t.owner.get() != &owner) continue;
    // The empty owner is the mark: resumeTasks passes over such entries, and a later sweep erases
    // them.
    t.owner.reset();
    t.task = Task();
  }
}

void Engine::startTask(Component& owner, Task task) {
  if (!owner.object_->activeInHierarchy_) return;
  // The first step runs before the task is stored, so one that finishes in it, or whose object it
  // switches off, never enters the list.
  task.resume();
  if (task.done() || !owner.object_->activeInHierarchy_) return;
  tasks_.push_back({Ref<Component>(&owner), std::move(task), time_.frameCount, 0.0});
  RunningTask& t = tasks_.back();
  if (auto* w = std::get_if<WaitForSeconds>(&t.task.promise().wait)) t.resumeAt = time_.time + w->seconds;
}

bool Engine::taskIsDue(RunningTask& t) const {
  // A task resumes in a later frame than the one it suspended in, so a wait of 0 seconds or a
  // condition that already holds cannot run it twice in one frame.
  if (t.suspendedFrame >= time_.frameCount) return false;
  auto& wait = t.task.promise().wait;
  if (std::holds_alternative<NextFrame>(wait)) return true;
  if (std::holds_alternative<WaitForSeconds>(wait)) return time_.time >= t.resumeAt;
  const auto& until = std::get<WaitUntil>(wait);
  return !until.condition || until.condition();
}

void Engine::resumeTasks() {
  // Tasks started while resuming join the list; only those present now take a turn.
  const std::size_t count = tasks_.size();
  std::vector<std::size_t> finished;
  for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
    if (!tasks_[i].owner || !taskIsDue(tasks_[i])) continue;
    // Moved out while it runs: cancelling its owner replaces the stored task, which would
    // otherwise destroy the coroutine in the middle of its step. Entries are reached by index
    // because a task started meanwhile may reallocate tasks_.
    Task current = std::move(tasks_[i].task);
    current.resume();
    if (!tasks_[i].owner || current.done()) {  // finished, or its owner went away meanwhile
      tasks_[i].owner.reset();
      continue;
    }
    tasks_[i].task = std::move(current);
    tasks_[i].suspendedFrame = time_.frameCount;
    if (auto* w = std::get_if<WaitForSeconds>(&tasks_[i].task.promise().wait))
      tasks_[i].resumeAt = time_.time + w->seconds;
  }
  std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner; });
}

// ---------------------------------------------------------------- destruction and end of frame

void Engine::queueDestroy(SceneObject& object) {
  if (object.destroyQueued_) return;
  // The flag keeps an object from being queued twice, however often its destruction is asked for.
  object.destroyQueued_ = true;
  destroyQueue_.emplace_back(&object);
}

void Engine::queueDestroy(Component& component) {
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

void Engine::flushDestroyed() {
  // Destroy moments may destroy more; keep going until nothing is left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken as a batch, so requests made by the hooks land in an emptied queue and wait for the
    // next round. A target that already went with its parent gives null and is skipped.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& c : components)
      if (Component* component = c.get()) destroyComponentNow(*component);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& o : objects)
      if (SceneObject* object = o.get()) destroyObjectNow(*object);
  }
}

void Engine::destroyObjectNow(SceneObject& object) {
  std::vector<SceneObject*> tree;
  collectTree(&object, tree);
  std::vector<SceneObject*> wasActive;
  // The whole tree is marked inactive before the first onDisable, so enableComponent and startTask
  // refuse its components while the hooks run.
  for (SceneObject* o : tree) {
    o->dying_ = true;
    if (!o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = false;
    wasActive.push_back(o);
  }
  onHierarchyDeactivated(wasActive);
  for (SceneObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component whose creation moment never came, such as one on an object that was never
      // active, gets no onDestroy either.
      if (c.created_ && c.type().implements(Hook::Destroy)) c.onDestroy();
    }
  }
  // Objects the moments made under the tree go with it; they never ran, the tree being inactive.
  tree.clear();
  collectTree(&object, tree);
  for (SceneObject* o : tree) {
    unindexTag(*o);
    for (const auto& c : o->components_) cancelTasksOf(*c);
  }
  std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner; });
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  // Unlinked only after the hooks, so onDisable and onDestroy still find the object under its
  // parent.
  std::erase(siblings, &object);
  object.parent_ = nullptr;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) freeObject(*it);
}

void Engine::destroyComponentNow(Component& component) {
  disableComponent(component);
  if (component.created_ && component.type().implements(Hook::Destroy)) component.onDestroy();
  cancelTasksOf(component);
  std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner; });
  auto& list = component.object_->components_;
  // Erasing the owning pointer frees the component, and the reference is dead afterwards; the
  // frame lists and tasks had to let go of it first.
  std::erase_if(list, [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::endFrame() {
  std::vector<DelayedDestroy> due;
  std::erase_if(delayed_, [&](const DelayedDestroy& d) {
    if (d.due > time_.time) return false;
    due.push_back(d);
    return true;
  });
  for (const auto& d : due) {
    // Null if the target went before its time; both casts then give null and nothing is queued.
    EngineObject* target = d.target.get();
    if (auto* o = dynamic_cast<SceneObject*>(target)) queueDestroy(*o);
    else if (auto* c = dynamic_cast<Component*>(target)) queueDestroy(*c);
  }
  flushDestroyed();
  compactFrameLists();
  compactTagIndex();

  if (pendingScene_ >= 0) {
    const int next = pendingScene_;
    // Reset before the scene opens, so a request made by one of its hooks is kept for the end of
    // the next frame.
    pendingScene_ = -1;
    openScene(next);
  }
}

void Engine::clearScene() {
  // Destroy moments may spawn objects (an effect where a box was); they belong to the old scene.
  while (!roots_.empty()) {
    for (SceneObject* root : roots_) queueDestroy(*root);
    flushDestroyed();
  }
  tasks_.clear();
  pendingStart_.clear();
  delayed_.clear();
  compactFrameLists();
  forEachSystem([&](EngineSystem& s) { s.sceneCleared(*this); });
}

// ---------------------------------------------------------------- scenes, resources, app moments

void Engine::openScene(int buildIndex) {
  if (!content_ || buildIndex < 0 || buildIndex >= content_->sceneCount()) {
    log::error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  clearScene();
  std::vector<SceneObject*> staged = content_->buildScene(*this, buildIndex);
  activeScene_ = buildIndex;
  attach(staged);
  // Destroys asked for by the creation moments (a duplicate manager removing itself) happen now,
  // not at the end of the next frame: the scene opens at the end of a frame, or before the first.
  flushDestroyed();
  // Stages are played in build order: the next one is read while this one is played.
  if (buildIndex + 1 < content_->sceneCount()) content_->prefetchScene(buildIndex + 1);
}

SceneObject* Engine::loadResource(std::string_view path) {
  return content_ ? content_->loadResource(*this, path) : nullptr;
}

void Engine::appPause(bool paused) {
  appPaused_ = paused;
  tellPauseIfChanged();
}

void Engine::suspendPlay(bool suspended) {
  playSuspended_ = suspended;
  tellPauseIfChanged();
}

void Engine::tellPauseIfChanged() {
  // An advert over a paused app (or the app sent away under an advert) is one pause.
  const bool paused = appPaused_ || playSuspended_;
  if (paused == pauseTold_) return;
  pauseTold_ = paused;
  forEachWithHook(Hook::AppPause, [paused](Component& c) { c.onAppPause(paused); });
}

void Engine::appFocus(bool focused) {
  forEachWithHook(Hook::AppFocus, [focused](Component& c) { c.onAppFocus(focused); });
}

void Engine::quit() {
  forEachWithHook(Hook::AppQuit, [](Component& c) { c.onAppQuit(); });
}

}  // namespace topple
