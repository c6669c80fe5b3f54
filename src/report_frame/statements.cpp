/*
 * Sends SQL through a file's pass-through and reads its rows back into that file's record buffer.
 * send() has three ways out: rows can be read, the statement was refused and its boxes were shown,
 * or ReportFailure is thrown. next() reads only while sent_ is true, a flag that a refusal, the
 * end of the rows and a stop in rows() clear. rows() wraps both for callers that handle each row
 * in a function.
 */
#include "report_frame/statements.h"

#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/report.h"

namespace dara::report_frame {

Statement::Statement(std::string_view file, const Refusal& refusal, classes::ReportManager* report,
                     std::string_view label)
    : file_(&data::file(file)), refusal_(&refusal), report_(report), label_(label.empty() ? file : label) {}

bool Statement::send(std::string_view text, std::string_view shown) {
  outcome_ = {};
  sent_ = true;
  // A benign result leaves no error text (see File::set_sql).
  if (file_->set_sql(text) == NivelBenigno) return true;
  sent_ = false;
  // The database lost what the statement reads before its first row: a failed read, no refusal.
  if (file_->error_code() == data::error::ReadFailed) {
    // Set before the throw, so outcome() still tells Failed to a caller that catches the
    // exception.
    outcome_.end = End::Failed;
    fail_reading(*file_);
  }
  outcome_.refused = true;
  std::string statement(shown.empty() ? text : shown);
  statement_refused(refusal_reason(*file_, label_, statement));  // the report's run has failed
  if (refusal_->clipboard) window::copy_to_clipboard(statement);
  // The run's one line says why it failed, not the statement a first box shows.
  if (refusal_->box == Refusal::Box::StopPrompt && refusal_->texts.size() > 1 && refusal_->texts.front() != Refusal::Text::Reason)
    for (Refusal::Text t : refusal_->texts)
      if (t == Refusal::Text::Reason) window::note_failure(refusal_reason(*file_, label_, statement));
  // One Abort among several prompts is enough. In the loop stop_prompt() stands left of the ||, so
  // it is called even after abort became true; plain boxes leave it false.
  bool abort = false;
  for (Refusal::Text t : refusal_->texts) {
    std::string box;
    switch (t) {
      case Refusal::Text::Statement: box = statement; break;
      case Refusal::Text::Reason: box = refusal_reason(*file_, label_, statement); break;
      case Refusal::Text::DriverText: box = file_->error_text(); break;
      case Refusal::Text::CodeTextStatement:
        box = std::to_string(file_->error_code()) + " " + file_->error_text() + " " + statement;
        break;
    }
    // Every box shows, whatever an earlier one was answered.
    if (refusal_->box == Refusal::Box::Message) window::message(box);
    else abort = window::stop_prompt(box) == window::Button::Abort || abort;
  }
  if (abort) {
    outcome_.end = End::Stopped;
    if (report_) report_->set_response(window::RespuestaCancelada);
  }
  return false;
}

bool Statement::next() {
  if (!sent_) return false;
  data::Read read = file_->next();
  if (read.row()) return true;
  sent_ = false;
  if (read.failed()) {
    outcome_.end = End::Failed;
    fail_reading(*file_);
  }
  return false;
}

Outcome Statement::rows(std::string_view text, const std::function<bool()>& each, std::string_view shown) {
  // A refusal answered without Abort comes back as End::Done with refused true, the same End as a
  // statement that had no rows; refused tells the two apart.
  if (!send(text, shown)) return outcome_;
  while (next()) {
    if (!each()) {
      outcome_.end = End::Stopped;
      // Rows may remain, but clearing the flag makes a later next() return false until another
      // send().
      sent_ = false;
      break;
    }
  }
  return outcome_;
}

std::string refusal_reason(const data::File& file, std::string_view label, std::string_view statement) {
  return std::to_string(file.error_code()) + " " + std::string(label) + " " + file.error_text() + " " +
         std::string(statement);
}

// Passes the text as given, trailing blanks included; the overload for a variable clips first, so
// "A1  " becomes the literal of "A1" there.
std::string lit(std::string_view text) { return gunt::FNSQLFMT(text); }
std::string lit(const Var& variable) { return gunt::FNSQLFMT(rt::clip(variable.text())); }

void fail_reading(const data::File& file) { throw classes::ReportFailure::reading(file.table().label, file.error_text()); }

bool fetch_row(data::File& file, std::string_view key) {
  data::Read read = file.fetch(key);
  if (read.failed()) fail_reading(file);
  return read.row();
}

}  // namespace dara::report_frame
