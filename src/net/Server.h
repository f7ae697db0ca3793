#pragma once
// The server role: it takes every decision and owns the authoritative world. When a client
// connects it sends that client the whole world in one packet and tells its root object that a
// player joined. The game's server role derives from it and creates the root object.

#include <cstdint>

#include "core/UString.h"
#include "net/NetRole.h"

class RootObject;

class Server : public NetRole {
 public:
  // A server role accepting maxNodes clients, with a hostUID from the operating system's random
  // source (never the special-datagram marker).
  Server(XafNetwork& network, std::int32_t gameType, std::int32_t maxNodes, const UString& buildName, double version,
         const UString& playerName, double netTickInterval);
  // Logs "SERVER stop".
  ~Server() override;

  // Needs the connection the session code attached. Creates the root object, registers it with
  // UID 1, runs its start and its netPostReplicate.
  void start();

  // Sends the new client the full state ("Sending initial client state: %d bytes"), then tells
  // the root object.
  void onConnect(Node& node) override;
  // Tells the root object.
  void onDisconnect(Node& node) override;

  // The game's server role creates and returns a new, unregistered root object.
  virtual RootObject* createRootObject() = 0;

 protected:
  RootObject* getRootObject() const;
};
