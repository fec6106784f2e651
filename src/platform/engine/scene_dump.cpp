/*
 * Flattens the scene tree into one JSON array: starting at the engine's roots, dumpObject appends
 * an entry and then recurses, so nesting shows in the path and not in the JSON structure.
 * Component fields come from the component's own visitFields, with a FieldWriter as the visitor
 * that collects them.
 */
#include "platform/engine/scene_dump.h"

#include "platform/engine/engine.h"
#include "platform/engine/field_writer.h"

namespace topple {
namespace {

nlohmann::json dumpComponent(Component& component) {
  FieldWriter writer;
  component.visitFields(writer);
  return {{"type", component.type().name()}, {"enabled", component.enabled()}, {"fields", writer.take()}};
}

void dumpObject(SceneObject& object, nlohmann::json& out) {
  const glm::vec3 p = object.position();
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.components()) components.push_back(dumpComponent(*c));
  out.push_back({{"path", object.path()},
                 {"name", object.name()},
                 {"tag", object.tag()},
                 {"activeSelf", object.activeSelf()},
                 {"activeInHierarchy", object.activeInHierarchy()},
                 {"position", FieldWriter::readable(p)},
                 {"components", std::move(components)}});
  // The parent's entry is already in out here, so it precedes those of its descendants. Inactive
  // children are walked too.
  for (SceneObject* child : object.children()) dumpObject(*child, out);
}

}  // namespace

nlohmann::json dumpScene(Engine& engine) {
  nlohmann::json objects = nlohmann::json::array();
  for (SceneObject* root : engine.roots()) dumpObject(*root, objects);
  return {{"scene", engine.activeSceneIndex()},
          {"frame", engine.time().frameCount},
          {"time", engine.time().time},
          {"objects", std::move(objects)}};
}

}  // namespace topple
