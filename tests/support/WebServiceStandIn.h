#pragma once
// The web-service stand-in served in process on 127.0.0.1 at a free port, recording each request,
// with its log lines kept; tests add routes of their own before it starts.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/WebServiceServer.h"

namespace testsupport {

class WebServiceStandIn {
 public:
  explicit WebServiceStandIn(webservice::WebServiceOptions options = {}) : server(record(std::move(options))) {
    server.logSink = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    };
  }
  ~WebServiceStandIn() {
    server.stop();
    if (thread.joinable()) thread.join();
  }

  // Listens and serves on a thread of its own.
  void start() {
    std::string error;
    ASSERT_TRUE(server.open(error)) << error;
    thread = std::thread([this] { server.serve(); });
  }
  // "127.0.0.1:PORT": the stand-in as a webService setting names it.
  std::u16string host() const { return u"127.0.0.1:" + std::u16string(fromAscii(std::to_string(server.getPort()))); }
  std::vector<std::string> log() const {
    std::lock_guard lock(logMutex);
    return logLines;
  }

  webservice::WebServiceServer server;

 private:
  static webservice::WebServiceOptions record(webservice::WebServiceOptions options) {
    options.listenAddress = 0x7f000001;
    options.listenPort = 0;
    options.bRecord = true;
    return options;
  }
  static std::u16string fromAscii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

  std::thread thread;
  mutable std::mutex logMutex;
  std::vector<std::string> logLines;
};

}  // namespace testsupport
