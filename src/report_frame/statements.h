#pragma once
// The statement service: every pass-through statement a report or window sends, and every row it
// reads of one, goes through here. A statement the database refuses shows what its procedure
// shows (Refusal); a read that fails once rows were coming ends the run as failed, never as the
// end of the rows; a keyed fetch the database fails does the same.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/runtime/variable.h"

namespace dara::report_frame {

// What a refused statement shows, one box per text, in order.
struct Refusal {
  enum class Box { Message, StopPrompt };
  enum class Text {
    Statement,          // the statement as sent
    Reason,             // refusal_reason: code, label, the driver's text, the statement
    DriverText,         // the driver's text alone
    CodeTextStatement,  // code, the driver's text, the statement (no label)
  };
  Box box = Box::StopPrompt;
  std::vector<Text> texts;
  bool clipboard = false;  // the statement goes to the clipboard before the first box
};

// The refusals the procedures give.
namespace refusal {
// One stop prompt with the driver's text (the dispatch documents, the cash payments).
inline const Refusal kDriverText{Refusal::Box::StopPrompt, {Refusal::Text::DriverText}};
// One stop prompt with why (the lot reports).
inline const Refusal kReason{Refusal::Box::StopPrompt, {Refusal::Text::Reason}};
// Two stop prompts, the statement and then why.
inline const Refusal kStatementAndReason{Refusal::Box::StopPrompt,
                                         {Refusal::Text::Statement, Refusal::Text::Reason}};
// The same after the statement is copied to the clipboard (the movement reports).
inline const Refusal kCopiedStatementAndReason{
    Refusal::Box::StopPrompt, {Refusal::Text::Statement, Refusal::Text::Reason}, true};
// Two plain boxes, the statement and then why (the issues balance reports but RptSaiART).
inline const Refusal kStatementAndReasonMessages{Refusal::Box::Message,
                                                 {Refusal::Text::Statement, Refusal::Text::Reason}};
// Copied to the clipboard, one stop prompt with code, text and statement (the classifier load).
inline const Refusal kCopiedCodeTextStatement{Refusal::Box::StopPrompt, {Refusal::Text::CodeTextStatement}, true};
// One plain box with the driver's text (the stored general variables, the transaction list).
inline const Refusal kDriverTextMessage{Refusal::Box::Message, {Refusal::Text::DriverText}};
}  // namespace refusal

// How a statement's rows ended.
enum class End {
  Done,     // no further row; or refused and "Ignore" (or a plain box) let the procedure go on
  Stopped,  // the person stopped: the step said so (the progress window's "Cancel"), or "Abort"
  Failed,   // a read the database failed: classes::ReportFailure was thrown
};

struct Outcome {
  End end = End::Done;
  bool refused = false;  // the database refused the statement, whatever was answered
};

// One statement on one file's pass-through SQL.
class Statement {
 public:
  // `label` names the table in the refusal's reason ("MVM" for a sum read through WDUM); the
  // file's own label when empty. `report`, when given, is cancelled by "Abort".
  Statement(std::string_view file, const Refusal& refusal, classes::ReportManager* report = nullptr,
            std::string_view label = {});

  // Sends `text`; `shown`, when given, is the statement the refusal shows (the text before the
  // procedure clipped it). False when the database refused it: the refusal has shown and the
  // outcome says what was answered; no row is read then. When the database lost the data the
  // statement reads (a sorted statement reads them all here) it throws classes::ReportFailure.
  bool send(std::string_view text, std::string_view shown = {});
  // The next row into the file's buffer: true while one came, false at the end or after a
  // refusal. A read the database failed throws classes::ReportFailure.
  bool next();
  // Sends `text` and hands each row to `each` until the end, or until `each` returns false
  // (Stopped).
  Outcome rows(std::string_view text, const std::function<bool()>& each, std::string_view shown = {});

  data::File& file() const { return *file_; }
  data::Record& record() const { return file_->record(); }
  const Outcome& outcome() const { return outcome_; }

 private:
  data::File* file_;
  const Refusal* refusal_;
  classes::ReportManager* report_;
  std::string label_;
  Outcome outcome_;
  bool sent_ = false;
};

// Why a statement was refused: the file's error code, the table's label, the driver's text and the
// statement, blank-separated.
std::string refusal_reason(const data::File& file, std::string_view label, std::string_view statement);

// A text as a literal of a statement or filter: FNSQLFMT, which every procedure calls.
std::string lit(std::string_view text);
// A variable's clipped text as such a literal.
std::string lit(const Var& variable);

// The failure of a read of `file`: "cannot read LABEL: what the engine said".
[[noreturn]] void fail_reading(const data::File& file);
// A keyed fetch whose failure fails the report: true for the row, false for none (the buffer as
// the fetch left it); a fetch the database failed throws classes::ReportFailure.
bool fetch_row(data::File& file, std::string_view key);

}  // namespace dara::report_frame
