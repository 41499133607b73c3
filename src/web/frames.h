// The frames between the server and a session's worker over their socket:
// a 4-byte big-endian length, then that many bytes of JSON text.
#pragma once

#include <cstddef>
#include <string>

namespace web {

// The largest frame either side takes: a PDF of every saved set.
constexpr size_t kMostFrameBytes = 64u * 1024 * 1024;

// Writes one frame whole. False when the peer is gone.
bool WriteFrame(int fd, const std::string& text);
// Reads one frame, waiting at most `timeoutMs` (-1: no limit) for each part.
// False when the peer is gone, the wait ran out or the length is over the
// bound.
bool ReadFrame(int fd, std::string& text, int timeoutMs = -1);

}  // namespace web
