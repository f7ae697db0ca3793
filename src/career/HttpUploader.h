#pragma once
// One HTTP request to the web service, made on a worker thread while the screen that owns the
// uploader keeps running. The body is a multipart form built in memory before the request starts:
// the four standard fields, then whatever parts the use adds. The owner polls `state` once per
// frame; the worker writes `reply` and `errorText` and then, last, `state`.
//
// Ownership: the owner holds the uploader in an HttpUploader::Owner. Dropping it while the request
// runs hands the uploader to its worker, which frees it when the request ends; nobody deletes an
// uploader directly.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/UString.h"

namespace platform {
class HttpWorkers;
}

class HttpUploader {
 public:
  enum HttpUploadState : std::int32_t { UPLOAD_IDLE = 0, UPLOAD_RUNNING = 1, UPLOAD_FAILED = 2, UPLOAD_DONE = 3 };

  // 27 hyphens and "7d33992b80330".
  static constexpr char FORM_BOUNDARY[] = "---------------------------7d33992b80330";
  static_assert(sizeof(FORM_BOUNDARY) - 1 == 40);

  // Frees the uploader now, or hands it to its running worker, which frees it at the end.
  struct Release {
    void operator()(HttpUploader* uploader) const;
  };
  using Owner = std::unique_ptr<HttpUploader, Release>;

  // An idle uploader for the path below the web service: hostName is a "webService" setting
  // (XafNetworkSettings), workers runs the request.
  static Owner create(const UString& hostName, const UString& path, platform::HttpWorkers& workers);
  // The same for the engine's own web service and workers.
  static Owner toWebService(const UString& path);

  // --- building the body (before start) ---
  // Appends one part: its delimiter, its Content-Disposition line with the UTF-8 name and, when
  // fileName is not empty, the UTF-8 file name and an octet-stream Content-Type line, then the data.
  void addPart(const void* data, int size, const UString& name, const UString& fileName);
  // The four standard parts: platform, game name, version and patch.
  void addStandardFields();
  // Appends bytes to the body as they are.
  void appendBody(const void* data, int size);

  // --- the request ---
  // Closes a non-empty body, sets UPLOAD_RUNNING and starts the worker. When no thread can be
  // made, the state is UPLOAD_FAILED at once with "Thread creation failed (error %08x)".
  void start();

  // --- fields ---
  UString errorText;  // the text of the failure; empty until one happens
  ByteBuffer reply;   // the reply body of a successful request
  // Written with release order by the worker after reply and errorText; read with acquire order.
  std::atomic<std::int32_t> state{UPLOAD_IDLE};
  UString hostName;
  UString path;
  std::vector<std::uint8_t> body;

 private:
  HttpUploader(const UString& hostName, const UString& path, platform::HttpWorkers& workers);
  virtual ~HttpUploader() = default;

  // The worker: the request, then the result, then the worker's share of the ownership.
  void run(const std::atomic<bool>& abort);
  // Gives up one share; the last one frees the uploader.
  void releaseShare();

  platform::HttpWorkers& workers;
  // The owner's share and, while the request runs, the worker's.
  std::atomic<int> shares{1};
};
