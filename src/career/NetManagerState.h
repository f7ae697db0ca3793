#pragma once
// The states of the net manager screen, kept in its state machine. The master-server link reads
// datagrams by the first two. Scoped: the text table has keys of the same names.

#include <cstdint>

enum class NetManagerState : std::int32_t {
  REGISTERING = 1,                // a heartbeat asked for a registration reply
  WAITING_FOR_MATCH = 2,          // registered; heartbeats until the master server matches us
  WAITING_FOR_REMOTE_CLIENT = 3,  // hosting; a remote player has yet to connect
  WAITING_FOR_HOST = 4,           // matched with a remote host; a moment before connecting to it
  CREATING_LOCAL_CLIENT = 5,
  WAITING_FOR_LOCAL_CLIENT = 6,
  PLAY = 7,
  STOP = 8,
};
