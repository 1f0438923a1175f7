// SPDX-License-Identifier: MIT
// Large answers of quimbrell-calc written as they are produced, never built
// whole: standard output or a file through the report writer's streamed,
// atomic form. Together with Stop_on_signals, a stop in the middle leaves
// no new file behind.
#pragma once

#include "core/report_writer.h"

#include <string>
#include <string_view>

namespace quimbrell::cli {

// Text buffered in pieces of about 64 KiB and handed to Write_out.
class Output_stream {
public:
    virtual ~Output_stream() = default;
    void Put(std::string_view text);
    // A number as the shortest text that reads back as the same double (as
    // the JSON and CSV of the analysis write it), "null" when it is not
    // finite and `null_when_not_finite` is set.
    void Put_number(double value, bool null_when_not_finite = false);
    // Hands the rest on; false when any write failed.
    bool Flush();
    bool Good() const { return good_; }

protected:
    virtual bool Write_out(std::string_view bytes) = 0;

private:
    std::string buffer_;
    bool good_ = true;
};

// Standard output, through stdio, in order with what else was printed there.
class Standard_output final : public Output_stream {
private:
    bool Write_out(std::string_view bytes) override;
};

// A file of quimbrell-calc's outputs: created or replaced (with `replace`)
// only by Finish, as Write_report_file does; a failure is said on standard
// error naming the file as `kind` ("CSV file").
class File_output final : public Output_stream {
public:
    File_output(const std::string& path, bool replace, std::string_view kind);
    // False (after saying why) when the file cannot be made.
    bool Opened();
    // Writes the rest and puts the file in place; a stop signal is held from
    // the moment the content is durable (Stop_on_signals::Hold_from_now_on).
    // False after saying why.
    bool Finish();

private:
    bool Write_out(std::string_view bytes) override;
    bool Said(const Report_write_result& result);

    Report_stream stream_;
    std::string path_;
    std::string kind_;
};

}  // namespace quimbrell::cli
