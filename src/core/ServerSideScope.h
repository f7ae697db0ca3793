#pragma once
// Marks a section that runs only on the server side: decisions, collisions, spawning. A client
// skips the section; a server (or code running without a role) runs it with bExecutesOnClient
// cleared, so a call that runs on clients made inside is always sent and an object registered
// inside is announced. The flag is restored when the scope ends.
//
//   if (ServerSideScope side; side.runs()) {
//     ...
//   }

class RoleInterface;

class ServerSideScope {
 public:
  ServerSideScope();
  ~ServerSideScope();
  ServerSideScope(const ServerSideScope&) = delete;
  ServerSideScope& operator=(const ServerSideScope&) = delete;

  // False when the enclosing code must leave the section out.
  bool runs() const { return !bSkip; }

 private:
  RoleInterface* role;  // the role current at entry; null without one
  bool bSaved;          // bExecutesOnClient as found
  bool bSkip;
};
