/*
 * Gathers form parts in a byte vector, sends them as one HTTP request on a worker thread and turns
 * the outcome into a state with a reply or an error text. Parts are added first; start() then
 * closes the form and launches run(), which reads body, path and hostName without a lock, so they
 * must stay unchanged while the state is UPLOAD_RUNNING. A share count keeps the object alive
 * until both the owner and the worker have let go.
 */
#include "career/HttpUploader.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "core/FixedUTF8String.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/XafNetwork.h"
#include "platform/HttpRequest.h"
#include "platform/HttpWorkers.h"
#include "runtime/Xaf.h"

namespace {

constexpr std::string_view CRLF = "\r\n";

// A standard field's value: the text cut as a fixed field of N bytes, without its terminator.
template <std::size_t N>
std::string fixedFieldValue(const UString& text) {
  FixedUTF8String<N> field;
  field.store(text);
  // strnlen looks at no more than N bytes, so the length stays inside the field whatever it holds.
  return std::string(field.data(), ::strnlen(field.data(), N));
}

}  // namespace

void HttpUploader::Release::operator()(HttpUploader* uploader) const {
  if (uploader) uploader->releaseShare();
}

HttpUploader::Owner HttpUploader::create(const UString& hostName, const UString& path, platform::HttpWorkers& workers) {
  return Owner(new HttpUploader(hostName, path, workers));
}

HttpUploader::Owner HttpUploader::toWebService(const UString& path) {
  XafNetwork& network = *xaf->pXafNetwork;
  return create(network.webService, path, network.getHttpWorkers());
}

HttpUploader::HttpUploader(const UString& hostName, const UString& path, platform::HttpWorkers& workers)
    : hostName(hostName), path(path), workers(workers) {}

void HttpUploader::addPart(const void* data, int size, const UString& name, const UString& fileName) {
  std::string header;
  // The line break belongs to the delimiter: it ends the data of the part before, which therefore
  // needs no line break of its own.
  header.append(CRLF).append("--").append(FORM_BOUNDARY);
  header.append(CRLF).append("Content-Disposition: form-data; name=\"").append(toUtf8(name)).append("\"");
  if (!fileName.empty()) {
    header.append("; filename=\"").append(toUtf8(fileName)).append("\"");
    header.append(CRLF).append("Content-Type: application/octet-stream");
  }
  // The first CRLF ends the last header line; the second is the empty line that separates headers
  // from data.
  header.append(CRLF).append(CRLF);
  appendBody(header.data(), static_cast<int>(header.size()));
  // With null data or a size of 0 this adds nothing, and the part goes out with its header and an
  // empty value.
  appendBody(data, size);
}

void HttpUploader::addStandardFields() {
  const std::string fields[] = {fixedFieldValue<256>(getPlatformName()), fixedFieldValue<32>(GAME_NAME),
                                fixedFieldValue<16>(GAME_VERSION), fixedFieldValue<256>(GAME_PATCH)};
  const char16_t* names[] = {u"platform", u"gameName", u"gameVersion", u"gamePatch"};
  // Values and names are paired by index, so both arrays must keep the same order. The empty file
  // name makes each one a plain field.
  for (int i = 0; i < 4; ++i) addPart(fields[i].data(), static_cast<int>(fields[i].size()), names[i], UString());
}

void HttpUploader::appendBody(const void* data, int size) {
  if (!data || size <= 0) return;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  body.insert(body.end(), bytes, bytes + size);
}

void HttpUploader::start() {
  // A body without parts stays empty instead of becoming a lone closing delimiter. Call start()
  // once: a second call would append another closing delimiter.
  if (!body.empty()) {
    std::string closing;
    closing.append(CRLF).append("--").append(FORM_BOUNDARY).append("--").append(CRLF);
    appendBody(closing.data(), static_cast<int>(closing.size()));
  }
  // The state and the worker's share must be set before the launch, because the worker may finish
  // before launch returns. Set later, UPLOAD_RUNNING could overwrite its result, and its
  // releaseShare could take the count from 1 to 0 and free the object under the owner.
  state.store(UPLOAD_RUNNING, std::memory_order_release);
  shares.fetch_add(1, std::memory_order_relaxed);
  const int error = workers.launch([this](const std::atomic<bool>& abort) { run(abort); });
  if (error != 0) {
    // No worker exists to give its share back, so the count returns from 2 to 1 here; the owner's
    // share remains and nothing is freed.
    shares.fetch_sub(1, std::memory_order_relaxed);
    errorText = formatString(u"Thread creation failed (error %08x)", static_cast<unsigned>(error));
    state.store(UPLOAD_FAILED, std::memory_order_release);
  }
}

void HttpUploader::run(const std::atomic<bool>& abort) {
  platform::HttpRequest request;
  const UString base = XafNetworkSettings::getWebServiceBase(hostName);
  // An unusable setting leaves the address empty, which fails as an address that cannot be reached.
  if (!base.empty()) request.url = toUtf8(base + path);
  request.userAgent = toUtf8(GAME_NAME);
  // The header names the bare boundary, while each delimiter in the body puts two more hyphens
  // before it.
  request.headers = {"Accept: */*", std::string("Content-Type: multipart/form-data; boundary=") + FORM_BOUNDARY,
                     "Pragma: no-cache", "Expect:"};
  request.body = body.data();
  request.bodySize = body.size();
  platform::HttpResponse response = request.perform(&abort);

  const auto code = static_cast<unsigned>(response.errorCode);
  std::int32_t result = UPLOAD_FAILED;
  switch (response.stage) {
    case platform::HttpStage::SESSION:
      errorText = formatString(u"Could not open internet session (error %08x)", code);
      break;
    case platform::HttpStage::CONNECT:
      errorText = formatString(u"Could not connect (error %08x)", code);
      break;
    case platform::HttpStage::SEND:
      errorText = formatString(u"Could not send request (error %08x)", code);
      break;
    case platform::HttpStage::STATUS:
      errorText = formatString(u"Could not query HTTP status code (error %08x)", code);
      break;
    case platform::HttpStage::READ:
      errorText = formatString(u"Failed with HTTP status code %d", response.status);
      break;
    case platform::HttpStage::COMPLETE:
      // Only 200 to 299 counts as success: 204 gives UPLOAD_DONE, 304 gives UPLOAD_FAILED and
      // leaves reply untouched.
      if (response.status < 200 || response.status > 299) {
        errorText = formatString(u"Failed with HTTP status code %d", response.status);
      } else {
        reply = ByteBuffer(response.body.data(), static_cast<int>(response.body.size()));
        result = UPLOAD_DONE;
      }
      break;
  }
  state.store(result, std::memory_order_release);
  // Must stay the last use of the object: if the owner has already let go, this call deletes it.
  releaseShare();
}

void HttpUploader::releaseShare() {
  // fetch_sub returns the count before the subtraction, so 1 marks the last holder. The acquire
  // and release order makes the other thread's writes complete before the delete.
  if (shares.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}
