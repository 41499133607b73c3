// Print all in parts (see print_in_parts.h).
//
// A worker sends the forms of its part one after another, then an index of
// records, each a tag and a length (with its text, but for a form): the
// carried answers it started its part with, a form or a report for each set
// in order (a set passed over in silence has none), the carried answers it
// ended with; then the length of the index.
#include "session/print_in_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/worker_processes.h"
#include "session/carried_answers.h"
#include "session/print_answers.h"
#include "session/print_job.h"

namespace session {
namespace {

enum Tag : char { kStart = 'S', kForm = 'F', kReport = 'R', kEnd = 'E' };

struct Record {
  Tag tag;
  uint64_t length;
  std::string_view text;  // empty for a form
};

void AppendLength(std::string& out, uint64_t length) {
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
}

void AppendRecord(std::string& index, Tag tag, std::string_view text) {
  index += tag;
  AppendLength(index, text.size());
  index.append(text);
}

// The records of an index; false when it is not whole or does not account
// for exactly `formBytes` bytes of forms.
bool ReadIndex(std::string_view index, uint64_t formBytes, std::vector<Record>& records) {
  records.clear();
  uint64_t forms = 0;
  while (!index.empty()) {
    uint64_t length = 0;
    if (index.size() < 1 + sizeof length) return false;
    const Tag tag = static_cast<Tag>(index[0]);
    std::memcpy(&length, index.data() + 1, sizeof length);
    index.remove_prefix(1 + sizeof length);
    std::string_view text;
    if (tag == kForm) {
      forms += length;
    } else {
      if (length > index.size()) return false;
      text = index.substr(0, length);
      index.remove_prefix(length);
    }
    records.push_back({tag, length, text});
  }
  if (forms != formBytes || records.size() < 2 || records.front().tag != kStart ||
      records.back().tag != kEnd) {
    return false;
  }
  for (size_t i = 1; i + 1 < records.size(); ++i) {
    if (records[i].tag != kForm && records[i].tag != kReport) return false;
  }
  return true;
}

// What one print command prints: the sets, how their files were looked at,
// the form, and where the sets that cannot be read are told.
struct Job {
  const std::vector<responses::IndexEntry>& entries;
  SetFiles files;
  EmptySets empty;
  const forms::PrinterForm& form;
  const std::function<void(const std::string&)>& report;
};

// What is told of the entry k that TakeAnswerSet did not take: its problem,
// or for a file read as nothing (a checked entry: nothing else reads so)
// what EmptySets asks; "" for nothing.
std::string Untaken(const Job& job, size_t k, const std::string& problem) {
  if (!problem.empty() || job.empty == EmptySets::Silent || job.files != SetFiles::Checked)
    return problem;
  return EmptySetText(job.entries[k]);
}

// The sets [first, end) as one loop prints them.
void PrintHere(const Job& job, size_t first, size_t end) {
  for (size_t k = first; k < end; ++k) {
    std::string problem;
    if (TakeAnswerSet(job.entries[k], problem, job.files)) {
      PrintForm(job.form);
    } else if (!(problem = Untaken(job, k, problem)).empty()) {
      job.report(problem);
    }
  }
}

// A worker's part: the sets before it read, then its own.
void MakePart(const Job& job, size_t first, size_t end, platform::WorkerOutput& out) {
  std::string problem;
  for (size_t k = first - std::min(first, kSetsBeforePart); k < first; ++k) {
    TakeAnswerSet(job.entries[k], problem, job.files);
  }
  std::string index;
  AppendRecord(index, kStart, CarriedAnswers());
  for (size_t k = first; k < end; ++k) {
    if (TakeAnswerSet(job.entries[k], problem, job.files)) {
      const size_t before = out.bytes.size();
      job.form.AppendTo(out.bytes);
      index += kForm;
      AppendLength(index, out.bytes.size() - before);
      out.Pass();
    } else if (!(problem = Untaken(job, k, problem)).empty()) {
      AppendRecord(index, kReport, problem);
    }
  }
  AppendRecord(index, kEnd, CarriedAnswers());
  out.bytes += index;
  AppendLength(out.bytes, index.size());
}

// A worker's bytes taken apart: its forms and its index. False when they
// are not whole.
bool ReadPart(std::string_view bytes, std::string_view& forms, std::vector<Record>& records) {
  uint64_t indexLength = 0;
  if (bytes.size() < sizeof indexLength) return false;
  bytes.remove_suffix(sizeof indexLength);
  std::memcpy(&indexLength, bytes.data() + bytes.size(), sizeof indexLength);
  if (indexLength > bytes.size()) return false;
  forms = bytes.substr(0, bytes.size() - indexLength);
  return ReadIndex(bytes.substr(forms.size()), forms.size(), records);
}

// Sends the forms to the job and the reports to `report`, in their order;
// the forms between two reports in one piece.
void SendPart(std::string_view forms, const std::vector<Record>& records,
              const std::function<void(const std::string&)>& report) {
  size_t length = 0;  // of the forms not yet sent
  for (size_t i = 1; i + 1 < records.size(); ++i) {
    if (records[i].tag == kForm) {
      length += records[i].length;
      continue;
    }
    WritePrintJob(forms.substr(0, length));
    forms.remove_prefix(length);
    length = 0;
    report(std::string(records[i].text));
  }
  WritePrintJob(forms);
}

// Prints the sets [first, end) in `parts` parts, each in a worker, from
// what the sets before them left; then the program holds what they leave.
void PrintRound(const Job& job, size_t first, size_t end, size_t parts, PartsPrinted& done) {
  auto partStart = [&](size_t part) { return first + (end - first) * part / parts; };
  std::string carried = CarriedAnswers();  // what the parts so far left
  platform::WorkerProcesses workers(static_cast<int>(parts),
                                    [&](int worker, platform::WorkerOutput& out) {
                                      const size_t part = static_cast<size_t>(worker);
                                      MakePart(job, partStart(part), partStart(part + 1), out);
                                    });
  std::string_view bytes;
  std::string_view forms;
  std::vector<Record> records;
  for (size_t part = 0; part < parts; ++part) {
    if (workers.Take(static_cast<int>(part), bytes) && ReadPart(bytes, forms, records) &&
        records.front().text == carried) {
      SendPart(forms, records, job.report);
      carried = records.back().text;
      ++done.byWorkers;
      continue;
    }
    RestoreCarriedAnswers(carried);
    PrintHere(job, partStart(part), partStart(part + 1));
    carried = CarriedAnswers();
    ++done.redone;
  }
  RestoreCarriedAnswers(carried);
}

}  // namespace

int PrintParts(size_t sets) {
  const size_t bySets = sets / kLeastSetsInPart;
  const size_t byProcessors = static_cast<size_t>(platform::ProcessorsAvailable());
  return static_cast<int>(
      std::max<size_t>(1, std::min({bySets, byProcessors, static_cast<size_t>(kMostParts)})));
}

PartsPrinted PrintSetsInParts(const std::vector<responses::IndexEntry>& entries,
                              const forms::PrinterForm& form, int parts, SetFiles files,
                              const std::function<void(const std::string&)>& report,
                              size_t mostPartBytes, EmptySets empty) {
  const Job job{entries, files, empty, form, report};
  PartsPrinted done;
  const size_t count = static_cast<size_t>(std::max(parts, 1));
  // The forms of a round are all held until sent: a round is as many sets
  // as keep a part's forms within mostPartBytes.
  const size_t mostInPart =
      std::max<size_t>(kLeastSetsInPart, mostPartBytes / std::max<size_t>(1, form.Size()));
  for (size_t first = 0; first < entries.size();) {
    const size_t end = first + std::min(entries.size() - first, mostInPart * count);
    const size_t roundParts = std::min(count, (end - first) / kLeastSetsInPart);
    if (roundParts <= 1) {
      PrintHere(job, first, end);
    } else {
      PrintRound(job, first, end, roundParts, done);
    }
    first = end;
  }
  return done;
}

}  // namespace session
