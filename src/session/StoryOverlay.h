#pragma once
// What the game controller needs of the story overlay: the stack of cutscenes that plays at the
// start of a game, before each planet and at the end. The stack is a menu context of a later
// folder, which registers it under CLASS_ID; the controller creates it through the class registry
// by that ID, as Weapon::createByType creates weapons:
//
//   Context* stack = StoryOverlay::create();   // null while no class is registered
//   dynamic_cast<StoryOverlay*>(stack)->setType(StoryOverlay::TYPE_NEW_GAME);
//
// The class record must derive from Context's, and the object must be a StoryOverlay too.

#include <cstdint>

class Context;

class StoryOverlay {
 public:
  // The registry's ID of the stack's class.
  static constexpr std::uint32_t CLASS_ID = 0x02613118;
  // Stack types: the opening story; before planet p (1 to 12) the type p + 1; the ending.
  static constexpr std::int32_t TYPE_NEW_GAME = 1;
  static constexpr std::int32_t TYPE_ENDING = 14;

  virtual ~StoryOverlay() = default;

  // The sender of the stack's type call (server and clients); its body stores the type, from
  // which the stack lists its scenes once post-replicated.
  virtual void setType(std::int32_t type) = 0;

  // A new, unregistered stack of the class registered under CLASS_ID; null when there is none or
  // it is no StoryOverlay.
  static Context* create();
};
