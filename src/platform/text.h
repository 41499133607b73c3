// ASCII character classes and the small edits of fixed text buffers that
// every folder needs. The classes look at ASCII only: the bytes of code page
// 437 above 127 are neither letters nor digits here, whatever the locale.
#pragma once

namespace platform {

// Cuts `text` to n characters or pads it with blanks to n characters; the
// buffer has room for n characters and the terminating zero.
void PadToWidth(char* text, int n);

}  // namespace platform
