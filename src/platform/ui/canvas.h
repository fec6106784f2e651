#pragma once

#include <cstdint>

#include "platform/engine/component.h"

namespace topple::ui {

// Marks the root of a user-interface tree laid out on the whole virtual screen: the positions of
// its children are pixels from the screen centre. While enabled on an active object it is known
// to the engine's EventSystem (the app adds that system before the first scene opens).
class Canvas : public Component {
 public:
  // A canvas with a higher sort order draws over, and receives taps before, one with a lower.
  std::int32_t sortOrder() const { return sortOrder_; }
  void setSortOrder(std::int32_t order) { sortOrder_ = order; }

  void visitFields(FieldVisitor& v) override;
  void onEnable() override;
  void onDisable() override;

 private:
  std::int32_t sortOrder_ = 0;
};

}  // namespace topple::ui
