// Frames over a socket (see frames.h).
#include "web/frames.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace web {

namespace {

// Carries length-prefixed texts over a stream socket, with two loops that turn the kernel's
// partial transfers into whole ones. The writer sends four length bytes and then the text; the
// reader takes those four, checks the length and only then sizes its buffer.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which by default ends
    // the process.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* data, size_t size, int timeoutMs) {
  while (size > 0) {
    if (timeoutMs >= 0) {
      pollfd p{fd, POLLIN, 0};
      // The wait starts afresh for each piece, so timeoutMs bounds a silence, not the whole read.
      const int ready = ::poll(&p, 1, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
    }
    const ssize_t n = ::read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFrame(int fd, const std::string& text) {
  if (text.size() > kMostFrameBytes) return false;
  const uint32_t n = static_cast<uint32_t>(text.size());
  // A text of 300 bytes gets the head 0, 0, 1, 44.
  const char head[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                        static_cast<char>(n >> 8), static_cast<char>(n)};
  return WriteAll(fd, head, 4) && WriteAll(fd, text.data(), text.size());
}

bool ReadFrame(int fd, std::string& text, int timeoutMs) {
  unsigned char head[4];
  if (!ReadAll(fd, reinterpret_cast<char*>(head), 4, timeoutMs)) return false;
  const uint32_t n = (uint32_t{head[0]} << 24) | (uint32_t{head[1]} << 16) |
                     (uint32_t{head[2]} << 8) | uint32_t{head[3]};
  // Checked before the resize, so a bad length cannot claim more memory than the bound.
  if (n > kMostFrameBytes) return false;
  text.resize(n);
  return ReadAll(fd, text.data(), n, timeoutMs);
}

}  // namespace web
