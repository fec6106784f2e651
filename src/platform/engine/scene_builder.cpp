/*
 * Builds staged scene objects from parsed JSON in two passes. The first walks the object tree: it
 * creates objects or copies templates, sets their properties, adds components, records ids and
 * queues each component with its JSON entry. The second reads the queued fields once the whole
 * tree exists, so a reference may name an object that comes later in the file. Faults gather in
 * one list while the walk goes on with the parts it can still build. The queue points into the
 * caller's document, which has to stay alive and unchanged until the build call returns.
 */
#include "platform/engine/scene_builder.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"

namespace topple {

namespace {
// "overrides" is left out, so on an object without a template that key is reported as unknown.
const std::vector<std::string> objectKeys = {"id",       "name",  "tag",        "active",  "position",
                                             "rotation", "scale", "components", "children"};
const std::vector<std::string> instanceKeys = {"template", "id",    "name",       "tag",      "active",   "position",
                                               "rotation", "scale", "components", "children", "overrides"};
// An override changes an object that is already in place, so it takes no id, template or children.
const std::vector<std::string> patchKeys = {"name", "tag", "active", "position", "rotation", "scale", "components"};

bool isVector3(const nlohmann::json& j) {
  return j.is_array() && j.size() == 3 &&
         std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_number(); });
}

// Call this only after isVector3 has accepted the value: the const operator[] does not check the
// index, and get<float> throws on an element that is no number.
glm::vec3 toVector3(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string file, TemplateLoader templates, TagCheck tagDeclared)
    : engine_(engine), file_(std::move(file)), templates_(std::move(templates)), tagDeclared_(std::move(tagDeclared)) {}

void SceneBuilder::fault(const std::string& pointer, const std::string& message) {
  faults_.push_back({file_, pointer, message});
}

std::vector<SceneObject*> SceneBuilder::buildScene(const nlohmann::json& document) {
  if (!document.is_object()) {
    fault("", "a scene file holds an object with \"objects\"");
    return {};
  }
  checkKeys(document, "", {"objects"});
  auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) {
    fault("/objects", "expected an array of objects");
    return {};
  }
  for (std::size_t i = 0; i < objects->size(); ++i)
    if (SceneObject* o = buildObject((*objects)[i], "/objects/" + std::to_string(i))) roots_.push_back(o);
  // This has to follow the loop, because path references are searched from roots_, which is
  // complete only now.
  readFields();
  return roots_;
}

SceneObject* SceneBuilder::buildTemplate(const nlohmann::json& document) {
  if (!document.is_object() || !document.contains("object")) {
    fault("", "a template file holds an object with \"object\"");
    return nullptr;
  }
  checkKeys(document, "", {"object"});
  SceneObject* root = buildObject(document["object"], "/object");
  // The root is listed before the fields are read, since resolve searches roots_. The list is also
  // what discard works from, so a root with faults goes in too.
  if (root != nullptr) roots_.push_back(root);
  readFields();
  return root;
}

void SceneBuilder::discard() {
  for (SceneObject* root : roots_) engine_.discardStaged(root);
  // Emptying the list keeps a second call from handing the same objects to the engine again.
  roots_.clear();
}

// An unknown key is reported but does not stop the build, so other faults in the same node still
// show up in this pass.
void SceneBuilder::checkKeys(const nlohmann::json& node, const std::string& pointer,
                             const std::vector<std::string>& allowed) {
  for (const auto& [key, value] : node.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      fault(pointer + "/" + pointerToken(key), "unknown key \"" + key + "\"");
}

// Calls itself for the children, so each child is complete, with its own children and overrides,
// before it is attached to this object. The pointer grows with the depth: the first child of the
// third object is at "/objects/2/children/0".
SceneObject* SceneBuilder::buildObject(const nlohmann::json& node, const std::string& pointer) {
  SceneObject* object = startObject(node, pointer);
  // Without an object there is nothing to attach to, so the node's other properties, children and
  // overrides go unchecked.
  if (object == nullptr) return nullptr;
  const bool instance = node.contains("template");
  applyProperties(*object, node, pointer, instance);

  if (auto id = node.find("id"); id != node.end()) {
    if (!id->is_string() || id->get<std::string>().empty()) fault(pointer + "/id", "expected a non-empty text");
    else if (!ids_.emplace(id->get<std::string>(), object).second)
      fault(pointer + "/id", "id \"" + id->get<std::string>() + "\" is used twice in this file");
  }
  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) fault(pointer + "/children", "expected an array of objects");
    else
      for (std::size_t i = 0; i < children->size(); ++i)
        if (SceneObject* c = buildObject((*children)[i], pointer + "/children/" + std::to_string(i)))
          engine_.stageChild(object, c);
  }
  if (auto overrides = node.find("overrides"); overrides != node.end())
    applyOverrides(*object, *overrides, pointer + "/overrides");
  return object;
}

SceneObject* SceneBuilder::startObject(const nlohmann::json& node, const std::string& pointer) {
  if (!node.is_object()) {
    fault(pointer, "expected an object");
    return nullptr;
  }
  auto templatePath = node.find("template");
  if (templatePath == node.end()) {
    checkKeys(node, pointer, objectKeys);
    auto name = node.find("name");
    // A nameless object is still built, so that its children are checked and its id resolves; a
    // name that is not a text is reported with the other properties.
    if (name == node.end()) fault(pointer + "/name", "every object needs a name (a text)");
    const bool named = name != node.end() && name->is_string();
    return engine_.createStaged(named ? name->get<std::string>() : std::string());
  }
  checkKeys(node, pointer, instanceKeys);
  if (!templatePath->is_string()) {
    fault(pointer + "/template", "expected a resource path");
    return nullptr;
  }
  return startInstance(templatePath->get<std::string>(), pointer + "/template");
}

SceneObject* SceneBuilder::startInstance(const std::string& path, const std::string& pointer) {
  SceneObject* original = nullptr;
  try {
    original = templates_(path);
  } catch (const ContentError& e) {
    // A template placed twice reports its own faults once.
    for (const ContentFault& f : e.faults()) {
      if (f.file.empty()) fault(pointer, f.message);
      else if (templateFaults_.insert(f).second) faults_.push_back(f);
    }
    return nullptr;
  }
  if (original == nullptr) {
    fault(pointer, "no template at resource path \"" + path + "\"");
    return nullptr;
  }
  // The properties and overrides that follow go to this copy, so the loaded template can serve
  // further instances.
  return engine_.copyStaged(*original);
}

// Touches only what the node names: an absent key keeps the value the object has, for an instance
// the one from its template, and a faulty value is reported without being set. patchesExisting is
// false for a plain object, and true for an instance and for the target of an override.
void SceneBuilder::applyProperties(SceneObject& object, const nlohmann::json& node, const std::string& pointer,
                                   bool patchesExisting) {
  if (auto name = node.find("name"); name != node.end()) {
    if (name->is_string()) object.setName(name->get<std::string>());
    else fault(pointer + "/name", "expected a text");
  }
  if (auto tag = node.find("tag"); tag != node.end()) {
    if (!tag->is_string()) fault(pointer + "/tag", "expected a text");
    else if (!tagDeclared_(tag->get<std::string>()))
      fault(pointer + "/tag", "tag \"" + tag->get<std::string>() + "\" is not declared in tags.json");
    else object.setTag(tag->get<std::string>());
  }
  if (auto active = node.find("active"); active != node.end()) {
    if (active->is_boolean()) object.setActive(active->get<bool>());
    else fault(pointer + "/active", "expected true or false");
  }
  // Member pointers let one check serve all three vectors. A value such as [1, 2] or [1, 2, "3"]
  // fails isVector3, and that part of the transform stays as it was.
  const std::pair<const char*, void (SceneObject::*)(glm::vec3)> transforms[] = {
      {"position", &SceneObject::setLocalPosition},
      {"rotation", &SceneObject::setLocalEulerAngles},
      {"scale", &SceneObject::setLocalScale}};
  for (const auto& [key, setter] : transforms) {
    auto value = node.find(key);
    if (value == node.end()) continue;
    if (isVector3(*value)) (object.*setter)(toVector3(*value));
    else fault(pointer + "/" + key, "expected an array of 3 numbers");
  }
  if (auto components = node.find("components"); components != node.end())
    addComponents(object, *components, pointer + "/components", patchesExisting);
}

void SceneBuilder::addComponents(SceneObject& object, const nlohmann::json& list, const std::string& pointer,
                                 bool patchesExisting) {
  if (!list.is_array()) {
    fault(pointer, "expected an array of components");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string at = pointer + "/" + std::to_string(i);
    auto type = entry.is_object() ? entry.find("type") : entry.end();
    // The order of the tests matters: type is dereferenced only once it is known to be a real
    // element.
    if (!entry.is_object() || type == entry.end() || !type->is_string()) {
      fault(at, "a component is an object with a \"type\"");
      continue;
    }
    const ComponentType* componentType = ComponentRegistry::instance().find(type->get<std::string>());
    if (componentType == nullptr) {
      fault(at + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
      continue;
    }
    Component* component = nullptr;
    // A patch goes to the first component of the same type, and a type the object lacks is added.
    // Types are compared by address, so a component has to report the very ComponentType object
    // that the registry holds. On a plain object, two entries of one type make two components.
    if (patchesExisting) {
      auto& existing = object.components();
      auto it = std::find_if(existing.begin(), existing.end(),
                             [componentType](const auto& c) { return &c->type() == componentType; });
      if (it != existing.end()) component = it->get();
    }
    if (component == nullptr) component = engine_.stageComponent(&object, componentType->create(), *componentType);
    // Entries are read in queue order. When two entries of a patch reach the same component, the
    // later one is read last and wins where both set a field.
    pending_.push_back({component, &entry, at});
  }
}

void SceneBuilder::applyOverrides(SceneObject& instance, const nlohmann::json& overrides, const std::string& pointer) {
  if (!overrides.is_object()) {
    fault(pointer, "expected an object of paths inside the template");
    return;
  }
  // nlohmann::json sorts the keys of an object by default, so patches run in key order, not in the
  // order of the file.
  for (const auto& [path, patch] : overrides.items()) {
    const std::string at = pointer + "/" + pointerToken(path);
    SceneObject* target = instance.find(path);
    if (target == nullptr) {
      fault(at, "the template has no object at \"" + path + "\"");
      continue;
    }
    if (!patch.is_object()) {
      fault(at, "expected an object");
      continue;
    }
    checkKeys(patch, at, patchKeys);
    applyProperties(*target, patch, at, true);
  }
}

// "#door" looks up the id "door", and other text is taken as a path from the roots. ids_ holds
// only ids written in this file's own nodes, so an id inside a template is not found here.
SceneObject* SceneBuilder::resolve(const std::string& reference) const {
  if (reference.starts_with('#')) {
    auto it = ids_.find(reference.substr(1));
    return it == ids_.end() ? nullptr : it->second;
  }
  return findAtPath(roots_, reference);
}

void SceneBuilder::readFields() {
  for (const PendingFields& p : pending_) {
    FieldReader reader(
        *p.entry, file_, p.pointer, [this](const std::string& r) { return resolve(r); }, faults_);
    // The builder handles these two keys itself, so they must not count as unknown fields.
    reader.ignoreKeys({"type", "enabled"});
    p.component->visitFields(reader);
    // This has to follow visitFields, because a component's field names are known only from that
    // walk.
    reader.reportUnknownKeys(p.component->type().name());
    if (auto enabled = p.entry->find("enabled"); enabled != p.entry->end()) {
      if (enabled->is_boolean()) p.component->setEnabled(enabled->get<bool>());
      else faults_.push_back({file_, p.pointer + "/enabled", "expected true or false"});
    }
  }
  // Only now is every reference of the file resolved, which some of these checks follow.
  for (const PendingFields& p : pending_)
    for (const ContentFault& f : p.component->contentFaults())
      faults_.push_back({file_, p.pointer + f.pointer, f.message});
  // The entries point into the caller's document, so none may be kept after the build.
  pending_.clear();
}

}  // namespace topple
