// The program: the command line, and the dispatch of a start to the
// terminal, a batch command, or the browser's server and its workers.
#pragma once

namespace program {

// Runs the whole program on the command line `argv` and returns the exit
// status for the paths that end before the screen starts (usage errors,
// --help, --version, the batch commands). Once the screen has started the
// program ends through platform::ProcessExit.
int RunProgram(int argc, char** argv);

}  // namespace program
