#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/scene_object.h"

namespace topple::testing_support {

// Sets a component's fields as a scene file would; a reference names an object by its path from
// the open scene's roots ("Rope/Segment"). The test fails on any fault, an unknown field among
// them.
template <class C>
C* configureFields(const Engine& engine, C* component, const nlohmann::json& fields) {
  std::vector<ContentFault> faults;
  FieldReader reader(
      fields, "test", "", [&engine](const std::string& path) { return findAtPath(engine.roots(), path); }, faults);
  component->visitFields(reader);
  reader.reportUnknownKeys("test component");
  EXPECT_TRUE(faults.empty()) << faults.front().describe();
  return component;
}

}  // namespace topple::testing_support
