// libjpeg reports a fatal error by calling error_exit, which must not return: the reader and
// the writer jump back to their setjmp with the library's message.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace platform::imaging_detail {

struct JpegErrorHandler {
    jpeg_error_mgr manager; // first, so that the library's pointer is also ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void onJpegError(j_common_ptr info) {
    auto* handler = reinterpret_cast<JpegErrorHandler*>(info->err);
    (*info->err->format_message)(info, handler->message);
    std::longjmp(handler->jump, 1);
}

} // namespace platform::imaging_detail
