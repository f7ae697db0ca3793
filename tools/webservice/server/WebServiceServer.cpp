/*
 * Answers HTTP requests one connection at a time. The constructor registers the routes, open
 * prepares the storage, the stop pipe and the listening socket, and serve accepts clients until a
 * byte lands in that pipe. For each client handleConnection feeds a parser, respond picks the
 * route and checks the form, and the reply and a log line follow. The stop byte is never read
 * back, so every later poll sees it too. Only the recorded requests are under a lock; routes and
 * the log sink must be set before serve.
 */
#include "WebServiceServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "MultipartForm.h"
#include "NettestReply.h"
#include "RequestParser.h"
#include "platform/System.h"

namespace webservice {

namespace {

using Clock = std::chrono::steady_clock;

// Remote text in a log line: control characters and non-ASCII bytes as \xNN.
std::string printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so text that merely spells an escape stays distinct: a
    // newline shows as \x0a, a sent backslash as \x5c.
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown.push_back(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

WebReply textReply(int status, std::string line) { return WebReply{status, "text/plain; charset=utf-8", line + "\n"}; }

// Writes the whole block unless the peer stops taking it.
void sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process. send may take only part of the block, so the loop drops what went out and tries
    // the rest.
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

WebServiceServer::WebServiceServer(WebServiceOptions options) : options(std::move(options)) {
  Route test;
  // The handler keeps a pointer to this server, which stays valid because the class cannot be
  // copied.
  test.handler = [this](const WebRequest& request) { return nettest(request); };
  routes[NETTEST_PATH] = std::move(test);
  // Here this-> is needed: the plain name means the parameter, which has already been moved from.
  uploads = std::make_unique<UploadStore>(this->options.dataFolder, this->options.digestConstant,
                                          &platform::wallClockSeconds);
  uploads->addRoutes(*this);
}

WebServiceServer::~WebServiceServer() {
  // A descriptor of -1 was never opened, so this also cleans up after an open that failed halfway.
  if (listener >= 0) ::close(listener);
  for (int descriptor : stopPipe)
    if (descriptor >= 0) ::close(descriptor);
}

void WebServiceServer::setRoute(const std::string& path, Route route) { routes[path] = std::move(route); }

bool WebServiceServer::open(std::string& error) {
  if (!options.dataFolder.empty()) {
    std::error_code failure;
    std::filesystem::create_directories(options.dataFolder, failure);
    // This test decides, not the result of the creation, so a folder that already exists is
    // accepted.
    if (!std::filesystem::is_directory(options.dataFolder, failure)) {
      error = "cannot use the data folder " + options.dataFolder;
      return false;
    }
    // Replaces the mode of an existing folder too, leaving access to the owner alone. A failure
    // here does not stop open.
    std::filesystem::permissions(options.dataFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, failure);
  }
  if (!uploads->load(error)) return false;
  // Non-blocking, so that stop cannot hang on a full pipe.
  if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "cannot make the stop pipe";
    return false;
  }
  listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options.listenPort);
  address.sin_addr.s_addr = htonl(options.listenAddress);
  socklen_t length = sizeof address;
  // The chain ends at the first failing call, whose errno gives the message below. getsockname
  // writes the bound address back, which supplies the real port when port 0 was asked for.
  if (listener < 0 || ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    error = "cannot listen on the address: " + std::string(std::strerror(errno));
    return false;
  }
  port = ntohs(address.sin_port);
  return true;
}

void WebServiceServer::serve() {
  for (;;) {
    std::array<pollfd, 2> waits{pollfd{listener, POLLIN, 0}, pollfd{stopPipe[0], POLLIN, 0}};
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Tested before the listener, so a stop wins over a client that is already waiting.
    if (waits[1].revents) return;
    if (!(waits[0].revents & POLLIN)) continue;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const int client = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_CLOEXEC);
    if (client < 0) continue;
    char text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    handleConnection(client, std::string(text) + ":" + std::to_string(ntohs(from.sin_port)));
    ::close(client);
  }
}

void WebServiceServer::stop() {
  const char byte = 1;
  // Only a full pipe fails, and a full pipe already holds the stop.
  [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
}

void WebServiceServer::handleConnection(int client, const std::string& peer) {
  RequestParser parser([this](std::string_view path) { return bodyCapOf(std::string(path)); });
  // One deadline covers the whole request, and each wait takes the smaller of the time left and
  // the idle limit. With the defaults of 10 s and 5 s, a client that is 7 s in has 3 s left, not
  // 5.
  const Clock::time_point deadline = Clock::now() + options.readTimeout;
  std::array<char, 65536> buffer;
  WebReply reply;
  bool bAnswer = true;
  while (parser.getResult() == RequestParser::Result::NEED_MORE) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const auto wait = std::min(left, options.idleTimeout);
    std::array<pollfd, 2> waits{pollfd{client, POLLIN, 0}, pollfd{stopPipe[0], POLLIN, 0}};
    // poll would take a negative timeout as no limit at all, so a passed deadline counts as a
    // timeout without calling it.
    const int ready = wait.count() > 0 ? ::poll(waits.data(), waits.size(), static_cast<int>(wait.count())) : 0;
    // Going round again recomputes the time left, so signals cannot stretch the deadline.
    if (ready < 0 && errno == EINTR) continue;
    // The client gets no reply and no log line in this case; serve closes its socket and then sees
    // the same byte.
    if (waits[1].revents) return;  // stopping: the stop stays in the pipe for serve
    if (ready <= 0) {
      reply = textReply(408, "The request did not arrive in time.");
      break;
    }
    const ssize_t got = ::recv(client, buffer.data(), buffer.size(), 0);
    if (got <= 0) {
      bAnswer = false;  // the client went away
      break;
    }
    parser.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  WebRequest& request = parser.getRequest();
  request.peer = peer;
  // After a timeout the parser still stands at NEED_MORE, so neither this test nor the next one
  // matches and the 408 is kept.
  if (parser.getResult() == RequestParser::Result::FAILED)
    reply = textReply(parser.getErrorStatus(), parser.getErrorText());
  if (parser.getResult() == RequestParser::Result::COMPLETE) reply = respond(request);
  // Kept before the reply goes out: a client that has its reply finds its request recorded.
  if (options.bRecord && parser.getResult() == RequestParser::Result::COMPLETE) {
    // getRecorded may run on another thread while serve is working. The copy includes the form
    // parts that respond filled in.
    std::lock_guard lock(recordMutex);
    recorded.push_back(request);
  }
  if (bAnswer) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(reasonPhrase(reply.status)) +
                       "\r\nContent-Type: " + reply.contentType +
                       "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    // Splits milliseconds into seconds and microseconds: 1500 gives 1 and 500000. The limit keeps
    // a client that stops reading from blocking the single serving loop for good.
    const timeval limit{static_cast<time_t>(options.idleTimeout.count() / 1000),
                        static_cast<suseconds_t>(options.idleTimeout.count() % 1000 * 1000)};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sendAll(client, head);
    sendAll(client, reply.body);
    ::shutdown(client, SHUT_WR);
  }
  // The fields are peer, method and target, status, request body size and reply body size. A dash
  // marks an empty method or target, or a reply that was not sent.
  log(peer + " \"" + (request.method.empty() ? "-" : printable(request.method)) + " " +
      (request.target.empty() ? "-" : printable(request.target)) + "\" " +
      (bAnswer ? std::to_string(reply.status) : "-") + " " + std::to_string(request.body.size()) + " " +
      std::to_string(bAnswer ? reply.body.size() : 0));
}

// The path is checked first, then the method, then the form, giving 404, 405 or 400. The request
// is not const because parsing the form fills its parts, which the handler reads.
WebReply WebServiceServer::respond(WebRequest& request) const {
  const auto found = routes.find(request.path);
  if (found == routes.end()) return textReply(404, "Not found.");
  const Route& route = found->second;
  if (request.method != route.method) return textReply(405, "This page takes " + route.method + " only.");
  if (route.bForm) {
    const std::optional<std::string> type = request.header("Content-Type");
    // A missing Content-Type and one without a boundary both end up empty here and share one
    // answer.
    const std::optional<std::string> boundary = type ? MultipartForm::boundaryOf(*type) : std::nullopt;
    if (!boundary) return textReply(400, "The request is not a multipart form.");
    std::string error;
    if (!MultipartForm::parse(request.body, *boundary, request.parts, error)) return textReply(400, error);
    const FormPart* platform = request.part("platform");
    const FormPart* name = request.part("gameName");
    const FormPart* version = request.part("gameVersion");
    const FormPart* patch = request.part("gamePatch");
    // The platform may be anything but empty, while the other three fields must match exactly.
    // Each null test comes before the pointer is used.
    if (!platform || platform->data.empty() || !name || name->data != "QX7Pellavin" || !version ||
        version->data != "3.85" || !patch || patch->data != "d")
      return textReply(400, "The request lacks the game's standard fields.");
  }
  return route.handler(request);
}

WebReply WebServiceServer::nettest(const WebRequest&) const {
  WebReply reply;
  reply.contentType = "application/octet-stream";
  reply.body = NettestReply::encode(NettestReply::payload(options.masterServer, options.message));
  return reply;
}

// The parser asks for this cap through the callback given by handleConnection. A registered
// route's own cap comes first; without a route the crash report path still gets 16 MiB, and other
// paths 256 KiB.
std::size_t WebServiceServer::bodyCapOf(const std::string& path) const {
  const auto found = routes.find(path);
  if (found != routes.end()) return found->second.bodyCap;
  return path == CRASH_REPORT_PATH ? CRASH_REPORT_BODY_CAP : BODY_CAP;
}

// Returns a copy made under the lock, so the caller can read it while serve adds more.
std::vector<WebRequest> WebServiceServer::getRecorded() const {
  std::lock_guard lock(recordMutex);
  return recorded;
}

void WebServiceServer::log(const std::string& line) const {
  if (logSink) {
    logSink(line);
  } else {
    std::printf("%s\n", line.c_str());
    // Without the flush, lines would sit in the buffer when standard output is a file or a pipe.
    std::fflush(stdout);
  }
}

}  // namespace webservice
