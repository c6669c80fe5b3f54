// The demo data of the cancelled requests and of the finished-product receipts.
//
// Cancelled requests of the plant (01/01), orders P-0601 onwards, in March 2024: the guide "5"
// on two requests in a row and again further on, "50", "5999" and "49" around the text range 5
// to 6, a line of a missing article, a request of sixty lines (more than a page), one without
// lines and one of another warehouse. (The dispatch demo has the requests of another company and
// in another state within that range; one more of either would change the request lists.)
//
// Finished-product documents of the finished goods warehouse (01/05) in March 2027, after every
// other movement of the demo and in a period without balances, so that no stock or movement
// report of the demo's periods changes: consecutives 1001 to 1004, of the transaction types "04"
// and "05", marked for the control, and "03", not; their lines carry the lots the articles'
// balances carry, whose locations are codes of the "Bodega" and "Estante" code tables ("NORTE
// RACK 7"), one lot without its LIV row; one document of forty lines (more than a page), and a
// document 1001 of warehouse 01/07 without lines.
#include <string>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

void load_cancelled_requests(sql::Connection& c) {
  c.execute("DELETE FROM PAFD WHERE CNSPAF BETWEEN 'Y-000001' AND 'Y-000011'");
  c.execute("DELETE FROM PAF WHERE CNSPAF BETWEEN 'Y-000001' AND 'Y-000011'");
  c.execute("DELETE FROM WAD WHERE TIPO = 'GUIA' AND LLAVE IN ('5', '55')");
  struct Request {
    const char* number;
    const char* guide;
    const char* state = "3";
    const char* company = "01";
    const char* warehouse = "01";
  };
  const Request requests[] = {
      {"Y-000001", "5"},   {"Y-000002", "5"},   {"Y-000003", "49"}, {"Y-000004", "5999"},
      {"Y-000005", "50"},  {"Y-000006", "5"},   {"Y-000007", "55"}, {"Y-000010", "5", "3", "01", "02"},
      {"Y-000011", "5"},
  };
  const char* const articles[] = {"RON-001", "RON-002", "AGU-001", "AGU-006", "WHI-001"};
  Rows paf, pafd;
  int k = 0;
  for (const Request& q : requests) {
    ++k;
    paf.push_back({t(q.number), t(q.company), t(q.warehouse), t(fmt::format("P-{:04}", 600 + k)), d(2024, 3, 9 + k),
                   t("VEN-07"), t("Jorge Enrique Salcedo"), t(q.state), t(k % 2 ? "800123456" : "830555111"),
                   t(fmt::format("FV-{:05}", 6000 + k)), t(q.guide)});
    std::string number = q.number;
    if (number == "Y-000011") continue;  // no lines
    int count = number == "Y-000007" ? 60 : 1 + k % 3;
    for (int i = 0; i < count; ++i)
      pafd.push_back({t(q.number), t(articles[static_cast<size_t>((k + i) % 5)]), r(1 + (k * 7 + i * 3) % 25), t("CJ12"), t("1")});
    if (number == "Y-000002") pafd.push_back({t(q.number), t("ZZ99"), r(2.5), t("CJ12"), t("1")});
  }
  c.insert_rows("PAF",
                std::vector<std::string>{"CNSPAF", "COMPANIA", "BODEGA", "PEDIDO", "F_PEDIDO", "COD_PIDIO", "NOM_PIDIO", "TRAMITE",
                                         "IDCONTRATANTE", "IDMEDICO", "IDNAVEGACION"},
                paf);
  c.insert_rows("PAFD", std::vector<std::string>{"CNSPAF", "ARTICULO", "Q_P_SOLICITA", "UNDCIAL", "ESTADO"}, pafd);
  c.insert_rows("WAD", std::vector<std::string>{"TIPO", "LLAVE", "CAMPO_4", "CAMPO_9"},
                Rows{{t("GUIA"), t("5"), t("Distribuidora Licores del Pacífico"), t("VALE-0005")},
                     {t("GUIA"), t("55"), t("Comercializadora Andina Ltda."), t("VALE-0055")}});
}

void load_receipts(sql::Connection& c) {
  const char* company = "01";
  const char* kThirdParty = "800100100";  // one of the movements' third parties
  c.execute("DELETE FROM MVM WHERE COMPANIA = '01' AND BODEGA IN ('05', '07') AND CNSMVI BETWEEN 1001 AND 1004");
  c.execute("DELETE FROM MVI WHERE COMPANIA = '01' AND BODEGA IN ('05', '07') AND CNSMVI BETWEEN 1001 AND 1004");
  // Documents: consecutive, warehouse, transaction type, day of March 2027. 1003 is the earliest,
  // so the date order differs from the consecutives'.
  struct Document {
    int number;
    const char* warehouse;
    const char* trans;
    int day;
  };
  const Document documents[] = {{1001, "05", "04", 5}, {1002, "05", "03", 6}, {1003, "05", "05", 4},
                                {1004, "05", "04", 8}, {1001, "07", "04", 5}};
  // Articles and the lots their balances carry: L-RON-001-B has no LIV row in 05.
  struct Line {
    const char* article;
    const char* lot;
  };
  const Line lines[] = {{"AGU-001", "L-AGU-001"}, {"AGU-003", "L-AGU-003"}, {"RON-001", "L-RON-001-B"}, {"AGU-002", "L-AGU-002"}};
  Rows mvi, mvm;
  int64_t line_number = 900000;
  auto line = [&](const Document& doc, const Line& l, double quantity) {
    mvm.push_back({n(++line_number), t(company), t(doc.warehouse), t("2027"), t("03"), n(doc.number), t(doc.trans),
                   d(2027, 3, doc.day), t(l.article), t(fmt::format("BRPT-{}", doc.number)), r(quantity), t("BOT"), t("DB"),
                   t(l.lot), t("CALIDAD"), t(kThirdParty)});
  };
  for (const Document& doc : documents) {
    mvi.push_back({n(doc.number), t(company), t(doc.warehouse), t("2027"), t("03"), n(doc.number - 1000), t(doc.trans),
                   d(2027, 3, doc.day), t(fmt::format("BRPT-{}", doc.number)), t(kThirdParty), t("CALIDAD")});
    if (std::string(doc.warehouse) == "07") continue;  // a document of a marked type without lines
    switch (doc.number) {
      case 1001:
        line(doc, lines[0], 120);
        line(doc, lines[1], 48);
        line(doc, lines[2], 1250.5);
        break;
      case 1002:
        line(doc, lines[0], 30);
        break;
      case 1003:
        line(doc, lines[3], 6);
        line(doc, lines[2], 12);
        break;
      default:
        for (int i = 0; i < 40; ++i) line(doc, lines[static_cast<size_t>(i % 4)], 10 + i * 5);
    }
  }
  c.insert_rows("MVI",
                std::vector<std::string>{"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS", "DOCTO",
                                         "IDTERCERO", "USUARIO"},
                mvi);
  c.insert_rows("MVM",
                std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS", "ARTICULO",
                                         "DOCTO", "Q_MVMES", "UND", "DB_CR", "LOTENROINTERNO", "USUARIO",
                                         "IDTERCERO"},
                mvm);
}

}  // namespace

void load_receipts_demo(sql::Connection& c, int /*scale*/) {
  // Fixed cases only: the scale grows the dispatch and movement data these stand beside.
  load_cancelled_requests(c);
  load_receipts(c);
}

}  // namespace dara::host
