// Reading one ESC sequence of the printer language, a byte at a time: how
// many bytes follow each command letter, so that the commands the renderer
// does not interpret are passed over whole and none of their parameter or
// graphics bytes is ever taken for text.
#pragma once

#include <cstdint>
#include <string>

namespace pdf {

class EscapeReader {
 public:
  // Starts a sequence; call after the ESC byte.
  void Start();
  // Takes the next byte of the sequence; true when the sequence ends with it.
  bool Take(uint8_t byte);
  // The command letter (the byte after ESC) and the bytes of its fixed
  // parameters, for the commands that are interpreted.
  uint8_t command() const { return command_; }
  const std::string& parameters() const { return parameters_; }

 private:
  enum class Phase : uint8_t {
    Command,     // the byte after ESC
    Header,      // fixed parameter bytes
    Data,        // counted data bytes, skipped
    UntilNul,    // a list ended by NUL
    CharHeader,  // a user-defined character: its three size bytes
    CharData,    // ... and its columns
    RleCount,    // compressed raster data: a count byte
    RleLiteral,  // ... the bytes it copies
    RleRepeat,   // ... the byte it repeats
  };
  bool HeaderDone();
  bool NextCharacter();

  Phase phase_ = Phase::Command;
  uint8_t command_ = 0;
  std::string parameters_;
  size_t headerLength_ = 0;
  long dataLeft_ = 0;    // data bytes still to pass over
  long listLeft_ = 0;    // values an UntilNul list may still hold
  long charsLeft_ = 0;   // user-defined characters still to come
  long rasterLeft_ = 0;  // bytes compressed raster data still decodes to
  long runLength_ = 0;   // bytes the current compressed run decodes to
};

}  // namespace pdf
