#pragma once
// Marks a section that runs only on the client side: sounds, visual effects, reading the local
// player's controls. A server skips the section; a client (or code running without a role) runs it
// with bExecutesOnServer cleared, so a server call made inside is sent to the server when it is
// client-callable and is fatal when it is not. The flag is restored when the scope ends.
//
//   if (ClientSideScope side; side.runs()) {
//     ...
//   }

class RoleInterface;

class ClientSideScope {
 public:
  ClientSideScope();
  ~ClientSideScope();
  ClientSideScope(const ClientSideScope&) = delete;
  ClientSideScope& operator=(const ClientSideScope&) = delete;

  // False when the enclosing code must leave the section out.
  bool runs() const { return !bSkip; }

 private:
  RoleInterface* role;  // the role current at entry; null without one
  bool bSaved;          // bExecutesOnServer as found
  bool bSkip;
};
