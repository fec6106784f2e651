/*
 * Hands a material's three fields to a visitor by name.
 */
#include "platform/mesh/material.h"

#include "platform/engine/field_visitor.h"

namespace topple {

void Material::visitFields(FieldVisitor& v) {
  v("name", name);
  v("texture", texture);
  v("color", color);
}

}  // namespace topple
