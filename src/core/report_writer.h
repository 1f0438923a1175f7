// SPDX-License-Identifier: MIT
// Writing the report file on a POSIX system: the one writer behind both the
// window's Save command and quimbrell-calc --report, so the two behave alike
// in every situation the file system can present.
#pragma once

#include <string>
#include <string_view>

namespace quimbrell {

enum class Existing_report {
    Replace,  // an existing file gets the new content (the window after "Да", --force)
    Keep,     // anything at the path is left alone and reported
};

enum class Report_write_step {
    Done,
    Create,   // nothing can be created or opened at the path
    Write,    // writing, making durable or moving into place failed (e.g. a full medium)
    Exists,   // Existing_report::Keep and something is at the path
};

struct Report_write_result {
    Report_write_step step = Report_write_step::Done;
    int error = 0;  // errno of the call that failed
};

// Writes the bytes as the whole content of the file at the path.
//
// A symbolic link is followed, also to a target that does not exist yet.
// A regular file (or a new one) is written as an unnamed file in its folder
// and put into place only once every byte is on the medium, so a failure,
// SIGINT, SIGTERM or SIGHUP leaves an existing file as it was and no
// temporary file behind; a name of any length the folder accepts works. The
// replaced file's permissions are kept, without setuid, setgid or sticky
// bits; a new file gets those the umask allows. In a folder where nothing
// new may be created, an existing writable file is rewritten in place with
// its room reserved first and its old bytes put back on failure. A device
// or FIFO is written into, never replaced, and never waited for: a FIFO
// without a reader is a create failure. A write-protected file is a create
// failure.
Report_write_result Write_report(const std::string& path, std::string_view bytes, Existing_report existing);

}  // namespace quimbrell
