// The snapshot formatter, for the signal handlers (see snapshot.cpp).
#pragma once

#include <cstddef>

namespace platform::detail {

// Enough for 25 rows of three-byte glyphs, the attribute rows and the rest.
constexpr size_t kSnapshotMaxBytes = 16384;

// Formats the snapshot into buf without allocating; returns its length.
size_t FormatSnapshot(char* buf, size_t cap);
// Appends a snapshot to the dump file; safe inside a signal handler.
void WriteSnapshotNow();

}  // namespace platform::detail
