// The date and time texts stamped into the response index.
#include "platform/date_text.h"

#include <gtest/gtest.h>

#include "platform/pc.h"
#include "support/cases.h"
#include "support/headless.h"

namespace {

TEST(DateText, FromTheDosClock) {
  test::StartHeadless();
  struct Case {
    platform::DosDate date;
    platform::DosTime time;
    const char* dateText;
    // The date text keeps two digits of the year, so DateText returns the ones before them: 1988
    // gives "88" and 19.
    int century;
    const char* timeText;
  };
  // Single digits are padded with a zero, hundredths too: 7 becomes ".07", not ".7".
  const Case cases[] = {
      {{2003, 2, 1}, {7, 4, 9, 50}, "02/01/03", 20, "07:04:09.50"},
      {{1988, 3, 7}, {9, 5, 3, 7}, "03/07/88", 19, "09:05:03.07"},
      {{2026, 12, 22}, {23, 59, 59, 99}, "12/22/26", 20, "23:59:59.99"},
      {{2000, 1, 1}, {0, 0, 0, 0}, "01/01/00", 20, "00:00:00.00"},
  };
  test::ForEachCase(cases, &Case::date, [&](const Case& c) {
    SCOPED_TRACE(c.dateText);
    platform::SetFixedClock(c.date, c.time);
    // Room for eight characters, as in "02/01/03", and the terminating null; the time needs eleven
    // and its null.
    char date[9];
    char time[12];
    EXPECT_EQ(platform::DateText(date), c.century);
    platform::TimeText(time);
    EXPECT_STREQ(date, c.dateText);
    EXPECT_STREQ(time, c.timeText);
  });
}

}  // namespace
