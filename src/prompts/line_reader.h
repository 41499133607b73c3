// The bounded line reader shared by every text-file loader, and the helper
// that fits a text to a width.
#pragma once

namespace platform {
class DosFile;
}

namespace prompts {

// Reads one line of `file` into `buffer`: at most capacity - 1 characters,
// the line feed that ends it removed. A longer line comes back in pieces,
// one per call, each of capacity - 1 characters but the last; every piece
// (and every whole line) adds one to gPrompts.lineCounter. False at end of
// file, when nothing was left to read (or capacity is below 2).
// gPrompts.lineEnded tells whether what was returned ended with a line feed.
// After a full piece one character may have been read ahead for the next
// call; a file read by this function is read by nothing else in between.
bool ReadTextLine(platform::DosFile& file, char* buffer, int capacity);

// Cuts `text` to n characters or pads it with blanks to n characters; the
// buffer has room for n characters and the terminating zero.
void PadToWidth(char* text, int n);

}  // namespace prompts
