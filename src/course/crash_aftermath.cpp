#include "course/crash_aftermath.h"

#include <algorithm>

#include "core/scene_contract.h"
#include "course/control_line.h"
#include "course/signs.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace topple {

void CrashAftermath::contactBegan(SceneObject& other) {
  if (!contract::isBoxTag(other.tag())) return;
  pressing_.emplace_back(&other);
}

void CrashAftermath::contactEnded(const SceneObject* other) {
  // A party already gone reads as nullptr; its reference tests false and goes with it.
  std::erase_if(pressing_, [other](const Ref<SceneObject>& box) { return !box || box.get() == other; });
}

void CrashAftermath::clear(Engine& engine) {
  // A box of a level put away since (its contact may end unheard) stays as it is.
  for (const Ref<SceneObject>& box : pressing_)
    if (SceneObject* object = box.get(); object != nullptr && object->activeInHierarchy())
      removeAtOnce(engine, *object);
  pressing_.clear();
  graceEnds_ = engine.time().time + graceSeconds;
}

bool CrashAftermath::inGrace(const Engine& engine) const { return engine.time().time < graceEnds_; }

void removeAtOnce(Engine& engine, SceneObject& object) {
  object.setActive(false);
  engine.destroy(&object);
}

void clearCrashAftermath(Engine& engine) {
  // The two listen to contact ends, which few components do.
  engine.forEachWithHook(Hook::ContactEnd, [&engine](Component& component) {
    if (auto* line = dynamic_cast<ControlLine*>(&component)) line->aftermath.clear(engine);
    else if (auto* signs = dynamic_cast<Signs*>(&component)) signs->aftermath.clear(engine);
  });
}

}  // namespace topple
