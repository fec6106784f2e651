/*
 * Takes box tags apart and finds the scene objects other components share, giving nullptr where
 * one is absent.
 */
#include "core/scene_contract.h"

#include "core/scene_helpers.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace topple::contract {

std::vector<std::string> splitTag(std::string_view tag) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t cut = tag.find(tagSeparator, start);
    // For the last piece cut is npos, and substr shortens the oversized length to the end. An
    // empty tag gives one empty piece.
    pieces.emplace_back(tag.substr(start, cut - start));
    if (cut == std::string_view::npos) return pieces;
    start = cut + 1;
  }
}

// "25" gives 0.25.
float damageFraction(std::string_view damageText) { return readNumber(damageText).value_or(0.0f) / 100.0f; }

SceneObject* activeLevel(const Engine& engine) { return engine.findWithTag(tag::activeLevel); }

SceneObject* activeLevelBoxes(const Engine& engine) {
  const SceneObject* level = activeLevel(engine);
  return level ? level->child(levelBoxesChild) : nullptr;
}

SceneObject* outOfHealthPanel(const Engine& engine) {
  SceneObject* at = engine.findWithTag(tag::canvas);
  // Once a step finds no child, nullptr carries through the remaining steps.
  for (int index : outOfHealthPanelPath) at = at ? at->child(index) : nullptr;
  return at;
}

}  // namespace topple::contract
