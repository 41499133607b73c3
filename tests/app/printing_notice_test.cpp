// The printing notice: nothing for a short wait, then the text; Esc cancels
// and every other key typed meanwhile is kept for after the job.
#include "app/printing_notice.h"

#include "screen/keyboard.h"
#include "shell_fixture.h"

namespace apptest {
namespace {

class PrintingNotice : public ShellScreen {};

TEST_F(PrintingNotice, ShowsAfterAMomentKeepsKeysAndCancelsOnEsc) {
  test::Keys("ab<Esc>c");
  EXPECT_FALSE(app::PrintingWait(100));
  EXPECT_EQ(test::RowTrimmed(1), "") << "a short wait shows nothing";
  EXPECT_TRUE(platform::BiosKeyWaiting()) << "and reads no key";

  EXPECT_TRUE(app::PrintingWait(app::kPrintingNoticeAfterMs));
  EXPECT_NE(test::RowText(1).find(app::kPrintingText), std::string::npos) << test::RowText(1);
  app::PrintingWait(-1);
  EXPECT_EQ(test::RowTrimmed(1), "") << "taken down when the job is over";

  // The keys before the Esc come first, then the one after it.
  for (const screen::KeyCode want : {'a', 'b', 'c'}) {
    ASSERT_TRUE(screen::KeyReady());
    EXPECT_EQ(screen::GetKey(), want);
  }
}

// The keys typed while the job runs come after the keys the program pushes
// when it is over (the menus close with a pushed Esc each): typed ahead of
// them, they would be read by the menus closing and lost.
TEST_F(PrintingNotice, KeysTypedMeanwhileComeAfterTheKeysThePrintPushes) {
  test::Keys("/qy");
  EXPECT_FALSE(app::PrintingWait(app::kPrintingNoticeAfterMs));
  EXPECT_FALSE(app::PrintingWait(app::kPrintingNoticeAfterMs + 100)) << "read twice, kept once";
  app::PrintingWait(-1);
  ASSERT_EQ(screen::PushKey(screen::KeyEscape), 0);
  for (const screen::KeyCode want :
       {screen::KeyEscape, screen::KeyCode{'/'}, screen::KeyCode{'q'}, screen::KeyCode{'y'}}) {
    ASSERT_TRUE(screen::KeyReady());
    EXPECT_EQ(screen::GetKey(), want);
  }
  EXPECT_FALSE(screen::KeyReady());
}

}  // namespace
}  // namespace apptest
