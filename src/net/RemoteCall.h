#pragma once
// A game's remote call declared once: RemoteCall builds, from its template arguments, everything an
// RPC subclass used to write by hand. RPC.h shows the form and says how to add a call.
//
//   using Name = RemoteCall<ID, FLAGS, Target, BODY, Args...>;
//
//   ID        its class ID; the class is registered as "_" and the ID in eight hex digits
//   FLAGS     where the body runs and who may send it (ON_SERVER_AND_CLIENTS, ...)
//   Target    the class the target must be (or a TargetWhere: the class and a check); a received
//             call with another target is malformed
//   BODY      what execute runs on the target with the arguments: a member function
//             (&Chicken::local_setSkin), a data member the one argument is stored in
//             (&CollisionCircle::bEnabled), or a function taking the target first
//   Args...   the arguments in wire order, each a wire form from the namespace below
//
// From them follow the class record and its registration (when the call's class is defined, in
// the order of its header), the constructors (the target, then the arguments: all of them, or the
// first few with the rest zero), the fields (`values`, a tuple in wire order), serialize,
// addPropertiesTo, getTargetClass, isWellFormed (the target is a Target and each argument is what
// its form accepts from a peer) and execute. A call with a check over several arguments, or one
// that names its caller, is a class derived from RemoteCallClass<Self, ...> instead.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyDouble.h"
#include "core/PropertyFloat.h"
#include "core/PropertyInt.h"
#include "core/PropertyPointer.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

// ---- flags ----

// The three flags of a call, named together.
struct CallFlags {
  bool bExecuteOnServer;
  bool bExecuteOnClient;
  bool bClientCallable;
};
// Runs on the server and on every client; the server sends it.
inline constexpr CallFlags ON_SERVER_AND_CLIENTS{true, true, false};
// Runs on the clients only; the server sends it.
inline constexpr CallFlags ON_CLIENTS{false, true, false};
// Runs on the server only; no client may send it.
inline constexpr CallFlags ON_SERVER{true, false, false};
// Runs on the server; a client may send it (isCallableBy then says which client).
inline constexpr CallFlags ON_SERVER_FROM_CLIENT{true, false, true};

// ---- wire forms of the arguments ----
// Each form names the field type (Value), writes and reads it (serialize), lists it as unnamed
// properties (addProperty), says whether a value read from a peer may run (accepts), and shapes the
// value the constructor stores (hold).
namespace wire {

template <typename V>
struct Form {
  using Value = V;
  static bool accepts(const V& /*value*/) { return true; }
  static V hold(const V& value) { return value; }
};

// A signed variable-length integer, any value.
struct Int : Form<std::int32_t> {
  static void serialize(Packet& packet, std::int32_t& value) { packet.doInt(value); }
  static void addProperty(PropertyContainer* container, std::int32_t& value) {
    container->addChild(new PropertyInt(u"", 0, &value));
  }
};

// A signed variable-length integer that a peer must send such that CHECK(value) holds.
template <bool (*CHECK)(std::int32_t)>
struct IntWhere : Int {
  static bool accepts(std::int32_t value) { return CHECK(value); }
};

// A signed integer as its 32 bits, low byte first.
struct Word32 : Form<std::int32_t> {
  static void serialize(Packet& packet, std::int32_t& value) {
    auto bits = static_cast<std::uint32_t>(value);
    packet.doUInt32(bits);
    value = static_cast<std::int32_t>(bits);
  }
  static void addProperty(PropertyContainer* container, std::int32_t& value) {
    container->addChild(new PropertyInt(u"", 0, &value));
  }
};

// One packed bit.
struct Bool : Form<bool> {
  static void serialize(Packet& packet, bool& value) { packet.doBool(value); }
  static void addProperty(PropertyContainer* container, bool& value) { addPropertyBool(container, u"", &value); }
};

// A 16-bit float; the sender runs with the rounded value the receivers read.
struct Float16 : Form<float> {
  static void serialize(Packet& packet, float& value) { packet.doFloat16Rounded(value); }
  static void addProperty(PropertyContainer* container, float& value) { addPropertyFloat(container, u"", &value); }
};

// A 16-bit float; the sender keeps its own value at full precision.
struct Float16Kept : Float16 {
  static void serialize(Packet& packet, float& value) { packet.doFloat16(value); }
};

// A double that travels as a 16-bit float; the sender keeps it in single precision.
struct Float16OfDouble : Form<double> {
  static void serialize(Packet& packet, double& value) {
    float single = static_cast<float>(value);
    if (packet.isWriting()) value = single;
    packet.doFloat16(single);
    if (!packet.isWriting()) value = single;
  }
  static void addProperty(PropertyContainer* container, double& value) {
    container->addChild(new PropertyDouble(u"", PROPERTY_FLOAT16, &value));
  }
};

// A double that travels as a 16-bit float; the sender runs with the rounded value the receivers
// read.
struct Float16OfDoubleRounded : Float16OfDouble {
  static void serialize(Packet& packet, double& value) {
    float single = static_cast<float>(value);
    packet.doFloat16Rounded(single);
    value = single;
  }
};

// A single-precision float as its four bytes, low byte first.
struct Float32 : Form<float> {
  static void serialize(Packet& packet, float& value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    packet.doUInt32(bits);
    if (!packet.isWriting()) value = std::bit_cast<float>(bits);
  }
  static void addProperty(PropertyContainer* container, float& value) {
    container->addChild(new PropertyFloat(u"", 0, &value));
  }
};

// x and y as 16-bit floats; the sender runs with the rounded values. z never travels and is 0 on
// every machine, the sender's too.
struct Planar : Form<Vector3f> {
  static void serialize(Packet& packet, Vector3f& value) { packet.doPlanarRounded(value); }
  static void addProperty(PropertyContainer* container, Vector3f& value) {
    addPropertyFloat(container, u"", &value.x);
    addPropertyFloat(container, u"", &value.y);
  }
  static Vector3f hold(const Vector3f& value) { return Vector3f(value.x, value.y, 0.0f); }
};

// x and y as 16-bit floats; the sender keeps its own x and y. z is 0 on every machine.
struct PlanarKept : Planar {
  static void serialize(Packet& packet, Vector3f& value) { packet.doPlanar(value); }
};

// A text of at most MAX characters; a longer one from a peer makes the packet malformed.
template <std::int32_t MAX>
struct Text : Form<UString> {
  static void serialize(Packet& packet, UString& value) { packet.doUString(value, MAX); }
  static void addProperty(PropertyContainer* container, UString& value) { addPropertyUString(container, u"", &value); }
};

// An object pointer held as a T*: its objectUID, 0 for null. A peer's object must be a KIND (a
// received object of another class makes the packet malformed), and null only when NULLABLE.
template <typename T, typename KIND = T, bool NULLABLE = true>
struct ObjectForm : Form<T*> {
  static void serialize(Packet& packet, T*& value) { packet.doPointer(value); }
  static void addProperty(PropertyContainer* container, T*& value) {
    container->addChild(new PropertyPointerTo<T>(u"", 0, &value));
  }
  static bool accepts(T* value) { return value ? dynamic_cast<KIND*>(value) != nullptr : NULLABLE; }
};

// A T, or null.
template <typename T>
using Object = ObjectForm<T>;
// A T, never null.
template <typename T>
using ObjectNotNull = ObjectForm<T, T, false>;
// Held as any object; from a peer a KIND, never null.
template <typename KIND>
using AnyObjectThatIs = ObjectForm<XafBase, KIND, false>;

}  // namespace wire

// ---- the target ----

// A target of class T that a peer may name only while CHECK holds for it: a function taking the
// target, or one of its const member functions (a construct call's target not built yet, a
// controller whose children are built). A call's Target is a class or a TargetWhere.
template <typename T, auto CHECK>
struct TargetWhere {
  using Class = T;
  static bool accepts(T& target) { return std::invoke(CHECK, target); }
};

namespace remote_call_detail {

template <typename T>
struct TargetOf {
  using Class = T;
  static bool accepts(const T& /*target*/) { return true; }
};
template <typename T, auto CHECK>
struct TargetOf<TargetWhere<T, CHECK>> : TargetWhere<T, CHECK> {};

// Names C once it is complete: a call declared as an alias is instantiated, and so registered,
// where it is declared.
template <typename C, std::size_t = sizeof(C)>
struct Declared {
  using Type = C;
};

}  // namespace remote_call_detail

// ---- the call ----

// The class of a call, for a call with a hand-written part: Self derives from it, brings in its
// constructors and overrides what it must (isWellFormed asking this class's first, isCallableBy).
// Every other call is declared with RemoteCall below.
template <typename Self, std::uint32_t ID, CallFlags FLAGS, typename Target, auto BODY, typename... Args>
class RemoteCallClass : public RPC {
  using TargetClass = typename remote_call_detail::TargetOf<Target>::Class;
  // What the factory makes: the call's own class.
  using Made = std::conditional_t<std::is_void_v<Self>, RemoteCallClass, Self>;

 public:
  using Values = std::tuple<typename Args::Value...>;

  RemoteCallClass() : RPC(FLAGS.bExecuteOnServer, FLAGS.bExecuteOnClient, FLAGS.bClientCallable) {}
  explicit RemoteCallClass(XafBase* target, typename Args::Value... arguments)
      : RPC(FLAGS.bExecuteOnServer, FLAGS.bExecuteOnClient, FLAGS.bClientCallable, target),
        values(Args::hold(arguments)...) {}
  // The first arguments; the rest are zero.
  template <typename... Given>
  requires(sizeof...(Given) < sizeof...(Args)) explicit RemoteCallClass(XafBase* target, Given&&... given)
      : RPC(FLAGS.bExecuteOnServer, FLAGS.bExecuteOnClient, FLAGS.bClientCallable, target),
        values(leading(std::index_sequence_for<Args...>{}, std::forward_as_tuple(std::forward<Given>(given)...))) {}

  // The class record, registered before the program's entry (see bRegistered).
  static const RuntimeClass& staticClass() {
    static const RuntimeClass record(ID, RuntimeClass::gameClassName(ID), &RPC::staticClass(),
                                     runtime_class_detail::factoryOf<Made>());
    return record;
  }
  const RuntimeClass* getClass() const override { return &staticClass(); }

  const RuntimeClass* getTargetClass() const override { return &TargetClass::staticClass(); }
  void serialize(Packet& packet) override {
    RPC::serialize(packet);
    eachArgument(values, [&]<typename Form>(Form, auto& value) { Form::serialize(packet, value); });
  }
  void addPropertiesTo(PropertyContainer* container) override {
    eachArgument(values, [&]<typename Form>(Form, auto& value) { Form::addProperty(container, value); });
  }
  // The target is a Target, and each argument is what its form takes from a peer.
  bool isWellFormed() const override {
    if (!RPC::isWellFormed() || !dynamic_cast<TargetClass*>(target)) return false;
    if (!remote_call_detail::TargetOf<Target>::accepts(object())) return false;
    bool bAccepted = true;
    eachArgument(values,
                 [&]<typename Form>(Form, const auto& value) { bAccepted = bAccepted && Form::accepts(value); });
    return bAccepted;
  }
  void execute() override {
    std::apply(
        [this](auto&... arguments) {
          if constexpr (std::is_member_object_pointer_v<decltype(BODY)>) {
            static_assert(sizeof...(arguments) == 1, "a body that stores takes one argument");
            ((object().*BODY = arguments), ...);
          } else {
            std::invoke(BODY, object(), arguments...);
          }
        },
        values);
  }

  // The target as its class.
  TargetClass& object() const { return *static_cast<TargetClass*>(target); }
  // The argument at a wire position.
  template <std::size_t I>
  const auto& argument() const {
    return std::get<I>(values);
  }

  // The arguments in wire order.
  Values values;

 private:
  // Made when the call's class is defined, as every class's registrar is: naming it in a member
  // type below makes each declared call register, in the order of its header, whether or not
  // anything in the program creates it.
  static inline const bool bRegistered = (staticClass(), true);
  template <const bool&>
  struct Registration {};
  using Registered = Registration<bRegistered>;

  // Calls function(form, value) for each argument in wire order.
  template <typename Tuple, typename Function>
  static void eachArgument(Tuple& tuple, Function&& function) {
    [&]<std::size_t... I>(std::index_sequence<I...>) { (function(Args{}, std::get<I>(tuple)), ...); }
    (std::index_sequence_for<Args...>{});
  }
  template <std::size_t... I, typename Given>
  static Values leading(std::index_sequence<I...>, Given&& given) {
    return Values(argumentOrZero<I, Args>(given)...);
  }
  template <std::size_t I, typename Form, typename Given>
  static typename Form::Value argumentOrZero(Given& given) {
    if constexpr (I < std::tuple_size_v<std::remove_reference_t<Given>>)
      return Form::hold(std::get<I>(given));
    else
      return typename Form::Value{};
  }
};

// A call declared once:
//   using ChickenSetSkinRpc = RemoteCall<0xd65c7aae, ON_SERVER_AND_CLIENTS, Chicken, &Chicken::local_setSkin,
//                                        wire::IntWhere<Chicken::isValidSkin>>;
template <std::uint32_t ID, CallFlags FLAGS, typename Target, auto BODY, typename... Args>
using RemoteCall = typename remote_call_detail::Declared<RemoteCallClass<void, ID, FLAGS, Target, BODY, Args...>>::Type;
