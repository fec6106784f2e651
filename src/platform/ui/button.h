#pragma once

#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace topple::ui {

// A clickable element. A click emits `clicked`: the persistent bindings (from the scene file's
// "onClick", in file order), then the listeners added in code (in the order added). A handler
// may remove listeners or destroy objects, this button's included, during the click.
class Button : public Selectable {
 public:
  using ClickEvent = Signal<>;

  ClickEvent& clicked() { return clicked_; }
  const ClickEvent& clicked() const { return clicked_; }

  void visitFields(FieldVisitor& v) override;
  std::vector<ContentFault> contentFaults() const override;

 protected:
  void onClick() override;

 private:
  ClickEvent clicked_;
};

}  // namespace topple::ui
