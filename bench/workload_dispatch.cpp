// The dispatch documents in the bench: the guide, the waybill and the dispatch report of the plant's
// requests, the blank waybill form, the load-control sheet, the pending requests and the
// finished-product receipts, each started with what its launch window sets, and the synthetic
// rows `--rows` adds for them.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/data/database.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "workload.h"

namespace dara::bench {

namespace {

// The distributor whose requests the dispatch report lists (the example's, third in the list),
// and whose synthetic requests are all.
constexpr const char* kDistributor = "900777222";

std::pair<std::string, std::string> day(const char* name, int year, int month, int d) {
  return {name, std::to_string(rt::day_number(year, month, d))};
}

Listing dispatch_document(std::string report, std::vector<std::pair<std::string, std::string>> sets) {
  Listing l{.report = std::move(report), .table = "PAF", .window_sets = std::move(sets), .document = true};
  l.add_rows = add_dispatch_rows;
  return l;
}

sql::Param text(std::string cp1252) { return {Value(std::move(cp1252)), sql::Type::Text}; }
sql::Param number(double v) { return {Value(v), sql::Type::Real}; }
sql::Param whole(int64_t v) { return {Value(v), sql::Type::Integer}; }
sql::Param date(int64_t day_number) { return {Value(day_number), sql::Type::Date}; }

std::vector<std::string> articles_of(sql::Connection& c, const char* warehouse) {
  std::vector<std::string> out;
  auto cursor = c.query(fmt::format(
      "SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '{}' ORDER BY ARTICULO", warehouse));
  std::vector<Value> row;
  while (cursor->next(row)) out.push_back(row[0].to_text());
  if (out.empty()) throw std::runtime_error(fmt::format("warehouse 01/{} has no articles", warehouse));
  return out;
}

// `count` lines of requests of the plant (01/01) in March 2024, four to a request, every one of
// the distributor kDistributor: states 1, 2, 4 and 5 in turn (never cancelled), lines in states 1,
// 2, 3 and 5, three picking lines for the requests in state 2 or 5, and the additional data of
// each guide. Consecutives "SYD-...", guides "SG...", orders "SP-..." (two requests an order).
void add_requests(sql::Connection& c, int64_t count) {
  const std::vector<std::string> articles = articles_of(c, "01");
  static const std::array<const char*, 4> states{"1", "2", "4", "5"};
  static const std::array<const char*, 4> line_states{"1", "2", "3", "5"};
  static const std::array<const char*, 4> places{"N1-A01", "N1-B07", "N2-C03", "PT-MUELLE"};
  static const std::array<const char*, 4> classes{"M", "R", "T", ""};
  std::vector<std::string> additional{"TIPO", "LLAVE", "DATO1", "DATO2"};
  for (int i = 1; i <= 30; ++i) additional.push_back("CAMPO_" + std::to_string(i));
  additional.push_back("OBSERVACIONES");
  constexpr int64_t kBatch = 1000;  // requests
  const int64_t requests = (count + 3) / 4;
  std::vector<std::vector<sql::Param>> paf, pafd, pafm, wad;
  for (int64_t i = 0; i < requests; i += kBatch) {
    paf.clear(), pafd.clear(), pafm.clear(), wad.clear();
    for (int64_t r = i; r < std::min(requests, i + kBatch); ++r) {
      std::string request = fmt::format("SYD-{:07}", r), guide = fmt::format("SG{:07}", r);
      const char* state = states[static_cast<size_t>(r % 4)];
      paf.push_back({text(request), text("01"), text("01"), text(fmt::format("SP-{:07}", r / 2)),
                     date(rt::day_number(2024, 3, 1 + static_cast<int>(r % 29))), text("VEN-07"),
                     text("Jorge Enrique Salcedo"), text(rt::utf8_to_cp1252("Martha Lucía Ocampo")), text(state),
                     text("16789432"), text("Conductor de WHT-442"), text(kDistributor),
                     text(fmt::format("FV-S{:07}", r)), text("Destino - Antioquia"), text(guide), text("WHT-442"),
                     text(classes[static_cast<size_t>(r % 4)])});
      for (int64_t k = 0; k < 4 && r * 4 + k < count; ++k)
        pafd.push_back({text(request), text(articles[static_cast<size_t>(r + k) % articles.size()]),
                        number(static_cast<double>(1 + (r * 3 + k * 5) % 20)), text("CJ12"),
                        text(line_states[static_cast<size_t>(k)])});
      if (*state == '2' || *state == '5')
        for (int64_t k = 0; k < 3; ++k)
          pafm.push_back({text(request), text(articles[static_cast<size_t>(r + k) % articles.size()]),
                          text(places[static_cast<size_t>(r + k) % places.size()]), text("CJ12"), text("BOT"),
                          number(static_cast<double>(12 * (1 + (r + k) % 9) + k))});
      std::vector<sql::Param> row{text("GUIA"), text(guide), text(""), text("")};
      for (int f = 1; f <= 30; ++f)
        row.push_back(text(f == 4 ? rt::utf8_to_cp1252("Depósito El Llano")
                           : f == 5 ? "WHT-442"
                           : f == 9 ? "VALE-" + guide
                           : f == 10 ? "Transportes Cordillera"
                                     : ""));
      row.push_back(text(r % 2 ? rt::utf8_to_cp1252("Entregar en horario de la mañana\r\nExigir sello de recibido") : ""));
      wad.push_back(std::move(row));
    }
    c.insert_rows("PAF",
                  std::vector<std::string>{"CNSPAF", "COMPANIA", "BODEGA", "PEDIDO", "F_PEDIDO", "COD_PIDIO",
                                           "NOM_PIDIO", "NOM_ENTREGA", "TRAMITE", "IDAFILIADO", "NOMAFILIADO",
                                           "IDCONTRATANTE", "IDMEDICO", "NOMMEDICO", "IDNAVEGACION", "IDHABITACION",
                                           "CLASETORNAGUIA"},
                  paf);
    c.insert_rows("PAFD", std::vector<std::string>{"CNSPAF", "ARTICULO", "Q_P_SOLICITA", "UNDCIAL", "ESTADO"}, pafd);
    if (!pafm.empty())
      c.insert_rows("PAFM", std::vector<std::string>{"CNSPAF", "ARTICULO", "UBICACION", "UNDCIAL", "UND", "CANTIDAD"},
                    pafm);
    c.insert_rows("WAD", additional, wad);
  }
}

// `count` / 4 lines of finished-product documents of the finished goods warehouse (01/05), eight
// to a document, from April to December 2027 (after the demo's own documents, in months without
// balances): of the types "04" and "05", marked for the control, and one in four of "03", not;
// their lots are those of the demo's documents, one without its LIV row.
void add_receipts(sql::Connection& c, int64_t count) {
  struct Line {
    const char* article;
    const char* lot;
  };
  static const std::array<Line, 4> lines{{{"AGU-001", "L-AGU-001"},
                                          {"AGU-003", "L-AGU-003"},
                                          {"RON-001", "L-RON-001-B"},
                                          {"AGU-002", "L-AGU-002"}}};
  static const std::array<const char*, 4> types{"04", "05", "04", "03"};
  constexpr int64_t kFirstDocument = 60'000'000, kFirstLine = 80'000'000;  // above the demo's
  const int64_t first_day = rt::day_number(2027, 4, 1), days = rt::day_number(2027, 12, 31) - first_day + 1;
  const int64_t total = count / 4, documents = (total + 7) / 8;
  constexpr int64_t kBatch = 1000;  // documents
  std::vector<std::vector<sql::Param>> mvi, mvm;
  for (int64_t i = 0; i < documents; i += kBatch) {
    mvi.clear(), mvm.clear();
    for (int64_t d = i; d < std::min(documents, i + kBatch); ++d) {
      int64_t when = first_day + d % days;
      rt::Ymd ymd = rt::ymd(when);
      std::string year = fmt::format("{:04}", ymd.year), month = fmt::format("{:02}", ymd.month);
      const char* type = types[static_cast<size_t>(d % 4)];
      std::string document = fmt::format("BRPT-S{}", d);
      mvi.push_back({whole(kFirstDocument + d), text("01"), text("05"), text(year), text(month), whole(d + 1),
                     text(type), date(when), text(document), text("800100100"), text("CALIDAD")});
      for (int64_t k = 0; k < 8 && d * 8 + k < total; ++k) {
        const Line& l = lines[static_cast<size_t>(d + k) % lines.size()];
        mvm.push_back({whole(kFirstLine + d * 8 + k), text("01"), text("05"), text(year), text(month),
                       whole(kFirstDocument + d), text(type), date(when), text(l.article), text(document),
                       number(static_cast<double>(6 + (d + k) % 120)), text("BOT"), text("DB"), text(l.lot),
                       text("CALIDAD"), text("800100100")});
      }
    }
    c.insert_rows("MVI",
                  std::vector<std::string>{"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS",
                                           "DOCTO", "IDTERCERO", "USUARIO"},
                  mvi);
    if (!mvm.empty())
      c.insert_rows("MVM",
                    std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                             "ARTICULO", "DOCTO", "Q_MVMES", "UND", "DB_CR", "LOTENROINTERNO",
                                             "USUARIO", "IDTERCERO"},
                    mvm);
  }
}

}  // namespace

std::vector<Listing> dispatch_listings() {
  const auto march = [](const char* mode) {
    return std::vector<std::pair<std::string, std::string>>{
        {"GLO:CLASIFICA", mode}, day("GLO:F_D", 2024, 3, 1), day("GLO:F_H", 2024, 3, 31)};
  };
  std::vector<Listing> all;
  // The waybills of March 2024 by date, as WinRptTornaGuia starts them: every request of the
  // warehouse read and tested, each kept one's lines read.
  all.push_back(dispatch_document("RptTornaGuia", march("Fecha")));
  // The dispatch report of the distributor kDistributor over March 2024 (WinRptDespacho's
  // distributor and two calendars).
  all.push_back(dispatch_document(
      "RptDespacho", {{"GLO:DISTRIBUIDOR", kDistributor}, day("GLO:F_D", 2024, 3, 1), day("GLO:F_H", 2024, 3, 31)}));
  // The blank waybill form: no data, so nothing grows; its floor is empty.
  all.push_back({.report = "RptGuiaBlanco", .table = "PAF", .document = true});
  // The load-control sheet and the pending requests of the plant over March 2024 by date.
  all.push_back(dispatch_document("RptPlanilla", march("Fecha")));
  all.push_back(dispatch_document("RptPAFPendient", march("Fecha")));
  // The finished-product receipts of the finished goods warehouse (01/05) from March to December
  // 2027 by date, the demo's and the synthetic documents.
  Listing receipts = dispatch_document(
      "RptBRPT", {{"GLO:CLASIFICA", "Fecha"}, day("GLO:F_D", 2027, 3, 1), day("GLO:F_H", 2027, 12, 31)});
  receipts.table = "MVI";
  receipts.host_args = {"--warehouse", "05"};
  all.push_back(std::move(receipts));
  return all;
}

void add_dispatch_rows(const std::string& url, int64_t count) {
  data::set_database(url);
  sql::Connection& c = data::connection();
  in_one_transaction(c, [&] {
    add_requests(c, count);
    add_receipts(c, count);
  });
  data::disconnect();
}

}  // namespace dara::bench
