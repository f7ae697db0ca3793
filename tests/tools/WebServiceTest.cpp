// The web-service stand-in's request and form parsers, its network-test reply and its answers to
// requests without the game's form, checked as tables of inputs and outcomes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "server/MultipartForm.h"
#include "server/NettestReply.h"
#include "server/RequestParser.h"
#include "server/WebServiceServer.h"

namespace {

using webservice::FormPart;
using webservice::MultipartForm;
using webservice::NettestReply;
using webservice::RequestParser;
using webservice::WebServiceServer;

// The parser asks this callback for the largest body a path may carry, so the limit depends on the
// request line and can be applied as soon as Content-Length is known.
RequestParser makeParser() {
  return RequestParser([](std::string_view path) {
    return path == "/qx7/crashreport.php" ? WebServiceServer::CRASH_REPORT_BODY_CAP : WebServiceServer::BODY_CAP;
  });
}

// Piece sizes run from one byte to the whole request, so a cut falls at every position, including
// between a CR and its LF and inside the blank line that ends the headers.
TEST(WebServiceRequestParser, ARequestInPiecesOfEverySize) {
  const std::string request =
      "POST /qx7/nettest.php?x=1 HTTP/1.1\r\nHost: a\r\ncontent-length: 5\r\nX-Empty:\r\n\r\nhello";
  for (std::size_t piece = 1; piece <= request.size(); ++piece) {
    RequestParser parser = makeParser();
    // substr shortens the last piece when the length is no multiple of the piece size.
    for (std::size_t at = 0; at < request.size(); at += piece) parser.feed(std::string_view(request).substr(at, piece));
    ASSERT_EQ(RequestParser::Result::COMPLETE, parser.getResult()) << piece;
    EXPECT_EQ("POST", parser.getRequest().method);
    EXPECT_EQ("/qx7/nettest.php", parser.getRequest().path);
    EXPECT_EQ("hello", parser.getRequest().body);
    // The header was sent in lower case and is asked for in mixed case, so the lookup must ignore
    // case.
    EXPECT_EQ("5", parser.getRequest().header("Content-Length").value_or(""));
    // The fallback "?" tells a header with an empty value from one that is absent.
    EXPECT_EQ("", parser.getRequest().header("x-empty").value_or("?"));
  }
  RequestParser get = makeParser();
  EXPECT_EQ(RequestParser::Result::COMPLETE, get.feed("GET / HTTP/1.0\r\n\r\nignored"));
  EXPECT_EQ("", get.getRequest().body) << "bytes after a request without a body are not part of it";
}

// Each row is fed in one call. NEED_MORE goes with status 0, as an error status is set only by a
// failure.
TEST(WebServiceRequestParser, BrokenRulesAndLimitsFailWithTheirStatus) {
  // One byte over the ordinary cap: the same length must give 413 on the nettest path, yet leave
  // the crash report path waiting for its body.
  const std::string big = std::to_string(WebServiceServer::BODY_CAP + 1);
  // Some rows sit just past a limit. The twenty-digit length does not fit 64 bits and counts as
  // malformed, 400, rather than too large, 413. The last row never ends its request line, so the
  // header limit has to act on unfinished input instead of waiting for a line end.
  const struct {
    std::string bytes;
    RequestParser::Result result;
    int status;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: a\r\n", RequestParser::Result::NEED_MORE, 0},
      {"GET /  HTTP/1.1\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"GET x HTTP/1.1\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"GET /\x01 HTTP/1.1\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"G(T / HTTP/1.1\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"GET / HTTP/2.0\r\n\r\n", RequestParser::Result::FAILED, 505},
      {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"GET / HTTP/1.1\r\n folded: x\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"GET / HTTP/1.1\r\nA: b\x01\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"POST / HTTP/1.1\r\n\r\n", RequestParser::Result::FAILED, 411},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", RequestParser::Result::FAILED, 400},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", RequestParser::Result::FAILED, 501},
      {"POST /qx7/nettest.php HTTP/1.1\r\nContent-Length: " + big + "\r\n\r\n", RequestParser::Result::FAILED, 413},
      {"POST /qx7/crashreport.php HTTP/1.1\r\nContent-Length: " + big + "\r\n\r\n", RequestParser::Result::NEED_MORE,
       0},
      {"POST /qx7/crashreport.php HTTP/1.1\r\nContent-Length: 16777217\r\n\r\n", RequestParser::Result::FAILED, 413},
      {"GET /" + std::string(RequestParser::MAX_HEADER_BYTES, 'a'), RequestParser::Result::FAILED, 431},
  };
  // A new parser for each row keeps one failure from colouring the next. The messages are cut to
  // 60 characters because the header limit row is very long.
  for (const auto& c : cases) {
    RequestParser parser = makeParser();
    EXPECT_EQ(c.result, parser.feed(c.bytes)) << c.bytes.substr(0, 60);
    EXPECT_EQ(c.status, parser.getErrorStatus()) << c.bytes.substr(0, 60);
  }
  std::string many = "GET / HTTP/1.1\r\n";
  // The loop includes its bound, which makes one header more than the parser allows.
  for (std::size_t i = 0; i <= RequestParser::MAX_HEADER_COUNT; ++i) many += "A: b\r\n";
  RequestParser parser = makeParser();
  EXPECT_EQ(RequestParser::Result::FAILED, parser.feed(many + "\r\n"));
  EXPECT_EQ(431, parser.getErrorStatus());
}

// A null boundary in the table stands for an empty optional, the answer both for a type other than
// multipart/form-data and for a boundary that is missing, empty or holds a control character. The
// type and parameter names match in any case, and quotes are stripped.
TEST(WebServiceMultipartForm, TheBoundaryOfAContentType) {
  const struct {
    const char* contentType;
    const char* boundary;  // null: none
  } cases[] = {
      {"multipart/form-data; boundary=---7d33", "---7d33"},
      {"Multipart/Form-Data;charset=utf-8; BOUNDARY=\"a b\"", "a b"},
      {"multipart/form-data", nullptr},
      {"text/plain; boundary=x", nullptr},
      {"multipart/form-data; boundary=", nullptr},
      {"multipart/form-data; boundary=a\x01", nullptr},
  };
  for (const auto& c : cases) {
    const auto boundary = MultipartForm::boundaryOf(c.contentType);
    EXPECT_EQ(c.boundary != nullptr, boundary.has_value()) << c.contentType;
    // Both sides are checked before use, as a mismatch was already reported above and must not
    // lead to reading a null pointer or an empty optional.
    if (c.boundary && boundary) {
      // One side is a std::string, so the text is compared and not the pointers.
      EXPECT_EQ(c.boundary, *boundary);
    }
  }
  // A multipart boundary may have at most 70 characters; this one has 71.
  EXPECT_FALSE(MultipartForm::boundaryOf("multipart/form-data; boundary=" + std::string(71, 'b')));
}

// The bodies are joined from pieces that each begin with CRLF and a delimiter. The CRLF before a
// delimiter belongs to the delimiter and not to the data before it, so pieces can follow one
// another in any order and number as long as the closing one comes last.
TEST(WebServiceMultipartForm, PartsOfWellFormedAndBrokenForms) {
  // The delimiter in the body has two dashes more than the boundary, which is why parse is given
  // "B".
  const std::string b = "--B";
  // The semicolon inside the quoted file name must not end the parameter. The data is a CRLF,
  // "--C" and another CRLF, close to a delimiter but with the wrong boundary.
  const std::string file = "\r\n" + b + "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a;b.txt\"\r\n" +
                           "Content-Type: application/octet-stream\r\n\r\n\r\n--C\r\n";
  const std::string field = "\r\n" + b + "\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nab";
  const std::string close = "\r\n" + b + "--\r\n";
  // The part count is compared only for forms that parse, so the 0 in a failing row says nothing
  // about what parse leaves in the vector.
  const struct {
    std::string body;
    std::size_t parts;
    bool ok;
  } cases[] = {
      {field + close, 1, true},
      {field.substr(2) + close, 1, true},  // no preamble
      {"preamble" + file + field + close + "epilogue", 2, true},
      {close, 0, true},
      {field, 0, false},                                                               // not closed
      {field + "\r\n" + b + "x", 0, false},                                            // a broken delimiter line
      {"\r\n" + b + "\r\nContent-Disposition: form-data\r\n\r\nx" + close, 0, false},  // no name
      {"\r\n" + b + "\r\nContent-Disposition: attachment; name=\"x\"\r\n\r\nx" + close, 0, false},
      {"\r\n" + b + "\r\nContent-Type: a\r\n\r\nx" + close, 0, false},  // no disposition
      {"\r\n" + b + "\r\nContent-Disposition: form-data; name=\"x" + close, 0, false},
      {"\r\n" + b + "\r\n" + std::string(MultipartForm::MAX_PART_HEAD, 'h') + "\r\n\r\nx" + close, 0, false},
      {"no delimiter", 0, false},
  };
  for (const auto& c : cases) {
    std::vector<FormPart> parts;
    std::string error;
    EXPECT_EQ(c.ok, MultipartForm::parse(c.body, "B", parts, error)) << c.body;
    // An error text must be present exactly when parsing fails.
    EXPECT_EQ(c.ok, error.empty()) << error;
    if (c.ok) {
      EXPECT_EQ(c.parts, parts.size()) << c.body;
    }
  }
  std::vector<FormPart> parts;
  std::string error;
  // Both kinds of part follow a preamble here, and the parts must come back in body order: the
  // file first, then the field.
  ASSERT_TRUE(MultipartForm::parse("x" + file + field + close, "B", parts, error));
  EXPECT_EQ("f", parts[0].name);
  EXPECT_EQ("a;b.txt", parts[0].fileName);
  EXPECT_EQ("application/octet-stream", parts[0].contentType);
  EXPECT_EQ("\r\n--C\r\n", parts[0].data) << "data that merely resembles a delimiter stays data";
  EXPECT_EQ("ab", parts[1].data);
  std::string many;
  // One part more than MAX_PARTS, each well formed, so the number alone makes the form fail.
  for (std::size_t i = 0; i <= MultipartForm::MAX_PARTS; ++i) many += field;
  EXPECT_FALSE(MultipartForm::parse(many + close, "B", parts, error));
}

// The reply is a 24-byte header and then the payload: 4 fixed bytes, the payload length as a
// little-endian 32-bit number at offset 4, and the 16-byte MD5 of the payload at offset 8.
TEST(WebServiceNettest, TheBinaryReplyAndTheMasterAddress) {
  // With a master address given, the message is left out altogether.
  const std::string payload = NettestReply::payload(std::string("10.0.0.5:23006"), "ignored");
  EXPECT_EQ("masterServer=10.0.0.5:23006\r\n", payload);
  // Line breaks are taken out of the message so that it stays one line; the space left between the
  // words was already in the input.
  EXPECT_EQ("message=one line\r\n", NettestReply::payload(std::nullopt, "one\r\n line"));

  const std::string reply = NettestReply::encode(payload);
  ASSERT_EQ(24 + payload.size(), reply.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.data());
  EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), reply.substr(0, 4));
  EXPECT_EQ(payload.size(), readUInt32LE(bytes + 4));
  const MD5Digest digest = md5Digest(payload.data(), payload.size());
  EXPECT_EQ(std::string(digest.begin(), digest.end()), reply.substr(8, 16));
  EXPECT_EQ(payload, reply.substr(24));
  // A payload of no bytes still gets a digest field, holding the MD5 of zero bytes.
  const std::string empty = NettestReply::encode("");
  const MD5Digest none = md5Digest("", 0);
  EXPECT_EQ(std::string(none.begin(), none.end()), empty.substr(8, 16));

  // Only four decimal octets, a colon and a port pass. Zeros are accepted; 256 and 65536 are each
  // one past the largest octet and port. A host name, a missing part, a sign or trailing text is
  // refused.
  const struct {
    const char* text;
    bool ok;
  } addresses[] = {{"10.0.0.5:23006", true}, {"0.0.0.0:0", true}, {"256.0.0.1:1", false},
                   {"1.2.3:4", false},       {"1.2.3.4", false},  {"1.2.3.4:65536", false},
                   {"1.2.3.4:5x", false},    {"host:80", false},  {"-1.2.3.4:5", false}};
  for (const auto& a : addresses) EXPECT_EQ(a.ok, NettestReply::isMasterAddress(a.text)) << a.text;
}

// Requests go straight to respond, without a socket or the request parser, so the table shows only
// how path, method and form decide the status.
TEST(WebServiceServer, AnswersByPathMethodAndStandardFields) {
  webservice::WebServiceOptions options;
  options.masterServer = "10.0.0.5:23006";
  WebServiceServer server(options);
  const std::string form = "multipart/form-data; boundary=B";
  // An empty content type leaves the header out instead of sending it empty.
  auto request = [&](const char* method, const char* path, const std::string& contentType, std::string body) {
    webservice::WebRequest r;
    r.method = method;
    r.path = path;
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", contentType);
    r.body = std::move(body);
    return r;
  };
  // Each field starts with its own delimiter and has no closing one, so fields can be chained and
  // a row chooses whether to close the form.
  auto field = [](const char* name, const char* value) {
    return std::string("\r\n--B\r\nContent-Disposition: form-data; name=\"") + name + "\"\r\n\r\n" + value;
  };
  // These four fields are what a posted form has to carry: a row that sends only one of them, or
  // sends all four with an empty platform, expects 400.
  const std::string standard = field("platform", "WIN") + field("gameName", "QX7Pellavin") +
                               field("gameVersion", "3.85") + field("gamePatch", "d");
  // An unknown path gives 404, a known path with the wrong method 405, and a bad or incomplete
  // form 400. The two table pages answer a plain GET with no form at all.
  const struct {
    webservice::WebRequest request;
    int status;
  } cases[] = {
      {request("POST", "/qx7/nettest.php", form, standard + "\r\n--B--\r\n"), 200},
      {request("POST", "/qx7/nettest.php", form, field("platform", "WIN") + "\r\n--B--\r\n"), 400},
      {request("POST", "/qx7/nettest.php", form,
               field("platform", "") + field("gameName", "QX7Pellavin") + field("gameVersion", "3.85") +
                   field("gamePatch", "d") + "\r\n--B--\r\n"),
       400},
      {request("POST", "/qx7/nettest.php", form, standard), 400},  // not closed
      {request("POST", "/qx7/nettest.php", "text/plain", "x"), 400},
      {request("GET", "/qx7/nettest.php", "", ""), 405},
      {request("GET", "/elsewhere", "", ""), 404},
      {request("GET", "/qx7/highscoretable.php", "", ""), 200},
      {request("GET", "/qx7/careertable.php", "", ""), 200},
      {request("POST", "/qx7/highscoreupload.php", form, standard + "\r\n--B--\r\n"), 400},  // no table
      {request("POST", "/qx7/crashreport.php", form, standard + "\r\n--B--\r\n"), 200},
  };
  for (const auto& c : cases) {
    // The table is const, so respond works on a copy.
    webservice::WebRequest copy = c.request;
    const webservice::WebReply reply = server.respond(copy);
    EXPECT_EQ(c.status, reply.status) << c.request.body;
    if (reply.status != 200) {
      // One line break in all, and that one at the end, means the error text is a single finished
      // line.
      EXPECT_EQ(1, std::count(reply.body.begin(), reply.body.end(), '\n')) << "one text line: " << reply.body;
      EXPECT_EQ('\n', reply.body.back());
    }
  }
  // The first row is the complete network test, whose reply must carry the master address set in
  // the options above.
  webservice::WebRequest test = cases[0].request;
  const webservice::WebReply reply = server.respond(test);
  EXPECT_EQ(NettestReply::encode("masterServer=10.0.0.5:23006\r\n"), reply.body);
}

// The first argument is the program's name, as in main, and the rest are pairs of an option and
// its value.
TEST(WebServiceOptions, TheCommandLine) {
  // The failing rows hold a host name where a numeric address is needed, a port of 65536, a digest
  // constant one past 32 bits, a negative one, an option without its value and an unknown option.
  const struct {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"webservice"}, true},
      {{"webservice", "--listen", "0.0.0.0:0", "--master", "1.2.3.4:23006", "--message", "hi", "--data", "/tmp/x",
        "--digest-constant", "0x12345678"},
       true},
      {{"webservice", "--listen", "localhost:80"}, false},
      {{"webservice", "--listen", "1.2.3.4:65536"}, false},
      {{"webservice", "--master", "host:80"}, false},
      {{"webservice", "--digest-constant", "0x100000000"}, false},
      {{"webservice", "--digest-constant", "-1"}, false},
      {{"webservice", "--message"}, false},
      {{"webservice", "--verbose", "1"}, false},
  };
  for (const auto& c : cases) {
    webservice::WebServiceOptions options;
    std::string error;
    EXPECT_EQ(c.ok, options.parse(static_cast<int>(c.args.size()), c.args.data(), error)) << c.args.size();
    EXPECT_EQ(c.ok, error.empty()) << error;
  }
  webservice::WebServiceOptions defaults;
  EXPECT_EQ(0x7f000001u, defaults.listenAddress);
  EXPECT_EQ(23080, defaults.listenPort);
  webservice::WebServiceOptions set;
  std::string error;
  // The row that sets every option is parsed again to see the stored values. Its address of zero
  // differs from the default, so it shows that the option was really applied.
  ASSERT_TRUE(set.parse(static_cast<int>(cases[1].args.size()), cases[1].args.data(), error));
  EXPECT_EQ(0u, set.listenAddress);
  EXPECT_EQ(0x12345678u, set.digestConstant);
  EXPECT_EQ("1.2.3.4:23006", set.masterServer.value_or(""));
}

}  // namespace
