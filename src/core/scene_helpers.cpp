/*
 * Null-tolerant switches for scene objects and labels, strict text-to-number readers, and two
 * small steps for resuming play. The reference helpers resolve the reference first and do nothing,
 * or give nullptr, when no object is behind it; setChildActive builds on childOf. Both number
 * readers share one template.
 */
#include "core/scene_helpers.h"

#include <charconv>

#include "core/scene_contract.h"
#include "platform/base/std_compat.h"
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

void setChildActive(const Ref<SceneObject>& object, int index, bool active) {
  if (SceneObject* child = childOf(object, index)) child->setActive(active);
}

namespace {
template <class T>
std::optional<T> readWhole(std::string_view text) {
  T value{};
  const auto [end, error] = compat::fromChars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text: "12" gives 12, while "12a" stops at the letter and gives
  // nothing, as does empty text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<std::int32_t> readDecimal(std::string_view text) { return readWhole<std::int32_t>(text); }

std::optional<float> readNumber(std::string_view text) { return readWhole<float>(text); }

void hideOutOfHealthPanel(const Engine& engine) {
  if (SceneObject* panel = contract::outOfHealthPanel(engine)) panel->setActive(false);
}

void resumePlayClock(Engine& engine) {
  engine.time().timeScale = 1.0f;
  engine.time().fixedDeltaTime = 0.02f;
}

}  // namespace topple
