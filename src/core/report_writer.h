// SPDX-License-Identifier: MIT
// Writing the report file on a POSIX system: the one writer behind both the
// window's Save command and quimbrell-calc --report, so the two behave alike
// in every situation the file system can present.
#pragma once

#include <functional>
#include <memory>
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

// The same file written piece by piece, for content too large to hold at
// once: an unnamed file in the target's folder that takes the name only in
// Finish(), so an existing file is untouched and nothing new is left behind
// until then (also when the process ends meanwhile, by any signal). A
// device or FIFO is written into directly. Unlike Write_report, a folder in
// which no temporary file can be made is a failure (the content cannot be
// reserved in place). Check Result() after constructing and after a failed
// Write(); destroying an unfinished stream discards what it wrote.
class Report_stream {
public:
    Report_stream(const std::string& path, Existing_report existing);
    ~Report_stream();
    Report_stream(const Report_stream&) = delete;
    Report_stream& operator=(const Report_stream&) = delete;

    Report_write_result Result() const;
    bool Write(std::string_view bytes);
    // Makes the content durable, then calls `before_publishing` (the last
    // moment at which giving up leaves no trace) and gives the content its name.
    Report_write_result Finish(const std::function<void()>& before_publishing = {});

    struct State;

private:
    std::unique_ptr<State> state_;
};

// For a signal handler that ends the process: removes the temporary file
// that a write has made under a name of its own (where the file system has
// no unnamed files), if there is one. Async-signal-safe.
void Remove_pending_report_temporary();

}  // namespace quimbrell
