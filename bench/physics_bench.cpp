// The physics layer's cost against the same course built directly on Bullet, in one binary.
//
// The course: a static floor whose top is at y = 0, two units wider than the walls on each side;
// N dynamic unit boxes of mass 1 in walls 10 wide and 5 high (neighbours 0.05 apart, so each wall
// settles first), the walls 4 units apart along +z; every 0.3 s a sphere bullet (radius 0.2,
// mass 1, continuous collision) starts 2 units in front of the next wall in turn at 40 units/s
// and is freed after 3 s; a catch zone 8 units below the floor removes whatever falls in.
// Steps of 0.02 s, friction 1, no bounce, one thread. Building the course and its first step
// are not timed; the next 1000 steps are.
//
// Prints per N: bench physics n=N engine_ms_per_step=X bullet_ms_per_step=Y ratio=X/Y, each
// figure the median of five runs taken in turn (engine, Bullet, engine, ...).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"

namespace topple {
namespace {

constexpr float stepLength = 0.02f;
constexpr int timedSteps = 1000;
constexpr int stepsBetweenBullets = 15;  // 0.3 s
constexpr int bulletLifeSteps = 150;     // 3 s
constexpr int wallWidth = 10;
constexpr int wallHeight = 5;
constexpr float boxPitch = 1.05f;  // unit boxes 0.05 apart
constexpr float wallSpacing = 4.0f;
constexpr float bulletRadius = 0.2f;
constexpr float bulletSpeed = 40.0f;
constexpr float bulletHeight = 2.5f;
constexpr float floorMargin = 2.0f;
constexpr float catchDepth = 8.0f;
constexpr int runsPerFigure = 5;

struct Course {
  int walls;
  float halfWidth;  // of the floor, along x
  float nearZ;      // the floor's extent along z
  float farZ;

  explicit Course(int boxes)
      : walls(boxes / (wallWidth * wallHeight)),
        halfWidth(0.5f * boxPitch * (wallWidth - 1) + 0.5f + floorMargin),
        nearZ(-0.5f - floorMargin),
        farZ(wallSpacing * static_cast<float>(walls - 1) + 0.5f + floorMargin) {}

  glm::vec3 boxPosition(int wall, int column, int row) const {
    return {(static_cast<float>(column) - 0.5f * (wallWidth - 1)) * boxPitch, 0.5f + static_cast<float>(row) * boxPitch,
            wallSpacing * static_cast<float>(wall)};
  }
  // The start of bullet number `index`.
  glm::vec3 bulletStart(int index) const {
    return {0.0f, bulletHeight, wallSpacing * static_cast<float>(index % walls) - 2.0f};
  }
  glm::vec3 floorCentre() const { return {0.0f, -0.5f, 0.5f * (nearZ + farZ)}; }
  glm::vec3 floorSize() const { return {2.0f * halfWidth, 1.0f, farZ - nearZ}; }
  // Wide and deep enough that nothing falls past it.
  glm::vec3 catchCentre() const { return {0.0f, -catchDepth - 0.5f, floorCentre().z}; }
  glm::vec3 catchSize() const { return floorSize() + glm::vec3(60.0f, 0.0f, 60.0f); }
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// ---------------------------------------------------------------- the engine's course

// Fires the bullets, as a game component would: in the physics-step moment, before the step.
class BulletSpawner : public Component {
 public:
  const Course* course = nullptr;
  const SceneObject* bulletTemplate = nullptr;

  void onPhysicsStep() override {
    if (step_++ % stepsBetweenBullets != 0) return;
    SceneObject* bullet = engine().instantiate(*bulletTemplate, course->bulletStart(fired_++), glm::quat(1, 0, 0, 0));
    bullet->getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, bulletSpeed});
    engine().destroy(bullet, bulletLifeSteps * stepLength);
  }

 private:
  int step_ = 0;
  int fired_ = 0;
};

class CatchZone : public Component {
 public:
  void onTriggerEnter(Collider& other) override {
    Rigidbody* body = other.attachedRigidbody();
    engine().destroy(body != nullptr ? &body->object() : &other.object());
  }
};

template <class C>
C* stage(Engine& engine, SceneObject* object) {
  return static_cast<C*>(
      engine.stageComponent(object, std::make_unique<C>(), ComponentRegistry::instance().typeFor<C>()));
}

void addLook(SceneObject* object) {
  object->addComponent<render::MeshFilter>()->setMesh(builtinMesh("Box"));
  object->addComponent<render::MeshRenderer>();
}

// Sets fields as a content file does.
void setFields(Component& component, const nlohmann::json& fields) {
  std::vector<ContentFault> faults;
  FieldReader reader(fields, "physics_bench", "", {}, faults);
  component.visitFields(reader);
}

SceneObject* makeBulletTemplate(Engine& engine) {
  // Built as content builds a template: staged, then made an asset.
  SceneObject* bullet = engine.createStaged("Bullet");
  setFields(*stage<Rigidbody>(engine, bullet), {{"continuousCollision", true}, {"angularDrag", 0.0}});
  setFields(*stage<SphereCollider>(engine, bullet), {{"radius", bulletRadius}});
  stage<render::MeshFilter>(engine, bullet)->setMesh(builtinMesh("Box"));
  stage<render::MeshRenderer>(engine, bullet);
  engine.makeAsset(bullet);
  return bullet;
}

double runEngineCourse(int boxes) {
  const Course course(boxes);
  Engine engine;
  engine.addSystem(std::make_unique<PhysicsWorld>());

  SceneObject* floor = engine.createObject("Floor");
  floor->setPosition(course.floorCentre());
  floor->setLocalScale(course.floorSize());
  floor->addComponent<BoxCollider>();
  addLook(floor);

  SceneObject* zone = engine.createObject("CatchZone");
  zone->setPosition(course.catchCentre());
  zone->setLocalScale(course.catchSize());
  zone->addComponent<BoxCollider>()->setTrigger(true);
  zone->addComponent<CatchZone>();

  for (int w = 0; w < course.walls; ++w) {
    // Boxes live in a container per wall, as the game's levels hold them.
    SceneObject* wall = engine.createObject("Wall" + std::to_string(w));
    for (int row = 0; row < wallHeight; ++row) {
      for (int column = 0; column < wallWidth; ++column) {
        SceneObject* box = engine.createObject("Box", wall);
        box->setPosition(course.boxPosition(w, column, row));
        setFields(*box->addComponent<Rigidbody>(), {{"angularDrag", 0.0}});  // no damping, as on Bullet alone
        box->addComponent<BoxCollider>();
        addLook(box);
      }
    }
  }

  SceneObject* spawner = engine.createObject("Spawner");
  auto* bullets = spawner->addComponent<BulletSpawner>();
  bullets->course = &course;
  bullets->bulletTemplate = makeBulletTemplate(engine);

  engine.runFrame(stepLength);  // builds the Bullet world: not timed
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < timedSteps; ++i) engine.runFrame(stepLength);
  return millisecondsSince(start) / timedSteps;
}

// ---------------------------------------------------------------- the same course on Bullet alone

class BulletCourse {
 public:
  // Bodies enter the world in the order the engine adds them (the boxes, the first bullet, then
  // the static bodies, which the engine finds when it places the colliders), so that the two
  // courses run the same simulation until removals first come in a different order.
  explicit BulletCourse(int boxes) : course_(boxes) {
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    for (int w = 0; w < course_.walls; ++w)
      for (int row = 0; row < wallHeight; ++row)
        for (int column = 0; column < wallWidth; ++column) addDynamic(boxShape_, course_.boxPosition(w, column, row));
    fireBullet();
    addStatic(floorShape_, course_.floorCentre(), false);
    zone_ = addStatic(zoneShape_, course_.catchCentre(), true);
  }

  ~BulletCourse() {
    for (auto& body : bodies_)
      if (body) world_.removeRigidBody(body.get());
  }

  void step() {
    current_ = this;
    gContactStartedCallback = noteCatch;
    gContactEndedCallback = nullptr;
    if (step_ > 0 && step_ % stepsBetweenBullets == 0) fireBullet();
    while (!bullets_.empty() && bullets_.front().diesAt <= step_) {
      remove(bullets_.front().serial);
      bullets_.pop_front();
    }
    world_.stepSimulation(stepLength, 0, stepLength);
    for (int caught : caught_) remove(caught);
    caught_.clear();
    ++step_;
  }

 private:
  // Bodies are known by a serial number: Bullet reuses a freed body's address for the next one.
  struct Bullet {
    int serial;
    int diesAt;
  };

  static void noteCatch(btPersistentManifold* const& manifold) {
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const btCollisionObject* other = a == current_->zone_ ? b : b == current_->zone_ ? a : nullptr;
    if (other != nullptr) current_->caught_.push_back(other->getUserIndex());
  }

  btRigidBody* addStatic(btCollisionShape& shape, glm::vec3 centre, bool trigger) {
    btRigidBody* body = make(0.0f, shape, centre);
    if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addRigidBody(body);
    return body;
  }

  btRigidBody* addDynamic(btCollisionShape& shape, glm::vec3 centre) {
    btRigidBody* body = make(1.0f, shape, centre);
    world_.addRigidBody(body);
    return body;
  }

  btRigidBody* make(float mass, btCollisionShape& shape, glm::vec3 centre) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(centre.x, centre.y, centre.z));
    info.m_friction = 1.0f;
    info.m_restitution = 0.0f;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    bodies_.back()->setUserIndex(nextSerial_++);
    return bodies_.back().get();
  }

  void fireBullet() {
    btRigidBody* bullet = make(1.0f, bulletShape_, course_.bulletStart(fired_++));
    bullet->setCcdMotionThreshold(bulletRadius);
    bullet->setCcdSweptSphereRadius(0.9f * bulletRadius);
    bullet->setLinearVelocity(btVector3(0.0f, 0.0f, bulletSpeed));
    world_.addRigidBody(bullet);
    // The engine's delayed destroy takes effect at the end of the frame after game time reaches
    // 3 s (151 frames of 0.02f), and the body leaves the world at the next step.
    bullets_.push_back({bullet->getUserIndex(), step_ + bulletLifeSteps + 2});
  }

  void remove(int serial) {
    auto it =
        std::find_if(bodies_.begin(), bodies_.end(), [serial](const auto& b) { return b->getUserIndex() == serial; });
    if (it == bodies_.end()) return;  // caught before its time was up
    world_.removeRigidBody(it->get());
    bodies_.erase(it);
  }

  static inline BulletCourse* current_ = nullptr;

  Course course_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape floorShape_{btVector3(course_.halfWidth, 0.5f, 0.5f * (course_.farZ - course_.nearZ))};
  btBoxShape zoneShape_{btVector3(0.5f * course_.catchSize().x, 0.5f, 0.5f * course_.catchSize().z)};
  btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape bulletShape_{bulletRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::deque<Bullet> bullets_;
  std::vector<int> caught_;
  const btCollisionObject* zone_ = nullptr;
  int step_ = 0;
  int fired_ = 0;
  int nextSerial_ = 0;
};

double runBulletCourse(int boxes) {
  BulletCourse course(boxes);
  course.step();  // the first step: not timed, as in the engine's course
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < timedSteps; ++i) course.step();
  return millisecondsSince(start) / timedSteps;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_PhysicsCourse(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  double engineMs = 0.0;
  double bulletMs = 0.0;
  for (auto _ : state) {
    std::vector<double> engineRuns, bulletRuns;
    for (int run = 0; run < runsPerFigure; ++run) {
      engineRuns.push_back(runEngineCourse(boxes));
      bulletRuns.push_back(runBulletCourse(boxes));
    }
    engineMs = median(engineRuns);
    bulletMs = median(bulletRuns);
  }
  state.counters["engine_ms_per_step"] = engineMs;
  state.counters["bullet_ms_per_step"] = bulletMs;
  state.counters["ratio"] = engineMs / bulletMs;
  std::printf("bench physics n=%d engine_ms_per_step=%.3f bullet_ms_per_step=%.3f ratio=%.3f\n", boxes, engineMs,
              bulletMs, engineMs / bulletMs);
  std::fflush(stdout);
}
BENCHMARK(BM_PhysicsCourse)->Arg(200)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace topple
