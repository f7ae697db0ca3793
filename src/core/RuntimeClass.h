#pragma once
// One record per class that is created by name or over the network, replicated, configured by its
// class name, or tested for its kind.
//
// A class takes part in three steps:
//   in its header, inside the class body:
//     XAF_DECLARE_ROOT_CLASS(Logger)           a class without a registered base (getClass is new)
//     XAF_DECLARE_CLASS(Renderable)            a class below a registered class (getClass overrides)
//   in its source file, one of:
//     XAF_REGISTER_CLASS(Renderable, XafBase)             engine class with a factory
//     XAF_REGISTER_CLASS_NO_FACTORY(Property, XafBase)    engine class never created by name
//     XAF_REGISTER_CLASS_NO_FACTORY(Logger, Logger)       a root class names itself as its parent
//     XAF_REGISTER_GAME_CLASS(Enemy, GameObject, 0x051ea89e)   game class with its constant ID
//     XAF_REGISTER_REPLICATED_GAME_CLASS(Enemy, GameObject, 0x051ea89e)
//     XAF_REGISTER_REPLICATED_CLASS(Renderable, XafBase)
//                                             the same, for a class whose objects the server
//                                             replicates: a peer's packet or a recording may
//                                             create them; nothing else is ever created from outside
// The source file's registrar runs before the program's entry; the engine is linked as an object
// library, so every registrar is present in every binary.
//
// A class created by name needs a `RegistryRoot` type (BasicLink and RPC declare one): the factory
// hands out the new object as a pointer to that root, and `RuntimeClass::create<T>` converts it back.

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/UString.h"

class RuntimeClassManager;

// Classes stay below this count, so a class index always fits the network's encoding.
inline constexpr int RPCCOUNT = 0x600;

template <typename T>
concept HasRegistryRoot = requires {
  typename T::RegistryRoot;
};

class RuntimeClass {
 public:
  // Allocates an object of the class (as a pointer to its RegistryRoot); null when allocation fails.
  using Factory = void* (*)();

  // Registers a record at the head of the manager's registration list (the program's manager when
  // none is given). A parent equal to the record itself is stored as no parent.
  RuntimeClass(std::uint32_t classID, std::u16string_view name, const RuntimeClass* parent, Factory factory,
               RuntimeClassManager* manager = nullptr, bool bPeerCreatable = false);
  // Leaves the registration list and the class array.
  virtual ~RuntimeClass();
  RuntimeClass(const RuntimeClass&) = delete;
  RuntimeClass& operator=(const RuntimeClass&) = delete;

  // The ID of an engine class: h = h * 33 + c over the UTF-16 code units, from h = 0.
  static constexpr std::uint32_t engineClassID(std::u16string_view name) {
    std::uint32_t h = 0;
    for (char16_t c : name) h = h * 33u + c;
    return h;
  }
  // The registered name of a game class: "_" and the ID in eight lower-case hexadecimal digits.
  static UString gameClassName(std::uint32_t classID);

  UString getName() const { return name; }
  // True when kind is this record or one of its parents.
  bool isKindOf(const RuntimeClass* kind) const;

  // A new object of the class as a T; null without a factory, when the class is not a T, or when
  // the allocation fails.
  template <HasRegistryRoot T>
  T* create() const {
    if (!factory || !isKindOf(&T::staticClass())) return nullptr;
    using Root = typename T::RegistryRoot;
    return static_cast<T*>(static_cast<Root*>(factory()));
  }

  UString name;
  std::uint32_t classID;
  // Position in the manager's classArray; -1 until the array is built.
  int index = -1;
  Factory factory;
  // The server replicates objects of the class, so a peer may name it for a new object.
  bool bPeerCreatable;
  // The record registered before this one (the list runs from the last registration to the first).
  RuntimeClass* next = nullptr;
  const RuntimeClass* parent;

 private:
  RuntimeClassManager* manager;
};

class RuntimeClassManager {
 public:
  // The program's registry, made on first use (by the first registration).
  static RuntimeClassManager* getInstance();

  // An empty registry; the program uses getInstance, tests may build their own.
  RuntimeClassManager() = default;
  RuntimeClassManager(const RuntimeClassManager&) = delete;
  RuntimeClassManager& operator=(const RuntimeClassManager&) = delete;

  // Fills and sorts classArray once; a later call leaves it as it is. Sets bBadClasses when two
  // records share a name.
  void buildClassArray();

  // The record with this name; null when there is none.
  const RuntimeClass* findByName(std::u16string_view name) const;
  // The record at this index of classArray; null when out of range.
  const RuntimeClass* findByIndex(int index) const;
  // The record with this ID; null when there is none.
  const RuntimeClass* findByID(std::uint32_t classID) const;
  // Number of registered records.
  int countClasses() const;

  // A new object of the named class (or of the class at an index) as a T; null when the class is
  // unknown, has no factory or is not a T.
  template <HasRegistryRoot T>
  T* createByName(std::u16string_view name) const {
    const RuntimeClass* record = findByName(name);
    return record ? record->create<T>() : nullptr;
  }
  template <HasRegistryRoot T>
  T* createByIndex(int index) const {
    const RuntimeClass* record = findByIndex(index);
    return record ? record->create<T>() : nullptr;
  }

  // Two records have the same name; start-up refuses to go on.
  bool bBadClasses = false;
  // All records sorted by name (code unit by code unit) once built.
  std::vector<RuntimeClass*> classArray;
  // The last registered record.
  RuntimeClass* head = nullptr;

 private:
  friend class RuntimeClass;
  void add(RuntimeClass* record);
  void remove(RuntimeClass* record);
};

namespace runtime_class_detail {

template <typename C>
void* createInstance() {
  C* object = new (std::nothrow) C;
  return static_cast<typename C::RegistryRoot*>(object);
}

template <typename C>
constexpr RuntimeClass::Factory factoryOf() {
  static_assert(HasRegistryRoot<C>, "a class created by name needs a RegistryRoot");
  static_assert(std::is_default_constructible_v<C> && !std::is_abstract_v<C>, "a factory needs a default constructor");
  return &createInstance<C>;
}

// The parent record; a class naming itself as parent is a root class.
template <typename C, typename P>
const RuntimeClass* parentOf() {
  if constexpr (std::is_same_v<C, P>)
    return nullptr;
  else
    return &P::staticClass();
}

}  // namespace runtime_class_detail

#define XAF_DECLARE_ROOT_CLASS(ClassName)       \
 public:                                        \
  static const RuntimeClass& staticClass();     \
  virtual const RuntimeClass* getClass() const; \
                                                \
 private:

#define XAF_DECLARE_CLASS(ClassName)             \
 public:                                         \
  static const RuntimeClass& staticClass();      \
  const RuntimeClass* getClass() const override; \
                                                 \
 private:

#define XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, ID, NAME, FACTORY, ...)                          \
  const RuntimeClass& ClassName::staticClass() {                                                        \
    static const RuntimeClass record(ID, NAME, runtime_class_detail::parentOf<ClassName, ParentName>(), \
                                     FACTORY __VA_OPT__(, nullptr, __VA_ARGS__));                       \
    return record;                                                                                      \
  }                                                                                                     \
  const RuntimeClass* ClassName::getClass() const { return &staticClass(); }                            \
  namespace {                                                                                           \
  [[maybe_unused]] const RuntimeClass& registrar##ClassName = ClassName::staticClass();                 \
  }

#define XAF_REGISTER_CLASS(ClassName, ParentName)                                                             \
  XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, RuntimeClass::engineClassID(u## #ClassName), u## #ClassName, \
                          runtime_class_detail::factoryOf<ClassName>())

#define XAF_REGISTER_CLASS_NO_FACTORY(ClassName, ParentName) \
  XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, RuntimeClass::engineClassID(u## #ClassName), u## #ClassName, nullptr)

#define XAF_REGISTER_GAME_CLASS(ClassName, ParentName, ClassID)                                 \
  XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, ClassID, RuntimeClass::gameClassName(ClassID), \
                          runtime_class_detail::factoryOf<ClassName>())

#define XAF_REGISTER_REPLICATED_CLASS(ClassName, ParentName)                                                  \
  XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, RuntimeClass::engineClassID(u## #ClassName), u## #ClassName, \
                          runtime_class_detail::factoryOf<ClassName>(), true)

#define XAF_REGISTER_REPLICATED_GAME_CLASS(ClassName, ParentName, ClassID)                      \
  XAF_DEFINE_CLASS_RECORD(ClassName, ParentName, ClassID, RuntimeClass::gameClassName(ClassID), \
                          runtime_class_detail::factoryOf<ClassName>(), true)
