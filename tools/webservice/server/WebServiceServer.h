#pragma once
// The web-service stand-in: a small HTTP/1.1 server over POSIX sockets that answers the game's
// requests. One request per connection, served one connection at a time; a request must arrive
// within the read and idle timeouts and below its route's body cap. POST routes take the game's
// multipart form and answer 400 when its four standard fields are missing or wrong; unknown paths
// answer 404. Every request gets one log line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "UploadStore.h"
#include "WebRequest.h"
#include "WebServiceOptions.h"

namespace webservice {

class WebServiceServer {
 public:
  static constexpr std::size_t BODY_CAP = 256 * 1024;
  static constexpr std::size_t CRASH_REPORT_BODY_CAP = 16 * 1024 * 1024;
  static constexpr char NETTEST_PATH[] = "/qx7/nettest.php";
  static constexpr char CRASH_REPORT_PATH[] = "/qx7/crashreport.php";

  struct Route {
    std::string method = "POST";
    // POST routes take the game's form, standard fields included.
    bool bForm = true;
    std::size_t bodyCap = BODY_CAP;
    std::function<WebReply(const WebRequest&)> handler;
  };

  // The network-test and upload routes are there from the start.
  explicit WebServiceServer(WebServiceOptions options);
  ~WebServiceServer();
  WebServiceServer(const WebServiceServer&) = delete;
  WebServiceServer& operator=(const WebServiceServer&) = delete;

  // Adds or replaces the route of a path; before serve.
  void setRoute(const std::string& path, Route route);
  // Makes the data folder and reads the kept tables, then binds and listens; false and the reason
  // on failure.
  bool open(std::string& error);
  // The port listened on, once open.
  std::uint16_t getPort() const { return port; }
  // Serves connections until stop is called.
  void serve();
  // Makes serve return; safe from any thread and from a signal handler.
  void stop();

  // What the upload routes keep.
  UploadStore& getUploads() { return *uploads; }

  // Every complete request so far, when the options ask for recording.
  std::vector<WebRequest> getRecorded() const;
  // Where the log lines go; standard output unless set before serve.
  std::function<void(const std::string& line)> logSink;

  // The reply to a complete request: routing, the form and its standard fields, the handler.
  WebReply respond(WebRequest& request) const;

 private:
  // Reads one request from the connection, answers it and logs it.
  void handleConnection(int client, const std::string& peer);
  // The network test: the binary reply with the master server or the message.
  WebReply nettest(const WebRequest& request) const;
  std::size_t bodyCapOf(const std::string& path) const;
  void log(const std::string& line) const;

  WebServiceOptions options;
  std::map<std::string, Route> routes;
  std::unique_ptr<UploadStore> uploads;
  int listener = -1;
  int stopPipe[2] = {-1, -1};
  std::uint16_t port = 0;
  mutable std::mutex recordMutex;
  std::vector<WebRequest> recorded;
};

}  // namespace webservice
