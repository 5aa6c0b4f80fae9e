// Writing bytes that must arrive: a buffered writer that keeps the first failure and its cause, for standard
// output and for export files alike. No GUI toolkit.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Buffers writes and hands them on in large pieces; after the first failure it drops everything and keeps the
// failure's errno, so a writer can check once at the end.
class OutputSink {
public:
    explicit OutputSink(std::size_t capacity = 1 << 16);
    virtual ~OutputSink() = default;
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    void Write(std::string_view bytes) {
        if (bytes.size() <= capacity_ - buffer_.size()) {
            buffer_.append(bytes);
        } else {
            WriteSlow(bytes);
        }
    }
    void Put(char c) {
        if (buffer_.size() == capacity_) Drain();
        buffer_.push_back(c);
    }
    // Hands every buffered byte on; false after any failure.
    bool Flush();
    bool Failed() const { return error_ != 0; }
    // The errno of the first failure, 0 when none.
    int Error() const { return error_; }
    // Bytes accepted so far, buffered or handed on.
    std::size_t Written() const { return handedOn_ + buffer_.size(); }

protected:
    // Writes all of bytes or returns the errno of the failure.
    virtual int Deliver(std::string_view bytes) = 0;

private:
    void WriteSlow(std::string_view bytes);
    void Drain();
    std::string buffer_;
    std::size_t capacity_;
    std::size_t handedOn_ = 0;
    int error_ = 0;
};

// Onto a file descriptor: retries interrupted and partial writes, waits while a non-blocking pipe is full.
class FdSink : public OutputSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    ~FdSink() override;  // flushes what is left; the caller checks Flush() first to see failures
    int Fd() const { return fd_; }

protected:
    int Deliver(std::string_view bytes) override;

private:
    int fd_;
};

// Into a C++ stream (tests and callers that already hold one); a bad stream counts as an I/O error.
class StreamSink : public OutputSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    ~StreamSink() override;

protected:
    int Deliver(std::string_view bytes) override;

private:
    std::ostream& out_;
};

// Into a string held by the caller.
class StringSink : public OutputSink {
public:
    explicit StringSink(std::string& text) : OutputSink(1 << 12), text_(text) {}
    ~StringSink() override;

protected:
    int Deliver(std::string_view bytes) override;

private:
    std::string& text_;
};

// Why a write or an open failed, as a user reads it: "Недостаточно места на диске", "Нет прав на запись", ...
std::string FileErrorText(int error);
