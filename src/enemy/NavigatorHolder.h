#pragma once
// What a Navigator may follow: a game object moved by a Navigator of its own (an enemy, in practice
// a formation group), whose output angle the follower turns with.

class Navigator;

class NavigatorHolder {
 public:
  // The object's own Navigator; null before its construct body has run.
  virtual Navigator* getNavigator() const = 0;

 protected:
  ~NavigatorHolder() = default;
};
