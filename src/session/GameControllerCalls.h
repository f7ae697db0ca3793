#pragma once
// The remote calls of GameController. None may be sent by a client. On the wire: the class, the
// target controller, then the arguments in the order of their constructor. A value that the game's
// own code would treat as a broken invariant (a messenger or music number that does not exist, a
// wave past the plan) makes a received call malformed, and so does a call that reaches a
// controller whose construct has not run.

#include <cstdint>
#include <utility>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class GameController;
class GameObject;

// A call whose target is the game controller.
class GameControllerCall : public RPC {
 public:
  using RPC::RPC;
  const RuntimeClass* getTargetClass() const override;
  // The target, and the controller's children built.
  bool isWellFormed() const override;
  GameController& controller() const;
};

// construct: server and clients, no arguments.
class GameControllerConstructRpc : public RPC {
  XAF_DECLARE_CLASS(GameControllerConstructRpc)

 public:
  explicit GameControllerConstructRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// Clients: messenger, textId (signed varints), text (at most 256 characters), seconds (16-bit float).
class SetMessageRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(SetMessageRpc)

 public:
  explicit SetMessageRpc(XafBase* target = nullptr, std::int32_t messenger = 0, std::int32_t textId = 0,
                         UString text = UString(), float seconds = 0.0f)
      : GameControllerCall(false, true, false, target), messenger(messenger), textId(textId), text(std::move(text)),
        seconds(seconds) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t messenger;
  std::int32_t textId;
  UString text;
  float seconds;
};

// Clients: hostID (raw 32 bits), then the arguments of SetMessageRpc.
class SetPlayerMessageRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(SetPlayerMessageRpc)

 public:
  explicit SetPlayerMessageRpc(XafBase* target = nullptr, std::int32_t hostID = 0, std::int32_t messenger = 0,
                               std::int32_t textId = 0, UString text = UString(), float seconds = 0.0f)
      : GameControllerCall(false, true, false, target), hostID(hostID), messenger(messenger), textId(textId),
        text(std::move(text)), seconds(seconds) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t hostID;
  std::int32_t messenger;
  std::int32_t textId;
  UString text;
  float seconds;
};

// Server and clients: source (a game object, or null), damage, damageType (signed varints),
// position x and y (16-bit floats; z is 0).
class DamageAllEnemiesRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(DamageAllEnemiesRpc)

 public:
  explicit DamageAllEnemiesRpc(XafBase* target = nullptr, GameObject* source = nullptr, std::int32_t damage = 0,
                               std::int32_t damageType = 0, const Vector3f& position = Vector3f())
      : GameControllerCall(true, true, false, target), source(source), damage(damage), damageType(damageType),
        position(position.x, position.y, 0.0f) {}
  void serialize(Packet& packet) override;
  void execute() override;

  GameObject* source;
  std::int32_t damage;
  std::int32_t damageType;
  Vector3f position;
};

// Server and clients: the music number (signed varint, 0 to 7).
class SetMusicRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(SetMusicRpc)

 public:
  explicit SetMusicRpc(XafBase* target = nullptr, std::int32_t music = 0)
      : GameControllerCall(true, true, false, target), music(music) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t music;
};

// Server and clients: seconds (16-bit float).
class FadeOutMusicRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(FadeOutMusicRpc)

 public:
  explicit FadeOutMusicRpc(XafBase* target = nullptr, float seconds = 0.0f)
      : GameControllerCall(true, true, false, target), seconds(seconds) {}
  void serialize(Packet& packet) override;
  void execute() override;

  float seconds;
};

// Server and clients: the wave (signed varint, 0 to 120). Executed when received; the game sends
// it nowhere.
class SetWaveRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(SetWaveRpc)

 public:
  explicit SetWaveRpc(XafBase* target = nullptr, std::int32_t wave = 0)
      : GameControllerCall(true, true, false, target), wave(wave) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t wave;
};

// Clients: amplitude, duration (16-bit floats). The body lives here: it only starts the shake of
// the two cameras.
class ShakeScreenRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(ShakeScreenRpc)

 public:
  explicit ShakeScreenRpc(XafBase* target = nullptr, float amplitude = 0.0f, float duration = 0.0f)
      : GameControllerCall(false, true, false, target), amplitude(amplitude), duration(duration) {}
  void serialize(Packet& packet) override;
  void execute() override;

  float amplitude;
  float duration;
};

// Clients: position x and y (16-bit floats; z is 0), radius (16-bit float), bSafe (one bit).
class ShowWarningStripRpc : public GameControllerCall {
  XAF_DECLARE_CLASS(ShowWarningStripRpc)

 public:
  explicit ShowWarningStripRpc(XafBase* target = nullptr, const Vector3f& position = Vector3f(), float radius = 0.0f,
                               bool bSafe = false)
      : GameControllerCall(false, true, false, target), position(position.x, position.y, 0.0f), radius(radius),
        bSafe(bSafe) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f position;
  float radius;
  bool bSafe;
};
