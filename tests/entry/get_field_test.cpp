// Making fields with atget, showing them, storing them back, clearing lists.
#include <cstring>

#include "entry_fixture.h"
#include "support/cases.h"

namespace entrytest {
namespace {

using namespace entry;

// No list is passed in these calls. The first one makes the current list and the later ones append
// to it, whichever form of atget is used.
TEST_F(EntryTest, FirstAtgetOnNoListCreatesTheCurrentListAndAppendsInOrder) {
  char a[] = "aaa", b[] = "bbb", c[] = "ccc";
  EXPECT_EQ(CurrentGetList(), nullptr);
  ASSERT_EQ(atgetSimple(1, 0, a, nullptr), 0);
  GetList* list = CurrentGetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->tag, kGetListTag);
  EXPECT_EQ(list->name[0], '\0');
  ASSERT_EQ(atgetSimple(2, 0, b, nullptr), 0);
  ASSERT_EQ(atgetSized(3, 0, c, nullptr, -1, TextValue, nullptr), 0);
  EXPECT_EQ(CurrentGetList(), list);
  ASSERT_NE(list->first, nullptr);
  // The field keeps the address of the caller's variable and no copy, so the variable must live as
  // long as the field.
  EXPECT_EQ(list->first->value, a);
  EXPECT_EQ(list->first->next->value, b);
  EXPECT_EQ(list->first->next->next->value, c);
  EXPECT_EQ(list->last->value, c);
  EXPECT_EQ(list->first->tag, kGetFieldTag);
  // Shown at rest on the bare screen.
  EXPECT_EQ(Cells(2, 0, 3), "bbb");
  EXPECT_EQ(test::CellAttr(2, 0), 0x07);
}

TEST_F(EntryTest, TextFieldLengthComesFromTheVariable) {
  char five[] = "     ";
  GetList* list = CreateGetList("a name longer than thirty-one characters");
  // The name is cut to 31 characters.
  EXPECT_STREQ(list->name, "a name longer than thirty-one c");
  ASSERT_EQ(atget(list, -1, 0, 0, five, "99999", nullptr, nullptr, nullptr, -1, -1, -1, TextValue,
                  nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(list->first->displayWidth, 5);
  char three[] = "ab   ";
  ASSERT_EQ(atget(list, -1, 1, 0, three, "999", nullptr, nullptr, nullptr, -1, -1, -1, TextValue,
                  nullptr, nullptr, nullptr),
            0);
  // The shorter of variable and picture sets the width: the variable has five characters, the
  // picture three.
  EXPECT_EQ(list->last->displayWidth, 3);
  // Pictures made of 9 take digits but leave the field a text field; it is # that makes one
  // numeric.
  EXPECT_EQ(list->last->numeric, 0);
  DeleteGetList(list);
}

TEST_F(EntryTest, ThreeCharacterPictureEditsThreeOfFiveAndKeepsTheRest) {
  char value[] = "12345";
  // Three digits fill the picture. Storing replaces just those three characters, so 45 survives in
  // the variable, though it was never drawn.
  EXPECT_EQ(RunOne(value, "999", "987<Enter>"), 13);
  EXPECT_STREQ(value, "98745");
  EXPECT_EQ(Cells(5, 10, 5), "987  ");
}

TEST_F(EntryTest, WidthLimitAndGeneratedPictures) {
  char forty[41];
  std::memset(forty, 'q', 40);
  forty[40] = '\0';
  char twelve[] = "123456789012";
  char empty[] = "abcd";
  GetList* list = CreateGetList(nullptr);
  // The 10 is the width limit: the field shows ten of the forty characters, and the eleventh cell
  // stays blank.
  ASSERT_EQ(atget(list, -1, 0, 0, forty, nullptr, nullptr, nullptr, nullptr, -1, -1, 10, TextValue,
                  nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(list->first->displayWidth, 10);
  EXPECT_EQ(Cells(0, 0, 11), "qqqqqqqqqq ");
  ASSERT_EQ(atgetIn(list, -1, 1, 0, twelve, nullptr, nullptr, nullptr, nullptr, -1, -1), 0);
  EXPECT_STREQ(list->last->effectivePicture, "xxxxxxxxxxxx");
  // Without a picture the field gets one of its own with an x for each character, kept apart from
  // the caller's pointer. An empty picture is treated in the same way.
  EXPECT_NE(list->last->effectivePicture, list->last->picture);
  ASSERT_EQ(atgetIn(list, -1, 2, 0, empty, "", nullptr, nullptr, nullptr, -1, -1), 0);
  EXPECT_STREQ(list->last->effectivePicture, "xxxx");
  // The generated pictures are freed with the fields (the sanitizer build checks).
  EXPECT_EQ(ClearGetList(list), 0);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  EXPECT_EQ(list->current, nullptr);
  DeleteGetList(list);
}

TEST_F(EntryTest, EmptyNumericFieldsShowAsZero) {
  struct Case {
    const char* picture;
    const char* shown;
    const char* buffer;
  } cases[] = {
      {"####.##", "   0.00", "   0.00"},
      {"####", "   0", "   0"},
      {"$###,###", "      $0", "       0"},
  };
  int row = 0;
  test::ForEachCase(cases, &Case::picture, [&](const Case& c) {
    char value[16];
    std::memset(value, ' ', std::strlen(c.picture));
    value[std::strlen(c.picture)] = '\0';
    ASSERT_EQ(atgetSimple(row, 3, value, c.picture), 0);
    EXPECT_EQ(CurrentGetList()->last->numeric, 1);
    EXPECT_EQ(Cells(row, 3, std::strlen(c.picture)), c.shown) << c.picture;
    EXPECT_STREQ(CurrentGetList()->last->buffer, c.buffer) << c.picture;
    ++row;
  });
}

// A picture of # alone has no place for a sign, so -12 shows as 12. With a leading minus in the
// picture the sign is kept and drawn next to the first digit.
TEST_F(EntryTest, NumberWithoutSignPositionLosesItsMinus) {
  char value[] = "  -12";
  ASSERT_EQ(atgetSimple(0, 0, value, "#####"), 0);
  EXPECT_EQ(Cells(0, 0, 5), "   12");
  char signed_[] = "  -12";
  ASSERT_EQ(atgetSimple(1, 0, signed_, "-####"), 0);
  EXPECT_EQ(Cells(1, 0, 5), "  -12");
}

TEST_F(EntryTest, StoreGetListCopiesTextWithLiteralsAndReadsNumbers) {
  char phone[] = "              ";
  int16_t whole = 7;
  double real = 1.5;
  GetList* list = CreateGetList(nullptr);
  ASSERT_EQ(atgetIn(list, -1, 0, 0, phone, "(999) 999-9999", nullptr, nullptr, nullptr, -1, -1), 0);
  // The fixed characters of the picture are drawn around the blanks even though the variable holds
  // none of them.
  EXPECT_EQ(Cells(0, 0, 14), "(   )    -    ");
  ASSERT_EQ(atget(list, -1, 1, 0, &whole, "####", nullptr, nullptr, nullptr, -1, -1, -1, IntValue,
                  nullptr, nullptr, nullptr),
            0);
  EXPECT_STREQ(list->last->buffer, "   7");
  ASSERT_EQ(atget(list, -1, 2, 0, &real, "###.##", nullptr, nullptr, nullptr, -1, -1, -1, RealValue,
                  nullptr, nullptr, nullptr),
            0);
  EXPECT_STREQ(list->last->buffer, "  1.50");
  // This width does not follow the six-character picture, so it cannot be taken as the length of
  // the text.
  EXPECT_EQ(list->last->displayWidth, 99);

  // Writing the buffers directly tests storing without an edit. The lengths leave out the
  // terminator, so the one already in each buffer stays.
  std::memcpy(list->first->buffer, "(555) 123-4567", 14);
  std::memcpy(list->first->next->buffer, " -42", 4);
  std::memcpy(list->last->buffer, " 12.25", 6);
  StoreGetList(list);
  EXPECT_STREQ(phone, "(555) 123-4567");
  // For a number the buffer text is converted to the variable's own type: " -42" becomes the
  // integer -42 and " 12.25" the double 12.25.
  EXPECT_EQ(whole, -42);
  EXPECT_DOUBLE_EQ(real, 12.25);
  DeleteGetList(list);
}

TEST_F(EntryTest, ListErrors) {
  GetList* list = CreateGetList(nullptr);
  EXPECT_EQ(ClearGetList(list), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrEmptyList);
  EXPECT_EQ(ClearGetList(nullptr), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);
  EXPECT_EQ(RunGetList(list), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrEmptyList);
  EXPECT_EQ(RunGetList(nullptr), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);
  EXPECT_EQ(RunCurrentGetList(), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNoCurrentList);

  GetList fake{};
  char text[] = "abc";
  EXPECT_EQ(atgetIn(&fake, -1, 0, 0, text, nullptr, nullptr, nullptr, nullptr, -1, -1), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);

  // Neither a type flag nor a picture: nothing is made and ErrorCode stays.
  screen::SetErrorCode(0);
  double real = 0;
  EXPECT_EQ(atget(list, -1, 0, 0, &real, nullptr, nullptr, nullptr, nullptr, -1, -1, -1, 0, nullptr,
                  nullptr, nullptr),
            -1);
  EXPECT_EQ(screen::ErrorCode(), 0);
  EXPECT_EQ(list->first, nullptr);  // not left half-made in the list

  GetField notField{};
  EXPECT_EQ(EditField(list, &notField), 0);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);
  screen::SetErrorCode(0);
  EXPECT_EQ(ShowField(&notField, 0, 0x07, 0), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);
  screen::SetErrorCode(0);
  EXPECT_EQ(ShowField(nullptr, 0, 0x07, 0), -1);
  EXPECT_EQ(screen::ErrorCode(), kErrNotList);
  DeleteGetList(list);
}

TEST_F(EntryTest, DefaultAttributesComeFromTheFieldsWindow) {
  // The border takes one row and one column, so the interior starts at screen cell (3, 3).
  const screen::WindowId w = screen::OpenSimpleWindow(2, 2, 10, 40, "Fields");
  ASSERT_GT(w, 0);
  const screen::WindowRecord* record = screen::Window(w);
  char text[] = "hello";
  ASSERT_EQ(atgetSimple(1, 1, text, nullptr), 0);
  GetField* field = CurrentGetList()->last;
  EXPECT_EQ(field->window, w);
  EXPECT_EQ(field->normalAttribute, record->fieldAttr);
  EXPECT_EQ(field->editAttribute, record->editAttr);
  // Row 1, column 1 of the interior is screen row 4, column 4.
  EXPECT_EQ(Cells(4, 4, 5), "hello");
  EXPECT_EQ(test::CellAttr(4, 4), record->fieldAttr);

  // The edit attribute comes before the normal one. Explicit values replace those of the window,
  // and a field at rest is drawn in the normal one, here 0x2F.
  ASSERT_EQ(atgetChecked(2, 1, text, nullptr, nullptr, nullptr, nullptr, 0x1E, 0x2F), 0);
  EXPECT_EQ(CurrentGetList()->last->editAttribute, 0x1E);
  EXPECT_EQ(test::CellAttr(5, 4), 0x2F);
}

TEST_F(EntryTest, NoWindowDefaultsAndAtgetHere) {
  char text[] = "abc";
  // atgetHere takes its row and column from the cursor, so this must come first.
  screen::SetCursor(7, 33);
  ASSERT_EQ(atgetHere(text, nullptr), 0);
  GetField* field = CurrentGetList()->last;
  EXPECT_EQ(field->row, 7);
  EXPECT_EQ(field->column, 33);
  // With no window open the field is tied to window 0, and fixed attributes are used in place of a
  // window's.
  EXPECT_EQ(field->window, 0);
  EXPECT_EQ(field->editAttribute, 0x70);
  EXPECT_EQ(field->normalAttribute, 0x07);
  EXPECT_EQ(Cells(7, 33, 3), "abc");
}

TEST_F(EntryTest, AccessLevelsDecideWhatIsDrawnAndEdited) {
  char hidden[] = "secret";
  char readOnly[] = "look";
  GetList* list = CreateGetList(nullptr);
  // Level 11: edit needs 1, see needs 1; the current level is 0.
  ASSERT_EQ(atget(list, -1, 0, 0, hidden, nullptr, nullptr, nullptr, nullptr, -1, -1, -1,
                  TextValue | 11, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(screen::ErrorCode(), kErrNoAccess);
  EXPECT_EQ(Cells(0, 0, 6), "      ");
  // Level 10: may be seen, not edited.
  ASSERT_EQ(atget(list, -1, 1, 0, readOnly, nullptr, nullptr, nullptr, nullptr, -1, -1, -1,
                  TextValue | 10, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(Cells(1, 0, 4), "look");
  EXPECT_FALSE(FieldEditable(list->last));
  EXPECT_TRUE(FieldVisible(list->last));

  EXPECT_EQ(EditField(list, list->first), 0);
  EXPECT_EQ(screen::ErrorCode(), kErrNoAccess);

  // Every changing key beeps in the read-only field; moving is allowed.
  const int before = platform::BeepCount();
  test::Keys("x<Del><BS><Right>y<Enter>");
  EXPECT_EQ(EditField(list, list->last), 13);
  EXPECT_EQ(platform::BeepCount() - before, 4);
  EXPECT_STREQ(list->last->buffer, "look");

  EXPECT_EQ(SetAccessLevel(11), 0);
  EXPECT_TRUE(FieldEditable(list->first));
  SetAccessLevel(0);
  DeleteGetList(list);
}

}  // namespace
}  // namespace entrytest
