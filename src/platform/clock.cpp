// The DOS clock: local date and time of day, or a fixed clock for tests.
#include <sys/time.h>

#include <ctime>

#include "platform/pc.h"
#include "platform/state.h"

namespace platform {

using detail::State;

namespace {

void Now(std::tm& tm, int& hundredths) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  const time_t t = tv.tv_sec;
  localtime_r(&t, &tm);
  hundredths = static_cast<int>(tv.tv_usec / 10000);
}

}  // namespace

DosDate DosGetDate() {
  if (State().clockFixed) return State().fixedDate;
  std::tm tm{};
  int hundredths = 0;
  Now(tm, hundredths);
  return DosDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

DosTime DosGetTime() {
  if (State().clockFixed) return State().fixedTime;
  std::tm tm{};
  int hundredths = 0;
  Now(tm, hundredths);
  return DosTime{tm.tm_hour, tm.tm_min, tm.tm_sec, hundredths};
}

void SetFixedClock(const DosDate& date, const DosTime& time) {
  State().clockFixed = true;
  State().fixedDate = date;
  State().fixedTime = time;
}

}  // namespace platform
