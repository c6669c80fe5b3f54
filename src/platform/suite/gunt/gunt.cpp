#include "platform/suite/gunt/gunt.h"

#include "platform/data/database.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/dialect.h"

namespace dara::gunt {

namespace {
suite::SiblingState g_state{"GUNT"};
}

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

std::string FNSQLFMT(std::string_view text) { return sql::quote_literal(text); }

std::string LEERVSV(std::string_view id, int flag, std::string_view description, std::string_view kind,
                    std::string_view default_value) {
  std::vector<sql::Param> params{{Value(rt::clip(id)), sql::Type::Text}};
  auto cursor = data::connection().query("SELECT VALOR FROM VSV WHERE IDVARIABLE = ?", params);
  std::vector<Value> row;
  std::string value = cursor->next(row) ? rt::clip(row[0].to_text()) : std::string(default_value);
  trace::emit("call", {{"name", "LEERVSV"},
                       {"args", {trace::text(id), flag, trace::text(description), trace::text(kind),
                                 trace::text(default_value)}},
                       {"result", trace::text(value)}});
  return value;
}

}  // namespace dara::gunt
