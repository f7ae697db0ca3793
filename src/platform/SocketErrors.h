#pragma once
// Socket error codes as the engine logs them: the Winsock numbering and names, mapped from the
// POSIX errno and resolver results of our own socket layer.

#include <cstdint>

namespace platform {

// The codes the engine tests for by value.
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;
inline constexpr int WSANO_RECOVERY = 11003;
inline constexpr int WSANO_DATA = 11004;

// The symbolic name of a code from WSAEINTR (10004) to WSA_QOS_RESERVED_PETYPE (11031), spelt as
// the Winsock headers spell it; null for any other code.
const char* socketErrorName(std::int32_t code);

// The Winsock code for a POSIX errno value; an errno without a Winsock counterpart is returned
// unchanged (it then has no name).
int socketErrorFromErrno(int error);

// The Winsock code for a getaddrinfo result (EAI_*).
int socketErrorFromResolver(int result);

}  // namespace platform
