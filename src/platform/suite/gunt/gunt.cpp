/*
 * Looks up stored settings and code tables by id, and offers small text helpers for building SQL.
 * Both variable readers go through one lookup in VSV and differ in how they treat a missing or
 * long value. Two functions also leave results in shared state, VERDTR in the DTR record buffer
 * and OBSCTREETRCP in the queue GLO_QPOCI, so a later call replaces what an earlier one left
 * there.
 */
#include "platform/suite/gunt/gunt.h"

#include <optional>

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/schema.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/dialect.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::gunt {

namespace {
suite::SiblingState g_state{"GUNT"};

// The stored value of a system variable, clipped; nullopt when none is stored.
std::optional<std::string> stored_variable(std::string_view id) {
  // Read at every call: any statement of the run may have changed it.
  std::vector<sql::Param> params{{Value(rt::clip(id)), sql::Type::Text}};
  auto cursor = data::connection().query("SELECT VALOR FROM VSV WHERE IDVARIABLE = ?", params);
  std::vector<Value> row;
  if (!cursor->next(row)) return std::nullopt;
  return rt::clip(row[0].to_text());
}
}  // namespace

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

std::string FNSQLFMT(std::string_view text) { return sql::quote_literal(text); }

std::string LEERVSV(std::string_view id, int flag, std::string_view description, std::string_view kind,
                    std::string_view default_value) {
  // The default stands in only when no row exists: a variable stored as empty text comes back
  // empty, not as the default.
  std::string value = stored_variable(id).value_or(std::string(default_value));
  if (trace::enabled())
    trace::emit("call", {{"name", "LEERVSV"},
                       {"args", {trace::text(id), flag, trace::text(description), trace::text(kind),
                                 trace::text(default_value)}},
                       {"result", trace::text(value)}});
  return value;
}

std::string VERTGE(std::string_view id, std::string_view text1, std::string_view text2, int flag1, int flag2) {
  // The size 21 counts the terminator of a C string, so at most 20 characters of the value remain.
  std::string value = rt::fit_cstring(stored_variable(id).value_or(""), 21);
  if (trace::enabled())
    trace::emit("call", {{"name", "VERTGE"},
                       {"args", {trace::text(id), trace::text(text1), trace::text(text2), flag1, flag2}},
                       {"result", trace::text(value)}});
  return value;
}

std::string VERDTR(std::string_view id, int flag) {
  data::Record& dtr = data::buffer("DTR");
  // Cleared before the query, so an unknown id leaves no row of an earlier call in the buffer and
  // the name read from it below is empty.
  dtr.clear();
  std::vector<sql::Param> params{{Value(rt::clip(id)), sql::Type::Text}};
  auto cursor = data::connection().query("SELECT * FROM DTR WHERE INDICE = ?", params);
  std::vector<Value> row;
  if (cursor->next(row)) dtr.assign_row(row);
  std::string name = rt::clip(dtr.text("NOMBRE"));
  trace::emit("call", {{"name", "VERDTR"}, {"args", {trace::text(id), flag}}, {"result", trace::text(name)}});
  return name;
}

std::string OCHGCAMPO(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  // Called for every printed line by the reports' breaks: the event is not built when nothing records it.
  if (trace::enabled())
    trace::emit("call", {{"name", "OCHGCAMPO"},
                         {"args", {trace::text(text), trace::text(std::string(1, from)), trace::text(std::string(1, to))}},
                         {"result", trace::text(out)}});
  return out;
}

std::string ODRIVERPEGAR(std::string_view text) {
  // Only the operator is clipped; trailing spaces of the text stay, so with the operator "||" the
  // text "A " gives "A ||".
  std::string out = std::string(text) + rt::clip(zb55::GLO_DRIVERPEGAR.text());
  trace::emit("call", {{"name", "ODRIVERPEGAR"}, {"args", {trace::text(text)}}, {"result", trace::text(out)}});
  return out;
}

void OBSCTREETRCP() {
  zb55::GlobalQueue& q = zb55::GLO_QPOCI;
  q.free();
  std::vector<sql::Param> params{{Value(rt::clip(zb55::GLO_CIAUSR.text())), sql::Type::Text}};
  // The LEFT JOIN keeps a priority whose classifier has no DTR row: NOMBRE is then null and the
  // label empty. An inner join would drop that entry.
  auto cursor = data::connection().query(
      "SELECT TRCP.INDICE, DTR.NOMBRE, TRCP.PRIORIDAD FROM TRCP LEFT JOIN DTR ON DTR.INDICE = TRCP.INDICE "
      "WHERE TRCP.COMPANIA = ? ORDER BY TRCP.INDICE",
      params);
  trace::Event entries = trace::Event::array();
  std::vector<Value> row;
  while (cursor->next(row)) {
    // Fields this loop does not set, such as the CANTIDAD and UNIDAD that OBSCTREEART fills in the
    // same queue, must not carry over into the new entry.
    q.clear_buffer();
    q["CODIGO"] = Value(rt::clip(row[1].to_text()));
    q["PRIORIDAD"] = row[2];
    q.add();
    entries.push_back({trace::text(q["CODIGO"].text()), q["PRIORIDAD"].integer()});
  }
  trace::emit("call", {{"name", "OBSCTREETRCP"}, {"args", trace::Event::array()}, {"result", entries}});
}

}  // namespace dara::gunt
