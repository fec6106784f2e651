/*
 * Supplies the frame's light, sky and fog from stored settings, with the direction taken from the
 * object's rotation at each call. Enabling and disabling enter and remove the light in the
 * ViewSystem, which main() asks for the current one.
 */
#include "platform/render/directional_light.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"
#include "platform/render/view_system.h"

namespace topple::render {
namespace {

const ComponentRegistration<DirectionalLight> registration("DirectionalLight");

}  // namespace

DirectionalLight* DirectionalLight::main(const Engine& engine) {
  const ViewSystem* view = engine.system<ViewSystem>();
  return view != nullptr ? view->mainLight() : nullptr;
}

Lighting DirectionalLight::lighting() const {
  // Works on a copy, so the stored settings keep their own towardsLight.
  Lighting lighting = settings_;
  // Negated because forward is the way light travels: a light facing (0, -1, 0) gives (0, 1, 0).
  lighting.towardsLight = -glm::normalize(object().forward());
  return lighting;
}

void DirectionalLight::visitFields(FieldVisitor& v) {
  v("color", settings_.lightColor);
  v("ambient", settings_.ambient);
  v("skyTop", settings_.skyTop);
  v("skyHorizon", settings_.skyHorizon);
  v("fogStart", settings_.fogStart);
  v("fogEnd", settings_.fogEnd);
  v("shadowExtent", settings_.shadowExtent);
}

void DirectionalLight::onEnable() { engine().ensureSystem<ViewSystem>().add(*this); }

void DirectionalLight::onDisable() { engine().ensureSystem<ViewSystem>().remove(*this); }

}  // namespace topple::render
