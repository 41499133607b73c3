// Writing the answer table (see answer_table.h), a row at a time. The JSON
// is laid out as a two-space indented dump of the same objects would be.
#include "transfer/answer_table.h"

#include <algorithm>
#include <cstdio>

#include "transfer/csv.h"
#include "transfer/formula_cells.h"
#include "transfer/spreadsheet_values.h"

namespace transfer {
namespace {

// A JSON string; the texts are UTF-8 already (converted from the code page).
void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  // Start of the run not yet copied. Plain characters are appended a run at a time: for a"b, the
  // quote at 1 copies a, sets this to 2 and adds the escape, and the append after the loop copies
  // b.
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because the bytes of a multi-byte UTF-8 character are 0x80 or more; as negative
    // chars they would pass for control characters below 0x20.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(from, i - from));
    from = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
      }
    }
  }
  out.append(text.substr(from));
  out += '"';
}

void AppendMember(std::string& out, const char* indent, const char* key, std::string_view value,
                  bool last = false) {
  out += indent;
  out += '"';
  out += key;
  out += "\": ";
  AppendJsonString(out, value);
  out += last ? "\n" : ",\n";
}

}  // namespace

// Only a reference to `columns` is kept, so the caller's vector must outlive the writer and stay
// unchanged: numeric_ is worked out here once and matched to it by index.
AnswerTableWriter::AnswerTableWriter(Format format, const std::vector<FieldColumn>& columns,
                                     bool guardFormulas, HeaderRows header)
    : format_(format), columns_(columns), guard_(guardFormulas), header_(header) {
  for (const FieldColumn& c : columns)
    numeric_.push_back(c.kind == "number" || c.kind == "formula");
}

void AnswerTableWriter::Cell(std::string& out, std::string_view cell) {
  // Guarded cells are rare: only they are copied.
  if (guard_ && NeedsFormulaGuard(cell)) {
    // The guard is added before the CSV encoding, so that it becomes part of the cell's own text.
    AppendCsvField(out, GuardFormulaCell(cell));
  } else {
    AppendCsvField(out, cell);
  }
}

void AnswerTableWriter::Begin(std::string& out) {
  // The opening bracket is left to the first Row, which lets End write a bare [] when there were
  // no rows.
  if (format_ == Format::Json) return;
  // The first pass writes the field names, the second the labels. HeaderRows::Names skips the
  // second, Labels skips the first, and Both skips neither, which gives two header lines.
  for (const bool labels : {false, true}) {
    if (labels ? header_ == HeaderRows::Names : header_ == HeaderRows::Labels) continue;
    out += "name,title,date,time";
    for (const FieldColumn& c : columns_) {
      out += ',';
      Cell(out, labels ? c.label : c.field);
    }
    out += "\r\n";
  }
}

void AnswerTableWriter::Row(std::string& out, const AnswerRow& row) {
  if (format_ == Format::Csv) {
    Cell(out, row.name);
    for (const std::string* cell : {&row.title, &row.date, &row.time}) {
      out += ',';
      Cell(out, *cell);
    }
    // Values are written as they come, without padding or cutting to the columns, so a row lines
    // up with the header only when it holds one value per column.
    for (const std::string& value : row.values) {
      out += ',';
      Cell(out, value);
    }
    out += "\r\n";
    return;
  }
  // The separator goes before an object, not after it, since a row cannot know whether another
  // follows. first_ is not set back, so one writer makes one table.
  out += first_ ? "[\n  {\n" : ",\n  {\n";
  first_ = false;
  AppendMember(out, "    ", "name", row.name);
  AppendMember(out, "    ", "title", row.title);
  AppendMember(out, "    ", "date", row.date);
  AppendMember(out, "    ", "time", row.time);
  // A row with fewer values than columns gives fewer field objects, and surplus values are
  // dropped, so neither vector is read past its end.
  const size_t count = std::min(columns_.size(), row.values.size());
  if (count == 0) {
    out += "    \"fields\": []\n  }";
    return;
  }
  out += "    \"fields\": [\n";
  for (size_t i = 0; i < count; ++i) {
    const FieldColumn& c = columns_[i];
    const std::string& value = row.values[i];
    out += "      {\n";
    AppendMember(out, "        ", "field", c.field);
    AppendMember(out, "        ", "label", c.label);
    AppendMember(out, "        ", "kind", c.kind);
    // The number goes out unquoted, so only text that passes IsJsonNumber may be used; otherwise
    // the value is null and "text" still holds what was there.
    if (numeric_[i]) {
      out += "        \"value\": ";
      out += IsJsonNumber(value) ? std::string_view(value) : std::string_view("null");
      out += ",\n";
      AppendMember(out, "        ", "text", value, true);
    } else {
      AppendMember(out, "        ", "value", value, true);
    }
    out += i + 1 < count ? "      },\n" : "      }\n";
  }
  out += "    ]\n  }";
}

void AnswerTableWriter::End(std::string& out) {
  // Row leaves its object without a line end, so the closing bracket brings its own; first_ still
  // being true means no row was written.
  if (format_ == Format::Json) out += first_ ? "[]\n" : "\n]\n";
}

std::string AnswerTableCsv(const std::vector<FieldColumn>& columns,
                           const std::vector<AnswerRow>& rows, bool guardFormulas,
                           HeaderRows header) {
  std::string text;
  AnswerTableWriter writer(AnswerTableWriter::Format::Csv, columns, guardFormulas, header);
  writer.Begin(text);
  for (const AnswerRow& row : rows) writer.Row(text, row);
  writer.End(text);
  return text;
}

std::string AnswerTableJson(const std::vector<FieldColumn>& columns,
                            const std::vector<AnswerRow>& rows) {
  std::string text;
  // The guard is off because only CSV output goes through Cell, where it is applied.
  AnswerTableWriter writer(AnswerTableWriter::Format::Json, columns, false);
  writer.Begin(text);
  for (const AnswerRow& row : rows) writer.Row(text, row);
  writer.End(text);
  return text;
}

}  // namespace transfer
