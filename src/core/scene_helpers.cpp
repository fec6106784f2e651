#include "core/scene_helpers.h"

#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace topple {

void setActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->setActive(active);
}

void setLabel(const Ref<SceneObject>& object, std::string text) {
  if (SceneObject* o = object.get())
    if (auto* label = o->getComponent<ui::Text>()) label->setText(std::move(text));
}

SceneObject* childOf(const Ref<SceneObject>& object, int index) {
  SceneObject* o = object.get();
  return o ? o->child(index) : nullptr;
}

void resumePlayClock(Engine& engine) {
  engine.time().timeScale = 1.0f;
  engine.time().fixedDeltaTime = 0.02f;
}

}  // namespace topple
