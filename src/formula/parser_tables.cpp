// The parser's tables, written state by state as the grammar's LR automaton
// gives them; every token a row does not list takes the row's "other".
#include "formula/parser_tables.h"

#include <initializer_list>

namespace formula {
namespace {

constexpr Action Shift(int state) {
  return {Action::Shift, static_cast<uint8_t>(state)};
}
constexpr Action Reduce(int rule) {
  return {Action::Reduce, static_cast<uint8_t>(rule)};
}
constexpr Action kAccept{Action::Accept, 0};
constexpr Action kError{Action::Error, 0};

struct Move {
  FormulaToken token;
  Action action;
};

struct ActionRows {
  Action rows[kParserStates][kTokenCount];
};

constexpr void Row(ActionRows& t, std::initializer_list<int> states,
                   std::initializer_list<Move> moves, Action other) {
  for (int state : states) {
    for (int token = 0; token < kTokenCount; ++token) t.rows[state][token] = other;
    for (const Move& move : moves) t.rows[state][move.token] = move.action;
  }
}

constexpr ActionRows BuildActions() {
  ActionRows t{};
  // A place where an operand begins.
  Row(t, {0, 9, 12, 13, 14, 15, 16, 20},
      {{kTokNumber, Shift(10)},
       {kTokField, Shift(7)},
       {kTokFunction, Shift(11)},
       {kTokMinus, Shift(5)},
       {kTokOpen, Shift(9)}},
      kError);
  Row(t, {1}, {{kTokEnd, kAccept}, {kTokPlus, Shift(12)}, {kTokMinus, Shift(13)}}, kError);
  Row(t, {2}, {{kTokTimes, Shift(14)}, {kTokDivide, Shift(15)}}, Reduce(3));
  Row(t, {3}, {}, Reduce(6));
  Row(t, {4}, {{kTokPower, Shift(16)}}, Reduce(8));
  // After a sign: an operand, but no second sign.
  Row(t, {5},
      {{kTokNumber, Shift(10)},
       {kTokField, Shift(7)},
       {kTokFunction, Shift(11)},
       {kTokOpen, Shift(9)}},
      kError);
  Row(t, {6}, {}, Reduce(10));
  Row(t, {7}, {{kTokRange, Shift(18)}}, Reduce(13));
  Row(t, {8}, {}, Reduce(12));
  Row(t, {10}, {}, Reduce(15));
  Row(t, {11}, {{kTokOpen, Shift(20)}}, kError);
  Row(t, {17}, {}, Reduce(9));
  Row(t, {18}, {{kTokField, Shift(26)}}, kError);
  Row(t, {19}, {{kTokPlus, Shift(12)}, {kTokMinus, Shift(13)}, {kTokClose, Shift(27)}}, kError);
  Row(t, {21}, {{kTokTimes, Shift(14)}, {kTokDivide, Shift(15)}}, Reduce(1));
  Row(t, {22}, {{kTokTimes, Shift(14)}, {kTokDivide, Shift(15)}}, Reduce(2));
  Row(t, {23}, {}, Reduce(4));
  Row(t, {24}, {}, Reduce(5));
  Row(t, {25}, {}, Reduce(7));
  Row(t, {26}, {}, Reduce(11));
  Row(t, {27}, {}, Reduce(14));
  Row(t, {28}, {{kTokPlus, Shift(12)}, {kTokMinus, Shift(13)}, {kTokClose, Shift(29)}}, kError);
  Row(t, {29}, {}, Reduce(16));
  Row(t, {30}, {}, kError);
  return t;
}

constexpr ActionRows kActionRows = BuildActions();

struct GotoEntry {
  Nonterminal left;
  std::initializer_list<int> from;
  int to;
};

struct GotoRows {
  int8_t to[kParserStates][kNonterminals];
};

constexpr GotoRows BuildGotos() {
  GotoRows t{};
  for (auto& row : t.to) {
    for (auto& cell : row) cell = kErrorState;
  }
  const GotoEntry entries[] = {
      {kSymE, {0}, 1},
      {kSymE, {9}, 19},
      {kSymE, {20}, 28},
      {kSymT, {0, 9, 20}, 2},
      {kSymT, {12}, 21},
      {kSymT, {13}, 22},
      {kSymF, {0, 9, 12, 13, 20}, 3},
      {kSymF, {14}, 23},
      {kSymF, {15}, 24},
      {kSymF, {16}, 25},
      {kSymU, {0, 9, 12, 13, 14, 15, 16, 20}, 4},
      {kSymP, {0, 9, 12, 13, 14, 15, 16, 20}, 6},
      {kSymP, {5}, 17},
      {kSymA, {0, 5, 9, 12, 13, 14, 15, 16, 20}, 8},
  };
  for (const GotoEntry& entry : entries) {
    for (int state : entry.from) t.to[state][entry.left] = static_cast<int8_t>(entry.to);
  }
  return t;
}

constexpr GotoRows kGotoRows = BuildGotos();

}  // namespace

const Rule kRules[17] = {
    {kSymE, 0},  // unused
    {kSymE, 3},  //  1  E -> E + T
    {kSymE, 3},  //  2  E -> E - T
    {kSymE, 1},  //  3  E -> T
    {kSymT, 3},  //  4  T -> T * F
    {kSymT, 3},  //  5  T -> T / F
    {kSymT, 1},  //  6  T -> F
    {kSymF, 3},  //  7  F -> U ^ F
    {kSymF, 1},  //  8  F -> U
    {kSymU, 2},  //  9  U -> - P
    {kSymU, 1},  // 10  U -> P
    {kSymP, 3},  // 11  P -> field : field
    {kSymP, 1},  // 12  P -> A
    {kSymA, 1},  // 13  A -> field
    {kSymA, 3},  // 14  A -> ( E )
    {kSymA, 1},  // 15  A -> number
    {kSymA, 4},  // 16  A -> function ( E )
};

Action ActionFor(int state, FormulaToken token) {
  if (state < 0 || state >= kParserStates || token >= kTokenCount) return kError;
  return kActionRows.rows[state][token];
}

int GotoState(int state, Nonterminal left) {
  if (state < 0 || state >= kParserStates) return kErrorState;
  return kGotoRows.to[state][left];
}

}  // namespace formula
