// The export writers: HTML, spreadsheet, word processor (RTF), delimited ASCII and XML.
#include "platform/suite/waf55/export.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "platform/runtime/text.h"

namespace dara::waf55 {

namespace {

// Ties a format to the name used in the options and to the extension of its files.
struct FormatInfo {
  ExportFormat format;
  std::string_view name;
  std::string_view extension;
};

// HTML stands first because info() falls back to the first entry. A new format needs a row here
// and a case in write_export.
constexpr FormatInfo kFormats[] = {
    {ExportFormat::Html, "HTML", ".html"},  {ExportFormat::Excel, "EXCEL", ".xlsx"},
    {ExportFormat::Word, "WORD", ".rtf"},   {ExportFormat::Ascii, "ASCII", ".txt"},
    {ExportFormat::Xml, "XML", ".xml"},
};

// Returns a reference into the constant table, valid for the whole run; a value without a row
// gives the HTML entry, so callers need no null check.
const FormatInfo& info(ExportFormat format) {
  for (const auto& f : kFormats)
    if (f.format == format) return f;
  return kFormats[0];
}

// Rows count from 1, so row 1 is options[0]. Row 0 or a row past the end reads as empty, which
// lets a short list of options mean the defaults.
std::string option(const std::vector<std::string>& options, size_t row) {
  return row >= 1 && row <= options.size() ? rt::clip(options[row - 1]) : std::string();
}

// Keeps empty parts: "1,2," gives "1", "2" and "", and an empty text gives one empty part. Callers
// drop them, as an empty part is neither a column number nor a format name.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t pos = 0;
  // The comparison includes the size so that the part after a final separator is still taken; pos
  // then passes the size and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// A whole number 1..140, or 0.
int column_number(std::string_view text) {
  std::string t = rt::clip(text);
  size_t start = t.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  int n = 0;
  for (size_t i = start; i < t.size(); ++i) {
    // Testing n before the next digit keeps it from overflowing: from 140 it can reach at most
    // 1409, and one more digit returns 0. A sign or an inner blank also returns 0.
    if (t[i] < '0' || t[i] > '9' || n > kExportColumns) return 0;
    n = n * 10 + (t[i] - '0');
  }
  return n >= 1 && n <= kExportColumns ? n : 0;
}

// The width a display picture shows: "@s20" 20, "@n-15.2" 15; 0 when it names none.
int picture_width(std::string_view picture) {
  size_t i = 0;
  while (i < picture.size() && (picture[i] == '@' || std::isalpha(static_cast<unsigned char>(picture[i])) ||
                                picture[i] == '-' || picture[i] == '_'))
    ++i;
  int n = 0;
  // The bound on n stops a long run of digits at four, so the result stays at or below 9999;
  // table_for narrows it further.
  while (i < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i])) && n < 1000)
    n = n * 10 + (picture[i++] - '0');
  return n;
}

// Accepts a name for the root element, which write_xml writes without escaping. Only ASCII
// letters, digits, underscore, hyphen and dot pass, and the first must be a letter or underscore.
// Names beginning with "xml" in any letter case are refused because the XML standard reserves
// them.
bool xml_name(std::string_view name) {
  if (name.empty()) return false;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
  return name.size() < 3 || rt::lower(name.substr(0, 3)) != "xml";
}

// A cell's text as every writer takes it: trailing blanks are only the report's padding.
std::string cell(const ExportRow& row, int column) { return rt::clip(row.get(column)); }

// A byte that must not reach a text document: controls other than tab, line feed and carriage
// return, and the five bytes the code page leaves without a character.
bool unprintable(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F ||
         c == 0x90 || c == 0x9D;
}

// Windows-1252 text escaped for HTML and XML, in UTF-8.
std::string markup(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // Works on single bytes, one per character in this code page, so the escaping has to come
    // before the conversion to UTF-8. The apostrophe goes out as a numeric reference, which HTML
    // and XML both read.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += unprintable(c) ? ' ' : ch;
    }
  }
  return rt::cp1252_to_utf8(out);
}

// Windows-1252 text for an RTF document, which is 7-bit: other bytes are written \'xx.
std::string rtf_text(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // These three are RTF's own syntax; unescaped, a brace in a cell would open or close a group
    // and break the document.
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      // The blank ends the control word and is swallowed by the reader; without it a following
      // letter would be read as part of the word.
      out += "\\tab ";
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c < 0x20 || c == 0x7F) {
      // The carriage return is dropped because the line feed already writes the break, so a CR LF
      // pair gives one line and not two.
      if (c != '\r') out += ' ';
    } else if (c >= 0x80) {
      // Two hex digits, high half first: byte 0xE9 gives 14 and 9, written e9. The document header
      // declares code page 1252, so the reader maps the byte back.
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// One ASCII field: quoted, with its quotes doubled, only when it holds the separator, a quote or a
// line break, as spreadsheet programs read delimited text.
std::string ascii_field(const std::string& text, const std::string& separator) {
  // With ";" as separator, the text a;b is quoted, while a,b goes out as it is. An empty separator
  // is left out of the test because find would match it in every text.
  bool quote = text.find('"') != std::string::npos || text.find('\r') != std::string::npos ||
               text.find('\n') != std::string::npos || (!separator.empty() && text.find(separator) != std::string::npos);
  if (!quote) return text;
  return "\"" + rt::replace_all(text, "\"", "\"\"") + "\"";
}

// A file written under a temporary name beside the target and renamed over it once complete.
class ReplacingFile {
 public:
  // Touches nothing on disk; create() makes the file and commit() puts it in place.
  explicit ReplacingFile(const std::string& target) : target_(target) {}
  // Removes the temporary file unless commit() renamed it, so a writer can simply return on an
  // error and the old target stays as it was.
  ~ReplacingFile() {
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file (with the permissions a new file gets); false with the reason.
  bool create(std::string* error) {
    // Shared by all instances and atomic, so two exports running in one process, even on different
    // threads, get different names; the process id separates processes.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = target_ + ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
      // O_EXCL makes the call fail when the name exists, so another file is not overwritten. That
      // failure tries the next number; any other error ends the loop, since a new name would not
      // cure it.
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        // Only the name is kept, for the descriptor is already closed: the writers open the file
        // again by name.
        temp_ = name;
        return true;
      }
      if (errno != EEXIST) break;
    }
    if (error) *error = "no se pudo crear " + target_ + ": " + std::strerror(errno);
    return false;
  }
  const std::string& temp() const { return temp_; }
  // Call it once the writer has closed the file. Both names are in the same folder, so the rename
  // swaps the target in one step and a reader sees the old file or the complete new one. When it
  // fails, the destructor removes the temporary file.
  bool commit(std::string* error) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      if (error) *error = "no se pudo reemplazar " + target_ + ": " + std::strerror(errno);
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

// A text format written through a stream: `body` writes everything.
bool write_stream(const std::string& path, std::string* error, const std::function<void(std::ostream&)>& body) {
  ReplacingFile file(path);
  if (!file.create(error)) return false;
  std::ofstream out(file.temp(), std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "no se pudo escribir " + path + ": " + std::strerror(errno);
    return false;
  }
  body(out);
  // Output is buffered, so a full disk may show only when the buffer is flushed; checking the
  // stream before this would miss it.
  out.flush();
  if (!out) {
    if (error) *error = "no se pudo escribir " + path + ": " + std::strerror(errno);
    return false;
  }
  out.close();
  // Closing can fail as well, and the target must not be replaced by a file that did not close
  // properly.
  if (out.fail()) {
    if (error) *error = "no se pudo escribir " + path + ": " + std::strerror(errno);
    return false;
  }
  return file.commit(error);
}

void write_html(std::ostream& out, const ExportTable& table, const ExportRows& rows) {
  std::string title = markup(table.title);
  out << "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"";
  // Written without escaping: table_for only sets "es", "en" or nothing here.
  if (!table.language.empty()) out << " lang=\"" << table.language << "\" xml:lang=\"" << table.language << "\"";
  out << ">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << title << "</title>\n"
      << "<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 6px;"
         "text-align:left;white-space:pre-wrap}</style>\n"
      << "</head>\n<body>\n";
  if (!title.empty()) out << "<h1>" << title << "</h1>\n";
  out << "<table>\n";
  if (table.headings) {
    out << "<thead><tr>";
    for (const auto& c : table.columns) out << "<th>" << markup(c.heading) << "</th>";
    out << "</tr></thead>\n";
  }
  out << "<tbody>\n";
  std::string line;
  // Rows go out one by one as they are read, so the size of the export does not decide the memory
  // used for its text.
  for (const auto& row : rows) {
    line = "<tr>";
    for (const auto& c : table.columns) line += "<td>" + markup(cell(row, c.number)) + "</td>";
    line += "</tr>\n";
    out << line;
  }
  out << "</tbody>\n</table>\n</body>\n</html>\n";
}

// Describes the columns once, then gives each row's cells under tags made from the column number,
// so column 7 is C7 in both places. The root name goes out unescaped and must be a valid XML name,
// which table_for checks with xml_name.
void write_xml(std::ostream& out, const ExportTable& table, const ExportRows& rows) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << table.root << " title=\"" << markup(table.title)
      << "\">\n<COLUMNS>\n";
  for (const auto& c : table.columns)
    out << "<COLUMN id=\"" << c.number << "\" name=\"" << markup(c.heading) << "\" width=\"" << c.width << "\"/>\n";
  out << "</COLUMNS>\n";
  std::string line;
  for (const auto& row : rows) {
    line = "<ROW>";
    for (const auto& c : table.columns) {
      // Headings may hold blanks or accents or repeat, so they are kept in the COLUMNS block and
      // not used as tags.
      std::string tag = "C" + std::to_string(c.number);
      std::string text = cell(row, c.number);
      line += text.empty() ? "<" + tag + "/>" : "<" + tag + ">" + markup(text) + "</" + tag + ">";
    }
    line += "</ROW>\n";
    out << line;
  }
  out << "</" << table.root << ">\n";
}

// Writes the text in the report's own code page, with no conversion to UTF-8.
void write_ascii(std::ostream& out, const ExportTable& table, const ExportRows& rows) {
  // Headings and data share this routine, so separators, quoting and line ends cannot drift apart
  // between them.
  auto write_line = [&](const std::function<std::string(const ExportTableColumn&)>& field) {
    std::string line;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i) line += table.separator;
      line += ascii_field(field(table.columns[i]), table.separator);
    }
    line += "\r\n";
    out << line;
  };
  if (table.headings) write_line([](const ExportTableColumn& c) { return c.heading; });
  for (const auto& row : rows) write_line([&](const ExportTableColumn& c) { return cell(row, c.number); });
}

// Sizes the columns first, since the page's orientation and every row definition depend on them,
// then writes header, title, headings and rows. Measures are in twips, 1440 to the inch.
void write_rtf(std::ostream& out, const ExportTable& table, const ExportRows& rows) {
  // Letter paper with half-inch margins; a table wider than a portrait page turns the page, and
  // one wider still is narrowed to fit.
  constexpr int kTwipsPerCharacter = 100, kMinimumCell = 400, kPortraitWidth = 10800, kLandscapeWidth = 14400;
  std::vector<int> widths;
  long total = 0;
  for (const auto& c : table.columns) {
    // Ten columns of 12 characters take 1200 each, 12000 in all: over 10800, so the page turns,
    // and under 14400, so nothing is narrowed.
    widths.push_back(std::max(kMinimumCell, c.width * kTwipsPerCharacter));
    total += widths.back();
  }
  bool landscape = total > kPortraitWidth;
  long usable = landscape ? kLandscapeWidth : kPortraitWidth;
  // Shrinks all columns in proportion: fifteen of 1200 total 18000, so each becomes 1200 * 14400 /
  // 18000 = 960. This may go below the minimum cell, but not below 1.
  if (total > usable)
    for (auto& w : widths) w = static_cast<int>(std::max<long>(1, w * usable / total));
  std::string row_definition = "\\trowd\\trgaph57\\trleft0";
  // Marks the heading row as one the word processor repeats on each page.
  std::string header_definition = row_definition + "\\trhdr";
  std::string cells;
  long right = 0;
  for (int w : widths) {
    // RTF places a cell by its right edge, not its width, so the widths are summed: 1200, 2400 and
    // so on.
    right += w;
    cells += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
             std::to_string(right);
  }
  // The paper sizes less the two 720 margins give the usable widths above: 12240 leaves 10800 and
  // 15840 leaves 14400. Change them together.
  out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
      << "{\\info{\\title " << rtf_text(table.title) << "}}\n"
      << (landscape ? "\\paperw15840\\paperh12240\\landscape" : "\\paperw12240\\paperh15840")
      << "\\margl720\\margr720\\margt720\\margb720\n\\f0\\fs18\n";
  if (!table.title.empty()) out << "{\\pard\\sa120\\b\\fs24 " << rtf_text(table.title) << "\\par}\n";
  if (table.headings) {
    std::string line = header_definition + cells + "\n";
    for (const auto& c : table.columns) line += "\\pard\\intbl\\ql{\\b " + rtf_text(c.heading) + "}\\cell\n";
    out << line << "\\row\n";
  }
  std::string line;
  for (const auto& row : rows) {
    // Each RTF row carries its own definition, so the cell edges are repeated for every one.
    line = row_definition + cells + "\n";
    for (const auto& c : table.columns) line += "\\pard\\intbl\\ql " + rtf_text(cell(row, c.number)) + "\\cell\n";
    line += "\\row\n";
    out << line;
  }
  out << "\\pard\\par\n}\n";
}

// A sheet's name: the title without the characters sheet names may not hold, cut to the 31
// characters a name has; sheets after the first add their number.
std::string sheet_name(const std::string& title, int sheet) {
  // The number also keeps the names apart, as a workbook refuses two sheets with the same name.
  std::string suffix = sheet > 1 ? " (" + std::to_string(sheet) + ")" : "";
  std::string name;
  // strchr also finds the string's terminator, so a zero byte in the title becomes an underscore
  // too.
  for (char c : title) name += std::strchr("[]:*?/\\'", c) || unprintable(static_cast<unsigned char>(c)) ? '_' : c;
  if (name.empty()) name = "Hoja";
  // The suffix is taken off the limit first: " (2)" has 4 characters, which leaves 27 for the
  // title. The cut is made before the conversion, while one byte is one character; afterwards it
  // could split an accented letter.
  name = rt::clip(name.substr(0, 31 - suffix.size())) + suffix;
  return rt::cp1252_to_utf8(name);
}

// Cell text for the spreadsheet: UTF-8 without the bytes no document may hold.
std::string sheet_text(std::string_view text) {
  std::string clean(text);
  for (auto& c : clean)
    if (unprintable(static_cast<unsigned char>(c))) c = ' ';
  return rt::cp1252_to_utf8(clean);
}

}  // namespace

// Matches the whole name in any letter case; an unknown or empty name gives no format.
std::optional<ExportFormat> export_format_named(std::string_view name) {
  for (const auto& f : kFormats)
    if (rt::equal_nocase(f.name, name)) return f.format;
  return std::nullopt;
}

std::string_view export_format_name(ExportFormat format) { return info(format).name; }
std::string_view export_extension(ExportFormat format) { return info(format).extension; }

std::vector<ExportFormat> offered_formats(const std::vector<std::string>& options) {
  std::vector<ExportFormat> formats;
  // Row 8 holds names separated by bars. Unknown names are skipped and a repeated one keeps its
  // first place: "HTML|excel|html" gives HTML and Excel. The result may be empty.
  for (const auto& part : split(option(options, 8), '|')) {
    auto f = export_format_named(rt::clip(part));
    if (f && std::find(formats.begin(), formats.end(), *f) == formats.end()) formats.push_back(*f);
  }
  return formats;
}

namespace {

// `highest` is the highest column any row holds, 0 when none holds one.
ExportTable table_for(const std::vector<ExportColumn>& qhl, int highest, const std::vector<std::string>& options,
                      std::string_view title) {
  ExportTable table;
  table.title = rt::clip(title);
  // The columns come from the first source that yields any: row 1 of the options, then the ids of
  // qhl, then every number up to the highest used.
  std::vector<int> numbers;
  // The order written is the order exported, and repeats are kept: "3,x,1" gives columns 3 and 1.
  for (const auto& part : split(option(options, 1), ','))
    if (int n = column_number(part)) numbers.push_back(n);
  if (numbers.empty())
    for (const auto& c : qhl)
      if (c.id >= 1 && c.id <= kExportColumns) numbers.push_back(c.id);
  // At least one column, so that the writers have a table to lay out even without rows.
  if (numbers.empty())
    for (int n = 1; n <= std::max(highest, 1); ++n) numbers.push_back(n);
  for (int n : numbers) {
    // The heading and width a column keeps when qhl does not describe it, such as "C7" and 12.
    ExportTableColumn column{n, "C" + std::to_string(n), 12};
    for (const auto& c : qhl)
      if (c.id == n) {
        column.heading = rt::clip(c.nombre);
        // A picture that names no width gives 0 and leaves the 12 in place.
        if (int w = picture_width(rt::clip(c.pict))) column.width = w;
        break;
      }
    // Makes room for the heading and one character more: a heading of 20 over "@s10" gives 21. The
    // limits then hold extremes, so "@s200" gives 60.
    column.width = std::clamp(std::max<int>(column.width, static_cast<int>(column.heading.size()) + 1), 4, 60);
    table.columns.push_back(std::move(column));
  }
  // Options come without trailing blanks, so a separator of blanks counts as none and the table
  // keeps its default.
  if (std::string separator = option(options, 2); !separator.empty()) table.separator = separator;
  table.headings = option(options, 5) == "1";
  std::string language = rt::upper(option(options, 3));
  table.language = language == "SPANISH" ? "es" : language == "ENGLISH" ? "en" : "";
  // A name XML would not take is ignored and the default root stays.
  if (std::string root = option(options, 9); xml_name(root)) table.root = root;
  return table;
}

}  // namespace

// The rows know their highest column, so that the table costs no pass over a spilled file.
ExportTable export_table(const std::vector<ExportColumn>& qhl, const ExportRows& qdat,
                         const std::vector<std::string>& options, std::string_view title) {
  return table_for(qhl, qdat.highest_column(), options, title);
}

ExportTable export_table(const std::vector<ExportColumn>& qhl, const std::vector<ExportRow>& qdat,
                         const std::vector<std::string>& options, std::string_view title) {
  int highest = 0;
  // Looking only at the last cell relies on a row keeping its cells in ascending column order.
  for (const auto& row : qdat)
    if (!row.cells().empty()) highest = std::max<int>(highest, row.cells().back().first);
  return table_for(qhl, highest, options, title);
}

// Writes the workbook under a temporary name and moves it into place only when every cell and the
// closing succeeded. Rows beyond what a sheet takes go on to further sheets, each with its own
// headings and widths. The first error is kept in `failure`, which stops the writing but not the
// closing.
bool write_xlsx(const ExportTable& table, const ExportRows& rows, const std::string& path,
                std::string* error, uint32_t sheet_rows) {
  ReplacingFile file(path);
  if (!file.create(error)) return false;
  // Constant memory: each row goes to disk as soon as the next begins.
  lxw_workbook_options options{};
  // In this mode a row already left cannot be written again, so cells must go in row by row, as
  // the loops below do.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.temp().c_str(), &options);
  if (!book) {
    if (error) *error = "no se pudo escribir " + path;
    return false;
  }
  std::string title = rt::cp1252_to_utf8(table.title);
  lxw_doc_properties properties{};
  properties.title = title.data();
  workbook_set_properties(book, &properties);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  // Data cells are texts, so that codes such as "01" stay as they were printed.
  lxw_format* text = workbook_add_format(book);
  format_set_num_format(text, "@");

  lxw_error failure = LXW_NO_ERROR;
  // The heading row uses one of the sheet's rows. With sheet_rows at 2, five data rows make sheets
  // of 2, 2 and 1; the lower bound of 1 lets every sheet take a row.
  uint32_t data_rows = std::max<uint32_t>(1, std::min(sheet_rows, kSheetRows - (table.headings ? 1 : 0)));
  lxw_worksheet* sheet = nullptr;
  int sheets = 0;
  lxw_row_t row_number = 0;
  auto new_sheet = [&] {
    sheet = workbook_add_worksheet(book, sheet_name(table.title, ++sheets).c_str());
    if (!sheet) {
      // The library returns only a null here, so a code is set to stop the loop and give the final
      // message a reason.
      failure = LXW_ERROR_SHEETNAME_ALREADY_USED;
      return;
    }
    row_number = 0;
    for (size_t i = 0; i < table.columns.size(); ++i)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), table.columns[i].width, text);
    if (table.headings) {
      for (size_t i = 0; i < table.columns.size() && !failure; ++i)
        failure = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), sheet_text(table.columns[i].heading).c_str(), bold);
      worksheet_freeze_panes(sheet, 1, 0);
      row_number = 1;
    }
  };
  // Opened before the loop, so a table without rows still gives a workbook with one sheet.
  new_sheet();
  uint32_t on_sheet = 0;
  for (const auto& row : rows) {
    if (failure) break;
    // Tested before writing a row, not after, so data that exactly fills a sheet does not leave an
    // empty one behind it.
    if (on_sheet == data_rows) {
      new_sheet();
      on_sheet = 0;
      if (failure) break;
    }
    for (size_t i = 0; i < table.columns.size() && !failure; ++i) {
      std::string value = cell(row, table.columns[i].number);
      // The cell's place is the position in the chosen columns, not the report's number: columns 3
      // and 1 land in A and B.
      auto col = static_cast<lxw_col_t>(i);
      // An empty cell is written as a formatted blank, so that a blank row is still a row.
      failure = value.empty() ? worksheet_write_blank(sheet, row_number, col, text)
                              : worksheet_write_string(sheet, row_number, col, sheet_text(value).c_str(), text);
    }
    ++row_number;
    ++on_sheet;
  }
  // Runs even after a failure, because closing also frees the workbook and its sheets. An earlier
  // error takes precedence over one from closing.
  lxw_error closed = workbook_close(book);
  if (!failure) failure = closed;
  if (failure) {
    if (error) *error = "no se pudo escribir " + path + ": " + lxw_strerror(failure);
    return false;
  }
  return file.commit(error);
}

// Picks the writer for the format. Each one goes through ReplacingFile, so on false the file at
// `path` is as it was before the call.
bool write_export(ExportFormat format, const ExportTable& table, const ExportRows& rows,
                  const std::string& path, std::string* error) {
  switch (format) {
    case ExportFormat::Html:
      return write_stream(path, error, [&](std::ostream& out) { write_html(out, table, rows); });
    case ExportFormat::Excel:
      return write_xlsx(table, rows, path, error);
    case ExportFormat::Word:
      return write_stream(path, error, [&](std::ostream& out) { write_rtf(out, table, rows); });
    case ExportFormat::Ascii:
      return write_stream(path, error, [&](std::ostream& out) { write_ascii(out, table, rows); });
    case ExportFormat::Xml:
      return write_stream(path, error, [&](std::ostream& out) { write_xml(out, table, rows); });
  }
  // Reached only by a value outside the enumeration; nothing has been written then.
  return false;
}

}  // namespace dara::waf55
