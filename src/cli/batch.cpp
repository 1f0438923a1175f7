// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace quimbrell::cli {

namespace {

// Longer lines are answered with an error and skipped, so memory stays flat.
constexpr std::size_t Max_line_length = std::size_t{1} << 20;

// Reads lines from a file descriptor into one fixed buffer of Max_line_length + 1 bytes, so a line
// of up to Max_line_length bytes plus its line feed fits. Each returned view points into that
// buffer and stays valid only until the next call to Next.
class Line_reader {
public:
    explicit Line_reader(int fd) : fd_(fd), buffer_(Max_line_length + 1) {}

    enum class Status { Line, Too_long, End };

    bool Failed() const { return failed_; }

    // The next line without its line feed (and without a CR before it).
    // before_wait runs whenever the reader may have to wait for input.
    template <class Before_wait>
    Status Next(std::string_view& line, Before_wait&& before_wait) {
        for (;;) {
            const char* start = buffer_.data() + begin_;
            // A line feed among the unread bytes ends a line, and begin_ moves past it so the next
            // call starts on the following line.
            if (const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_))) {
                const auto length = static_cast<std::size_t>(lf - start);
                line = Strip_cr({start, length});
                begin_ += length + 1;
                return Status::Line;
            }
            // At the end of input, unread bytes without a line feed form a last line; only an
            // empty remainder returns End.
            if (eof_) {
                if (begin_ == end_) return Status::End;
                line = Strip_cr({start, end_ - begin_});
                begin_ = end_;
                return Status::Line;
            }
            // Runs before every read, including one that may block, and that is where Run_batch
            // writes its pending answers.
            before_wait();
            // A buffer that is full from its start with no line feed holds a line too long to
            // return. Its remaining bytes are discarded up to and including the next line feed.
            if (begin_ == 0 && end_ == buffer_.size()) {
                Skip_rest_of_line();
                return Status::Too_long;
            }
            Fill();
        }
    }

private:
    static std::string_view Strip_cr(std::string_view s) {
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        return s;
    }
    // Moves the unread bytes to the front and reads more after them.
    void Fill() {
        // Compacting first gives the read the whole free tail of the buffer.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        ssize_t n;
        // A read interrupted by a signal is retried. Zero bytes mark the end; a failed read also
        // ends the input, but it is remembered for Failed.
        do n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            eof_ = true;
            failed_ = n < 0;
        } else {
            end_ += static_cast<std::size_t>(n);
        }
    }
    // Reads and discards buffers until one holds a line feed, then keeps the bytes after it as
    // unread. At the end of input with no line feed the buffer is left empty, so the next Next
    // returns End.
    void Skip_rest_of_line() {
        begin_ = end_ = 0;
        while (!eof_) {
            Fill();
            if (const auto* lf = static_cast<const char*>(std::memchr(buffer_.data(), '\n', end_))) {
                begin_ = static_cast<std::size_t>(lf - buffer_.data()) + 1;
                return;
            }
            begin_ = end_ = 0;
        }
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// Splits at tabs; false when the line does not hold exactly seven texts.
bool Split_fields(std::string_view line, Input_texts& texts, std::size_t& count) {
    // Counts every field, even past seven, so the error can say how many were found; only the
    // first seven are stored. An empty line counts as one field, and seven texts with a trailing
    // tab count as eight.
    count = 0;
    for (;;) {
        const auto tab = line.find('\t');
        if (count < texts.size()) texts[count] = line.substr(0, tab);
        ++count;
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return count == texts.size();
}

void Append_answer(std::string& out, std::string_view line, Decimal_separator separator) {
    Input_texts texts;
    std::size_t count;
    if (!Split_fields(line, texts, count)) {
        out += "error\texpected 7 tab-separated texts, found ";
        out += std::to_string(count);
        out += '\n';
        return;
    }
    const Display_outcome outcome = Calculate(texts, separator);
    if (const auto* message = std::get_if<Message>(&outcome)) {
        out += "message\t";
        out += message->text;
        out += '\n';
        return;
    }
    const auto& labels = std::get<Label_texts>(outcome);
    out += "ok";
    // One text per screen row, in Screen_order, each taken from the labels by the row's kind.
    for (const Screen_row& row : Screen_order) {
        out += '\t';
        out += labels[row.kind];
    }
    out += '\n';
}

}  // namespace

Batch_status Run_batch(int in, std::FILE* out, Decimal_separator separator) {
    // Answers collect in memory and go out in 64 KiB batches, or whenever the reader is about to
    // wait.
    constexpr std::size_t Flush_size = std::size_t{1} << 16;
    Line_reader reader(in);
    std::string answers;
    answers.reserve(Flush_size + 4096);
    bool written = true;
    // Answers go out before the reader waits, so a program that feeds one
    // line at a time gets its answer at once.
    auto flush = [&] {
        // After a failed write, written stays false and later calls only discard the answers.
        if (written && !answers.empty())
            written = std::fwrite(answers.data(), 1, answers.size(), out) == answers.size() &&
                      std::fflush(out) == 0;
        answers.clear();
    };
    std::string_view line;
    for (;;) {
        const auto status = reader.Next(line, flush);
        if (status == Line_reader::Status::End) break;
        if (status == Line_reader::Status::Too_long)
            answers += "error\tline longer than " + std::to_string(Max_line_length) + " bytes\n";
        else
            Append_answer(answers, line, separator);
        if (answers.size() >= Flush_size) flush();
        // Stops at the first failed write instead of reading on.
        if (!written) return Batch_status::Write_failed;
    }
    flush();
    if (!written) return Batch_status::Write_failed;
    // A read failure is reported only after every answer up to it has been written.
    return reader.Failed() ? Batch_status::Read_failed : Batch_status::Done;
}

}  // namespace quimbrell::cli
