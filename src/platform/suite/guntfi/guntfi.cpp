/*
 * Computes stock on hand, consumption over a range of months, and the component tree of an
 * article, for the company in GLO_CIAUSR. The two stock figures turn year and month into sortable
 * text and give 0 without a query when either is not a number. Besides its return value, VEREXIST
 * leaves a row in the SAI record buffer. OBSCTREEART returns nothing and refills GLO_QPOCI, using
 * the caller's vector as its stack.
 */
#include "platform/suite/guntfi/guntfi.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::guntfi {

namespace {
suite::SiblingState g_state{"GUNTFI"};

sql::Param text_param(std::string_view v) { return {Value(rt::clip(v)), sql::Type::Text}; }

// "2024" and "3" or "03" as "202403"; empty when either is not a number.
std::string period(std::string_view year, std::string_view month) {
  // Accepts leading and trailing spaces around the number, but the digits must run to the end of
  // the clipped text: " 3" gives 3, while "3x" and blank text fail.
  auto number = [](std::string_view s, int& out) {
    const std::string clipped = rt::clip(s);
    std::string_view digits = clipped;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  int y = 0, m = 0;
  if (!number(year, y) || !number(month, m)) return {};
  // The zero padding makes text order equal time order: "202403" sorts before "202410", whereas an
  // unpadded "20243" would sort after it.
  return fmt::format("{:04}{:02}", y, m);
}

trace::Event location_event(const LocationGroup& g) {
  return trace::Event::object({{"UBICACION", trace::text(g.UBICACION)}, {"IDTERCERO", trace::text(g.IDTERCERO)},
                               {"CCOSTO", trace::text(g.CCOSTO)},       {"AREA", trace::text(g.AREA)},
                               {"DPTO", trace::text(g.DPTO)},           {"GRUPO", trace::text(g.GRUPO)},
                               {"SUBGRUPO", trace::text(g.SUBGRUPO)},   {"SECCION", trace::text(g.SECCION)},
                               {"SUCURSAL", trace::text(g.SUCURSAL)},   {"PROYECTO", trace::text(g.PROYECTO)},
                               {"LOTENROINTERNO", trace::text(g.LOTENROINTERNO)}});
}
}  // namespace

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year, std::string_view month,
                const LocationGroup& location, int flag1, int flag2, int flag3, int flag4) {
  data::Record& sai = data::buffer("SAI");
  // Cleared before the period is checked, so a bad period or a search without rows returns 0 with
  // an empty record, not with the row of an earlier call.
  sai.clear();
  double stock = 0;
  std::string upto = period(year, month);
  if (!upto.empty()) {
    // Selects the whole history up to the period; the reading loop below keeps only the newest
    // month found, which may be earlier than the one asked for.
    std::string statement =
        "SELECT * FROM SAI WHERE COMPANIA = ? AND BODEGA = ? AND ARTICULO = ? AND ANO || MES <= ?";
    std::vector<sql::Param> params;
    params.reserve(15);
    params.push_back(text_param(zb55::GLO_CIAUSR.text()));
    params.push_back(text_param(warehouse));
    params.push_back(text_param(article));
    params.push_back({Value(std::move(upto)), sql::Type::Text});
    // Room for eleven optional conditions and the ORDER BY: the longest condition, on
    // LOTENROINTERNO, takes 23 characters.
    statement.reserve(statement.size() + 11 * 24 + 40);
    const std::pair<const char*, const std::string*> columns[] = {
        {"UBICACION", &location.UBICACION}, {"IDTERCERO", &location.IDTERCERO}, {"CCOSTO", &location.CCOSTO},
        {"AREA", &location.AREA},           {"DPTO", &location.DPTO},           {"GRUPO", &location.GRUPO},
        {"SUBGRUPO", &location.SUBGRUPO},   {"SECCION", &location.SECCION},     {"SUC_CIA", &location.SUCURSAL},
        {"PROYECTO", &location.PROYECTO},   {"LOTENROINTERNO", &location.LOTENROINTERNO}};
    // A blank location field adds no condition, so stock is summed over all its values. Condition
    // and parameter are added in the same step, which keeps the placeholders and the values in the
    // same order.
    for (const auto& [column, value] : columns)
      if (value->find_first_not_of(' ') != std::string::npos) {  // not blank
        statement += " AND ";
        statement += column;
        statement += " = ?";
        params.push_back(text_param(*value));
      }
    // Newest month first, which the loop's early stop depends on; CNSSAI settles which row of that
    // month comes first and so ends up in the buffer.
    statement += " ORDER BY ANO DESC, MES DESC, CNSSAI";
    auto cursor = data::connection().query(statement, params);
    // Only four fields of a row are read, each as the buffer would hold it: a row is not put in a
    // record of its own (the stock queries are most of what the stock controls send).
    const data::Table& t = sai.table();
    // The same index serves the table's field list and the row, so the columns of SELECT * must
    // come in the table's field order.
    const int ano = t.field_index("ANO"), mes = t.field_index("MES"), inicial = t.field_index("Q_INICIAL"),
              exist = t.field_index("EXIST");
    std::vector<Value> row;
    auto held = [&](int field) {
      const auto i = static_cast<size_t>(field);
      return data::field_value(t.fields[i], i < row.size() ? row[i] : Value());
    };
    std::string latest, this_period;
    while (cursor->next(row)) {
      this_period = held(ano).to_text();
      this_period += held(mes).to_text();
      // A change of month means only older rows follow. With 202403 asked for and rows 202402 (10
      // + 5), 202402 (0 + 2) and 202401 (8 + 1), the sum stops at 17.
      if (!latest.empty() && this_period != latest) break;
      stock += held(inicial).to_number() + held(exist).to_number();
      if (latest.empty()) {
        latest = this_period;
        sai.take_row(row);
      }
    }
  }
  // The call's event is built only while the trace records.
  if (trace::enabled())
    trace::emit("call", {{"name", "VEREXIST"},
                         {"args", {trace::text(warehouse), trace::text(article), trace::text(year), trace::text(month),
                                   location_event(location), flag1, flag2, flag3, flag4}},
                         {"result", stock}});
  return stock;
}

double OCONSUMO(std::string_view warehouse, std::string_view article, std::string_view grouping,
                std::string_view year1, std::string_view month1, std::string_view year2, std::string_view month2,
                std::string_view mode, std::string_view kind) {
  double result = 0;
  std::string from = period(year1, month1), to = period(year2, month2);
  std::string k = rt::upper(rt::clip(kind));
  if (!from.empty() && !to.empty() && (k == "C" || k == "V")) {
    // A column name cannot be a bound parameter, so it is joined into the statement; it is one of
    // these two fixed texts, never the caller's.
    std::string amount = k == "C" ? "MVM.Q_MVMES" : "MVM.COSTO_TOTAL";
    std::vector<sql::Param> params{text_param(zb55::GLO_CIAUSR.text()), text_param(warehouse), text_param(article),
                                   text_param(from), text_param(to), text_param(grouping)};
    // Movements count only if their TRANS is a REFERENCIA of the grouping, and SIGNO "-"
    // subtracts: 10 under "+" and 4 under "-" give 6. Both end months are included.
    auto cursor = data::connection().query(
        "SELECT SUM(CASE WHEN AAI.SIGNO = '-' THEN -" + amount + " ELSE " + amount +
            " END) FROM MVM, AAT, AAI WHERE MVM.COMPANIA = ? AND MVM.BODEGA = ? AND MVM.ARTICULO = ? AND "
            "MVM.ANO || MVM.MES >= ? AND MVM.ANO || MVM.MES <= ? AND AAT.COMPANIA = MVM.COMPANIA AND "
            "AAT.BODEGA = MVM.BODEGA AND AAT.AGRUPACION = ? AND AAT.TIPO = 'T' AND AAI.COMPANIA = AAT.COMPANIA AND "
            "AAI.BODEGA = AAT.BODEGA AND AAI.AGRUPACION = AAT.AGRUPACION AND AAI.REFERENCIA = MVM.TRANS",
        params);
    std::vector<Value> row;
    // SUM over no movements still returns one row, holding null; the result then stays 0.
    if (cursor->next(row) && !row[0].is_null()) result = row[0].to_number();
  }
  if (trace::enabled())
    trace::emit("call", {{"name", "OCONSUMO"},
                         {"args", {trace::text(warehouse), trace::text(article), trace::text(grouping),
                                   trace::text(year1), trace::text(month1), trace::text(year2), trace::text(month2),
                                   trace::text(mode), trace::text(kind)}},
                         {"result", result}});
  return result;
}

// Walks the formula tree depth first without recursion: a line is popped, added to the queue, and
// its own components are pushed on top, so they come out before its siblings. On return the work
// vector is empty.
void OBSCTREEART(std::string_view article, std::vector<FormulaLine>& work) {
  zb55::GlobalQueue& q = zb55::GLO_QPOCI;
  q.free();
  work.clear();
  const std::string company = rt::clip(zb55::GLO_CIAUSR.text()), warehouse = rt::clip(zb55::GLO_BODEGA.text());
  // The lines of a formula of kind "I", in component order.
  auto lines_of = [&](const std::string& code) {
    std::vector<FormulaLine> out;
    std::vector<sql::Param> params{text_param(company), text_param(warehouse), text_param(code)};
    auto cursor = data::connection().query(
        "SELECT COMPANIA, BODEGA, ARTICULO, TIPO, SUBPRODUCTO, ARTICULOP, CANTIDAD, UNIDAD, VALOR FROM POCI WHERE "
        "COMPANIA = ? AND BODEGA = ? AND ARTICULO = ? AND TIPO = 'I' ORDER BY ARTICULOP",
        params);
    std::vector<Value> row;
    while (cursor->next(row))
      out.push_back({row[0].to_text(), row[1].to_text(), row[2].to_text(), row[3].to_text(), row[4].to_text(),
                     row[5].to_text(), row[6].to_number(), row[7].to_text(), row[8].to_number()});
    return out;
  };
  // Each line waits in the work queue with its level and the codes on its path.
  struct Pending {
    int level;
    std::vector<std::string> path;
  };
  // Runs parallel to the work vector: entry i describes line i, so both must be pushed and popped
  // together.
  std::vector<Pending> pending;
  auto push_children = [&](const std::string& code, int level, const std::vector<std::string>& path) {
    std::vector<FormulaLine> lines = lines_of(code);
    // Pushed in reverse because the stack is read from its end: components A and B go in as B, A,
    // and A comes out first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      work.push_back(*it);
      pending.push_back({level, path});
    }
  };
  std::string root = rt::clip(article);
  // The article itself starts the path, so a component that leads back to it is not expanded
  // again.
  push_children(root, 1, {rt::upper(root)});
  const bool tracing = trace::enabled();
  trace::Event entries = trace::Event::array();
  while (!work.empty()) {
    FormulaLine line = std::move(work.back());
    Pending where = std::move(pending.back());
    work.pop_back();
    pending.pop_back();
    q.clear_buffer();
    q["CODIGO"] = Value(rt::clip(line.ARTICULOP));
    // Here PRIORIDAD carries the depth in the tree, 1 for direct components, unlike the stored
    // priority OBSCTREETRCP puts there.
    q["PRIORIDAD"] = Value(int64_t{where.level});
    // The quantity of this formula line alone, not multiplied by the quantities of the levels
    // above.
    q["CANTIDAD"] = Value(line.CANTIDAD);
    q["UNIDAD"] = Value(rt::clip(line.UNIDAD));
    q.add();
    if (tracing) entries.push_back({trace::text(q["CODIGO"].text()), where.level});
    std::string code = rt::upper(rt::clip(line.ARTICULOP));
    bool on_path = false;
    for (const std::string& p : where.path) on_path = on_path || p == code;
    // The line is already queued, so a cycle shows its repeated code once and ends there: for A
    // made of B and B made of A, the queue gets B at level 1 and A at level 2. Only the own path
    // is compared, so a component used in two branches is expanded in both.
    if (on_path) continue;
    std::vector<std::string> path = where.path;
    path.push_back(code);
    push_children(rt::clip(line.ARTICULOP), where.level + 1, path);
  }
  if (tracing) trace::emit("call", {{"name", "OBSCTREEART"}, {"args", {trace::text(article)}}, {"result", entries}});
}

}  // namespace dara::guntfi
