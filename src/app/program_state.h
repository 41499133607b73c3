// The state of every subsystem the program uses, reset at once: for the
// tests and benchmarks that run the program, or large parts of it, again and
// again in one process.
#pragma once

namespace app {

// Every subsystem back to its state before the program started: screen and
// windows, editors, dialogs, menus and the menu tree, help, prompts, forms,
// the response index, the shell state and the print jobs.
void ResetProgramState();

}  // namespace app
