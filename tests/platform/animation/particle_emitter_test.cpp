/*
 * Checks how a ParticleEmitter throws, moves, ages and caps its particles, and how its settings
 * are cloned and loaded. The cases put an emitter on an object in the fixture's engine, change its
 * settings, then throw particles by emit, play or the start-up flag and read the list back. They
 * step time with frames(count, seconds) in lengths of 0.25 or 0.125, which are exact in binary, so
 * counts and ages can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "animation_test_fixture.h"
#include "platform/animation/particle_emitter.h"
#include "platform/engine/scene_builder.h"

namespace topple::animation {
namespace {

class ParticleEmitterTest : public AnimationTest {
 protected:
  ParticleEmitter* emitter(const std::string& name = "Bronze") {
    auto* e = engine.createObject(name)->addComponent<ParticleEmitter>();
    // At one second, a particle lasts exactly four frames of 0.25 seconds; tests that need longer
    // override it.
    e->settings().lifetime = 1.0f;
    return e;
  }
};

TEST_F(ParticleEmitterTest, EmittedParticlesAgeAndGoAfterTheirLifetime) {
  ParticleEmitter* bronze = emitter();
  bronze->emit(144);
  EXPECT_EQ(bronze->particleCount(), 144u);

  frames(3, 0.25f);
  EXPECT_EQ(bronze->particleCount(), 144u);
  EXPECT_TRUE(std::all_of(bronze->particles().begin(), bronze->particles().end(),
                          [](const Particle& p) { return p.remainingLifetime == 0.25f; }));

  // The second batch starts when the first has one frame left: the next frame removes the 144 and
  // leaves the 5 with 0.75 seconds, which three more frames use up.
  bronze->emit(5);
  frames(1, 0.25f);
  EXPECT_EQ(bronze->particleCount(), 5u);
  frames(3, 0.25f);
  EXPECT_EQ(bronze->particleCount(), 0u);
  EXPECT_FALSE(bronze->isPlaying());  // emitting by hand is not playing
}

TEST_F(ParticleEmitterTest, ParticlesFlyAlongTheUpAxisInWorldSpaceAndFall) {
  ParticleEmitter* bronze = emitter();
  SceneObject& object = bronze->object();
  object.setPosition({1, 2, 3});
  object.setLocalEulerAngles({0, 0, 90});  // up turns to -x
  bronze->settings().spread = 0.0f;
  bronze->settings().speed = 2.0f;
  bronze->settings().gravityModifier = 0.5f;
  bronze->emit(1);
  object.setPosition({50, 50, 50});  // thrown particles stay behind

  frames(1, 0.25f);
  const Particle& p = bronze->particles().front();
  // This velocity already includes the frame's gravity, and the position below moves by it, so
  // gravity must be applied before the move. On x, -2 * 0.25 takes the particle from 1 to 0.5.
  const glm::vec3 velocity(-2.0f, -ParticleEmitter::standardGravity * 0.5f * 0.25f, 0.0f);
  EXPECT_NEAR(glm::distance(p.velocity, velocity), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(p.position, glm::vec3(1, 2, 3) + velocity * 0.25f), 0.0f, 1e-5f);
}

TEST_F(ParticleEmitterTest, DirectionsFillTheConeAndRepeatForASeed) {
  // Returns the particles by value, so they can be compared with a burst from a second engine.
  // Speed stays at its default, which the length check expects to be 5.
  const auto burst = [](Engine& engine) {
    auto* e = engine.createObject("Burst")->addComponent<ParticleEmitter>();
    e->settings().spread = 30.0f;
    e->emit(144);
    return e->particles();
  };
  const std::vector<Particle> particles = burst(engine);
  float widest = 0.0f;
  for (const Particle& p : particles) {
    EXPECT_NEAR(glm::length(p.velocity), 5.0f, 1e-4f);
    // The object is not turned, so the arc cosine of the unit vector's y is the angle from the
    // cone's axis.
    widest = std::max(widest, glm::degrees(std::acos(glm::normalize(p.velocity).y)));
  }
  // The extra 0.01 allows for rounding. The lower bound catches a spread that is ignored or far
  // too narrow.
  EXPECT_LE(widest, 30.01f);
  EXPECT_GT(widest, 25.0f);

  Engine same;  // the same seed as the fixture's
  const std::vector<Particle> again = burst(same);
  ASSERT_EQ(again.size(), particles.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].velocity, particles[i].velocity);
}

TEST_F(ParticleEmitterTest, PlayThrowsABurstThenTheRateUntilStopped) {
  ParticleEmitter* smoke = emitter("Smoke");
  smoke->settings().emissionCount = 10;
  smoke->settings().emissionRate = 6.0f;
  smoke->settings().lifetime = 100.0f;
  smoke->play();
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_EQ(smoke->particleCount(), 10u);

  frames(4, 0.25f);  // 1.5 particles a frame, the half carried over
  // 6 per second over one second adds 6 to the burst of 10. Dropping the half in each frame would
  // add only 4.
  EXPECT_EQ(smoke->particleCount(), 16u);

  smoke->stop();
  frames(4, 0.25f);
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_EQ(smoke->particleCount(), 16u);

  smoke->settings().maxParticles = 20;
  // 16 are alive, so only 4 of the 144 fit under the cap of 20.
  smoke->emit(144);
  EXPECT_EQ(smoke->particleCount(), 20u);
}

TEST_F(ParticleEmitterTest, PlayOnStartPlaysAtStartUp) {
  ParticleEmitter* sparks = emitter("Sparks");
  sparks->settings().playOnStart = true;
  sparks->settings().emissionCount = 7;
  EXPECT_EQ(sparks->particleCount(), 0u);
  frames(1, 0.125f);
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_EQ(sparks->particleCount(), 7u);
}

TEST_F(ParticleEmitterTest, CloneStartsWithoutParticles) {
  ParticleEmitter* original = emitter("Effect");
  original->settings().emissionCount = 12;
  original->settings().emissionRate = 4.0f;
  original->play();

  // The original is playing with 12 particles here, so the zero count shows that settings are
  // copied but the running state is not.
  auto* copy = engine.instantiate(original->object())->getComponent<ParticleEmitter>();
  EXPECT_EQ(copy->particleCount(), 0u);
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->settings().emissionCount, 12);
  copy->play();
  EXPECT_EQ(copy->particleCount(), 12u);
  EXPECT_EQ(original->particleCount(), 12u);
}

TEST_F(ParticleEmitterTest, SettingsLoadFromASceneFile) {
  SceneBuilder builder(
      engine, "effects.json", [](const std::string&) { return nullptr; }, [](const std::string&) { return true; });
  const auto roots = builder.buildScene(nlohmann::json::parse(R"({"objects": [{"name": "Bronze", "components": [
    {"type": "ParticleEmitter", "emissionCount": 144, "emissionRate": 2.5, "lifetime": 0.75, "speed": 3,
     "spread": 180, "color": [1, 0.5, 0, 1], "size": 0.2, "gravityModifier": 1, "maxParticles": 500,
     "playOnStart": true}]}]})"));
  // Stops before roots[0] is read if there were faults. The message is evaluated only on failure,
  // so front() is not called on an empty list.
  ASSERT_TRUE(builder.faults().empty()) << builder.faults().front().describe();
  const ParticleEmitter::Settings& s = roots[0]->getComponent<ParticleEmitter>()->settings();
  EXPECT_EQ(s.emissionCount, 144);
  EXPECT_EQ(s.emissionRate, 2.5f);
  EXPECT_EQ(s.lifetime, 0.75f);
  EXPECT_EQ(s.speed, 3.0f);
  EXPECT_EQ(s.spread, 180.0f);
  EXPECT_EQ(s.color, glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(s.size, 0.2f);
  EXPECT_EQ(s.gravityModifier, 1.0f);
  EXPECT_EQ(s.maxParticles, 500);
  EXPECT_TRUE(s.playOnStart);
  builder.discard();
}

}  // namespace
}  // namespace topple::animation
