// The demo data of the dispatch desk of the finished goods warehouse (01/05): the requests of the
// load-control sheet and of the pending-requests report, with the articles whose packing the
// sheet splits by. Each request's consecutive D-0000nn goes with its order number P-05nn, in the
// order they are stored, so that a statement without an order reads them alike on every engine.
//
// The sheet's requests (30 March 2024, orders P-0586 to P-0589, dispatched or in state 5): picking
// lines of 96, 130 and 20 units of an article of 48 a pallet and 12 a box (whole pallets; pallets,
// boxes and units; boxes and units), 30 units of one of 12 a box without a pallet size, 100 of one
// whose pallet size is written "48X", 7 of one without packing numbers and 5 of an article that
// does not exist, in a commercial unit without conversion; a request without picking lines; and
// requests of another company and of another warehouse. Ten more (orders P-0570 to P-0579, 29
// March) carry the sheet over several pages.
//
// The pending requests (31 March 2024, guides G0710 to G0717, invoices FP-0710 to FP-0717): one
// whose forty-four pending lines run past a page, two of one distributor under one guide number,
// one of a distributor whose code sorts between the others' and whose guide has no additional data,
// one whose lines are none pending, a dispatched one with pending lines, and ones of another
// company and of another warehouse.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

struct Request {
  const char* number;
  const char* order;
  const char* state;
  const char* guide;
  const char* distributor;  // tax id
  const char* invoice;
  int day;
  const char* company;
  const char* warehouse;
};

const Request kRequests[] = {
    {"D-000060", "P-0560", "4", "G0710", "800123456", "FP-0710", 31, "01", "05"},
    {"D-000061", "P-0561", "5", "G0711", "830555111", "FP-0711", 31, "01", "05"},
    {"D-000062", "P-0562", "4", "G0711", "830555111", "FP-0712", 31, "01", "05"},
    {"D-000063", "P-0563", "4", "G0713", "860987654", "FP-0713", 31, "01", "05"},
    {"D-000064", "P-0564", "2", "G0714", "860987654", "FP-0714", 31, "01", "05"},
    {"D-000065", "P-0565", "4", "G0715", "800123456", "FP-0715", 31, "02", "05"},
    {"D-000066", "P-0566", "4", "G0716", "800123456", "FP-0716", 31, "01", "02"},
    {"D-000067", "P-0567", "5", "G0717", "800555000", "FP-0717", 31, "01", "05"},
    {"D-000086", "P-0586", "2", "G0701", "800123456", "FP-0701", 30, "01", "05"},
    {"D-000087", "P-0587", "5", "G0702", "830555111", "FP-0702", 30, "01", "05"},
    {"D-000088", "P-0588", "2", "G0703", "860987654", "FP-0703", 30, "01", "05"},
    {"D-000089", "P-0589", "2", "G0704", "800123456", "FP-0704", 30, "02", "05"},
    {"D-000090", "P-0589", "5", "G0705", "800123456", "FP-0705", 30, "01", "02"},
};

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

const Distributor& distributor(const std::string& tax_id) {
  for (const Distributor& d : kDistributors)
    if (tax_id == d.tax_id) return d;
  return kDistributors[0];
}

}  // namespace

void load_dispatch_desk_demo(sql::Connection& c, int scale) {
  static_cast<void>(scale);  // the desk's cases are fixed rows; the ordinary month scales
  c.execute("DELETE FROM ART WHERE COMPANIA = '01' AND BODEGA = '05' AND ARTICULO LIKE 'DSP-%'");
  c.execute("DELETE FROM PAFM WHERE CNSPAF LIKE 'D-%'");
  c.execute("DELETE FROM PAFD WHERE CNSPAF LIKE 'D-%'");
  c.execute("DELETE FROM PAF WHERE CNSPAF LIKE 'D-%'");
  c.execute("DELETE FROM WAD WHERE TIPO = 'GUIA' AND LLAVE LIKE 'G07%'");

  // The desk's articles are classified as the warehouse's first rum is. The units per pallet are
  // the packing text (UND_EPQ), the units per box the net-weight field.
  std::vector<Value> klass;
  {
    auto cursor = c.query("SELECT GRUPOART, SUBGRUPOART, SINONIMO, ESTANTE, MARCA FROM ART WHERE COMPANIA = '01' AND "
                          "BODEGA = '05' AND ARTICULO = 'RON-001'");
    if (!cursor->next(klass)) klass.assign(5, Value(std::string()));
  }
  Rows articles_rows;
  struct Article {
    const char* code;
    const char* description;
    const char* presentation;
    const char* per_pallet;
    double per_box;
  };
  for (const Article& a : {Article{"DSP-000", "Ron Blanco Norvadex Garrafa 1750 ml", "Unidad suelta", "", 0},
                           Article{"DSP-012", "Ron Dorado Norvadex Botella 750 ml", "Caja x 12", "", 12},
                           Article{"DSP-048", "Aguardiente Norvadex Tradicional Botella 750 ml", "Caja x 12, estiba de 48",
                                   "48", 12},
                           Article{"DSP-48X", "Crema de Ron Norvadex Botella 750 ml", "Caja x 12, estiba de 48", "48X", 12}}) {
    Rows::value_type row{t("01"), t("05"), t(a.code), t(a.description), t(a.presentation), t("BOT"), t(a.per_pallet),
                         r(a.per_box)};
    for (const Value& v : klass) row.push_back({v, sql::Type::Text});
    articles_rows.push_back(std::move(row));
  }
  c.insert_rows("ART",
                std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "PRESENTACION", "UND",
                                         "UND_EPQ", "PESO_NETO", "GRUPOART", "SUBGRUPOART", "SINONIMO", "ESTANTE", "MARCA"},
                articles_rows);

  // The requests in the order of their consecutives; ten ordinary sheets between the pending
  // requests and the sheet's edge cases.
  std::vector<Request> all(std::begin(kRequests), std::end(kRequests));
  static const char* const kOrdinary[][3] = {
      {"D-000070", "P-0570", "G0720"}, {"D-000071", "P-0571", "G0721"}, {"D-000072", "P-0572", "G0722"},
      {"D-000073", "P-0573", "G0723"}, {"D-000074", "P-0574", "G0724"}, {"D-000075", "P-0575", "G0725"},
      {"D-000076", "P-0576", "G0726"}, {"D-000077", "P-0577", "G0727"}, {"D-000078", "P-0578", "G0728"},
      {"D-000079", "P-0579", "G0729"}};
  for (size_t k = 0; k < std::size(kOrdinary); ++k)
    all.push_back({kOrdinary[k][0], kOrdinary[k][1], k % 2 ? "5" : "2", kOrdinary[k][2], kDistributors[k % 4].tax_id,
                   "FP-0699", 29, "01", "05"});
  std::sort(all.begin(), all.end(), [](const Request& a, const Request& b) { return std::string(a.number) < b.number; });
  Rows requests;
  for (const Request& q : all) {
    const Distributor& dist = distributor(q.distributor);
    requests.push_back({t(q.number), t(q.company), t(q.warehouse), t(q.order), d(2024, 3, q.day), t("VEN-07"),
                        t("Jorge Enrique Salcedo"), t("Martha Lucía Ocampo"), t(q.state), t("16789432"),
                        t("Conductor de " + std::string(dist.plate)), t(q.distributor), t(q.invoice),
                        t("Destino - Valle del Cauca"), t(q.guide), t(dist.plate), t("M")});
  }
  c.insert_rows("PAF",
                std::vector<std::string>{"CNSPAF", "COMPANIA", "BODEGA", "PEDIDO", "F_PEDIDO", "COD_PIDIO", "NOM_PIDIO",
                                         "NOM_ENTREGA", "TRAMITE", "IDAFILIADO", "NOMAFILIADO", "IDCONTRATANTE",
                                         "IDMEDICO", "NOMMEDICO", "IDNAVEGACION", "IDHABITACION", "CLASETORNAGUIA"},
                requests);

  // Picking lines in the order of their key, as both engines give them back.
  Rows picks;
  auto pick = [&](const std::string& request, const std::string& article, const char* place, double units,
                  const char* unit = "CJ12") {
    picks.push_back({t(request), t(article), t(place), t(unit), t("BOT"), r(units)});
  };
  const char* const kPlaces[] = {"N1-A01", "N1-B07", "N2-C03", "PT-MUELLE"};
  const char* const kPicked[] = {"AGU-001", "AGU-002", "DSP-012", "DSP-048", "RON-001"};
  for (size_t k = 0; k < std::size(kOrdinary); ++k)
    for (size_t j = 0; j < 3 + k % 3; ++j)
      pick(kOrdinary[k][0], kPicked[j], kPlaces[(k + j) % 4], 12.0 * static_cast<double>(1 + (k + j) % 9) + static_cast<double>(j));
  pick("D-000086", "DSP-012", "N2-C03", 30);
  pick("D-000086", "DSP-048", "N1-A01", 96);
  pick("D-000086", "DSP-048", "N1-B07", 130);
  pick("D-000086", "DSP-048", "N2-C03", 20);
  pick("D-000087", "DSP-000", "N1-A01", 7);
  pick("D-000087", "DSP-48X", "N1-B07", 100);
  pick("D-000087", "ZZ98", "PT-MUELLE", 5, "GRAN");
  pick("D-000089", "DSP-048", "N1-A01", 48);
  pick("D-000090", "DSP-048", "N1-A01", 48);
  c.insert_rows("PAFM", std::vector<std::string>{"CNSPAF", "ARTICULO", "UBICACION", "UNDCIAL", "UND", "CANTIDAD"}, picks);

  // Requested lines, in the order of their key. The long request asks for every article of the
  // warehouse and some it does not keep; two of its lines are not pending.
  std::vector<std::string> articles{"AGU-001", "AGU-002", "AGU-003", "AGU-004", "AGU-005", "AGU-006", "AGU-007",
                                    "AGU-008", "DSP-000", "DSP-012", "DSP-048", "DSP-48X", "EM-BOT75", "EM-ETIQ",
                                    "EM-TAPA", "MP-ALC96", "MP-ANIS", "MP-AZUC", "MP-MIEL"};
  for (int i = 1; i <= 12; ++i) articles.push_back(fmt::format("RON-{:03}", i));
  for (int i = 1; i <= 15; ++i) articles.push_back(fmt::format("ZZ{:02}", i));
  std::sort(articles.begin(), articles.end());
  Rows lines;
  auto line = [&](const char* request, const std::string& article, double boxes, const char* state) {
    lines.push_back({t(request), t(article), r(boxes), t("CJ12"), t(state)});
  };
  for (size_t i = 0; i < articles.size(); ++i)
    line("D-000060", articles[i], 1 + static_cast<double>(i % 7) + (i % 4 == 1 ? 0.5 : 0), i == 3 || i == 20 ? "1" : "2");
  line("D-000061", "AGU-001", 4, "2");
  line("D-000061", "RON-001", 2.5, "2");
  line("D-000061", "RON-002", 6, "1");
  line("D-000061", "ZZ99", 1, "2");
  line("D-000062", "RON-010", 3, "2");
  line("D-000062", "RON-011", 5, "2");
  line("D-000063", "AGU-002", 8, "1");
  line("D-000063", "AGU-003", 8, "3");
  line("D-000064", "AGU-004", 2, "2");
  line("D-000065", "AGU-005", 2, "2");
  line("D-000066", "AGU-006", 2, "2");
  line("D-000067", "RON-005", 12, "2");
  line("D-000067", "RON-008", 1, "2");
  c.insert_rows("PAFD", std::vector<std::string>{"CNSPAF", "ARTICULO", "Q_P_SOLICITA", "UNDCIAL", "ESTADO"}, lines);

  // The additional data of the guide numbers (distributor's name and voucher); G0717 has none.
  std::vector<std::string> columns{"TIPO", "LLAVE", "DATO1", "DATO2"};
  for (int i = 1; i <= 30; ++i) columns.push_back("CAMPO_" + std::to_string(i));
  columns.push_back("OBSERVACIONES");
  Rows additional;
  std::set<std::string> guides{"G0717"};
  for (const Request& q : all) {
    std::string guide = q.guide;
    if (!guides.insert(guide).second) continue;
    const Distributor& dist = distributor(q.distributor);
    Rows::value_type row{t("GUIA"), t(guide), t(""), t("")};
    for (int i = 1; i <= 30; ++i)
      row.push_back(t(i == 4 ? dist.name : i == 5 ? dist.plate : i == 9 ? "VALE-" + guide : i == 10 ? "Transportes Cordillera" : ""));
    row.push_back(t("Entregar en horario de la mañana"));
    additional.push_back(std::move(row));
  }
  c.insert_rows("WAD", columns, additional);
}

}  // namespace dara::host
