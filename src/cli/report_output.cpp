// SPDX-License-Identifier: MIT
#include "cli/report_output.h"

#include "core/report_writer.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace quimbrell::cli {

namespace {

std::optional<std::string> Failure_text(const Report_write_result& result, const std::string& path,
                                        std::string_view kind) {
    const auto failure = [&](const char* what) {
        // result.error is taken as an errno value and spelled out by std::strerror, giving for
        // example "cannot create the CSV file out.csv: Permission denied".
        return std::string(what) + " the " + std::string(kind) + " " + path + ": " + std::strerror(result.error);
    };
    switch (result.step) {
        case Report_write_step::Done: return std::nullopt;
        case Report_write_step::Create: return failure("cannot create");
        case Report_write_step::Write: return failure("cannot write");
        // Only comes without --force when something already exists at the path; no strerror text
        // is added.
        case Report_write_step::Exists: return "refusing to replace the existing file " + path + " (use --force)";
    }
    // A step value outside the enumerators still gives a message instead of falling off the end.
    return failure("cannot write");
}

}  // namespace

bool Write_report_file(const std::string& path, std::string_view bytes, bool replace, std::string_view kind) {
    return Report_file_written(Write_report(path, bytes, replace ? Existing_report::Replace : Existing_report::Keep),
                               path, kind);
}

bool Report_file_written(const Report_write_result& result, const std::string& path, std::string_view kind) {
    const std::optional<std::string> failure = Failure_text(result, path, kind);
    // Every failure line starts with the program name, as the other error lines do.
    if (failure) std::fprintf(stderr, "quimbrell-calc: %s\n", failure->c_str());
    return !failure;
}

}  // namespace quimbrell::cli
