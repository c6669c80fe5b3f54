/*
 * Tests the parser through Script::parse and the consuming side through local Script objects, so
 * no test touches the process-wide script. Good lines are checked field by field with only_line,
 * and bad ones come from a table that pairs each with a part of its message. The remaining tests
 * load short scripts and follow the cursor by taking, peeking and counting lines, one of them also
 * through the trace events.
 */
#include "platform/window/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/window/codes.h"

namespace dara::window {
namespace {

// A wrong number of lines is recorded as a failure without ending the test, and the default
// ScriptLine avoids calling front() on an empty vector. A line that does not parse throws out of
// here, which also fails the test.
ScriptLine only_line(std::string_view text) {
  auto lines = Script::parse(text);
  EXPECT_EQ(lines.size(), 1u) << text;
  return lines.empty() ? ScriptLine{} : lines.front();
}

TEST(ScriptParse, EveryVerb) {
  auto set = only_line("set ?GLO:DESDE  O'Hara \"x\" ");
  EXPECT_EQ(set.verb, Verb::Set);
  EXPECT_EQ(set.control, "?GLO:DESDE");
  EXPECT_EQ(set.value, " O'Hara \"x\" ");  // the rest of the line after one blank, as typed

  // A set without a value is valid and gives an empty text.
  EXPECT_EQ(only_line("set ?GLO:DESDE").value, "");
  EXPECT_EQ(only_line("accept ?Button2").control, "?Button2");

  auto choose = only_line("choose ?GLO:CLASIFICA Por Fecha");
  EXPECT_EQ(choose.verb, Verb::Choose);
  EXPECT_EQ(choose.value, "Por Fecha");

  EXPECT_EQ(only_line("key Alt+F11").key, KeyAltF11);
  EXPECT_EQ(only_line("key alt+f12").key, KeyAltF12);
  // The codes of the modifiers are added to that of the letter.
  EXPECT_EQ(only_line("key Ctrl+Shift+A").key, KeyCtrl + KeyShift + 'A');
  EXPECT_EQ(only_line("close").verb, Verb::Close);
  // The capital letter shows that verbs are read in any case.
  auto resize = only_line("Resize 900 640");
  EXPECT_EQ(resize.verb, Verb::Resize);
  EXPECT_EQ(resize.width, 900);
  EXPECT_EQ(resize.height, 640);
  EXPECT_TRUE(is_window_verb(Verb::Resize));
  EXPECT_EQ(only_line("answer yes").button, Button::Yes);

  // The third word is the number of copies and all that follows is the printer, including its
  // final "4".
  auto output = only_line("output Impresora /tmp/rep 2 HP LaserJet 4");
  EXPECT_EQ(output.verb, Verb::Output);
  EXPECT_EQ(output.destination, "Impresora");
  EXPECT_EQ(output.base, "/tmp/rep");
  EXPECT_EQ(output.copies, 2);
  EXPECT_EQ(output.printer, "HP LaserJet 4");
  auto bare_output = only_line("output Archivo /tmp/rep");
  // Zero can only mean "not given", since a written 0 is refused, as the table of bad lines
  // checks.
  EXPECT_EQ(bare_output.copies, 0);
  EXPECT_EQ(bare_output.printer, "");

  // A leap day, so the calendar check has to know the year.
  auto calendar = only_line("calendar 2024-02-29");
  EXPECT_EQ(calendar.verb, Verb::Calendar);
  EXPECT_EQ(calendar.date, rt::day_number(2024, 2, 29));

  EXPECT_EQ(only_line("pick 3").count, 3);
  EXPECT_EQ(only_line("cancel").verb, Verb::Cancel);
  // Zero records is accepted, whereas "pick 0" is an error.
  auto progress = only_line("progress cancel after 0");
  EXPECT_EQ(progress.verb, Verb::ProgressCancel);
  EXPECT_EQ(progress.count, 0);
  EXPECT_EQ(only_line("Progress Cancel After 25").count, 25);

  auto exp = only_line("preview export excel");
  EXPECT_EQ(exp.verb, Verb::PreviewExport);
  EXPECT_EQ(exp.format, "EXCEL");
  EXPECT_EQ(only_line("preview print").verb, Verb::PreviewPrint);
  auto png = only_line("preview png /tmp/my pages");
  EXPECT_EQ(png.verb, Verb::PreviewPng);
  EXPECT_EQ(png.folder, "/tmp/my pages");
  EXPECT_EQ(only_line("preview close").verb, Verb::PreviewClose);
}

TEST(ScriptParse, CommentsBlankLinesAndLineNumbers) {
  auto lines = Script::parse("# a comment\r\n\n   \n  set ?A 1\r\n\t# indented comment\naccept ?B\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 4);
  EXPECT_EQ(lines[0].value, "1");  // the CR of a CR LF line end is not part of the value
  // The indentation is skipped for parsing but kept in the source quoted by messages.
  EXPECT_EQ(lines[0].source, "  set ?A 1");
  EXPECT_EQ(lines[1].number, 6);
  EXPECT_TRUE(Script::parse("").empty());
}

TEST(ScriptParse, ValuesAreConvertedToWindows1252) {
  // The literal is split before the last "a" because that letter is a hex digit and would
  // otherwise be read as part of \xED.
  EXPECT_EQ(only_line("set ?GLO:DESDE Compañía").value, "Compa\xF1\xED" "a");
  EXPECT_EQ(only_line("choose ?L Transacción").value, "Transacci\xF3n");
  EXPECT_EQ(only_line("preview png /tmp/año").folder, "/tmp/año");  // a path stays as the system writes it
}

TEST(ScriptParse, BadLinesNameTheirLine) {
  struct Case {
    const char* line;
    const char* reason;  // part of the message
  };
  // Some pairs fail at different steps: "2024-02-30" has the right form but is no real day, while
  // "20240201" fails on its form. "pick 99999999999" overflows an int, and "progress cancel 5" has
  // a number where "after" belongs.
  const Case cases[] = {
      {"frobnicate ?X", "unknown verb \"frobnicate\""},
      {"set GLO:DESDE 1", "control name starting with \"?\""},
      {"set", "control name"},
      {"accept ?A extra", "takes nothing more"},
      {"choose ?A", "needs the item"},
      {"key Alt+F13", "unknown key"},
      {"key Alt+", "unknown key"},
      {"key Alt+Alt+F1", "unknown key"},
      {"answer Maybe", "unknown button"},
      {"output Archivo", "destination and a base name"},
      {"output Archivo /tmp/x two", "number of copies"},
      {"output Archivo /tmp/x 0", "number of copies"},
      {"calendar 2024-02-30", "valid date"},
      {"calendar 20240201", "valid date"},
      {"pick 0", "row to pick"},
      {"resize 900", "the height"},
      {"resize 0 600", "the width"},
      {"resize 900 -1", "the height"},
      {"resize 900 600 2", "takes nothing more"},
      {"pick 99999999999", "row to pick"},
      {"pick", "row to pick"},
      {"cancel now", "takes nothing more"},
      {"progress cancel 5", "progress cancel after N"},
      {"progress cancel after -1", "number of records"},
      {"preview export PDF", "HTML, EXCEL, WORD, ASCII or XML"},
      {"preview png", "needs a folder"},
      {"preview zoom", "export, print, png or close"},
      {"close now", "takes nothing more"},
  };
  for (const auto& c : cases) {
    std::string text = std::string("# first\nset ?A 1\n") + c.line + "\nclose\n";
    try {
      Script::parse(text);
      // Records the failure and goes on, so one run shows every case that fails.
      ADD_FAILURE() << "no error for: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), 3) << c.line;
      std::string what = e.what();
      EXPECT_NE(what.find("script line 3"), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      // The message must stay on one line.
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

TEST(Script, TakesInOrderByVerb) {
  // Events have to be kept from before the first take, and older ones dropped, for the count of
  // two below to hold.
  trace::keep_in_memory(true);
  trace::clear();
  Script s;
  s.load("output Archivo /tmp/x\nanswer Yes\n");
  // A take with the wrong verb must leave the line in place; the peek that follows still finds the
  // output line.
  EXPECT_FALSE(s.take(Verb::Answer));  // not the next line
  ASSERT_TRUE(s.peek());
  EXPECT_EQ(s.peek()->verb, Verb::Output);
  // Throwing consumes nothing either, so the next take succeeds.
  EXPECT_THROW(s.expect_end(), ScriptError);
  EXPECT_TRUE(s.take(Verb::Output));
  EXPECT_EQ(s.remaining(), 1u);
  auto answer = s.take();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->number, 2);
  EXPECT_TRUE(s.at_end());
  EXPECT_FALSE(s.take());
  EXPECT_NO_THROW(s.expect_end());

  auto consumed = trace::events("script");
  // Only consumed lines are traced: the refused take, the peeks and the take at the end add no
  // events.
  ASSERT_EQ(consumed.size(), 2u);
  EXPECT_EQ(consumed[1]["line"], 2);
  EXPECT_EQ(consumed[1]["text"], "answer Yes");
  trace::keep_in_memory(false);
}

TEST(Script, LeftOverLineIsNamed) {
  Script s;
  s.load("close\nset ?NOPE 1\n");
  // Consumes "close", so the line left over is the second one and the error must name it.
  s.take();
  try {
    s.expect_end();
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("set ?NOPE 1"), std::string::npos);
  }
}

TEST(Script, BadLoadKeepsTheOldScript) {
  Script s;
  s.load("close\n");
  EXPECT_THROW(s.load("close\nbogus\n"), ScriptError);
  EXPECT_EQ(s.remaining(), 1u);
  std::istringstream in("pick 2\n");
  s.load_stream(in);
  // A load from a stream replaces the old line instead of adding to it: the next line is now the
  // pick.
  EXPECT_EQ(s.peek()->count, 2);
  // A file that cannot be opened raises the same exception type as a bad line.
  EXPECT_THROW(s.load_file("/nonexistent/script.txt"), ScriptError);
}

}  // namespace
}  // namespace dara::window
