// SPDX-License-Identifier: MIT
#include "cli/output_stream.h"

#include "cli/report_output.h"
#include "cli/stop_signals.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quimbrell::cli {

namespace {

constexpr std::size_t Piece_size = 64 * 1024;

}  // namespace

void Output_stream::Put(std::string_view text) {
    buffer_ += text;
    // Text is handed on once at least 64 KiB has gathered, so one Put larger than that goes out
    // whole; after a failed write good_ stays false, later writes are skipped and the buffer is
    // still emptied.
    if (buffer_.size() >= Piece_size) {
        good_ = good_ && Write_out(buffer_);
        buffer_.clear();
    }
}

void Output_stream::Put_number(double value, bool null_when_not_finite) {
    if (null_when_not_finite && !std::isfinite(value)) return Put("null");
    char text[32];
    // std::to_chars without a format gives the shortest text that reads back as the same double,
    // which fits in the 32 bytes.
    const auto result = std::to_chars(text, text + sizeof text, value);
    Put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

bool Output_stream::Flush() {
    // As in Put, a write is skipped once an earlier one failed, so the first failure is what the
    // caller learns.
    if (!buffer_.empty()) good_ = good_ && Write_out(buffer_);
    buffer_.clear();
    return good_;
}

bool Standard_output::Write_out(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

File_output::File_output(const std::string& path, bool replace, std::string_view kind)
    : stream_(path, replace ? Existing_report::Replace : Existing_report::Keep), path_(path), kind_(kind) {}

bool File_output::Said(const Report_write_result& result) { return Report_file_written(result, path_, kind_); }

bool File_output::Opened() { return Said(stream_.Result()); }

bool File_output::Write_out(std::string_view bytes) { return stream_.Write(bytes); }

bool File_output::Finish() {
    // After a failed write the stream's own result, naming the failing step, is said instead of
    // finishing, so the file is not put in place.
    if (!Flush()) return Said(stream_.Result());
    return Said(stream_.Finish(&Stop_on_signals::Hold_from_now_on));
}

}  // namespace quimbrell::cli
