#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace topple {

// On a box: travels its waypoints (guides tagged "unbox" with trigger volumes, named by their
// index, beside the box under one parent) in order, round in a loop or back and forth
// (`sifira_don`); anything tagged that touches it makes it fall. The next target follows from
// the name of the waypoint just entered alone.
class MovinBoxesStaticPos : public Component {
 public:
  std::vector<Ref<SceneObject>> t;
  float speed = 0.0f;
  std::int32_t count = 0;
  bool s = false;  // back and forth: heading towards higher indices
  bool sifira_don = false;

  void visitFields(FieldVisitor& fields) override;
  void onFrame() override;
  void onContactBegin(const Contact& contact) override;
  void onTriggerEnter(Collider& other) override;

 private:
  std::int32_t nextInLoop(std::int32_t reached) const;
  std::int32_t nextBackAndForth(std::int32_t reached);
  std::int32_t lastIndex() const { return static_cast<std::int32_t>(t.size()) - 1; }

  bool flag = true;  // moving
};

}  // namespace topple
