// Random formulas for the tests that compare compiled formulas with the
// parser's own evaluation: mostly valid ones, built from the grammar with
// every operator, function, kind of number and range, in either case and
// with blanks; some nested past the parser's stack; some with one
// character changed, to reach the invalid paths. The same seed gives the
// same formulas.
#pragma once

#include <cfloat>
#include <cstdint>
#include <random>
#include <string>

namespace test {

// Next builds a formula as text by recursion: Expression joins smaller expressions with operators,
// and Operand supplies the leaves or goes back to Expression inside brackets and function calls.
// Every choice draws from the one random_, so FieldValue and direct calls to Below or Chance also
// shift the formulas that follow; a test that is to repeat a run must make the same calls in the
// same order.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(uint64_t seed) : random_(seed) {}

  std::string Next() {
    // Starts with a depth of 0 to 3, so binary operators nest at most three levels along one path
    // unless a negative depth has already ended them.
    std::string text = Expression(Below(4));
    if (Chance(8)) {
      // Gives 14 to 19 pairs, added to whatever brackets the expression already has.
      const int pairs = 14 + Below(6);  // around the parser's limit
      text = std::string(static_cast<size_t>(pairs), '(') + text +
             std::string(static_cast<size_t>(pairs), ')');
    }
    // Comes last, so the changed character can also hit the added brackets and leave them
    // unbalanced.
    if (Chance(10)) Garble(text);
    return text;
  }

  // A value for a field, from those that reach the edge of every rule:
  // zeros of both signs, the error value, the smallest and largest doubles.
  double FieldValue() {
    // 9.007199254740993e15 is 2^53 + 1, which a double cannot hold exactly, so it is stored as a
    // neighbouring value. The exponential of 709 is still finite, and that of -745 is just above
    // zero.
    static const double kValues[] = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     2.0,
                                     3.0,
                                     10.0,
                                     -2.5,
                                     1e-300,
                                     -1e-300,
                                     4.9e-324,
                                     DBL_MIN,
                                     1e300,
                                     -1e300,
                                     DBL_MAX,
                                     -DBL_MAX,
                                     1e15,
                                     1e16,
                                     9.007199254740993e15,
                                     3.141592653589793,
                                     1e-5,
                                     100.0,
                                     709.0,
                                     -745.0,
                                     0.1,
                                     123456.789,
                                     -0.999999,
                                     1e308,
                                     7.0};
    return kValues[Below(sizeof kValues / sizeof kValues[0])];
  }

  // n must be greater than 0, since it is a divisor; the result runs from 0 to n - 1.
  int Below(size_t n) { return static_cast<int>(random_() % n); }
  bool Chance(int oneIn) { return Below(static_cast<size_t>(oneIn)) == 0; }

 private:
  std::string Expression(int depth) {
    // The depth bounds only the binary operators. At 0 or below an operand is always taken, though
    // it may still open brackets, a minus or a function with a negative depth; those chains end by
    // chance, as seven of Operand's ten outcomes go no deeper.
    if (depth <= 0 || Chance(3)) return Operand(depth);
    static const char* kOperators[] = {"+", "-", "*", "/", "^"};
    // No brackets are put around the two sides, so the parser's precedence and grouping decide
    // what a text such as A1-2^B3 means. The 5 must match the number of operators.
    return Expression(depth - 1) + Blank() + kOperators[Below(5)] + Blank() + Expression(depth - 1);
  }

  std::string Operand(int depth) {
    // Out of ten outcomes, numbers have two, fields four, and each other kind one.
    switch (Below(10)) {
      case 0:
        return "(" + Expression(depth - 1) + ")";
      case 1:
        return "-" + Operand(depth - 1);
      case 2:
        return Function() + "(" + Blank() + Expression(depth - 1) + Blank() + ")";
      case 3:
      case 4:
        return Number();
      case 5:
        return Range();
      default:
        return Field();
    }
  }

  std::string Number() {
    // The numbers stay text so that their spelling is tested too: a missing digit on either side
    // of the point, signed exponents, and more digits than a double can keep. None has a leading
    // minus; that comes from Operand.
    static const char* kNumbers[] = {"0",
                                     "1",
                                     "2",
                                     "2.5",
                                     ".5",
                                     "5.",
                                     "10",
                                     "1E3",
                                     "1E-3",
                                     "1E+2",
                                     "1E308",
                                     "1E-307",
                                     "2E-308",
                                     "1E300",
                                     "0.1",
                                     "123456789012345678",
                                     "3",
                                     "0.0001",
                                     "709",
                                     "745",
                                     "1E16",
                                     "1E15",
                                     "7",
                                     "4.9E-324",
                                     "1.7976931348623157E308",
                                     "100",
                                     "0.5E1",
                                     "9007199254740993"};
    return kNumbers[Below(sizeof kNumbers / sizeof kNumbers[0])];
  }

  std::string Function() {
    static const char* kNames[] = {"ABS", "ACOS",  "ASIN", "ATAN",  "COSH",  "COS",
                                   "EXP", "LOG10", "LOG",  "POW10", "ROUND", "SINH",
                                   "SIN", "SQRT",  "SQR",  "TANH",  "TAN",   "TRUNC"};
    // The 18 is the length of kNames: a name added without raising it could leave the last one
    // unused, and a larger count would read past the end.
    std::string name = kNames[Below(18)];
    if (Chance(3)) name = Lower(name);
    return name;
  }

  // Mostly the first fields of the first letters, which the tests define.
  std::string Field() {
    const char letter = static_cast<char>('A' + (Chance(4) ? Below(26) : Below(4)));
    // Four times in five the number is 1 to 6, otherwise 1 to 200.
    const int number = Chance(5) ? 1 + Below(200) : 1 + Below(6);
    std::string name = std::string(1, letter) + std::to_string(number);
    if (Chance(4)) name = Lower(name);
    return name;
  }

  // A row or a column in order, now and then one that is neither.
  std::string Range() {
    const int letter = Below(6);
    const int number = Below(8);
    // A length of 0 makes a range of a single field, such as B3:B3.
    const int length = Below(6);
    std::string first = Name(letter, number);
    // Neither a row nor a column: B3 gives B3:C4.
    if (Chance(8)) return first + ":" + Name(letter + 1, number + 1);
    // The extra 1 keeps the range backwards even at length 0; B3 with length 2 gives B6:B3.
    if (Chance(8)) return Name(letter, number + length + 1) + ":" + first;
    return first + ":" +
           (Chance(2) ? Name(letter + length, number) : Name(letter, number + length));
  }

  // Both arguments count from 0, so (1, 2) is B3.
  static std::string Name(int letter, int number) {
    return std::string(1, static_cast<char>('A' + letter)) + std::to_string(number + 1);
  }

  std::string Blank() { return Chance(5) ? " " : ""; }

  static std::string Lower(std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
  }

  void Garble(std::string& text) {
    static const char kCharacters[] = "+-*/^():.E0123456789AZaz ,#\t";
    // The position may be one past the end, where an insertion appends. Erasing or replacing there
    // does nothing, so a garbled formula can come out unchanged.
    const size_t at = static_cast<size_t>(Below(text.size() + 1));
    // The - 1 leaves out the terminating zero of the literal.
    const char c = kCharacters[Below(sizeof kCharacters - 1)];
    switch (Below(3)) {
      case 0:
        text.insert(at, 1, c);
        break;
      case 1:
        if (at < text.size()) text.erase(at, 1);
        break;
      default:
        if (at < text.size()) text[at] = c;
        break;
    }
  }

  std::mt19937_64 random_;
};

}  // namespace test
