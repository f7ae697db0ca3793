#pragma once
// The messages between a game and the master server that matches Internet games, written and read
// with Packet. The game side (MasterServerLink) and the master-server tool share this one codec.
//
// Datagrams from a game start with the 32-bit marker 0xfefdfcfb, then the kind as a varint; those
// from the master server start with the kind. Layouts after the kind:
//   0 error reply         string: the error text
//   1 heartbeat           bits bServer, bReplyRequested, bDoNotMatch (bits 0-2 of byte 5); byte
//                         language; string game name; float32 version; string reserved text; bit
//                         bFriendsGame (bit 3 of byte 5); vector location; int search range; int
//                         players; int maximum players; string keyword
//   2 registration reply  float32: the heartbeat interval in seconds
//   3 match notice        bit bHostHere; address: the peer; vector: the peer's location (14 bytes)
//   4 unregister          nothing
// A probe is the marker alone, sent to a matched peer; its game role ignores it.
//
// Reading takes bytes from outside: a datagram shorter or longer than its kind's layout, or with a
// string the packet refuses, reads as malformed and the caller drops it.

#include <cstdint>
#include <optional>

#include "core/NetAddress.h"
#include "core/UString.h"
#include "core/Vector3f.h"

class Packet;

class MasterServerCodec {
 public:
  enum Kind : std::int32_t {
    ERROR_REPLY = 0,
    HEARTBEAT = 1,
    REGISTRATION_REPLY = 2,
    MATCH_NOTICE = 3,
    UNREGISTER = 4,
  };

  // The first word of every datagram a game sends to the master server, and the whole of a probe.
  static constexpr std::uint32_t MARKER = 0xfefdfcfb;
  // Kind, bit byte, address and location.
  static constexpr std::int32_t MATCH_NOTICE_SIZE = 14;
  // The error text a game shows is cut to this many characters.
  static constexpr std::int32_t ERROR_TEXT_LIMIT = 255;
  // The longest game name, reserved text and keyword a heartbeat reader takes, in characters (the
  // configuration keeps them in 32-byte fields).
  static constexpr std::int32_t HEARTBEAT_TEXT_LIMIT = 31;

  // The fields of a heartbeat, in the order they are written.
  struct Heartbeat {
    bool bServer = false;          // this computer hosts the game
    bool bReplyRequested = false;  // the master server is asked for a registration reply
    bool bDoNotMatch = false;      // the player ignores ongoing games
    std::uint8_t language = 0;     // see languageByte
    UString gameName;
    double version = 0.0;
    UString reservedText;
    bool bFriendsGame = false;  // players who share the keyword meet only each other
    Vector3f location{0.0f, 0.0f, -1.0f};
    std::int32_t searchRange = 0;  // 0 short, 1 medium, 2 long
    std::int32_t players = 0;      // connected nodes of the hosted game; 0 unless bServer
    std::int32_t maxPlayers = 0;
    UString keyword;
  };

  // What a datagram from the master server says. Only the fields of its kind are set.
  struct Message {
    std::int32_t kind = -1;
    UString errorText;       // ERROR_REPLY: cut and cleaned (see readMessage)
    double interval = 0.0;   // REGISTRATION_REPLY
    bool bHostHere = false;  // MATCH_NOTICE: this computer hosts the game with the peer
    NetAddress peer;         // MATCH_NOTICE
    Vector3f location;       // MATCH_NOTICE
  };

  // --- game to master server ---
  // The whole heartbeat datagram, marker first.
  static void writeHeartbeat(Packet& packet, const Heartbeat& heartbeat);
  static void writeUnregister(Packet& packet);
  static void writeProbe(Packet& packet);
  // The kind of a game's datagram after its marker; nothing when the marker is missing or the kind
  // cannot be read. The cursor is left after the kind.
  static std::optional<std::int32_t> readGameKind(Packet& packet);
  // The heartbeat fields after the marker and the kind; nothing when the rest is malformed, too
  // short, too long, or a text is over HEARTBEAT_TEXT_LIMIT.
  static std::optional<Heartbeat> readHeartbeatBody(Packet& packet);

  // --- master server to game ---
  static void writeErrorReply(Packet& packet, const UString& text);
  static void writeRegistrationReply(Packet& packet, double interval);
  static void writeMatchNotice(Packet& packet, bool bHostHere, const NetAddress& peer, const Vector3f& location);
  // The message of a datagram from the master server, read from its start; nothing when it does not
  // follow its kind's layout exactly. A kind without a layout on this side reads as just its kind.
  // An error text is cut to ERROR_TEXT_LIMIT characters and loses every character below U+0020: it
  // is shown through the mark-up of the message log and written to the log file.
  static std::optional<Message> readMessage(Packet& packet);

  // --- field values ---
  // The heartbeat's language byte: the engine's default language when it is above 0, else 0.
  static std::uint8_t languageByte(std::int32_t defaultLanguage);
  // False for a peer no probe or connection may go to: 0.0.0.0, the broadcast address, a multicast
  // address (224.0.0.0/4) or port 0.
  static bool isReachablePeer(const NetAddress& peer);
};
