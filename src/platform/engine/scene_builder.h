#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"

namespace topple {

class Component;
class Engine;
class SceneObject;

// Builds staged objects from one content file: a scene ({"objects": [...]}) or a template
// ({"object": {...}}). Faults are collected, not thrown, so one pass reports all of them; when
// there are any the caller discards what was built. The format is in docs/scene-format.md.
class SceneBuilder {
 public:
  // Gives the template at a resource path as an asset, or nullptr (a fault is then reported
  // at `pointer` by the builder). A template that cannot be built throws ContentError: the builder
  // takes its faults over and goes on; a fault without a file is about placing the template there
  // (it would include itself) and is reported at the instance's "template".
  using TemplateLoader = std::function<SceneObject*(const std::string& path)>;
  using TagCheck = std::function<bool(const std::string& tag)>;

  SceneBuilder(Engine& engine, std::string file, TemplateLoader templates, TagCheck tagDeclared);

  std::vector<SceneObject*> buildScene(const nlohmann::json& document);
  SceneObject* buildTemplate(const nlohmann::json& document);
  const std::vector<ContentFault>& faults() const { return faults_; }
  // Frees everything this builder made.
  void discard();

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* entry;
    std::string pointer;
  };

  SceneObject* buildObject(const nlohmann::json& node, const std::string& pointer);
  SceneObject* startObject(const nlohmann::json& node, const std::string& pointer);
  SceneObject* startInstance(const std::string& path, const std::string& pointer);
  void applyProperties(SceneObject& object, const nlohmann::json& node, const std::string& pointer,
                       bool patchesExisting);
  void addComponents(SceneObject& object, const nlohmann::json& list, const std::string& pointer, bool patchesExisting);
  void applyOverrides(SceneObject& instance, const nlohmann::json& overrides, const std::string& pointer);
  void checkKeys(const nlohmann::json& node, const std::string& pointer, const std::vector<std::string>& allowed);
  void readFields();
  SceneObject* resolve(const std::string& reference) const;
  void fault(const std::string& pointer, const std::string& message);

  Engine& engine_;
  std::string file_;
  TemplateLoader templates_;
  TagCheck tagDeclared_;
  std::vector<ContentFault> faults_;
  // The faults of templates already listed: a template placed many times lists them once.
  std::set<ContentFault> templateFaults_;
  std::vector<SceneObject*> roots_;
  std::map<std::string, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
};

}  // namespace topple
