/*
 * Builds scenes and templates from JSON through AssetLibrary and Engine, then checks the object
 * trees, field values, references, dumps and fault lists that come out. Two component types
 * registered here carry the fields that the JSON sets. The SceneFiles tests look at two fixture
 * scenes and repeat the fixtures' values in their expectations, so the two must change together.
 * Most SceneFileFaults tests write a small content folder into a temporary directory, run checkAll
 * on it and match the file, pointer and message of what it reports. A static count of live
 * components, shared by both types, shows whether a failed load destroyed what it had begun to
 * build.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/asset_library.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/field_visitor.h"
#include "platform/engine/scene_dump.h"

namespace topple {

// Readable fault lists in failure messages.
static void PrintTo(const ContentFault& fault, std::ostream* out) { *out << fault.describe(); }

namespace enginetest {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Counts the test components alive, so a test can tell whether a failed load left any behind.
struct LiveCount {
  // One count serves both component types. It runs for the whole test process, so compare it with
  // a value taken earlier in the same test rather than with zero.
  static inline int alive = 0;
  LiveCount() { ++alive; }
  // The destructor subtracts for copies too, so an uncounted copy would push the count too low.
  // Declaring this constructor also suppresses the implicit move constructor, so a move lands here
  // and is counted.
  LiveCount(const LiveCount&) { ++alive; }
  ~LiveCount() { --alive; }
};

// Has no visitFields, so it dumps with empty "fields". It mainly serves as the target of typed
// references, which resolve to this component on the named object.
class SceneFileTestMarker : public Component {
  LiveCount live_;
};

struct ProbeArgument {
  std::string kind = "none";
  std::int32_t value = 0;
  // The strings are the JSON keys and the arguments are passed by reference, so a reading visitor
  // can fill the members. A key that is not visited here is reported as an unknown field, as the
  // "valu" case below expects.
  void visitFields(FieldVisitor& v) {
    v("kind", kind);
    v("value", value);
  }
};

// Shaped like a button's binding: a reference, a text and a nested record.
struct ProbeBinding {
  Ref<SceneObject> target;
  std::string operation;
  ProbeArgument argument;
  void visitFields(FieldVisitor& v) {
    v("target", target);
    v("operation", operation);
    // Visiting a record inside a record extends the fault pointer by one step, as in
    // /bindings/0/argument/valu.
    v("argument", argument);
  }
};

// One field of every kind a file can set.
class SceneFileTestProbe : public Component {
 public:
  // These defaults can be seen by the tests: a field that the JSON leaves out keeps the value
  // given here.
  bool flag = false;
  std::int32_t count = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 colour{1.0f};
  Ref<SceneObject> target;
  // The JSON names an object for this reference just as it does for target, but the reference
  // holds that object's marker component. Naming an object that has no marker is a fault.
  Ref<SceneFileTestMarker> marker;
  std::vector<Ref<SceneObject>> targets;
  std::vector<Ref<SceneFileTestMarker>> markers;
  std::vector<ProbeBinding> bindings;

  // The same keys are used for loading, for dumping and in fault pointers. A new member needs a
  // line here too, or a file that sets it gets an "unknown field" fault.
  void visitFields(FieldVisitor& v) override {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("precise", precise);
    v("label", label);
    v("size", size);
    v("offset", offset);
    v("colour", colour);
    v("target", target);
    v("marker", marker);
    v("targets", targets);
    v("markers", markers);
    v("bindings", bindings);
  }

 private:
  LiveCount live_;
};

// Built during static initialisation, so the names are known before a test loads content. The
// string is what a file writes as "type", what a dump prints and what fault messages quote, so it
// must match the fixtures.
const ComponentRegistration<SceneFileTestMarker> markerRegistration("SceneFileTestMarker");
const ComponentRegistration<SceneFileTestProbe> probeRegistration("SceneFileTestProbe");

std::filesystem::path fixtureFolder() {
  // TOPPLE_SOURCE_DIR has to be defined by the build; without it this file does not compile.
  return std::filesystem::path(TOPPLE_SOURCE_DIR) / "tests/platform/engine/fixtures/scene_files";
}

// The object at a path of names from the roots of the open scene.
SceneObject* objectAt(const Engine& engine, std::string_view path) { return findAtPath(engine.roots(), path); }

// Unwraps references into plain pointers so that ElementsAre can compare identities. An unset
// reference becomes nullptr and keeps its place, so a gap in the middle of a list stays visible.
template <class T>
std::vector<T*> targetsOf(const std::vector<Ref<T>>& refs) {
  std::vector<T*> out;
  for (const Ref<T>& r : refs) out.push_back(r.get());
  return out;
}

// For values that have been through rotation arithmetic, such as Euler angles and the world
// positions of children. Positions that are expected back exactly as written are compared with
// EXPECT_EQ instead.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// An engine on the fixture content; each test opens the scene it looks at.
class SceneFiles : public testing::Test {
 protected:
  SceneFiles() {
    auto content = std::make_unique<AssetLibrary>(fixtureFolder());
    // The raw pointer has to be taken before the move, which leaves content empty. The engine then
    // owns the library, so this pointer is good for as long as the engine keeps that content.
    library = content.get();
    engine.setContent(std::move(content));
  }

  // ASSERT_NE cannot be used in a function that returns a value, so a missing path records a
  // failure that names it and the null is still returned.
  SceneObject* at(std::string_view path) const {
    SceneObject* found = objectAt(engine, path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  // Needs an object that exists and has a probe. On "Player", which has two, the tests rely on
  // getting the first: its target is set, while the second one's is not.
  SceneFileTestProbe& probeAt(std::string_view path) const { return *at(path)->getComponent<SceneFileTestProbe>(); }
  // Returns a pointer rather than a reference, so it can be compared directly with what a Ref
  // holds.
  SceneFileTestMarker* markerAt(std::string_view path) const { return at(path)->getComponent<SceneFileTestMarker>(); }

  Engine engine;
  AssetLibrary* library = nullptr;
};

// Scene numbers are positions in the fixture's build list. The first test pins that order, so
// reordering the list fails there as well as in the tests that open the wrong scene.
constexpr int referencesScene = 0;
constexpr int templatesScene = 1;

// Also vouches for the fixtures: with checkAll empty, a failure in a later test is not simply
// caused by faulty content.
TEST_F(SceneFiles, BuildListTagsAndResourcesComeFromTheFolder) {
  EXPECT_EQ(engine.sceneCount(), 2);
  EXPECT_THAT(library->scenePaths(), ElementsAre("scenes/references.json", "scenes/templates.json"));
  // A resource path is relative to the resources folder and drops the extension, so a template in
  // resources/T.json is known as "T".
  EXPECT_THAT(library->resourcePaths(), ElementsAre("Props/Tower", "Props/Turret"));
  EXPECT_TRUE(library->isTagDeclared("Enemy"));
  EXPECT_TRUE(library->isTagDeclared("Untagged"));
  // Tags are matched with case: "Enemy" is declared, "enemy" is not.
  EXPECT_FALSE(library->isTagDeclared("enemy"));
  EXPECT_THAT(library->checkAll(), IsEmpty());
}

// The player carries two probes, so the test picks them by index instead of by type. The first has
// its fields set, the second is disabled and leaves fields at their defaults.
TEST_F(SceneFiles, ReadsFieldsOfEveryKindAndTheEnabledFlag) {
  engine.openScene(referencesScene);
  SceneObject* player = at("Player");
  // Must stop the test on a mismatch, because both components are indexed and cast without a check
  // below.
  ASSERT_EQ(player->components().size(), 2u);
  const auto& p = static_cast<SceneFileTestProbe&>(*player->components()[0]);
  EXPECT_TRUE(p.flag);
  // The smallest 32-bit value. It is written as a subtraction because 2147483648 does not fit in
  // an int, so negating that literal would give a wider type.
  EXPECT_EQ(p.count, -2147483647 - 1);
  // Exact comparison works here because 2.5, like 0.125, 0.5 and 0.25 below, has an exact binary
  // form and loses nothing on the way through the file.
  EXPECT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.precise, 0.125);
  EXPECT_EQ(p.label, "hero");
  EXPECT_EQ(p.size, glm::vec2(4, 5));
  EXPECT_EQ(p.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(p.colour, glm::vec4(0.5f, 0.25f, 0.0f, 1.0f));
  EXPECT_TRUE(p.enabled());

  const auto& second = static_cast<SceneFileTestProbe&>(*player->components()[1]);
  EXPECT_FALSE(second.enabled());
  // The largest 32-bit value. With the smallest one above, it shows that both ends of the range
  // are accepted; the fault table checks the numbers one step beyond.
  EXPECT_EQ(second.count, 2147483647);
  EXPECT_FALSE(second.target);
  EXPECT_EQ(second.label, "");  // left out: keeps its default
}

// Checks where references end up by comparing addresses, so an object that merely has the same
// name or contents would not pass.
TEST_F(SceneFiles, ResolvesReferencesByIdAndByPath) {
  engine.openScene(referencesScene);
  const SceneFileTestProbe& p = probeAt("Player");
  SceneObject* button = at("Canvas/Panel/Button");
  EXPECT_EQ(p.target.get(), button);
  EXPECT_EQ(p.marker.get(), markerAt("Canvas/Panel/Button"));
  // An object may refer to itself, and a null entry stays in the list as an unset reference
  // instead of being dropped, so the indexes of later entries hold.
  EXPECT_THAT(targetsOf(p.targets), ElementsAre(at("Player"), at("Canvas/Panel"), nullptr, at("Canvas")));
  EXPECT_THAT(targetsOf(p.markers), ElementsAre(markerAt("Canvas/Panel/Button"), markerAt("Canvas/Panel/Badge")));

  // Guards the indexing below; with fewer than two bindings, bindings[1] would read past the end.
  ASSERT_EQ(p.bindings.size(), 2u);
  EXPECT_EQ(p.bindings[0].target.get(), button);
  EXPECT_EQ(p.bindings[0].operation, "Press");
  EXPECT_EQ(p.bindings[0].argument.kind, "int");
  EXPECT_EQ(p.bindings[0].argument.value, 3);
  EXPECT_FALSE(p.bindings[1].target);
  EXPECT_EQ(p.bindings[1].operation, "Idle");
  EXPECT_EQ(p.bindings[1].argument.kind, "none");
}

// Panel is switched off while Button's own flag stays on: activeSelf reports the object's own
// setting, activeInHierarchy also takes the parents into account.
TEST_F(SceneFiles, ObjectPropertiesAreApplied) {
  engine.openScene(referencesScene);
  EXPECT_EQ(at("Player")->tag(), "Player");
  EXPECT_EQ(at("Canvas")->tag(), "Untagged");
  EXPECT_FALSE(at("Canvas/Panel")->activeSelf());
  EXPECT_TRUE(at("Canvas/Panel/Button")->activeSelf());
  EXPECT_FALSE(at("Canvas/Panel/Button")->activeInHierarchy());
  expectNear(at("Canvas/Panel")->localEulerAngles(), {0, 90, 0});
  // This is a world position, worked out through Panel's 90 degree turn, where rounding creeps in.
  // It is available even though Panel is inactive.
  expectNear(at("Canvas/Panel/Button")->position(), {10, 0, -1});
  EXPECT_EQ(engine.findWithTag("Player"), at("Player"));
}

// Left is an instance that changes its template in four ways: a patched component, an added
// component, an added child and overrides of objects deeper down.
TEST_F(SceneFiles, InstancePatchesRootComponentsAppendsChildrenAndOverrides) {
  engine.openScene(templatesScene);
  SceneObject* left = at("Left");
  EXPECT_EQ(left->tag(), "Player");
  EXPECT_EQ(left->localPosition(), glm::vec3(-5, 0, 0));

  // The root's probe is patched, not replaced: fields the patch leaves out keep the template's.
  ASSERT_EQ(left->components().size(), 2u);
  const SceneFileTestProbe& probe = probeAt("Left");
  EXPECT_EQ(probe.label, "left turret");
  EXPECT_EQ(probe.target.get(), at("Left/Barrel"));
  EXPECT_EQ(probe.marker.get(), markerAt("Left/Barrel/Muzzle"));
  // A patched list replaces the template's list as a whole. The unpatched instance Right still has
  // the template's two entries, while Left has just this one, which points at a child that the
  // scene itself added.
  EXPECT_THAT(targetsOf(probe.targets), ElementsAre(at("Left/Flag")));
  EXPECT_NE(left->getComponent<SceneFileTestMarker>(), nullptr);

  // The template's own child Barrel stays first and the added child follows it, so Flag is at
  // index 1.
  ASSERT_EQ(left->childCount(), 2);
  EXPECT_EQ(left->child(1)->name(), "Flag");

  SceneObject* barrel = at("Left/Barrel");
  // The override moves Barrel to height 3. The template has it at height 1, which the next test
  // checks again after this scene has been built.
  EXPECT_EQ(barrel->localPosition(), glm::vec3(0, 3, 0));
  EXPECT_EQ(probeAt("Left/Barrel").label, "barrel probe");
  SceneObject* muzzle = at("Left/Barrel/Muzzle");
  // Set by an override on a path two levels down; the same object is active in the template.
  EXPECT_FALSE(muzzle->activeSelf());
  EXPECT_EQ(muzzle->tag(), "Player");
  EXPECT_EQ(muzzle->localPosition(), glm::vec3(0, 0, 2));
}

// References inside a template must be retargeted to the copy. If they were copied as they stand,
// Right's probe would point into the template, or into Left.
TEST_F(SceneFiles, EachInstanceKeepsItsReferencesInsideItselfAndTheTemplateIsUntouched) {
  engine.openScene(templatesScene);
  const SceneFileTestProbe& right = probeAt("Right");
  EXPECT_EQ(right.label, "turret");
  EXPECT_EQ(right.target.get(), at("Right/Barrel"));
  EXPECT_EQ(right.marker.get(), markerAt("Right/Barrel/Muzzle"));
  // The template's list, seen through an instance that does not patch it: the instance's own root
  // and its own Muzzle.
  EXPECT_THAT(targetsOf(right.targets), ElementsAre(at("Right"), at("Right/Barrel/Muzzle")));
  EXPECT_EQ(at("Right")->tag(), "Enemy");
  EXPECT_EQ(at("Right")->childCount(), 1);
  EXPECT_EQ(at("Right")->components().size(), 1u);

  // Loaded after the scene was built on purpose: had Left's patches and overrides been written to
  // the shared template, they would show up in the checks that follow.
  SceneObject* turret = engine.loadResource("Props/Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(turret->isAsset());
  EXPECT_EQ(turret->name(), "Turret");
  EXPECT_EQ(turret->components().size(), 1u);
  EXPECT_EQ(turret->childCount(), 1);
  EXPECT_EQ(turret->find("Barrel")->localPosition(), glm::vec3(0, 1, 0));
  EXPECT_TRUE(turret->find("Barrel/Muzzle")->activeSelf());
  const auto* original = turret->getComponent<SceneFileTestProbe>();
  EXPECT_EQ(original->label, "turret");
  // The template's own reference points inside the template, so building instances has not
  // redirected it.
  EXPECT_EQ(original->target.get(), turret->find("Barrel"));
}

// Tower/Top has the shape of a turret whose Barrel is now Cannon and whose Muzzle is now Tip.
// References made inside the inner template must still reach those objects after both renames.
TEST_F(SceneFiles, NestedTemplatesResolveInsideTheOuterInstance) {
  engine.openScene(templatesScene);
  SceneObject* tip = at("Tower/Top/Cannon/Tip");  // renamed by the template, then by the scene
  EXPECT_EQ(probeAt("Tower").target.get(), tip);
  EXPECT_EQ(at("Tower/Top")->localPosition(), glm::vec3(0, 10, 0));
  EXPECT_EQ(at("Tower/Base")->localScale(), glm::vec3(2, 2, 2));
  const SceneFileTestProbe& top = probeAt("Tower/Top");
  EXPECT_EQ(top.target.get(), at("Tower/Top/Cannon"));
  EXPECT_EQ(top.marker.get(), tip->getComponent<SceneFileTestMarker>());
  // The same two entries as in a plain turret, its root and its muzzle, now resolved to Top and to
  // the renamed Tip.
  EXPECT_THAT(targetsOf(top.targets), ElementsAre(at("Tower/Top"), tip));
}

// A reference in the scene file can name an object that exists only once a template has been
// expanded, including one that goes by its new name.
TEST_F(SceneFiles, SceneReferencesReachInsideInstances) {
  engine.openScene(templatesScene);
  const SceneFileTestProbe& watcher = probeAt("Watcher");
  EXPECT_EQ(watcher.target.get(), at("Left/Barrel"));
  EXPECT_EQ(watcher.marker.get(), markerAt("Right/Barrel/Muzzle"));
  EXPECT_THAT(targetsOf(watcher.targets), ElementsAre(at("Left"), at("Tower/Top/Cannon/Tip")));
}

// Builds the same scene twice, from memory and from the file, without opening it. The bytes hold
// the scene alone, so its templates have to come from the library.
TEST_F(SceneFiles, SceneBytesInMemoryBuildAsTheFileWithTheLibrarysTemplates) {
  // Binary mode hands the bytes over unchanged, with no line ending translation on platforms that
  // do it.
  std::ifstream in(fixtureFolder() / "scenes/templates.json", std::ios::binary);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<SceneObject*> fromBytes = library->buildSceneFromBytes(engine, bytes, "sent/templates.json");
  const std::vector<SceneObject*> fromFile = library->buildScene(engine, templatesScene);
  // The two builds produce different objects, so they are compared by root name and order instead
  // of by address.
  auto names = [](const std::vector<SceneObject*>& roots) {
    std::vector<std::string> list;
    for (SceneObject* root : roots) list.push_back(root->name());
    return list;
  };
  EXPECT_THAT(names(fromBytes), ElementsAre("Left", "Right", "Tower", "Watcher"));
  EXPECT_EQ(names(fromBytes), names(fromFile));
  // Index 2 is Tower in the order checked above. Finding Tip shows that nested templates and their
  // renames were applied to the scene from memory as well.
  EXPECT_NE(fromBytes[2]->find("Top/Cannon/Tip"), nullptr);
  // Both builds leave their roots staged and in the caller's hands, so the test gives them back to
  // the engine one by one.
  for (SceneObject* root : fromBytes) engine.discardStaged(root);
  for (SceneObject* root : fromFile) engine.discardStaged(root);
}

// Content that arrives as bytes has no file of its own, so its faults must carry the source name
// that the caller passed.
TEST_F(SceneFiles, FaultsOfSceneBytesNameTheGivenSource) {
  // Returns the faults by value, so they outlive the exception. If nothing is thrown, the failure
  // is recorded and the empty list then fails the caller's matcher too.
  auto faultsOf = [this](const std::string& bytes) {
    try {
      library->buildSceneFromBytes(engine, bytes, "sent.json");
    } catch (const ContentError& e) {
      return e.faults();
    }
    ADD_FAILURE() << "no ContentError";
    return std::vector<ContentFault>{};
  };
  // The comma before the closing brace is what breaks the JSON.
  EXPECT_THAT(faultsOf(R"({"objects": [{"name": "A",}]})"),
              ElementsAre(AllOf(Field(&ContentFault::file, "sent.json"),
                                Field(&ContentFault::message, HasSubstr("broken JSON: parse error at line 1")))));
  // The template exists and the tag is misspelt. Exactly one fault is expected, so the template
  // must have been found in the library.
  EXPECT_THAT(
      faultsOf(R"({"objects": [{"template": "Props/Tower", "tag": "Enemyy"}]})"),
      ElementsAre(AllOf(Field(&ContentFault::file, "sent.json"), Field(&ContentFault::pointer, "/objects/0/tag"),
                        Field(&ContentFault::message, HasSubstr("Enemyy")))));
  // Neither failed build may leave an object in the open scene.
  EXPECT_THAT(engine.roots(), IsEmpty());
}

// A joint that never breaks has infinite limits, which JSON numbers cannot hold.
TEST_F(SceneFiles, UnlimitedNumbersAreDumpedAsTextThatReadsBack) {
  engine.openScene(referencesScene);
  SceneFileTestProbe& p = probeAt("Player");
  constexpr double inf = std::numeric_limits<double>::infinity();
  p.speed = static_cast<float>(inf);
  p.precise = -inf;
  // Copied by value because dumpScene returns a temporary; a reference into it would dangle by the
  // time the reader uses the fields.
  const nlohmann::json fields = dumpScene(engine)["objects"][0]["components"][0]["fields"];
  EXPECT_EQ(fields["speed"], "Infinity");
  EXPECT_EQ(fields["precise"], "-Infinity");

  // Clears both values first. Otherwise the infinities set above would still be there and the
  // checks would pass even if the reader did nothing.
  p.speed = 0.0f;
  p.precise = 0.0;
  std::vector<ContentFault> faults;
  // The dumped fields also contain references written as paths, so the reader needs a way to turn
  // a path back into an object of the open scene.
  FieldReader reader(
      fields, "dump.json", "/fields", [this](const std::string& path) { return objectAt(engine, path); }, faults);
  // Visits the very probe that was dumped, so its other fields are read back as well and must not
  // cause a fault either.
  p.visitFields(reader);
  EXPECT_THAT(faults, IsEmpty());
  EXPECT_EQ(p.speed, static_cast<float>(inf));
  EXPECT_EQ(p.precise, -inf);
}

// Checks the dump against the same scene that the loading tests use. The later indexes, 0 for
// Player and 3 for Button, depend on the order of paths checked first.
TEST_F(SceneFiles, DumpListsObjectsDepthFirstWithFieldsAndReferencesAsPaths) {
  engine.openScene(referencesScene);
  const nlohmann::json dump = dumpScene(engine);
  EXPECT_EQ(dump["scene"], referencesScene);
  std::vector<std::string> paths;
  for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
  // A parent comes before its children, and an object's whole subtree comes before its next
  // sibling. Inactive objects are listed too: Panel is switched off.
  EXPECT_THAT(paths, ElementsAre("Player", "Canvas", "Canvas/Panel", "Canvas/Panel/Button", "Canvas/Panel/Badge"));

  const nlohmann::json& button = dump["objects"][3];
  EXPECT_EQ(button["name"], "Button");
  EXPECT_EQ(button["tag"], "Untagged");
  EXPECT_EQ(button["activeSelf"], true);
  EXPECT_EQ(button["activeInHierarchy"], false);
  expectNear({button["position"][0], button["position"][1], button["position"][2]}, {10, 0, -1});
  // Compares the whole array, so an extra component or an extra key would fail. The marker visits
  // no fields, hence the empty object.
  EXPECT_EQ(button["components"],
            nlohmann::json::parse(R"([{"type": "SceneFileTestMarker", "enabled": true, "fields": {}}])"));

  const nlohmann::json& player = dump["objects"][0];
  EXPECT_EQ(player["tag"], "Player");
  // The parsed text holds integers; nlohmann compares numbers by value across its number types, so
  // 1 equals 1.0 here.
  EXPECT_EQ(player["position"], nlohmann::json::parse("[1, 2, 3]"));
  const nlohmann::json& fields = player["components"][0]["fields"];
  EXPECT_EQ(fields["count"], -2147483647 - 1);
  EXPECT_EQ(fields["label"], "hero");
  EXPECT_EQ(fields["colour"], nlohmann::json::parse("[0.5, 0.25, 0, 1]"));
  EXPECT_EQ(fields["target"], "Canvas/Panel/Button");
  // A reference to a component is written as the path of the object that holds it, which is why
  // marker and target read the same.
  EXPECT_EQ(fields["marker"], "Canvas/Panel/Button");
  // An unset entry is written as null and keeps its position, so the list has as many entries in
  // the dump as in the component.
  EXPECT_EQ(fields["targets"], nlohmann::json::parse(R"(["Player", "Canvas/Panel", null, "Canvas"])"));
  EXPECT_EQ(fields["bindings"], nlohmann::json::parse(R"([
      {"target": "Canvas/Panel/Button", "operation": "Press", "argument": {"kind": "int", "value": 3}},
      {"target": null, "operation": "Idle", "argument": {"kind": "none", "value": 0}}])"));
  EXPECT_EQ(player["components"][1]["enabled"], false);
  // The key is present with a null value: an unset reference is written out, not left out.
  EXPECT_EQ(player["components"][1]["fields"]["target"], nullptr);
}

// ---------------------------------------------------------------- faults

// A content folder in a fresh temporary directory: a build list of one empty scene
// (scenes/main.json) and the tag "Player", until a test writes its own files.
class ContentFolder {
 public:
  ContentFolder() {
    // mkdtemp needs the six trailing X characters and overwrites them in place with a unique
    // ending, so the pattern has to be a writable string and root_ can be set only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "topple-scene-files-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    // These three files make a folder without faults. A test can therefore write just its broken
    // file and expect no faults besides its own.
    write("build.json", R"({"scenes": ["scenes/main.json"]})");
    write("tags.json", R"({"tags": ["Player"]})");
    write("scenes/main.json", R"({"objects": []})");
  }
  ~ContentFolder() { std::filesystem::remove_all(root_); }
  // A copy would delete the folder in its destructor while the original still used it. With this
  // declared there is no implicit move either.
  ContentFolder(const ContentFolder&) = delete;

  // Creates the folders on the way and replaces a file that already exists, so a test can put its
  // own build.json over the default one.
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded straight away.
    std::ofstream(root_ / relative) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// Faults can come back as checkAll's result or as a ContentError thrown while the library is made
// or checked. Both become one list, so a test need not know which way its fault travels.
std::vector<ContentFault> checkFolder(const ContentFolder& folder) {
  try {
    return AssetLibrary(folder.root()).checkAll();
  } catch (const ContentError& e) {
    return e.faults();
  }
}

// File and pointer must match exactly, the message only has to contain the text. The names given
// to Field appear in gMock's output, which tells which of the three parts differed.
auto faultAt(const std::string& file, const std::string& pointer, const std::string& text) {
  return AllOf(Field("file", &ContentFault::file, file), Field("pointer", &ContentFault::pointer, pointer),
               Field("message", &ContentFault::message, HasSubstr(text)));
}

constexpr const char* mainScene = "scenes/main.json";

// Takes the objects as JSON text without the surrounding brackets, separated by commas if there
// are several.
std::string sceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// A scene whose one object "A" has a probe with these fields.
Files probeWith(const std::string& fields) {
  // The fields are pasted in right after "type" in the same JSON object, so they must not be
  // empty, or the comma before them would break the JSON. This also lets a case set "enabled"
  // through the same helper.
  return {{mainScene, sceneOf(R"({"name": "A", "components": [{"type": "SceneFileTestProbe", )" + fields + "}]}")}};
}

// Pointer to the component that probeWith writes; adding "/count" gives the place of its count
// field.
const std::string firstComponent = "/objects/0/components/0";
// A template with one child, C, for the cases that override C or name a path that the template
// does not have.
const char* const plainTemplate = R"({"object": {"name": "T", "children": [{"name": "C"}]}})";

// One row of the table: files to lay over the default folder, and the single fault they must
// cause. The file at fault need not be the scene that led to it.
struct FaultCase {
  const char* what;
  Files files;
  std::string file;
  // A JSON pointer, where a slash inside a key is written as ~1: the override key "C/D" appears as
  // /overrides/C~1D. It is empty when the fault concerns the file as a whole, as with broken JSON.
  std::string pointer;
  std::string message;
};

// A new kind of fault needs a row here. The row should break one thing alone, because a second
// fault from the same files would fail it.
TEST(SceneFileFaults, EachFaultNamesItsFilePlaceAndProblem) {
  // Some rows guard against subtle mistakes. 18446744073709551615 is the largest unsigned 64-bit
  // number and would turn into -1 if it were simply narrowed to 32 bits. The 100000-character text
  // must be cut when quoted: the opening quote and 39 letters make 40 characters, then come the
  // dots.
  const FaultCase cases[] = {
      {"unknown component type",
       {{mainScene, sceneOf(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
       mainScene,
       firstComponent + "/type",
       R"(unknown component type "Nope")"},
      {"component without a type",
       {{mainScene, sceneOf(R"({"name": "A", "components": [{"enabled": true}]})")}},
       mainScene,
       firstComponent,
       R"(a component is an object with a "type")"},
      {"unknown field", probeWith(R"("speeed": 1)"), mainScene, firstComponent + "/speeed",
       R"(unknown field "speeed" of SceneFileTestProbe)"},
      {"unknown field of a nested record",
       probeWith(R"("bindings": [{"operation": "Go", "argument": {"kind": "int", "valu": 1}}])"), mainScene,
       firstComponent + "/bindings/0/argument/valu", R"(unknown field "valu")"},
      {"bool given a number", probeWith(R"("flag": 1)"), mainScene, firstComponent + "/flag", "expected true or false"},
      {"whole number given a fraction", probeWith(R"("count": 1.5)"), mainScene, firstComponent + "/count",
       "expected a whole number"},
      {"whole number given a text", probeWith(R"("count": "3")"), mainScene, firstComponent + "/count",
       "expected a whole number"},
      {"number given a text", probeWith(R"("speed": "fast")"), mainScene, firstComponent + "/speed",
       "expected a number"},
      {"double given a bool", probeWith(R"("precise": true)"), mainScene, firstComponent + "/precise",
       "expected a number"},
      {"text given a number", probeWith(R"("label": 7)"), mainScene, firstComponent + "/label", "expected a text"},
      {"[x,y] given three numbers", probeWith(R"("size": [1, 2, 3])"), mainScene, firstComponent + "/size",
       "expected an array of 2 numbers"},
      {"[x,y,z] holding a text", probeWith(R"("offset": [1, "2", 3])"), mainScene, firstComponent + "/offset",
       "expected an array of 3 numbers"},
      {"[r,g,b,a] given an object", probeWith(R"("colour": {"r": 1})"), mainScene, firstComponent + "/colour",
       "expected an array of 4 numbers"},
      {"reference given a number", probeWith(R"("target": 5)"), mainScene, firstComponent + "/target",
       "expected a reference"},
      {"list given an object", probeWith(R"("targets": {"a": 1})"), mainScene, firstComponent + "/targets",
       "expected an array"},
      {"list element of the wrong type", probeWith(R"("targets": ["A", 3])"), mainScene, firstComponent + "/targets/1",
       "expected a reference"},
      {"record given a text", probeWith(R"("bindings": ["go"])"), mainScene, firstComponent + "/bindings/0",
       "expected an object"},
      {"whole number above 32 bits", probeWith(R"("count": 2147483648)"), mainScene, firstComponent + "/count",
       "2147483648 does not fit in 32 bits"},
      {"whole number below 32 bits", probeWith(R"("count": -2147483649)"), mainScene, firstComponent + "/count",
       "does not fit in 32 bits"},
      {"whole number above 64 bits", probeWith(R"("count": 18446744073709551615)"), mainScene,
       firstComponent + "/count", "does not fit in 32 bits"},
      {"dangling id", probeWith(R"("target": "#nobody")"), mainScene, firstComponent + "/target",
       R"(dangling reference "#nobody")"},
      {"dangling path", probeWith(R"("target": "A/Nobody")"), mainScene, firstComponent + "/target",
       R"(dangling reference "A/Nobody")"},
      {"reference to an object without the component", probeWith(R"("marker": "A")"), mainScene,
       firstComponent + "/marker", R"(reference "A" names an object without a SceneFileTestMarker component)"},
      {"list reference to an object without the component", probeWith(R"("markers": ["A"])"), mainScene,
       firstComponent + "/markers/0", "without a SceneFileTestMarker component"},
      {"enabled given a text", probeWith(R"("enabled": "yes")"), mainScene, firstComponent + "/enabled",
       "expected true or false"},
      {"broken JSON in a scene",
       {{mainScene, "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
       mainScene,
       "",
       "broken JSON: parse error at line 2, column 16"},
      {"broken JSON in a template",
       {{mainScene, sceneOf(R"({"template": "Bad"})")}, {"resources/Bad.json", R"({"object": )"}},
       "resources/Bad.json",
       "",
       "broken JSON: parse error at line 1"},
      {"undeclared tag",
       {{mainScene, sceneOf(R"({"name": "A", "tag": "Enemy"})")}},
       mainScene,
       "/objects/0/tag",
       R"(tag "Enemy" is not declared in tags.json)"},
      {"undeclared tag in an override",
       {{"resources/T.json", plainTemplate},
        {mainScene, sceneOf(R"({"template": "T", "overrides": {"C": {"tag": "player"}}})")}},
       mainScene,
       "/objects/0/overrides/C/tag",
       R"(tag "player" is not declared)"},
      {"missing template",
       {{mainScene, sceneOf(R"({"template": "Props/Nope"})")}},
       mainScene,
       "/objects/0/template",
       R"(no template at resource path "Props/Nope")"},
      {"template path out of the resources folder",
       {{mainScene, sceneOf(R"({"template": "../scenes/main"})")}},
       mainScene,
       "/objects/0/template",
       R"(no template at resource path "../scenes/main")"},
      {"template that includes itself",
       {{"resources/Loop.json", R"({"object": {"name": "L", "children": [{"template": "Loop"}]}})"}},
       "resources/Loop.json",
       "/object/children/0/template",
       R"(template "Loop" includes itself)"},
      {"template file without an object",
       {{"resources/T.json", R"({"objects": []})"}},
       "resources/T.json",
       "",
       R"(a template file holds an object with "object")"},
      {"fault inside a template used twice is reported once, against the template",
       {{"resources/T.json", R"({"object": {"name": "T", "components": [{"type": "Nope"}]}})"},
        {mainScene, sceneOf(R"({"template": "T"}, {"template": "T"})")}},
       "resources/T.json",
       "/object/components/0/type",
       R"(unknown component type "Nope")"},
      {"fault inside a template placed by two scenes is reported once",
       {{"build.json", R"({"scenes": ["scenes/main.json", "scenes/other.json"]})"},
        {"resources/T.json", R"({"object": {"name": "T", "tag": "Enemy"}})"},
        {mainScene, sceneOf(R"({"template": "T"})")},
        {"scenes/other.json", sceneOf(R"({"template": "T"})")}},
       "resources/T.json",
       "/object/tag",
       R"(tag "Enemy" is not declared)"},
      {"duplicate id",
       {{mainScene, sceneOf(R"({"id": "a", "name": "A"}, {"id": "a", "name": "B"})")}},
       mainScene,
       "/objects/1/id",
       R"(id "a" is used twice in this file)"},
      {"missing name",
       {{mainScene, sceneOf(R"({"position": [0, 0, 0]})")}},
       mainScene,
       "/objects/0/name",
       "every object needs a name"},
      {"name that is not a text",
       {{mainScene, sceneOf(R"({"name": 3})")}},
       mainScene,
       "/objects/0/name",
       "expected a text"},
      {"unknown key on an object",
       {{mainScene, sceneOf(R"({"name": "A", "colour": [1, 0, 0]})")}},
       mainScene,
       "/objects/0/colour",
       R"(unknown key "colour")"},
      {"unknown key on an instance",
       {{"resources/T.json", plainTemplate}, {mainScene, sceneOf(R"({"template": "T", "prefab": true})")}},
       mainScene,
       "/objects/0/prefab",
       R"(unknown key "prefab")"},
      {"key an override cannot change",
       {{"resources/T.json", plainTemplate},
        {mainScene, sceneOf(R"({"template": "T", "overrides": {"C": {"children": []}}})")}},
       mainScene,
       "/objects/0/overrides/C/children",
       R"(unknown key "children")"},
      {"override of an object the template lacks",
       {{"resources/T.json", plainTemplate},
        {mainScene, sceneOf(R"({"template": "T", "overrides": {"C/D": {"active": false}}})")}},
       mainScene,
       "/objects/0/overrides/C~1D",
       R"(the template has no object at "C/D")"},
      {"unknown key at the top of a scene",
       {{mainScene, R"({"objects": [], "lights": []})"}},
       mainScene,
       "/lights",
       R"(unknown key "lights")"},
      {"scene whose objects are not a list",
       {{mainScene, R"({"objects": {"name": "A"}})"}},
       mainScene,
       "/objects",
       "expected an array of objects"},
      {"position of two numbers",
       {{mainScene, sceneOf(R"({"name": "A", "position": [1, 2]})")}},
       mainScene,
       "/objects/0/position",
       "expected an array of 3 numbers"},
      {"active given a number",
       {{mainScene, sceneOf(R"({"name": "A", "active": 0})")}},
       mainScene,
       "/objects/0/active",
       "expected true or false"},
      {"scene listed in build.json but missing",
       {{"build.json", R"({"scenes": ["scenes/main.json", "scenes/gone.json"]})"}},
       "build.json",
       "/scenes/1",
       R"(no scene file "scenes/gone.json")"},
      {"number beyond a double", probeWith(R"("speed": 1e999)"), mainScene, "",
       "broken JSON: number overflow parsing '1e999'"},
      {"nesting deeper than any content",
       {{mainScene, sceneOf(std::string(20000, '[') + std::string(20000, ']'))}},
       mainScene,
       "",
       "broken JSON: nested deeper than 100 levels"},
      {"long value of the wrong kind, quoted short", probeWith(R"("count": ")" + std::string(100000, 'x') + R"(")"),
       mainScene, firstComponent + "/count", "expected a whole number, found \"" + std::string(39, 'x') + "..."},
      {"build list naming a file outside the folder",
       {{"build.json", R"({"scenes": ["scenes/main.json", "/etc/passwd"]})"}},
       "build.json",
       "/scenes/1",
       R"(no scene file "/etc/passwd" inside the content folder)"},
      {"build list climbing out of the folder",
       {{"build.json", R"({"scenes": ["scenes/../../main.json"]})"}},
       "build.json",
       "/scenes/0",
       R"(no scene file "scenes/../../main.json" inside)"},
      {"texture name longer than the system allows",
       {{mainScene, sceneOf(R"({"name": "A", "components": [{"type": "MeshRenderer", "texture": ")" +
                            std::string(300, 'w') + R"(.png"}]})")}},
       mainScene,
       firstComponent + "/texture",
       "no texture file textures/www"},
      {"tag list holding a number",
       {{"tags.json", R"({"tags": ["Player", 3]})"}},
       "tags.json",
       "/tags/1",
       "expected a text"},
  };
  for (const FaultCase& c : cases) {
    // Rows share the same lines of code, so this label is what tells in a failure message which
    // row went wrong.
    SCOPED_TRACE(c.what);
    // A new folder for each row, so files written for one case cannot affect the next.
    ContentFolder folder;
    for (const auto& [file, text] : c.files) folder.write(file, text);
    // ElementsAre with one matcher demands exactly one fault. That is what gives the rows about a
    // template used twice their meaning: a repeated report would make two.
    EXPECT_THAT(checkFolder(folder), ElementsAre(faultAt(c.file, c.pointer, c.message)));
  }
}

// Joining an absolute path to a folder with the filesystem library drops the folder, so a plain
// join would reach the file outside. The lookup has to refuse such a path.
TEST(SceneFileFaults, TemplatePathsStayInsideTheResourcesFolder) {
  ContentFolder folder;
  // A sound template that really exists, so the fault can only be about where it lies and not
  // about its contents.
  folder.write("outside.json", R"({"object": {"name": "Outside"}})");
  // Left without the extension, as template paths are written, so that the path would lead to
  // outside.json if it were followed.
  const std::string absolute = (folder.root() / "outside").string();
  folder.write(mainScene, sceneOf(R"({"template": ")" + absolute + R"("}, {"template": ""})"));
  EXPECT_THAT(checkFolder(folder),
              ElementsAre(faultAt(mainScene, "/objects/0/template", "no template at resource path \"" + absolute),
                          faultAt(mainScene, "/objects/1/template", R"(no template at resource path "")")));
}

// The link targets hold sound content, so what is refused is the place they lead to. The scene
// link and the template link are checked one after the other.
TEST(SceneFileFaults, LinksThatLeaveTheContentFolderAreRefused) {
  ContentFolder folder;
  ContentFolder elsewhere;
  elsewhere.write("scene.json", R"({"objects": []})");
  elsewhere.write("T.json", plainTemplate);
  folder.write("build.json", R"({"scenes": ["scenes/main.json", "scenes/linked.json"]})");
  std::filesystem::create_symlink(elsewhere.root() / "scene.json", folder.root() / "scenes/linked.json");
  // create_symlink makes no missing folders. The scenes folder already exists because the
  // constructor wrote a file into it, but resources does not.
  std::filesystem::create_directories(folder.root() / "resources");
  std::filesystem::create_symlink(elsewhere.root() / "T.json", folder.root() / "resources/Linked.json");
  // The linked template exists by now as well, yet no scene places it and it adds no fault of its
  // own.
  EXPECT_THAT(checkFolder(folder), ElementsAre(faultAt("build.json", "/scenes/1", "inside the content folder")));

  // Takes the linked scene out of the build list, so that the second check is left with the
  // template fault alone.
  folder.write("build.json", R"({"scenes": ["scenes/main.json"]})");
  folder.write(mainScene, sceneOf(R"({"template": "Linked"})"));
  EXPECT_THAT(checkFolder(folder),
              ElementsAre(faultAt(mainScene, "/objects/0/template", R"(no template at resource path "Linked")")));
}

TEST(SceneFileFaults, AnIndirectCycleIsReportedWhereItCloses) {
  ContentFolder folder;
  folder.write("resources/A.json", R"({"object": {"name": "A", "children": [{"template": "B"}]}})");
  folder.write("resources/B.json", R"({"object": {"name": "B", "children": [{"template": "A"}]}})");
  // The scene places A alone. The second fault expected below comes from checkAll also building
  // each template by itself.
  folder.write(mainScene, sceneOf(R"({"template": "A"})"));
  // Building A closes the loop in B; building B on its own closes it in A.
  EXPECT_THAT(
      checkFolder(folder),
      ElementsAre(
          faultAt("resources/B.json", "/object/children/0/template", R"(template "A" includes itself (A > B > A))"),
          faultAt("resources/A.json", "/object/children/0/template", R"(template "B" includes itself (B > A > B))")));
}

// One mistake must not cause reports about others. The second object lacks a name but its id still
// counts, so the reference to "#nameless" must not be reported as dangling.
TEST(SceneFileFaults, EveryFaultOfAFileIsReportedWithoutKnockOnFaults) {
  ContentFolder folder;
  folder.write(mainScene, R"({"objects": [
    {"name": "A", "tag": "Enemy",
     "components": [{"type": "SceneFileTestProbe", "count": "x", "label": 1, "target": "#ghost"}]},
    {"id": "nameless", "children": [{"name": "C", "colour": 1}]},
    {"name": "B", "components": [{"type": "SceneFileTestProbe", "target": "#nameless"}, {"type": "Nope"}]}
  ]})");
  // The order is left open, but the match is one to one: seven faults, no more and no fewer.
  EXPECT_THAT(checkFolder(folder),
              UnorderedElementsAre(faultAt(mainScene, "/objects/0/tag", "not declared"),
                                   faultAt(mainScene, firstComponent + "/count", "whole number"),
                                   faultAt(mainScene, firstComponent + "/label", "text"),
                                   faultAt(mainScene, firstComponent + "/target", "#ghost"),
                                   faultAt(mainScene, "/objects/1/name", "needs a name"),
                                   faultAt(mainScene, "/objects/1/children/0/colour", "unknown key"),
                                   faultAt(mainScene, "/objects/2/components/1/type", "Nope")));
}

// A fault in one file must not stop the check of the others. The callback stands for a caller's
// additional check on scenes that were built without faults.
TEST(SceneFileFaults, CheckAllReportsEveryBrokenFileAndLooksAtEverySoundScene) {
  ContentFolder folder;
  folder.write("build.json", R"({"scenes": ["scenes/good.json", "scenes/one.json", "scenes/two.json"]})");
  folder.write("scenes/good.json", sceneOf(R"({"name": "G"})"));
  folder.write("scenes/one.json", sceneOf(R"({"name": "A", "tag": "Enemy"})"));
  folder.write("scenes/two.json", sceneOf(R"({"template": "Missing"})"));
  folder.write("resources/Fine.json", R"({"object": {"name": "F"}})");
  // No scene places this template, and it lies in a subfolder; it must be found and checked all
  // the same.
  folder.write("resources/Deep/Broken.json", R"({"object": {"name": "X", "active": "no"}})");

  std::vector<std::string> layoutChecked;
  const auto faults = AssetLibrary(folder.root())
                          .checkAll([&](const std::string& file, const std::vector<SceneObject*>& roots,
                                        std::vector<ContentFault>& found) {
                            layoutChecked.push_back(file);
                            // Whatever the callback adds to found becomes part of checkAll's
                            // result. The root's name in the message shows that the callback was
                            // given the objects that were built.
                            found.push_back({file, "", "layout of " + roots.at(0)->name()});
                          });
  EXPECT_THAT(faults, UnorderedElementsAre(faultAt("scenes/good.json", "", "layout of G"),
                                           faultAt("scenes/one.json", "/objects/0/tag", "not declared"),
                                           faultAt("scenes/two.json", "/objects/0/template", "Missing"),
                                           faultAt("resources/Deep/Broken.json", "/object/active", "true or false")));
  // Scenes with faults are not passed to the callback, even scenes/one.json, whose object needs
  // nothing but a valid tag. The sound template Fine is not passed either.
  EXPECT_THAT(layoutChecked, ElementsAre("scenes/good.json"));
}

// Loading must be all or nothing: a scene that fails partway leaves no objects in the engine and
// no components alive, and the engine can still open another scene.
TEST(SceneFileFaults, ABrokenSceneLeavesNothingBehindAndTheNextSceneLoads) {
  ContentFolder folder;
  const std::string probe = R"({"type": "SceneFileTestProbe"})";
  const std::string withProbe = R"("components": [)" + probe + "]";
  // Every one of these scenes has a sound probe on its first object, so there is something to
  // leak. The fault comes from a child's field, from inside a template, from a template that
  // includes itself, or from a template that is not JSON.
  const Files brokenScenes = {
      {"scenes/field.json",
       sceneOf(R"({"name": "A", )" + withProbe +
               R"(, "children": [{"name": "B", "components": [{"type": "SceneFileTestProbe", "count": "x"}]}]})")},
      {"scenes/nested.json", sceneOf(R"({"name": "A", )" + withProbe + R"(, "children": [{"template": "Broken"}]})")},
      {"scenes/cycle.json", sceneOf(R"({"name": "A", )" + withProbe + R"(, "children": [{"template": "Loop"}]})")},
      {"scenes/garbled.json", sceneOf(R"({"name": "A", )" + withProbe + R"(}, {"template": "Garbled"})")},
  };
  // The inner braces make an array with one entry, to which the broken scenes are appended. The
  // good scene is therefore number 0.
  nlohmann::json buildList = {{"scenes", {"scenes/good.json"}}};
  for (const auto& [file, text] : brokenScenes) {
    folder.write(file, text);
    buildList["scenes"].push_back(file);
  }
  folder.write("build.json", buildList.dump());
  folder.write("scenes/good.json", sceneOf(R"({"name": "G", )" + withProbe + "}"));
  folder.write("resources/Broken.json",
               R"({"object": {"name": "X", )" + withProbe + R"(, "children": [{"name": "Y", "tag": "Enemy"}]}})");
  folder.write("resources/Loop.json",
               R"({"object": {"name": "L", )" + withProbe + R"(, "children": [{"template": "Loop"}]}})");
  folder.write("resources/Garbled.json", "{");

  Engine engine;
  // Setting this content is expected to succeed although four of its scenes are broken; their
  // faults surface when they are opened.
  engine.setContent(std::make_unique<AssetLibrary>(folder.root()));
  const int aliveBefore = LiveCount::alive;
  for (int i = 1; i < engine.sceneCount(); ++i) {
    // Scene 0 is the good one, so scene i is entry i - 1 of brokenScenes: scene 1 is
    // scenes/field.json.
    SCOPED_TRACE(brokenScenes[static_cast<std::size_t>(i - 1)].first);
    EXPECT_THROW(engine.openScene(i), ContentError);
    EXPECT_THAT(engine.roots(), IsEmpty());
    // Covers the templates as well: Broken and Loop carry a probe of their own, and these must be
    // gone too.
    EXPECT_EQ(LiveCount::alive, aliveBefore);
  }
  // Uses the same engine that has just failed four times, so leftovers from those attempts would
  // show in the root or component counts.
  engine.openScene(0);
  ASSERT_EQ(engine.roots().size(), 1u);
  EXPECT_EQ(engine.roots()[0]->name(), "G");
  // The good scene has one object with one probe, hence exactly one more than before.
  EXPECT_EQ(LiveCount::alive, aliveBefore + 1);
}

// Pins the text of what(): one fault per line, no line break after the last, and an empty pointer
// printed as "/".
TEST(SceneFileFaults, FaultsPrintAsFilePointerAndMessage) {
  const ContentError error({{"scenes/a.json", "/objects/0/name", "every object needs a name (a text)"},
                            {"scenes/b.json", "", "broken JSON: parse error at line 1, column 1"}});
  EXPECT_STREQ(error.what(),
               "scenes/a.json: /objects/0/name: every object needs a name (a text)\n"
               "scenes/b.json: /: broken JSON: parse error at line 1, column 1");
}

}  // namespace
}  // namespace enginetest
}  // namespace topple
