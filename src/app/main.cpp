// vornforms: fills in the prompts of a prompt file and merges the answers
// into forms.
#include "app/program.h"

int main(int argc, char** argv) {
  return app::RunProgram(argc, argv);
}
