// The DOS date and time of day as the texts the program stamps and shows.
#pragma once

namespace platform {

// "HH:MM:SS.hh" (11 characters and a nul: the buffer holds at least 12 bytes).
void TimeText(char* buffer);
// "MM/DD/YY" (8 characters and a nul: at least 9 bytes); returns year / 100.
int DateText(char* buffer);

}  // namespace platform
