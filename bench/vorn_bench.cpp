// In-process benchmarks on the headless PC:
//   StartUp     the program from its command line to the first key read (the
//               moment the terminal backend presents the first frame);
//   Key         the work of one key: time, cells written to video memory and
//               cells that changed on the screen;
//   Recalculate every number and formula field brought up to date;
//   PrintAllForms  a form printed for every saved response set of the index.
//
// The inputs come from bench/make-inputs: the directory named by the
// environment variable VORN_BENCH_INPUTS, or a scratch directory written at
// start and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_entry_screen.h"
#include "app/form_commands.h"
#include "bench/session.h"
#include "forms/form_loader.h"
#include "forms/form_template.h"
#include "formula/formula.h"
#include "platform/pc.h"
#include "prompts/prompt_loader.h"
#include "prompts/prompt_record.h"
#include "prompts/recalculate.h"
#include "responses/response_index.h"
#include "screen/window_table.h"
#include "session/answer_fields.h"
#include "session/session_state.h"
#include "session/shell_windows.h"

namespace {

namespace fs = std::filesystem;

std::string gInputs;

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One set of input files.
struct InputSet {
  const char* name;  // the benchmark's label
  const char* directory;
  const char* promptFile;
  const char* formFile;
};

const InputSet kBig = {"big", "big", "BIG.PRO", "BIG.FRM"};
const InputSet kTax = {"tax", "tax", "TAX.PRO", "TAX.FRM"};
const InputSet kRecalc = {"recalc", "recalc", "RECALC.PRO", "RECALC.FRM"};

std::string DirectoryOf(const InputSet& set) {
  return gInputs + "/" + set.directory;
}

// ---------------------------------------------------------------------------
// Start-up and keys: the whole program.
// ---------------------------------------------------------------------------

void StartUp(benchmark::State& state, InputSet set) {
  uint64_t cells = 0;
  for (auto _ : state) {
    bench::SessionRun run;
    std::string error;
    if (!bench::RunSession(DirectoryOf(set), set.promptFile, set.formFile, "<Esc>", false, run,
                           error) ||
        run.marks.empty()) {
      state.SkipWithError(error.empty() ? "no key was read" : error.c_str());
      return;
    }
    state.SetIterationTime(Seconds(run.marks[0].time - run.start));
    cells = run.marks[0].cellsWritten - run.startCells;
  }
  state.counters["cells_written"] = static_cast<double>(cells);
}

// The KeyCode of one key in the key notation.
uint16_t KeyCodeOf(const std::string& notation) {
  std::vector<platform::ScriptItem> items;
  std::string error;
  if (!platform::ParseKeyScript(notation, items, error) || items.size() != 1) return 0;
  return items[0].keyCode;
}

// The work of `key` after `prefix`: from the read of `key` to the read of
// the key after it.
void Key(benchmark::State& state, InputSet set, std::string prefix, std::string key) {
  std::vector<platform::ScriptItem> items;
  std::string error;
  if (!platform::ParseKeyScript(prefix, items, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const size_t at = items.size();
  const uint16_t code = KeyCodeOf(key);
  uint64_t written = 0;
  int changed = 0;
  for (auto _ : state) {
    bench::SessionRun run;
    // The Esc after the key only gives the mark that ends it.
    if (!bench::RunSession(DirectoryOf(set), set.promptFile, set.formFile, prefix + key + "<Esc>",
                           true, run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (run.marks.size() < at + 2 || run.marks[at].key != code) {
      state.SkipWithError("the keys were not read in the order written");
      return;
    }
    const bench::KeyMark& from = run.marks[at];
    const bench::KeyMark& to = run.marks[at + 1];
    state.SetIterationTime(Seconds(to.time - from.time));
    written = to.cellsWritten - from.cellsWritten;
    changed = bench::ChangedCells(from.screen, to.screen);
  }
  state.counters["cells_written"] = static_cast<double>(written);
  state.counters["cells_changed"] = changed;
}

// ---------------------------------------------------------------------------
// Recalculate and PrintAllForms: the calls themselves, on loaded files.
// ---------------------------------------------------------------------------

// The headless PC with the prompt and form file of `set` loaded and, with
// `screen`, the shell's windows and data-entry screen laid out as at start-up.
bool Prepare(const InputSet& set, bool screen, std::string& error) {
  platform::PlatformOptions options;
  options.backend = platform::Backend::Headless;
  if (!platform::StartPlatform(options, error)) return false;
  platform::SetExitThrows(true);
  platform::SetPrinterDestination("");
  bench::ResetProgramState();
  screen::InitScreen(0);
  fs::current_path(DirectoryOf(set));
  session::gSession.promptFileName = set.promptFile;
  session::gSession.formFileName = set.formFile;
  session::gSession.indexFileName = fs::path(set.promptFile).replace_extension(".NDX").string();
  if (platform::Status loaded = prompts::LoadPromptFile(set.promptFile); !loaded) {
    error = loaded.message();
    return false;
  }
  if (!forms::LoadFormFile(set.formFile, error)) return false;
  if (screen) {
    session::OpenShellWindows();
    app::InstallDataEntryHooks();
    session::LayoutDataEntryScreen();
  }
  return true;
}

void Finish() {
  bench::ResetProgramState();
  platform::StopPlatform();
  fs::current_path(gInputs);
}

// Number and formula fields in the table.
int CountKind(prompts::PromptKind kind) {
  int n = 0;
  for (auto& column : prompts::gPrompts.fieldTable) {
    for (prompts::PromptRecord* record : column) n += record && record->kind == kind;
  }
  return n;
}

void Recalculate(benchmark::State& state, InputSet set) {
  std::string error;
  if (!Prepare(set, false, error)) {
    state.SkipWithError(error.c_str());
    Finish();
    return;
  }
  // Every number field gets an answer, so the formulas see real values.
  int n = 0;
  for (auto& column : prompts::gPrompts.fieldTable) {
    for (prompts::PromptRecord* record : column) {
      if (record && record->kind == prompts::kNumber) {
        std::snprintf(record->textValue, sizeof record->textValue, "%-80.2f", 1.25 * ++n + 3);
      }
    }
  }
  const int formulas = CountKind(prompts::kFormula);
  for (auto _ : state) {
    prompts::Recalculate();
  }
  int finite = 0;
  for (auto& column : prompts::gPrompts.fieldTable) {
    for (prompts::PromptRecord* record : column) {
      finite += record && record->kind == prompts::kFormula && std::isfinite(record->numberValue) &&
                record->numberValue != formula::kErrorValue;
    }
  }
  state.counters["formula_fields"] = formulas;
  state.counters["number_fields"] = CountKind(prompts::kNumber);
  state.counters["ordinary_results"] = finite;  // neither the error value nor infinite
  state.counters["formulas_per_s"] =
      benchmark::Counter(formulas, benchmark::Counter::kIsIterationInvariantRate);
  Finish();
}

void PrintAllForms(benchmark::State& state, InputSet set) {
  std::string error;
  if (!Prepare(set, true, error)) {
    state.SkipWithError(error.c_str());
    Finish();
    return;
  }
  const int sets = responses::LoadIndex(session::gSession.indexFileName);
  responses::ReleaseIndex();
  size_t bytes = 0;
  for (auto _ : state) {
    // The in-memory printer keeps every byte; start afresh before it grows
    // large, outside the timed part.
    if (platform::PrinterBytes().size() > (64u << 20)) {
      state.PauseTiming();
      if (!Prepare(set, true, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.ResumeTiming();
    }
    const size_t before = platform::PrinterBytes().size();
    std::vector<platform::ScriptItem> answer;
    // The form's text with the answers.
    if (!platform::ParseKeyScript("n", answer, error)) __builtin_trap();
    platform::SetKeyScript(std::move(answer));
    app::PrintAllForms(nullptr);
    bytes = platform::PrinterBytes().size() - before;
  }
  if (bytes == 0) state.SkipWithError("nothing was printed");
  state.counters["response_sets"] = sets;
  state.counters["template_lines"] = static_cast<double>(forms::gForms.lines.size());
  state.counters["printed_bytes"] = static_cast<double>(bytes);
  state.counters["forms_per_s"] =
      benchmark::Counter(sets, benchmark::Counter::kIsIterationInvariantRate);
  Finish();
}

// ---------------------------------------------------------------------------

bool MakeInputs(std::string& scratch) {
  if (const char* given = std::getenv("VORN_BENCH_INPUTS")) {
    gInputs = fs::absolute(given).string();
    return fs::exists(gInputs + "/big/BIG.PRO");
  }
  char pattern[] = "/tmp/vorn-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  scratch = gInputs = pattern;
  const std::string command =
      "python3 '" VORN_SOURCE_DIR "/bench/make-inputs' '" + gInputs + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

void Register() {
  using benchmark::RegisterBenchmark;
  for (const InputSet& set : {kBig, kTax}) {
    RegisterBenchmark((std::string("StartUp/") + set.name).c_str(), StartUp, set)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  struct KeyCase {
    const char* name;
    const char* prefix;
    const char* key;
    bool bigOnly;
  };
  // A1 is a text field (24 characters in BIG.PRO, 30 in TAX.PRO). The main
  // window shows 17 of BIG.PRO's 255 rows, so its 17th Tab scrolls; a Tab on
  // the last field stays there and only enters the field again.
  const KeyCase cases[] = {
      {"TypedCharacter", "", "x", false},
      {"SecondTypedCharacter", "x", "y", false},
      {"TabToNextField", "", "<Tab>", false},
      {"EnterToNextField", "", "<Enter>", false},
      {"TabThatScrolls",
       "<Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab><Tab>", "<Tab>",
       true},
      {"TabOnLastField", "<C-PgDn>", "<Tab>", false},
      {"OpenMainMenu", "", "/", false},
      {"CloseMainMenu", "/", "<Esc>", false},
  };
  for (const InputSet& set : {kBig, kTax}) {
    for (const KeyCase& c : cases) {
      if (c.bigOnly && std::string(set.name) != "big") continue;
      RegisterBenchmark((std::string("Key/") + set.name + "/" + c.name).c_str(), Key, set,
                        std::string(c.prefix), std::string(c.key))
          ->UseManualTime()
          ->Iterations(200)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  RegisterBenchmark("Recalculate/recalc", Recalculate, kRecalc)->Unit(benchmark::kMillisecond);
  RegisterBenchmark("Recalculate/big", Recalculate, kBig)->Unit(benchmark::kMillisecond);
  RegisterBenchmark("PrintAllForms/big", PrintAllForms, kBig)
      ->MinTime(5.0)
      ->Unit(benchmark::kMillisecond);
  RegisterBenchmark("PrintAllForms/tax", PrintAllForms, kTax)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string scratch;
  if (!MakeInputs(scratch)) {
    std::fprintf(stderr, "vorn_bench: the inputs could not be made (bench/make-inputs)\n");
    return 1;
  }
  const fs::path start = fs::current_path();
  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(start);
  if (!scratch.empty()) {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  return 0;
}
