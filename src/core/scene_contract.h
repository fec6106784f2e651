#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace topple {

class Engine;
class SceneObject;

// The game's contract with its scenes: the tags, names, child indices, places and numbers the
// components look up or assign. The components, the content check (`topple check`) and the
// autoplayer take them from here; the stage generator writes scenes that the check holds to it.
namespace contract {

// Tags the game looks up or assigns; the scene's tag list must declare every one.
namespace tag {
inline constexpr const char* untagged = "Untagged";
inline constexpr const char* gameManager = "gamemanager";
inline constexpr const char* levels = "levels";
inline constexpr const char* activeLevel = "activelevel";
inline constexpr const char* diamond = "Diamond";
// Removed by the shooter body without harm.
inline constexpr const char* block = "block";
// Stops some obstacles; a box removes a "fire" object shortly after it strikes.
inline constexpr const char* fire = "fire";
inline constexpr const char* bullet = "ShooterBullet";
inline constexpr const char* shooterBody = "ShooterSign";
inline constexpr const char* muzzle = "sign_pos";
inline constexpr const char* finishLine = "finishline";
inline constexpr const char* startLine = "startline";
inline constexpr const char* karakter = "karakter";
inline constexpr const char* unbox = "unbox";
inline constexpr const char* floor = "Floor";
inline constexpr const char* ropeBoxTrigger = "rope_box_trigger";
inline constexpr const char* canvas = "Canvas";
inline constexpr const char* beforeStart = "beforestart";
inline constexpr const char* crashScreen = "crashScreen";
inline constexpr const char* healthBar = "BarProgressFill";
inline constexpr const char* skinNotAvailable = "NotAvailable";
inline constexpr const char* skinAvailable = "Available";
inline constexpr const char* skinSelected = "SELECTED";
}  // namespace tag

inline constexpr std::array<const char*, 23> gameTags = {
    tag::untagged,         tag::gameManager,   tag::levels,      tag::activeLevel,
    tag::diamond,          tag::block,         tag::fire,        tag::bullet,
    tag::shooterBody,      tag::muzzle,        tag::finishLine,  tag::startLine,
    tag::karakter,         tag::unbox,         tag::floor,       tag::ropeBoxTrigger,
    tag::canvas,           tag::beforeStart,   tag::crashScreen, tag::healthBar,
    tag::skinNotAvailable, tag::skinAvailable, tag::skinSelected};

// A box's tag: "Death", "_", then its damage in percent of full health ("Death_25").
inline constexpr const char* boxTagPrefix = "Death";
inline constexpr char tagSeparator = '_';
// The tag cut at every separator, empty pieces kept: "Death_25" gives {"Death", "25"}.
std::vector<std::string> splitTag(std::string_view tag);
// Whether the tag is a box's: its first piece is the box prefix. Asked on every contact, so it
// cuts nothing out.
inline bool isBoxTag(std::string_view tag) { return tag.substr(0, tag.find(tagSeparator)) == boxTagPrefix; }
// A damage text (percent) as a fraction of full health; text that is no number does nothing.
float damageFraction(std::string_view damageText);

// Names the game gives or looks for.
inline constexpr const char* aimingRigName = "temp_aim";
// The child of a shooter body (or of an EmitParticles object) that carries the particle emitter.
inline constexpr const char* particlesName = "Bronze";
inline constexpr const char* cloneSuffix = "(Clone)";
// Animator triggers: the crash screen's flash, and the fade whose clip ends with an event that
// calls the level changer's OnFadeComplete.
inline constexpr const char* crashTrigger = "crash";
inline constexpr const char* fadeOutTrigger = "FadeOut";
inline constexpr const char* fadeCompleteOperation = "OnFadeComplete";

// Child indices.
// A level's box container: what is still to clear.
inline constexpr int levelBoxesChild = 0;
// The muzzle has one child of its own; the aiming rig is attached after it.
inline constexpr int muzzleOwnChildren = 1;
inline constexpr int aimingRigChild = 1;
// The pristine copy of the active level, under the holder `temp_cubes`.
inline constexpr int pristineCopyChild = 0;
// The out-of-health panel, from the object tagged "Canvas": child 0 of child 0 of its child 1.
inline constexpr std::array<int, 3> outOfHealthPanelPath = {1, 0, 0};
// The pre-level screen controller's object: child 0 holds its panels (shown at start-up, with
// child 1 hidden); child 2 is the hint hidden while a level is played.
inline constexpr int screenPanelsChild = 0;
inline constexpr int screenIntroChild = 1;
inline constexpr int screenHintChild = 2;
// Among the panels: 0 to 2 the crash controls that the menu hides, 3 to 5 the menu; 2 is the
// keep-going button, whose image a level change makes opaque again.
inline constexpr int crashControlsEnd = 3;
inline constexpr int menuPanelsEnd = 6;
inline constexpr int keepGoingPanel = 2;
// Of the pre-level panel `bsl`: the two parts a crash hides.
inline constexpr std::array<int, 2> crashHiddenParts = {6, 7};
// The countdown's label is child 0 of the counter button.
inline constexpr int counterLabelChild = 0;
// A timed reward button's label (its ready text or its countdown) is its child 0.
inline constexpr int rewardLabelChild = 0;
// The skins screen keeps one tab per shooter kind, in kind order, in its child 1.
inline constexpr int kindTabsChild = 1;
// The object tagged "beforestart" holds the pre-level panel as child 0.
inline constexpr int preLevelPanelChild = 0;
// The level changer's level-complete banner: child 0 is what shows while a finished level fades
// out; in it, child 1 labels the coins and child 2 the diamonds the level paid.
inline constexpr int levelCompleteBannerChild = 0;
inline constexpr int levelCompleteCoinsChild = 1;
inline constexpr int levelCompleteDiamondsChild = 2;

// The skins menu (the game manager's `skinsmenu`): kind panels named "0" to "2" and the boost
// panel "3"; each panel's list container is its first child's first child's first child. In a
// skin entry the button is child 1, named by the skin id and tagged by its ownership; a locked
// button's child count tells the lock. Boost rows: the buy button is child 1, its caption child 0
// and child 1 what goes once the level is at its maximum.
inline constexpr const char* boostPanelName = "3";
inline constexpr int panelListDepth = 3;
inline constexpr int skinButtonChild = 1;
inline constexpr int videoLockChildren = 4;
inline constexpr int videoRequiredChild = 1;
inline constexpr int videoCaptionChild = 2;
inline constexpr int videoWatchedChild = 3;
inline constexpr int coinLockChildren = 2;
inline constexpr int coinCaptionChild = 0;
inline constexpr int coinLockChild = 1;
// Up from a skin button to its kind panel: entry, container, two more levels, panel.
inline constexpr int skinButtonPanelDepth = 5;
inline constexpr int boostBuyButtonChild = 1;
inline constexpr int boostCaptionChild = 0;
inline constexpr int boostMaxedChild = 1;
inline constexpr int boostMaxLevel = 5;

// Places and numbers.
// Where shooter selection parks the bullet template out of play.
inline constexpr glm::vec3 parkingPoint{100.0f, 100.0f, 100.0f};
// Where the shooter body of a newly selected kind stands.
inline constexpr glm::vec3 shooterStartPosition{5.0f, 1.2f, 14.0f};
// Out of sight below the course, where the pristine copy of a level waits.
inline constexpr glm::vec3 pristineCopyPosition{0.0f, -100.0f, 0.0f};
// Seconds on the continue countdown, full.
inline constexpr float countdownSeconds = 10.0f;
// Prism 0, circle 1, cube 2.
inline constexpr int shooterKinds = 3;

// The level tagged "activelevel", its box container, and the out-of-health panel; nullptr when
// the scene lacks them.
SceneObject* activeLevel(const Engine& engine);
SceneObject* activeLevelBoxes(const Engine& engine);
SceneObject* outOfHealthPanel(const Engine& engine);

}  // namespace contract
}  // namespace topple
