#pragma once
// The one error glue between libjpeg and the engine. libjpeg reports a fatal problem by calling
// the error manager's error_exit, which must not return: ours keeps the library's message in the
// manager and jumps back to the frame that called setjmp on its jump buffer. That frame releases
// the library's state and decides the outcome (the image reader ends the program naming the
// problem, the writer returns failure). Nothing with a destructor may live in the C frames the
// jump crosses. Warnings, data the library could repair, go to the engine's log.
//
//   JpegErrorManager errors{};
//   info.err = useJpegErrors(errors);
//   if (setjmp(errors.jump)) { jpeg_destroy_compress(&info); return false; }

#include <csetjmp>
#include <cstdio>  // libjpeg's header needs FILE and size_t declared first

#include <jpeglib.h>

struct JpegErrorManager {
  jpeg_error_mgr pub;  // first, so the library's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  const char* function;
  int line;
};

// Fills errors with the library's defaults, then the jump and the log; returns what the library's
// object takes as its err.
jpeg_error_mgr* useJpegErrors(JpegErrorManager& errors);

// Keeps text and where it arose in the object's manager and jumps back to its setjmp.
[[noreturn]] void jumpWithJpegError(j_common_ptr info, const char* text, const char* function, int line);
