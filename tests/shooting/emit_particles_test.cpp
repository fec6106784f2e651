/*
 * Checks that the tested component finds the particle emitter on its object's child named Bronze
 * during the first frame, and that a burst puts 144 particles into it. One test triggers the burst
 * through the component registry by its operation name, the other by a direct call. A log sink
 * held for the life of the fixture shows what was reported.
 */
#include "shooting/emit_particles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/component_registry.h"
#include "shooting/motion_test_fixture.h"

namespace topple::motiontest {
namespace {

class EmitParticlesTest : public MotionTest {
 protected:
  EmitParticlesTest() {
    // The lambda captures this, so the destructor must put the old sink back before lines is
    // destroyed.
    previousSink = log::setSink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~EmitParticlesTest() override { log::setSink(previousSink); }

  log::Sink previousSink;
  std::vector<std::string> lines;
};

TEST_F(EmitParticlesTest, ABurstIs144ParticlesFromTheBronzeChild) {
  SceneObject* sign = engine.createObject("Sign");
  auto* emitter = engine.createObject("Bronze", sign)->addComponent<animation::ParticleEmitter>();
  auto* burst = sign->addComponent<EmitParticles>();
  frames(1);
  EXPECT_EQ(burst->TheParticles.get(), emitter);

  ComponentRegistry::instance().find("EmitParticles")->operation("EmitSomeParticles")->call(*burst, {});
  EXPECT_EQ(emitter->particleCount(), 144u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(EmitParticlesTest, ABronzeChildWithoutEmitterIsLoggedOnceAndBurstsDoNothing) {
  SceneObject* sign = engine.createObject("Sign");
  engine.createObject("Bronze", sign);
  auto* burst = sign->addComponent<EmitParticles>();
  frames(3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("no particle emitter"), std::string::npos) << lines.front();
  burst->EmitSomeParticles();
  EXPECT_FALSE(burst->TheParticles);
}

}  // namespace
}  // namespace topple::motiontest
