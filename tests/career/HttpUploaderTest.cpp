// The uploader against the web-service stand-in on 127.0.0.1: the body byte for byte, the request's
// method and headers, the failure texts of each step, the reply cap, and who frees an uploader
// whose request still runs.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "career/HttpUploader.h"
#include "core/TextUtils.h"
#include "net/XafNetwork.h"
#include "platform/HttpRequest.h"
#include "platform/HttpWorkers.h"
#include "support/WaitUntil.h"
#include "support/WebServiceStandIn.h"

namespace {

using webservice::WebReply;
using webservice::WebServiceServer;

// The form boundary's delimiter line as the body carries it: 29 hyphens and the digits.
const std::string DELIMITER = "--" + std::string(HttpUploader::FORM_BOUNDARY);

// Waits for the worker's result (the request runs on real sockets; a broken one fails the test).
std::int32_t waitForResult(const HttpUploader& uploader) {
  // The result of waitUntil is not needed here: if the wait gives up, the state read below is
  // still UPLOAD_RUNNING, and the caller's comparison with UPLOAD_DONE or UPLOAD_FAILED reports
  // it.
  testsupport::waitUntil([&] { return uploader.state.load() != HttpUploader::UPLOAD_RUNNING; });
  return uploader.state.load();
}

// A route without the form check that answers with a fixed reply.
WebServiceServer::Route fixedRoute(WebReply reply, std::string method = "POST") {
  WebServiceServer::Route route;
  route.method = std::move(method);
  route.bForm = false;
  // The handler holds its own copy of the reply, because the server calls it long after this
  // function has returned and its parameter is gone.
  route.handler = [reply](const webservice::WebRequest&) { return reply; };
  return route;
}

class HttpUploaderTest : public testing::Test {
 protected:
  HttpUploader::Owner uploader(const UString& path) { return HttpUploader::create(standIn.host(), path, workers); }
  // Starts the uploader and waits for its result.
  std::int32_t run(HttpUploader& upload) {
    upload.start();
    return waitForResult(upload);
  }
  std::string header(std::size_t request, const char* name) {
    return standIn.server.getRecorded().at(request).header(name).value_or("<none>");
  }

  // Declared before the workers and so destroyed after them: while the workers are torn down, the
  // server their requests talk to still exists.
  testsupport::WebServiceStandIn standIn;
  platform::HttpWorkers workers;
};

TEST_F(HttpUploaderTest, OnePartBodyAndTheRequestHeaders) {
  standIn.server.setRoute("/echo", fixedRoute({200, "text/plain", "fine"}));
  standIn.start();
  HttpUploader::Owner upload = uploader(u"/echo");
  // The empty file name makes this a plain field: the expected body below has neither a filename
  // attribute nor a Content-Type line for it.
  upload->addPart("ab", 2, u"x", u"");
  ASSERT_EQ(HttpUploader::UPLOAD_DONE, run(*upload)) << toUtf8(upload->errorText);

  const std::string expected =
      "\r\n" + DELIMITER + "\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nab" + "\r\n" + DELIMITER + "--\r\n";
  // Checks the expectation itself before it is used: 56 bytes of fixed text and data plus two
  // delimiters of 42 bytes each make 140, the same number that Content-Length must carry below.
  ASSERT_EQ(140u, expected.size());
  ASSERT_EQ(1u, standIn.server.getRecorded().size());
  const webservice::WebRequest request = standIn.server.getRecorded()[0];
  EXPECT_EQ(expected, request.body);
  EXPECT_EQ("POST", request.method);
  EXPECT_EQ("*/*", header(0, "Accept"));
  EXPECT_EQ("multipart/form-data; boundary=" + std::string(HttpUploader::FORM_BOUNDARY), header(0, "Content-Type"));
  EXPECT_EQ("no-cache", header(0, "Pragma"));
  EXPECT_EQ("QX7Pellavin", header(0, "User-Agent"));
  EXPECT_EQ("140", header(0, "Content-Length"));
  // libcurl can add an Expect: 100-continue header to a POST by itself and then wait for the
  // server's go-ahead; this request must go out without one.
  EXPECT_EQ("<none>", header(0, "Expect"));
  EXPECT_EQ("fine", std::string(reinterpret_cast<const char*>(upload->reply.data()), 4));
  EXPECT_EQ(u"", upload->errorText);
}

TEST_F(HttpUploaderTest, StandardFieldsAndAFilePartWithUtf8Names) {
  standIn.start();
  HttpUploader::Owner upload = uploader(u"/qx7/nettest.php");
  upload->addStandardFields();
  // The data begins with a zero byte, so the length has to be passed: taken as a C string it would
  // be empty. The non-empty file name is what turns the part into a file part.
  upload->addPart("\x00\x01\x02", 3, u"Bericht-\u00fc\u65e5", u"gr\u00f6\u00dfe.log");
  ASSERT_EQ(HttpUploader::UPLOAD_DONE, run(*upload)) << toUtf8(upload->errorText);

  const webservice::WebRequest request = standIn.server.getRecorded().at(0);
  // Four parts from addStandardFields and the one added after them, in the order of the calls.
  // This is an ASSERT because the lines below index up to parts[4].
  ASSERT_EQ(5u, request.parts.size());
  const char* standard[][2] = {
      {"platform", "WIN"}, {"gameName", "QX7Pellavin"}, {"gameVersion", "3.85"}, {"gamePatch", "d"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(standard[i][0], request.parts[i].name);
    EXPECT_EQ(standard[i][1], request.parts[i].data) << "sent without the field's terminator";
    EXPECT_EQ("", request.parts[i].contentType);
  }
  const webservice::FormPart& file = request.parts[4];
  // The names travel as UTF-8: U+00FC becomes C3 BC and U+65E5 becomes E6 97 A5.
  EXPECT_EQ("Bericht-\xc3\xbc\xe6\x97\xa5", file.name);
  // The literal is split after \x9f because a hex escape takes as many hex digits as follow:
  // written in one piece, the "e" of "e.log" would be read as part of the escape.
  EXPECT_EQ(
      "gr\xc3\xb6\xc3\x9f"
      "e.log",
      file.fileName);
  // Built with an explicit length for the same reason as the part above: the constructor without
  // one would stop at the leading zero byte.
  EXPECT_EQ(std::string("\x00\x01\x02", 3), file.data);
  EXPECT_EQ("application/octet-stream", file.contentType);
  // Exactly one Content-Type line in the body, directly before the file part's empty line.
  const std::string line = "Content-Type: application/octet-stream\r\n\r\n";
  ASSERT_NE(std::string::npos, request.body.find(line));
  // The first and the last occurrence being at the same place means that there is just one, so the
  // four plain fields got no such line.
  EXPECT_EQ(request.body.find("Content-Type"), request.body.rfind("Content-Type"));
  // The network test's binary reply.
  ASSERT_GE(upload->reply.length(), 24);
  EXPECT_EQ(0x04, upload->reply.data()[0]);
}

// No part is added, so there is no body, and the request goes out as a GET. The path has no route,
// and the 404 shows that a complete HTTP answer can still end in UPLOAD_FAILED.
TEST_F(HttpUploaderTest, AnEmptyUploaderSendsAGetWithTheSameHeaders) {
  standIn.start();
  HttpUploader::Owner upload = uploader(u"/qx7/nowhere.php");
  ASSERT_EQ(HttpUploader::UPLOAD_FAILED, run(*upload));
  EXPECT_EQ(u"Failed with HTTP status code 404", upload->errorText);
  EXPECT_TRUE(upload->reply.empty());
  const webservice::WebRequest request = standIn.server.getRecorded().at(0);
  EXPECT_EQ("GET", request.method);
  EXPECT_EQ("", request.body);
  EXPECT_TRUE(upload->body.empty()) << "an empty body gets no closing line";
  EXPECT_EQ("*/*", header(0, "Accept"));
  EXPECT_EQ("multipart/form-data; boundary=" + std::string(HttpUploader::FORM_BOUNDARY), header(0, "Content-Type"));
  EXPECT_EQ("no-cache", header(0, "Pragma"));
}

TEST_F(HttpUploaderTest, StatusesOutsideTwoHundredFailWithTheirCode) {
  // The routes take GET because the uploaders below add no parts.
  WebReply moved{302, "text/plain", "elsewhere"};
  standIn.server.setRoute("/moved", fixedRoute(moved, "GET"));
  standIn.server.setRoute("/broken", fixedRoute({500, "text/plain", "oops"}, "GET"));
  // A 204 has no body. It still counts as success, so an empty reply alone must not be taken for a
  // failure.
  standIn.server.setRoute("/empty", fixedRoute({204, "text/plain", ""}, "GET"));
  standIn.start();
  const struct {
    const char16_t* path;
    std::int32_t state;
    const char16_t* error;
  } cases[] = {
      {u"/moved", HttpUploader::UPLOAD_FAILED, u"Failed with HTTP status code 302"},  // not followed
      {u"/broken", HttpUploader::UPLOAD_FAILED, u"Failed with HTTP status code 500"},
      {u"/empty", HttpUploader::UPLOAD_DONE, u""},
  };
  for (const auto& c : cases) {
    HttpUploader::Owner upload = uploader(c.path);
    EXPECT_EQ(c.state, run(*upload)) << toUtf8(c.path);
    EXPECT_EQ(c.error, upload->errorText);
    // Holds for the failures too: "elsewhere" and "oops" were sent as bodies, but the text of a
    // failed request does not reach the reply.
    EXPECT_TRUE(upload->reply.empty());
  }
}

TEST_F(HttpUploaderTest, ALongReplyArrivesWholeAndInOrderAndOneOverTheCapFails) {
  std::string pattern(10000, '\0');
  // The values step by 7 modulo 251 (0, 7, 14, ... 245, 1, ...) and repeat only after 251 bytes.
  // As 251 is odd and prime, a block of a power-of-two size that is lost, doubled or swapped
  // breaks the pattern.
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 7 % 251);
  standIn.server.setRoute("/long", fixedRoute({200, "application/octet-stream", pattern}, "GET"));
  standIn.server.setRoute(
      "/huge",
      fixedRoute({200, "application/octet-stream", std::string(platform::HttpRequest::MAX_REPLY + 1, 'h')}, "GET"));
  standIn.server.setRoute(
      "/full",
      fixedRoute({200, "application/octet-stream", std::string(platform::HttpRequest::MAX_REPLY, 'f')}, "GET"));
  standIn.start();

  HttpUploader::Owner upload = uploader(u"/long");
  ASSERT_EQ(HttpUploader::UPLOAD_DONE, run(*upload));
  EXPECT_EQ(pattern, std::string(reinterpret_cast<const char*>(upload->reply.data()), upload->reply.length()));

  // The limit is inclusive: a reply of exactly MAX_REPLY bytes arrives whole, and one byte more,
  // as in the next case, fails.
  HttpUploader::Owner full = uploader(u"/full");
  EXPECT_EQ(HttpUploader::UPLOAD_DONE, run(*full));
  EXPECT_EQ(static_cast<int>(platform::HttpRequest::MAX_REPLY), full->reply.length());

  HttpUploader::Owner huge = uploader(u"/huge");
  EXPECT_EQ(HttpUploader::UPLOAD_FAILED, run(*huge));
  // The text names status 200 because the server did answer with it; it was the body that went
  // over the cap. Nothing of the part already received is kept.
  EXPECT_EQ(u"Failed with HTTP status code 200", huge->errorText);
  EXPECT_TRUE(huge->reply.empty());
}

TEST_F(HttpUploaderTest, AddressesThatCannotBeReached) {
  // A port held by a socket that never listens: nobody else can take it, and nobody answers.
  const int bound = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets the system pick a free one at bind; getsockname then reads back which one
  // it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(0, ::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address));
  ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string closed = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  // Copying char by char into UTF-16 works because the text is plain ASCII: digits, dots and a
  // colon.
  const std::u16string closedHost(closed.begin(), closed.end());
  // The number in the text tells the causes apart: 7 when the address is well formed but nobody
  // accepts the connection, 3 when the host text itself is refused.
  const struct {
    std::u16string host;
    const char16_t* error;
  } cases[] = {
      {closedHost, u"Could not connect (error 00000007)"},
      {u"ftp://127.0.0.1", u"Could not connect (error 00000003)"},  // not a web-service address
      {u"127.0.0.1:80/x", u"Could not connect (error 00000003)"},
  };
  for (const auto& c : cases) {
    HttpUploader::Owner upload = HttpUploader::create(c.host, u"/qx7/nettest.php", workers);
    upload->addStandardFields();
    EXPECT_EQ(HttpUploader::UPLOAD_FAILED, run(*upload)) << toUtf8(c.host);
    EXPECT_EQ(c.error, upload->errorText) << toUtf8(c.host);
  }
  ::close(bound);
}

// A peer that reads the request and then answers with raw bytes (or nothing) and hangs up.
class RawPeer {
 public:
  // Binds and listens before the thread starts, so the port is known and a client can already
  // connect when the constructor returns, even if the thread has not reached accept yet.
  explicit RawPeer(std::string answer) : answer(std::move(answer)) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(0, ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    EXPECT_EQ(0, ::listen(listener, 1));
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread = std::thread([this] { serveOne(); });
  }
  ~RawPeer() {
    // Waits for serveOne, which first blocks in accept: a peer that nobody ever connects to would
    // hang here.
    thread.join();
    ::close(listener);
  }
  std::u16string host() const {
    const std::string text = "127.0.0.1:" + std::to_string(port);
    return std::u16string(text.begin(), text.end());
  }

 private:
  // Serves a single connection: reads up to the empty line that ends the head, sends the answer
  // and closes. An empty answer sends no bytes, so the client sees only the close. MSG_NOSIGNAL
  // keeps a client that has already gone from ending the test process with SIGPIPE.
  void serveOne() {
    const int client = ::accept(listener, nullptr, nullptr);
    std::string request;
    char buffer[4096];
    // A GET ends with its head.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::close(client);
  }

  std::string answer;
  int listener = -1;
  std::uint16_t port = 0;
  std::thread thread;
};

TEST_F(HttpUploaderTest, APeerThatHangsUpEarly) {
  // The two answers break off at different steps. Without a status line the query for the status
  // fails; with one, the header promises 100 bytes, only the 5 of "short" come, and the error then
  // names the status that was received.
  const struct {
    const char* answer;
    const char16_t* error;
  } cases[] = {
      {"", u"Could not query HTTP status code (error 00000034)"},  // nothing came back
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", u"Failed with HTTP status code 200"},  // body cut
  };
  for (const auto& c : cases) {
    RawPeer peer(c.answer);
    HttpUploader::Owner upload = HttpUploader::create(peer.host(), u"/", workers);
    EXPECT_EQ(HttpUploader::UPLOAD_FAILED, run(*upload));
    EXPECT_EQ(c.error, upload->errorText);
    EXPECT_TRUE(upload->reply.empty());
  }
}

// A route that holds its replies until the test lets them go. The server thread may still be in the
// route after the test body ends, so what the route uses is shared with it.
class HeldReply {
 public:
  WebServiceServer::Route route() {
    WebServiceServer::Route held;
    held.method = "GET";
    held.bForm = false;
    // The lambda copies the shared pointer, not this object, so the state lives on while a server
    // thread is still inside the handler, even after the HeldReply is gone.
    held.handler = [state = state](const webservice::WebRequest&) {
      // Only the first request sets the promise: a second set_value would throw, and the network
      // service test below can bring two requests here.
      if (state->requests.fetch_add(1) == 0) state->arrived.set_value();
      state->released.wait();
      return WebReply{200, "text/plain", "late"};
    };
    return held;
  }
  // A test that ends early must not leave the server thread in the route.
  ~HeldReply() {
    // Skipped once the test has let go itself, since the promise can be fulfilled only once.
    if (!bLetGo) letGo();
  }
  // Until the first request is in the route.
  void waitForArrival() { state->arrived.get_future().wait(); }
  void letGo() {
    bLetGo = true;
    state->release.set_value();
  }

 private:
  struct State {
    std::atomic<int> requests{0};
    // A promise hands out its future a single time, so waitForArrival can be called once per
    // HeldReply.
    std::promise<void> arrived;
    std::promise<void> release;
    // Must stay below release, from which it is initialised: members are set up in the order of
    // their declaration. It is a shared future so that several requests can wait on it.
    std::shared_future<void> released = release.get_future().share();
  };
  std::shared_ptr<State> state = std::make_shared<State>();
  bool bLetGo = false;
};

TEST_F(HttpUploaderTest, StartReturnsWhileTheReplyIsHeldAndADroppedOwnerLeavesTheUploaderToItsWorker) {
  HeldReply held;
  standIn.server.setRoute("/held", held.route());
  standIn.start();
  HttpUploader::Owner upload = uploader(u"/held");
  upload->start();
  // Without this wait the checks below would race with the worker. Once the request is in the
  // route, it cannot finish until letGo, so the running state and the count of one are certain.
  held.waitForArrival();
  EXPECT_EQ(HttpUploader::UPLOAD_RUNNING, upload->state.load());
  EXPECT_EQ(1, workers.getRunningCount());
  // The screen goes: the worker now owns the uploader and frees it at its end (a leak or a write
  // into freed memory shows under AddressSanitizer).
  upload.reset();
  held.letGo();
  EXPECT_TRUE(testsupport::waitUntil([&] { return workers.getRunningCount() == 0; }));
}

TEST_F(HttpUploaderTest, TheNetworkServiceAbortsAndJoinsRunningRequestsWhenItGoes) {
  HeldReply held;
  standIn.server.setRoute("/held", held.route());
  standIn.start();
  // Declared before the network service, which is built on it, so that it outlives the service.
  ManualNetClock clock;
  auto network = std::make_unique<XafNetwork>(clock);
  // Both uploaders use the workers of the network service and not those of the fixture, because it
  // is the end of the service that must stop them.
  HttpUploader::Owner kept = HttpUploader::create(standIn.host(), u"/held", network->getHttpWorkers());
  HttpUploader::Owner dropped = HttpUploader::create(standIn.host(), u"/held", network->getHttpWorkers());
  kept->start();
  held.waitForArrival();
  dropped->start();
  dropped.reset();

  const auto before = std::chrono::steady_clock::now();
  // The replies are still held at this point, so the requests cannot end by being answered.
  // Finishing below JOIN_LIMIT therefore means they were aborted and not merely waited for.
  network.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - before, platform::HttpWorkers::JOIN_LIMIT);
  EXPECT_EQ(0, platform::HttpWorkers::getLiveWorkerCount()) << "no worker is left inside libcurl";
  // The uploader that still has its owner outlives the service, and its state has left
  // UPLOAD_RUNNING, so whoever polls it sees an end.
  EXPECT_EQ(HttpUploader::UPLOAD_FAILED, kept->state.load());
  EXPECT_TRUE(kept->reply.empty());
  held.letGo();
}

}  // namespace
