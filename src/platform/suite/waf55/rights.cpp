// Rights and control security, read from the security library's tables in the inventory database.
#include <array>
#include <mutex>
#include <utility>

#include "platform/data/database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/waf55/waf55.h"

namespace dara::waf55 {

namespace {

using Row = std::vector<Value>;

// The first row of a parameterised query, or an empty row.
Row first_row(std::string_view sql_text, std::vector<sql::Param> params) {
  auto cursor = data::connection().query(sql_text, params);
  Row row;
  if (!cursor->next(row)) row.clear();
  return row;
}

sql::Param text_param(std::string_view s) { return {Value(rt::clip(s)), sql::Type::Text}; }

// The user's row for the procedure, else the row for every procedure ("*").
Row rights_row(std::string_view user, std::string_view application, std::string_view procedure) {
  static constexpr const char* kSql =
      "SELECT PERMITIDO, A_ADI, A_MOD, A_BOR, A_VERONLY FROM WAF_DERECHO "
      "WHERE USUARIO = ? AND APLICACION = ? AND PROCESO = ?";
  Row row = first_row(kSql, {text_param(user), text_param(application), text_param(procedure)});
  if (row.empty()) row = first_row(kSql, {text_param(user), text_param(application), text_param("*")});
  return row;
}

std::mutex g_refusals_mutex;
std::vector<Refusal> g_refusals;

}  // namespace

std::vector<Refusal> take_refusals() {
  std::lock_guard lock(g_refusals_mutex);
  return std::exchange(g_refusals, {});
}

uint8_t O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure) {
  Row row = rights_row(user, application, procedure);
  uint8_t allowed = row.empty() ? 0 : static_cast<uint8_t>(row[0].to_int());
  trace::emit("call", {{"name", "O_VERIFI"},
                       {"args", {trace::text(rt::clip(user)), trace::text(rt::clip(application)),
                                 trace::text(rt::clip(procedure))}},
                       {"result", allowed}});
  if (allowed == 0) {
    std::lock_guard lock(g_refusals_mutex);
    g_refusals.push_back({rt::clip(user), rt::clip(procedure)});
  }
  return allowed;
}

void load_user_rights(std::string_view user, std::string_view application) {
  Row row = rights_row(user, application, "*");
  std::array<ByteVar*, 4> flags{&WAF_A_ADI, &WAF_A_MOD, &WAF_A_BOR, &WAF_A_VERONLY};
  for (size_t i = 0; i < flags.size(); ++i) flags[i]->set(row.empty() ? Value(0) : row[i + 1]);
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
  Row row = first_row("SELECT DEFINIDA FROM WAF_SPR WHERE APLICACION = ? AND PROCESO = ?",
                      {text_param(application), text_param(procedure)});
  std::string result = rt::fit_fixed(row.empty() ? "" : row[0].to_text(), 1);
  trace::emit("call", {{"name", "LEERSPR"},
                       {"args", {trace::text(rt::clip(application)), trace::text(rt::clip(procedure))}},
                       {"result", trace::text(result)}});
  return result;
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group) {
  Row row = first_row(
      "SELECT NOEJEC, VER FROM WAF_SCC WHERE APLICACION = ? AND PROCESO = ? AND CONTROL = ? AND GRUPO = ?",
      {text_param(application), text_param(procedure), text_param(control), text_param(group)});
  std::string rule = row.empty() ? std::string("  ")
                                 : rt::fit_fixed(row[0].to_text(), 1) + rt::fit_fixed(row[1].to_text(), 1);
  trace::emit("call", {{"name", "LEERSCC"},
                       {"args", {trace::text(rt::clip(application)), trace::text(rt::clip(procedure)),
                                 trace::text(rt::clip(control)), trace::text(rt::clip(group))}},
                       {"result", trace::text(rule)}});
  return rule;
}

}  // namespace dara::waf55
