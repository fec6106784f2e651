/*
 * Keeps the enabled directional lights of all engines in one list and turns a light into the
 * Lighting of a frame. Enabling appends to the list and disabling erases, so main returns the
 * longest enabled light of the given engine. The fields are stored as a Lighting, whose direction
 * is filled in only on a copy.
 */
#include "platform/render/directional_light.h"

#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_visitor.h"

namespace topple::render {
namespace {

const ComponentRegistration<DirectionalLight> registration("DirectionalLight");

std::vector<DirectionalLight*>& enabledLights() {
  static std::vector<DirectionalLight*> lights;
  return lights;
}

}  // namespace

DirectionalLight* DirectionalLight::main(Engine& engine) {
  for (DirectionalLight* light : enabledLights())
    if (&light->engine() == &engine) return light;
  return nullptr;
}

Lighting DirectionalLight::lighting() const {
  Lighting lighting = settings_;
  // Shading wants the direction to the light, the reverse of the way it shines: a forward of (0,
  // -1, 0) gives (0, 1, 0).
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

void DirectionalLight::onEnable() { enabledLights().push_back(this); }

void DirectionalLight::onDisable() { std::erase(enabledLights(), this); }

}  // namespace topple::render
