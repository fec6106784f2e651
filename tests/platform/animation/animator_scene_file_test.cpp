/*
 * Reads animators from scene text through the real scene builder. Text without faults is attached
 * to the engine, played and checked on its objects; text with mistakes must yield the expected
 * faults, each with file, place in the JSON and message. The mistakes come in two kinds, tested
 * apart: records of the wrong shape, and well-formed clips that cannot play on the objects they
 * name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animation_test_fixture.h"
#include "platform/engine/scene_builder.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace topple::animation {
namespace {

class AnimatorSceneFileTest : public AnimationTest {
 protected:
  // Leaves the faults of this build in `faults` and attaches the objects only if there are none.
  // Callers use the returned roots only once `faults` is known to be empty, since otherwise the
  // build was discarded.
  std::vector<SceneObject*> build(const char* text) {
    SceneBuilder builder(
        engine, "fade.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
    std::vector<SceneObject*> roots = builder.buildScene(nlohmann::json::parse(text));
    faults = builder.faults();
    if (faults.empty()) engine.attach(roots);
    else builder.discard();
    return roots;
  }

  std::vector<ContentFault> faults;
};

// The clip record as docs/animation.md writes it, read by the real scene reader.
TEST_F(AnimatorSceneFileTest, ClipsLoadFromASceneAndPlay) {
  const std::vector<SceneObject*> roots = build(R"({"objects": [
    {"name": "Fade", "components": [
      {"type": "Image", "color": [0, 0, 0, 0]},
      {"type": "AnimationProbe"},
      {"type": "Animator", "unscaledTime": true, "clips": [
        {"name": "FadeOut", "trigger": "FadeOut", "duration": 0.5,
         "curves": [
           {"property": "image.color.a", "keys": [[0, 0], [0.5, 1]]},
           {"path": "Label", "property": "text.color.a", "keys": [[0, 1], [0.5, 0]]}],
         "events": [
           {"time": 0.5, "component": "AnimationProbe", "operation": "Say",
            "argument": {"kind": "string", "string": "faded"}}]},
        {"name": "Pulse", "duration": 1, "loop": true,
         "curves": [{"property": "scale.x", "keys": [[0, 1], [0.5, 1.5], [1, 1]]}]}]}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
  // Stops here on a fault, because the roots are used below. The message is built only on failure,
  // so front() is not called on an empty list.
  ASSERT_TRUE(faults.empty()) << faults.front().describe();
  SceneObject* fade = roots[0];
  Animator* animator = fade->getComponent<Animator>();
  ASSERT_EQ(animator->clips().size(), 2u);
  EXPECT_TRUE(animator->clips()[1].loop);
  EXPECT_TRUE(animator->clips()[1].trigger.empty());
  EXPECT_TRUE(animator->problems().empty()) << animator->problems().front().describe();

  engine.time().timeScale = 0.0f;  // the fade runs on unscaled time
  animator->setTrigger("FadeOut");
  // Two frames of 0.25 s reach 0.5 s, the end of FadeOut: the image's alpha has gone from 0 to 1,
  // the label's from 1 to 0, and the event at 0.5 fires in frame 2.
  frames(2, 0.25f);
  EXPECT_EQ(fade->getComponent<ui::Image>()->color(), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(fade->find("Label")->getComponent<ui::Text>()->color().a, 0.0f);
  EXPECT_EQ(fade->getComponent<AnimationProbe>()->calls, (std::vector<std::string>{"Say faded@2"}));

  // Pulse has no trigger, so it is started by name. At 0.25 s it is halfway between the keys 1 and
  // 1.5, which gives 1.25.
  animator->play("Pulse");
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(fade->localScale().x, 1.25f);
}

TEST_F(AnimatorSceneFileTest, MisshapenClipsAreFaultsOfTheFile) {
  build(R"({"objects": [{"name": "Fade", "components": [{"type": "Animator", "clips": [
    {"name": "FadeOut", "speed": 2, "curves": [{"property": "image.color.a", "keys": [[0, 0], [1]]}],
     "events": [{"time": "end"}]}]}]}]})");
  const std::string at = "/objects/0/components/0/clips/0";
  // The shape faults come first; what the clip then cannot play follows them.
  ASSERT_GE(faults.size(), 3u);
  // Drops the later faults so the comparison covers shape alone. The size check above must come
  // first, since resize would otherwise pad a short list with empty faults.
  faults.resize(3);
  EXPECT_EQ(faults, (std::vector<ContentFault>{
                        {"fade.json", at + "/curves/0/keys/1", "expected an array of 2 numbers, found [1]"},
                        {"fade.json", at + "/events/0/time", "expected a number, found \"end\""},
                        {"fade.json", at + "/speed", "unknown field \"speed\" of record"},
                    }));
}

// What reads well but cannot play as written: faults of the file, at the component's place.
TEST_F(AnimatorSceneFileTest, ClipsThatCannotPlayAsWrittenAreReportedWithWhere) {
  // Neither Fade nor Label has an Image, yet only curve 2 is blamed for it: in curve 0 the
  // property is unknown and in curve 1 the object is not found, so there is nothing further to
  // check. Curve 2 has two separate mistakes and brings two faults.
  build(R"({"objects": [
    {"name": "Fade", "components": [
      {"type": "AnimationProbe"},
      {"type": "Animator", "clips": [
        {"name": "FadeOut", "trigger": "FadeOut", "duration": 1,
         "curves": [
           {"property": "image.colour.a", "keys": [[0, 0]]},
           {"path": "Panel", "property": "image.color.a", "keys": [[0, 0]]},
           {"path": "Label", "property": "image.fillAmount", "keys": [[1, 0], [0, 1]]},
           {"path": "Label", "property": "text.color.a", "keys": []}],
         "events": [
           {"time": 1.5, "component": "AnimationProbe", "operation": "Mark"},
           {"time": 0.5, "component": "AnimationProbe", "operation": "Vanish"},
           {"time": 0.5, "component": "AnimationProbe", "operation": "Count"}]},
        {"name": "Spin", "trigger": "FadeOut", "loop": true}]}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
  // The animator is the second component of the first object, hence index 1. Its pointer must
  // start every fault and is cut off before the comparison.
  const std::string component = "/objects/0/components/1";
  std::vector<std::string> found;
  for (const ContentFault& f : faults) {
    EXPECT_EQ(f.file, "fade.json");
    EXPECT_EQ(f.pointer.rfind(component, 0), 0u) << f.pointer;
    found.push_back(f.pointer.substr(component.size()) + ": " + f.message);
  }
  const std::string clip = "/clips/0";
  // Spin gives no duration, which counts as 0 s, and asks for a trigger that FadeOut already has.
  EXPECT_EQ(found, (std::vector<std::string>{
                       clip + "/curves/0/property: unknown property \"image.colour.a\" (" +
                           std::string(AnimatedProperty::knownNames()) + ")",
                       clip + "/curves/1/path: no object \"Panel\" below \"Fade\"",
                       clip + "/curves/2/keys: keys must be in time order",
                       clip + "/curves/2/property: \"Fade/Label\" has no Image",
                       clip + "/curves/3/keys: a curve needs at least one key",
                       clip + "/events/0/time: an event at 1.5 s lies outside its clip (0 to 1 s)",
                       clip + "/events/1: AnimationProbe has no operation \"Vanish\"",
                       clip + "/events/2: AnimationProbe.Count takes int, the binding passes none",
                       "/clips/1/duration: a looping clip lasts at least 0.001 s, this one 0 s",
                       "/clips/1/trigger: trigger \"FadeOut\" already starts clip \"FadeOut\"",
                   }));
}

}  // namespace
}  // namespace topple::animation
