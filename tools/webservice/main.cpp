// webservice: a stand-in for the web service the game posts its network test (and, with the upload
// routes, its crash reports, high scores and careers) to, for testing and for hosting one's own.
//
//   webservice [--listen ADDR:PORT] [--master A.B.C.D:PORT] [--message TEXT] [--data DIR]
//              [--digest-constant N]
//
// Prints "Listening on ADDR:PORT" once it listens (the port it got when asked for port 0), then one
// line per request. Ends on SIGINT or SIGTERM.

#include <arpa/inet.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "server/WebServiceServer.h"

namespace {

webservice::WebServiceServer* running = nullptr;

void onSignal(int) {
  if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
  webservice::WebServiceOptions options;
  std::string error;
  if (!options.parse(argc, argv, error)) {
    std::fprintf(stderr, "webservice: %s\n%s", error.c_str(), webservice::WebServiceOptions::usage());
    return 2;
  }
  webservice::WebServiceServer server(options);
  if (!server.open(error)) {
    std::fprintf(stderr, "webservice: %s\n", error.c_str());
    return 1;
  }
  running = &server;
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  in_addr address{htonl(options.listenAddress)};
  char text[INET_ADDRSTRLEN] = "?";
  ::inet_ntop(AF_INET, &address, text, sizeof text);
  std::printf("Listening on %s:%u\n", text, static_cast<unsigned>(server.getPort()));
  std::fflush(stdout);
  server.serve();
  running = nullptr;
  return 0;
}
