// The one way a function outside the engines says that it failed: a Status
// (nothing, or what went wrong) or a Result<T> (the value, or what went
// wrong). What went wrong is the message a user is shown, word for word, with
// the file and line it concerns and the system's errno when there are any.
// Both are [[nodiscard]]: a caller that drops one does not compile, so every
// error is either handled or dropped on purpose with a (void) and a reason.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  // A failure. The message is what the user reads; `errnum` is the errno
  // behind it (0 when the system gave none).
  static Status Error(std::string message, int errnum = 0) {
    Status status;
    status.failed_ = true;
    status.message_ = std::move(message);
    status.errnum_ = errnum;
    return status;
  }
  // A failure found in `file`, on `line` when it is one line's fault (0: the
  // file as a whole).
  static Status FileError(std::string message, std::string file, unsigned line = 0,
                          int errnum = 0) {
    Status status = Error(std::move(message), errnum);
    status.file_ = std::move(file);
    status.line_ = line;
    return status;
  }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const std::string& message() const { return message_; }
  const std::string& file() const { return file_; }
  unsigned line() const { return line_; }
  int errnum() const { return errnum_; }

 private:
  bool failed_ = false;
  std::string message_;
  std::string file_;
  unsigned line_ = 0;
  int errnum_ = 0;
};

// A value, or the Status of why there is none. Made from a T (success) or from
// a failed Status; made from a Status that is ok it holds a T made by default,
// so that `return Status();` cannot leave it holding neither.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::move(value)) {}  // NOLINT: a value converts, as a return does
  Result(Status status) {                       // NOLINT: so does a failure
    if (status.ok()) {
      held_.template emplace<T>();
    } else {
      held_.template emplace<Status>(std::move(status));
    }
  }

  bool ok() const { return std::holds_alternative<T>(held_); }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() & { return std::get<T>(held_); }
  const T& value() const& { return std::get<T>(held_); }
  T&& value() && { return std::get<T>(std::move(held_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Why there is no value (a Status that is ok when there is one).
  Status status() const { return ok() ? Status() : std::get<Status>(held_); }
  const std::string& message() const {
    static const std::string kNone;
    return ok() ? kNone : std::get<Status>(held_).message();
  }

 private:
  std::variant<T, Status> held_;
};

}  // namespace platform
