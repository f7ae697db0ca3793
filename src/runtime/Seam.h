#pragma once
// The one way code of an earlier folder reaches code of a later one (the build order forbids the
// include): the earlier folder declares a seam, the later folder fills it from one of its own
// source files with a file-scope Filler, and the earlier one calls through what fills it. A seam
// holds one value (a factory, an object, a pair of build steps), or one value per key with a Key
// (a screen by its name, a build step by its slot).
//
//   // in the earlier folder's header
//   using GameConfigurationSeam = Seam<struct GameConfigurationSeamTag, GameConfiguration* (*)()>;
//   using ScreenSeam = Seam<struct ScreenSeamTag, Context* (*)(), UString>;  // one per name
//
//   // beside the thing it makes, in the later folder's source file
//   namespace {
//   GameConfiguration* makeConfiguration() { return new GameConfigurationFile; }
//   const GameConfigurationSeam::Filler configurationSeam(&makeConfiguration);
//   const ScreenSeam::Filler logoSplash(u"LogoSplashContext", &makeLogoSplash);
//   }  // namespace
//
//   // in the earlier folder
//   if (auto make = GameConfigurationSeam::get()) configuration = make();
//
// The failure rule: get gives the empty value (null, or a value-initialised struct) for a seam or
// key that nothing fills; it never ends the program itself. Each seam's declaration says what its
// callers do then: fall back to a stand-in, skip the step, or end the program with a fatal error
// that names the missing entry. One filler per seam (per key) in the program.
//
// Like the class registry, the seams are fixed program data: filled before main and never changed
// by the program, so an engine rebuild finds them as they were. A test fills one for its own
// duration (fill returns what was there, to be put back).

#include <map>
#include <utility>

template <typename Tag, typename Value, typename Key = void>
class Seam {
 public:
  // Fills the seam's key at program start-up.
  class Filler {
   public:
    Filler(const Key& key, Value value) { fill(key, std::move(value)); }
  };

  // Replaces what fills the key and returns what filled it.
  static Value fill(const Key& key, Value value) { return std::exchange(slots()[key], std::move(value)); }
  // What fills the key; the empty value when nothing does.
  static Value get(const Key& key) {
    auto found = slots().find(key);
    return found != slots().end() ? found->second : Value{};
  }

 private:
  // Filled during static initialisation, from any source file, in any order: made on first use.
  static std::map<Key, Value>& slots() {
    static std::map<Key, Value> byKey;
    return byKey;
  }
};

template <typename Tag, typename Value>
class Seam<Tag, Value, void> {
 public:
  // Fills the seam at program start-up.
  class Filler {
   public:
    explicit Filler(Value value) { fill(std::move(value)); }
  };

  // Replaces what fills the seam and returns what filled it.
  static Value fill(Value value) { return std::exchange(slot(), std::move(value)); }
  // What fills the seam; the empty value when nothing does.
  static Value get() { return slot(); }

 private:
  static Value& slot() {
    static Value value{};
    return value;
  }
};
