// The printer's side of a print job: the bytes the program sends (merged
// lines ended by CR LF, form feeds, the control file's codes) interpreted as
// a dot-matrix printer would, and laid out as pages of the page model.
//
// Interpreted: bold (ESC E/F) and double-strike (ESC G/H), both printed
// bold; italic (ESC 4/5); underline (ESC - n); double width (ESC W n, SO for
// the rest of the line, DC4); condensed (SI, DC2); pitch (ESC P/M/g); master
// select (ESC ! n); initialise (ESC @); line spacing (ESC 0/1/2, ESC 3 n in
// 1/180 inch, ESC A n in 1/60, ESC + n in 1/360); FF, LF, VT (a line feed,
// as no vertical tabs are set), CR, HT (every 8 characters), BS. Every other
// ESC sequence is passed over with its parameters; other control codes and
// DEL are ignored. Bytes 128-255 are characters of code page 437.
//
// A line that reaches the right margin goes on at the start of the next
// line, and text below the bottom margin starts a new page, as on paper.
#pragma once

#include <functional>
#include <string_view>

#include "pdf/escape_reader.h"
#include "pdf/page.h"

namespace pdf {

class JobLayout {
 public:
  // Receives each page as it is finished.
  using PageSink = std::function<void(const Page&)>;

  JobLayout(const PageFrame& frame, PageSink sink);

  // The next bytes of the job; a sequence may be split between two calls.
  void Feed(std::string_view bytes);
  // The end of the job: a last page with text on it that no form feed
  // ended is sent too. A sequence left unfinished is dropped.
  void Finish();

  int pagesSent() const { return pagesSent_; }

 private:
  void Byte(uint8_t b);
  void Control(uint8_t b);
  void Escape();
  void Print(uint8_t ch);
  void LineFeed();
  void EndPage();
  void CloseRun();
  void Reset();
  int CellWidth() const;
  Face CurrentFace() const;

  PageFrame frame_;
  PageSink sink_;
  Page page_;
  TextRun run_;
  bool inEscape_ = false;
  EscapeReader escape_;
  int pagesSent_ = 0;

  int x_ = 0;
  int y_ = 0;
  int pitch_ = 36;  // cell width at 10, 12 or 15 characters per inch
  int lineSpacing_ = kLineUnits;
  bool condensed_ = false;
  bool doubleWidth_ = false;      // ESC W 1, ESC ! bit 5
  bool lineDoubleWidth_ = false;  // SO: until the line ends
  bool bold_ = false;
  bool doubleStrike_ = false;
  bool italic_ = false;
  bool underline_ = false;
};

}  // namespace pdf
