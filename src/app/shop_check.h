#pragma once

#include <functional>
#include <string>

namespace topple {
class MainMenu;
class SceneObject;
}  // namespace topple

namespace topple::app {

// What the shop relies on in a scene (core/scene_contract.h): the skins menu's panels and their
// lists, the skin buttons' names, tags and lock layouts, one well-formed material per skin id of
// each kind, and the boost rows. Each fault is one line naming the object.
void checkShop(const SceneObject& skinsMenu, const MainMenu& shop, const std::function<void(std::string)>& fault);

}  // namespace topple::app
