// The content checker's fixture: the content registered (layers, build list, templates) and a
// headless world to build scenes and templates in. Helpers walk every object of a tree.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/TemplateLibrary.h"
#include "tests/testing/HeadlessWorld.h"

namespace content::testing {

class ContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterAll(); }

  // Every object of the tree under `root`, inactive ones included, with its path.
  static void Walk(const engine::SceneObject& root,
                   const std::function<void(const engine::SceneObject&, const std::string&)>& visit,
                   const std::string& prefix = "") {
    std::string path = prefix.empty() ? root.Name() : prefix + "/" + root.Name();
    visit(root, path);
    for (const engine::Transform* child : root.transform.Children()) {
      Walk(child->Owner(), visit, path);
    }
  }

  static std::vector<std::string> TemplateNames() { return engine::TemplateLibrary::Names(); }

  engine::testing::HeadlessWorld world;
};

}  // namespace content::testing
