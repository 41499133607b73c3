// The command set's table of parameter lengths, and the reader that walks a
// sequence through it. Where the printer families differ, the 24-pin
// letter-quality printers decide (user-defined characters are three bytes a
// column). A command letter that is not in the table has no parameters.
#include "pdf/escape_reader.h"

#include <array>

namespace pdf {
namespace {

enum class Kind : uint8_t {
  Fixed,        // `header` parameter bytes
  Counted,      // nL nH, then that many data bytes
  Extended,     // a letter, nL nH, then that many bytes
  BitImage,     // m nL nH, then nL+256nH columns of 1, 3 or 6 bytes
  NineDot,      // m nL nH, then nL+256nH columns of 2 bytes
  PageLength,   // n, or 0 and n (the length in inches)
  TabList,      // values up to NUL, at most `header` of them
  ChannelTabs,  // a channel byte, then values up to NUL, at most 16
  UserChars,    // 0 first last, then each character's a0 a1 a2 and 3 a1 bytes
  Raster,       // c v h m nL nH, then m rows of (nL+256nH+7)/8 bytes
};

struct Command {
  Kind kind = Kind::Fixed;
  uint8_t header = 0;
};

constexpr std::array<Command, 256> MakeTable() {
  std::array<Command, 256> t{};
  auto fixed = [&t](char letter, uint8_t n) { t[static_cast<uint8_t>(letter)] = {Kind::Fixed, n}; };
  // Control codes that the ESC of some printers also takes before them.
  t[0x19] = {Kind::Fixed, 1};  // EM n: cut-sheet feeder
  t[0x20] = {Kind::Fixed, 1};  // SP n: space between characters
  fixed('!', 1);               // master select
  fixed('$', 2);               // absolute horizontal position
  fixed('%', 1);               // user-defined character set
  fixed('+', 1);               // n/360 inch line spacing
  fixed('-', 1);               // underline
  fixed('/', 1);               // vertical tab channel
  fixed('3', 1);               // n/180 inch line spacing
  fixed(':', 3);               // copy the ROM characters: 0 n 0
  fixed('?', 2);               // reassign a bit-image mode
  fixed('A', 1);               // n/60 inch line spacing
  fixed('I', 1);               // printable control codes
  fixed('J', 1);               // n/180 inch paper feed
  fixed('N', 1);               // skip over perforation
  fixed('Q', 1);               // right margin
  fixed('R', 1);               // international character set
  fixed('S', 1);               // superscript, subscript
  fixed('U', 1);               // unidirectional
  fixed('W', 1);               // double width
  fixed('X', 3);               // font by pitch and point
  fixed('\\', 2);              // relative horizontal position
  fixed('a', 1);               // justification
  fixed('c', 2);               // horizontal motion index
  fixed('e', 2);               // fixed tab increment
  fixed('f', 2);               // horizontal or vertical skip
  fixed('h', 1);               // enlarged print
  fixed('i', 1);               // immediate print
  fixed('j', 1);               // reverse paper feed
  fixed('k', 1);               // typeface family
  fixed('l', 1);               // left margin
  fixed('m', 1);               // graphic characters in the upper control range
  fixed('p', 1);               // proportional spacing
  fixed('q', 1);               // character style
  fixed('r', 1);               // colour
  fixed('s', 1);               // half speed
  fixed('t', 1);               // character table
  fixed('w', 1);               // double height
  fixed('x', 1);               // draft or letter quality
  t['K'] = t['L'] = t['Y'] = t['Z'] = {Kind::Counted, 2};  // bit images of fixed density
  t['('] = {Kind::Extended, 3};
  t['*'] = {Kind::BitImage, 3};
  t['^'] = {Kind::NineDot, 3};
  t['C'] = {Kind::PageLength, 1};
  t['B'] = {Kind::TabList, 16};  // vertical tabs
  t['D'] = {Kind::TabList, 32};  // horizontal tabs
  t['b'] = {Kind::ChannelTabs, 1};
  t['&'] = {Kind::UserChars, 3};
  t['.'] = {Kind::Raster, 6};
  return t;
}

constexpr std::array<Command, 256> kCommands = MakeTable();

long Count(const std::string& p, size_t at) {
  return static_cast<uint8_t>(p[at]) + 256L * static_cast<uint8_t>(p[at + 1]);
}

// Bytes per column of a bit image of density m: 8-dot, 24-dot and 48-dot.
long ColumnBytes(uint8_t m) {
  if (m >= 64) return 6;
  if (m >= 32) return 3;
  return 1;
}

}  // namespace

void EscapeReader::Start() {
  phase_ = Phase::Command;
  command_ = 0;
  parameters_.clear();
}

bool EscapeReader::Take(uint8_t byte) {
  switch (phase_) {
    case Phase::Command: {
      command_ = byte;
      const Command& c = kCommands[byte];
      headerLength_ = c.header;
      if (c.kind == Kind::TabList) {
        listLeft_ = c.header;
        phase_ = Phase::UntilNul;
        return false;
      }
      if (headerLength_ == 0) return true;
      phase_ = Phase::Header;
      return false;
    }
    case Phase::Header:
      parameters_ += static_cast<char>(byte);
      if (parameters_.size() < headerLength_) return false;
      return HeaderDone();
    case Phase::Data:
      return --dataLeft_ == 0;
    case Phase::UntilNul:
      return byte == 0 || --listLeft_ == 0;
    case Phase::CharHeader:
      parameters_ += static_cast<char>(byte);
      if (parameters_.size() < 3) return false;
      dataLeft_ = 3L * static_cast<uint8_t>(parameters_[1]);
      if (dataLeft_ == 0) return NextCharacter();
      phase_ = Phase::CharData;
      return false;
    case Phase::CharData:
      if (--dataLeft_ > 0) return false;
      return NextCharacter();
    case Phase::RleCount:
      if (byte < 128) {
        runLength_ = byte + 1L;
        phase_ = Phase::RleLiteral;
      } else {
        runLength_ = 257L - byte;
        phase_ = Phase::RleRepeat;
      }
      return false;
    case Phase::RleLiteral:
      --rasterLeft_;
      if (--runLength_ > 0 && rasterLeft_ > 0) return false;
      phase_ = Phase::RleCount;
      return rasterLeft_ <= 0;
    case Phase::RleRepeat:
      rasterLeft_ -= runLength_;
      phase_ = Phase::RleCount;
      return rasterLeft_ <= 0;
  }
  return true;
}

bool EscapeReader::HeaderDone() {
  const Command& c = kCommands[command_];
  const std::string& p = parameters_;
  switch (c.kind) {
    case Kind::Fixed:
      return true;
    case Kind::Counted:
      dataLeft_ = Count(p, 0);
      break;
    case Kind::Extended:
      dataLeft_ = Count(p, 1);
      break;
    case Kind::BitImage:
      dataLeft_ = Count(p, 1) * ColumnBytes(static_cast<uint8_t>(p[0]));
      break;
    case Kind::NineDot:
      dataLeft_ = Count(p, 1) * 2;
      break;
    case Kind::PageLength:
      if (p.size() == 1 && p[0] == 0) {
        headerLength_ = 2;
        return false;
      }
      return true;
    case Kind::TabList:
      return true;
    case Kind::ChannelTabs:
      listLeft_ = 16;
      phase_ = Phase::UntilNul;
      return false;
    case Kind::UserChars: {
      const int first = static_cast<uint8_t>(p[1]);
      const int last = static_cast<uint8_t>(p[2]);
      charsLeft_ = last >= first ? last - first + 1 : 0;
      return NextCharacter();
    }
    case Kind::Raster: {
      const long rowBytes = (Count(p, 4) + 7) / 8;
      rasterLeft_ = rowBytes * static_cast<uint8_t>(p[3]);
      if (rasterLeft_ == 0) return true;
      if (p[0] == 0) {
        dataLeft_ = rasterLeft_;
        break;
      }
      if (p[0] == 1) {
        phase_ = Phase::RleCount;
        return false;
      }
      // Other compressions switch the printer into a mode of their own;
      // only their header is passed over.
      return true;
    }
  }
  if (dataLeft_ == 0) return true;
  phase_ = Phase::Data;
  return false;
}

bool EscapeReader::NextCharacter() {
  if (charsLeft_ == 0) return true;
  --charsLeft_;
  parameters_.clear();
  phase_ = Phase::CharHeader;
  return false;
}

}  // namespace pdf
