// The tables of the formula parser: the grammar rules, the action of every
// state for every token, and the goto state after each reduction.
#pragma once

#include <cstdint>

#include "formula/lexer.h"

namespace formula {

constexpr int kParserStates = 31;
constexpr int kErrorState = 30;  // where a goto the table does not list leads

// Grammar symbols: E sum, T product, F power, U signed operand, P operand or
// range, A atom.
enum Nonterminal : uint8_t { kSymE, kSymT, kSymF, kSymU, kSymP, kSymA };
constexpr int kNonterminals = 6;

struct Rule {
  Nonterminal left;
  uint8_t length;  // stack entries the reduction removes
};
// Indexed by rule number 1-16; entry 0 is unused.
extern const Rule kRules[17];

struct Action {
  enum Kind : uint8_t { Error, Shift, Reduce, Accept } kind = Error;
  uint8_t target = 0;  // the state shifted to, or the rule reduced by
};

// What the parser does in `state` with the lookahead `token`.
Action ActionFor(int state, FormulaToken token);

// The state after a reduction to `left` uncovers `state`.
int GotoState(int state, Nonterminal left);

}  // namespace formula
