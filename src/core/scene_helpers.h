#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine_object.h"

namespace topple {

class Engine;
class SceneObject;

// Small conveniences for game code that switches objects and labels through references that
// may point to destroyed objects: a gone reference is left alone.
void setActive(const Ref<SceneObject>& object, bool active);
void setLabel(const Ref<SceneObject>& object, std::string text);
// Child `index` of the referenced object, or nullptr.
SceneObject* childOf(const Ref<SceneObject>& object, int index);
void setChildActive(const Ref<SceneObject>& object, int index, bool active);
// Text that is exactly a decimal whole number (a level's name, a kind), or nothing.
std::optional<std::int32_t> readDecimal(std::string_view text);
// Text that is exactly a number (a box's damage in percent), or nothing.
std::optional<float> readNumber(std::string_view text);
// The play clocks every resume of play sets: time scale 1, physics step 0.02 s.
void resumePlayClock(Engine& engine);
// The out-of-health panel that a crash shows goes once play resumes (a start or a continue).
void hideOutOfHealthPanel(const Engine& engine);

}  // namespace topple
