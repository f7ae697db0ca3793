/*
 * Routes libjpeg's callbacks into the engine: fatal errors are formatted and leave through a long
 * jump, other messages are logged.
 */
#include "core/JpegErrors.h"

#include "core/Logger.h"
#include "core/TextUtils.h"

namespace {

// The error exit: the library's message, formatted, travels back with the jump.
[[noreturn]] void my_error_exit(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  jumpWithJpegError(info, text, "my_error_exit", __LINE__);
}

void logJpegMessage(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  logMessage("libjpeg", fromUtf8(text));
}

}  // namespace

jpeg_error_mgr* useJpegErrors(JpegErrorManager& errors) {
  // The defaults go in first, since jpeg_std_error would overwrite the two handlers set below.
  jpeg_error_mgr* manager = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = my_error_exit;
  errors.pub.output_message = logJpegMessage;
  return manager;
}

void jumpWithJpegError(j_common_ptr info, const char* text, const char* function, int line) {
  // Valid only when err came from useJpegErrors, where pub sits at the start of the larger
  // structure.
  auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", text);
  errors->function = function;
  errors->line = line;
  // The frame that called setjmp must still be running; its setjmp now returns 1.
  std::longjmp(errors->jump, 1);
}
