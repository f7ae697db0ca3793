#pragma once
// The peer a received packet came from, as the packet names it. The network transport's remote
// node implements it and stamps every packet it hands on; core code only carries the pointer.

#include "core/NetAddress.h"

class PacketSender {
 public:
  virtual ~PacketSender() = default;

  // The peer's address (its port follows the peer's latest verified datagram).
  virtual const NetAddress& getSenderAddress() const = 0;
};
