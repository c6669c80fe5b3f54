// The demo data of the dispatch requests of the plant (01/01): requests in every state over March
// 2024 with their requested lines in every line state and their picking lines, the additional
// data of their guide numbers ("GUIA") and of the distributors ("Vehic"), and the dispatching
// company's settings.
//
// What the dispatch papers' edge cases need is in it on purpose: an order split over two
// requests; every waybill class, a blank one and a lower-case "r"; a request without lines; a
// line without conversion and one of a missing article; observations of one, three and seven
// lines and a guide without additional data; cancelled requests whose guide numbers repeat
// (adjacent and not) and sort as text around a range ("49", "50", "5999"); guides "30" and "1500"
// around the text range 100 to 200; in the guide range G0100 to G0200 two requests to print (two
// lines and one of the printed states, beside lines of others), one cancelled, one of another
// company and one of another warehouse, the month's guides (G1000 onwards) lying after it;
// picking lines of 96, 130 and 20 units of an article of 48 a pallet and 12 a box, and 30 units
// of one without a pallet size (the WHI articles of the catalogue's demo); requests of another
// company and one of another warehouse.
#include <string>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

struct Distributor {
  const char* tax_id;
  const char* name;
  const char* plate;
};
const Distributor kDistributors[] = {
    {"800123456", "Distribuidora Licores del Pacífico", "VCK-321"},
    {"830555111", "Comercializadora Andina Ltda.", "TSM-908"},
    {"860987654", "Licores y Vinos de la Sabana S.A.", "BQX-115"},
    {"900777222", "Depósito El Llano", "WHT-442"},
};

const char* const kArticles[] = {"RON-001", "RON-002", "RON-005", "RON-008", "AGU-001", "AGU-002", "AGU-006", "WHI-001"};
const char* const kClasses[] = {"M", "R", "T", "", "r"};
const char* const kPlaces[] = {"N1-A01", "N1-B07", "N2-C03", "PT-MUELLE"};

std::string observations(int lines) {
  static const char* const text[] = {"Entregar en horario de la mañana", "Llamar al recibir en portería",
                                     "Mercancía frágil, no apilar más de cinco cajas", "Exigir sello de recibido",
                                     "Cobrar flete contra entrega", "Revisar precintos del vehículo",
                                     "Devolver estibas vacías"};
  std::string out;
  for (int i = 0; i < lines; ++i) out += (i ? "\r\n" : "") + std::string(text[i]);
  return out;
}

// Writes the requests, their lines, picks and additional data a few thousand rows at a time, so
// that a large scale never holds them all.
class RequestWriter {
 public:
  explicit RequestWriter(sql::Connection& c)
      : requests_(c, "PAF",
                  {"CNSPAF", "COMPANIA", "BODEGA", "PEDIDO", "F_PEDIDO", "COD_PIDIO", "NOM_PIDIO", "NOM_ENTREGA",
                   "TRAMITE", "IDAFILIADO", "NOMAFILIADO", "IDCONTRATANTE", "IDMEDICO", "NOMMEDICO", "IDNAVEGACION",
                   "IDHABITACION", "CLASETORNAGUIA"}),
        lines_(c, "PAFD", {"CNSPAF", "ARTICULO", "Q_P_SOLICITA", "UNDCIAL", "ESTADO"}),
        picks_(c, "PAFM", {"CNSPAF", "ARTICULO", "UBICACION", "UNDCIAL", "UND", "CANTIDAD"}),
        additional_(c, "WAD", additional_columns()) {}

  struct Request {
    std::string number, company = "01", warehouse = "01", order, state = "1", guide, distributor, invoice, klass;
    int day = 1;
  };
  void request(const Request& q) {
    const Distributor* dist = nullptr;
    for (const Distributor& x : kDistributors)
      if (q.distributor == x.tax_id) dist = &x;
    requests_.add({t(q.number), t(q.company), t(q.warehouse), t(q.order), d(2024, 3, q.day), t("VEN-07"),
                         t("Jorge Enrique Salcedo"), t("Martha Lucía Ocampo"), t(q.state), t("16789432"),
                         t(dist ? "Conductor de " + std::string(dist->plate) : "Cliente de Mostrador"),
                         t(q.distributor), t(q.invoice), t(q.day % 2 ? "Destino - Valle del Cauca" : "Destino - Antioquia"),
                         t(q.guide), t(dist ? dist->plate : "SIN-000"), t(q.klass)});
  }
  void line(const std::string& request, const std::string& article, double boxes, const std::string& state,
            const std::string& unit = "CJ12") {
    lines_.add({t(request), t(article), r(boxes), t(unit), t(state)});
  }
  void pick(const std::string& request, const std::string& article, const std::string& place, double units) {
    picks_.add({t(request), t(article), t(place), t("CJ12"), t("BOT"), r(units)});
  }
  void guide(const std::string& guide, const std::string& addressee, const std::string& plate, int notes) {
    Rows::value_type row{t("GUIA"), t(guide), t(""), t("")};
    for (int i = 1; i <= 30; ++i) {
      std::string v = i == 4 ? addressee : i == 5 ? plate : i == 9 ? "VALE-" + guide : i == 10 ? "Transportes Cordillera" : "";
      row.push_back(t(v));
    }
    row.push_back(t(observations(notes)));
    additional_.add(std::move(row));
  }
  void distributor(const Distributor& x) { vehicle(x.tax_id, x); }
  void vehicle(const std::string& key, const Distributor& x) {
    Rows::value_type row{t("Vehic"), t(key), t(""), t("")};
    for (int i = 1; i <= 30; ++i) row.push_back(t(i == 4 ? x.name : i == 5 ? x.plate : ""));
    row.push_back(t(""));
    additional_.add(std::move(row));
  }
  void flush() {
    requests_.finish();
    lines_.finish();
    picks_.finish();
    additional_.finish();
  }

 private:
  static std::vector<std::string> additional_columns() {
    std::vector<std::string> columns{"TIPO", "LLAVE", "DATO1", "DATO2"};
    for (int i = 1; i <= 30; ++i) columns.push_back("CAMPO_" + std::to_string(i));
    columns.push_back("OBSERVACIONES");
    return columns;
  }

  TableRows requests_, lines_, picks_, additional_;
};

}  // namespace

void load_dispatch_demo(sql::Connection& c, int scale) {
  RequestWriter w(c);
  for (const Distributor& x : kDistributors) w.distributor(x);

  // The ordinary month: requests by day, states 1 to 5 in turn, distributors in turn, orders
  // P-0500 onwards (the fifth request, of the fourth one's distributor, shares its order: both are
  // neither cancelled nor of one day, so the dispatch report prints them under one footer).
  const int count = 60 * scale;
  for (int i = 0; i < count; ++i) {
    RequestWriter::Request q;
    q.number = fmt::format("S-{:06}", 101 + i);
    q.order = fmt::format("P-{:04}", 500 + (i == 4 ? 3 : i));
    q.day = 1 + i % 29;  // 29 days against 4 distributors: no distributor has two requests of one day
    q.state = std::to_string(1 + i % 5);
    q.guide = fmt::format("G{:04}", 1000 + i);
    const Distributor& dist = kDistributors[static_cast<size_t>(i == 4 ? 3 : i % 4)];
    q.distributor = dist.tax_id;
    q.invoice = fmt::format("FV-{:05}", 3000 + i);
    q.klass = kClasses[static_cast<size_t>(i % 5)];
    w.request(q);
    if (i % 9 != 8)  // every ninth guide has no additional data
      w.guide(q.guide, dist.name, dist.plate, i % 3 == 0 ? 1 : i % 3 == 1 ? 3 : 7);
    // The distributor's name under the guide number, as the distributor list reads it; every
    // seventh guide has none.
    if (i % 7 != 6) w.vehicle(q.guide, dist);
    for (int k = 0; k < 2 + i % 4; ++k)
      w.line(q.number, kArticles[static_cast<size_t>((i + k) % 8)], 1 + (i * 3 + k * 5) % 20,
             std::to_string(1 + (i + k) % 5));
    if (q.state == "2" || q.state == "5")
      for (int k = 0; k < 3; ++k)
        w.pick(q.number, kArticles[static_cast<size_t>((i + k) % 8)], kPlaces[static_cast<size_t>((i + k) % 4)],
               12.0 * (1 + (i + k) % 9) + k);
  }

  // The fixed requests of the edge cases.
  auto fixed = [&](const std::string& number, const std::string& state, const std::string& guide, int day,
                   const std::string& klass = "M", const std::string& company = "01", const std::string& warehouse = "01") {
    RequestWriter::Request q;
    q.number = number, q.state = state, q.guide = guide, q.day = day, q.klass = klass, q.company = company;
    q.warehouse = warehouse;
    q.order = fmt::format("P-{:04}", 580 + std::stoi(number.substr(number.size() - 2)));
    q.distributor = kDistributors[0].tax_id;
    q.invoice = "FV-9" + number.substr(number.size() - 4);
    w.request(q);
    return number;
  };
  // The load-control sheet's pallets, boxes and units.
  std::string sheet = fixed("X-000001", "2", "G0900", 5);
  w.pick(sheet, "WHI-001", "N1-A01", 96);
  w.pick(sheet, "WHI-001", "N1-B07", 130);
  w.pick(sheet, "WHI-001", "N2-C03", 20);
  w.pick(sheet, "WHI-002", "N2-C03", 30);
  w.line(sheet, "WHI-001", 20.5, "1");
  // A request without lines, a line without conversion, a line of a missing article.
  fixed("X-000002", "1", "G0901", 6);
  std::string odd = fixed("X-000003", "1", "G0902", 6, "R");
  // In article order, as the engines' indexes and their plain scans both give them back.
  w.line(odd, "RON-001", 10, "1", "GRAN");
  w.line(odd, "RON-002", 10, "5");
  w.line(odd, "ZZ99", 2.5, "3");
  // Waybills around the text range 100 to 200.
  w.line(fixed("X-000004", "1", "1500", 7, "R"), "RON-005", 10, "1");
  w.line(fixed("X-000005", "1", "30", 7, "T"), "RON-005", 4, "1");
  // Cancelled requests: guides "49", "50" and "5999" around the text range 5 to 6; "5200" twice
  // in a row and "5300" twice apart; one of another company.
  for (auto [number, guide] : {std::pair{"X-000010", "49"}, {"X-000011", "50"}, {"X-000012", "5999"},
                               {"X-000013", "5200"}, {"X-000014", "5200"}, {"X-000015", "5300"},
                               {"X-000017", "5300"}}) {
    fixed(number, "3", guide, 8);
    w.line(number, "AGU-001", 3, "1");
    w.line(number, "ZZ99", 2.5, "1");
  }
  w.line(fixed("X-000016", "1", "5301", 8), "AGU-002", 6, "1");
  w.line(fixed("X-000018", "3", "55", 8, "M", "02"), "AGU-001", 1, "1");
  w.line(fixed("X-000019", "2", "G0903", 9, "M", "02"), "AGU-001", 1, "1");
  // A request of the plant's company in another of its warehouses, of a day and guide the tests read.
  w.line(fixed("X-000020", "1", "G0904", 5, "M", "01", "02"), "AGU-001", 1, "1");
  // The guides G0100 to G0200: a request with observations and two lines to print beside one in
  // state 2; one without additional data whose line to print has no conversion; one cancelled;
  // one of another company, one of another warehouse.
  std::string first = fixed("Y-000030", "1", "G0150", 20);
  w.guide("G0150", kDistributors[0].name, kDistributors[0].plate, 3);
  w.line(first, "AGU-001", 6, "2");
  w.line(first, "AGU-002", 8, "5");
  w.line(first, "RON-001", 4, "1");
  std::string second = fixed("Y-000031", "4", "G0160", 21);
  w.line(second, "RON-002", 10, "3", "GRAN");
  w.line(second, "RON-005", 5, "4");
  w.line(fixed("Y-000032", "3", "G0170", 21), "AGU-001", 2, "1");
  w.line(fixed("Y-000033", "1", "G0180", 21, "M", "02"), "AGU-001", 2, "1");
  w.line(fixed("Y-000034", "1", "G0190", 21, "M", "01", "02"), "AGU-001", 2, "1");
  w.flush();

  c.execute("DELETE FROM VSV WHERE IDVARIABLE IN ('ORIGEN:RAZON_SOCIAL', 'ORIGEN:NIT', 'ORIGEN:DIR_BODEGA')");
  c.insert_rows("VSV", std::vector<std::string>{"IDVARIABLE", "DESCRIPCION", "TIPO", "VALOR"},
                Rows{{t("ORIGEN:RAZON_SOCIAL"), t("Razón social de quien despacha"), t("Alfanumerica"),
                      t("Licores del Valle Norvadex S.A.")},
                     {t("ORIGEN:NIT"), t("NIT de quien despacha"), t("Alfanumerica"), t("890.301.234-7")},
                     {t("ORIGEN:DIR_BODEGA"), t("Dirección de la bodega de despacho"), t("Alfanumerica"),
                      t("Calle 15 # 32-80, Zona Industrial Acopi, Yumbo")}});
}

}  // namespace dara::host
