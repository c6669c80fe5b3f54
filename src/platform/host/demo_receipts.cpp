// The demo data of the cancelled requests and of the finished-product receipts.
//
// Cancelled requests of the plant (01/01), orders P-0601 onwards, in March 2024: the guide "5"
// on two requests in a row and again further on, "50", "5999" and "49" around the text range 5
// to 6, a line of a missing article, a request of sixty lines (more than a page), one without
// lines and one of another warehouse. (The dispatch demo has the requests of another company and
// in another state within that range; one more of either would change the request lists.)
//
// Finished-product documents of the quality-control warehouse (01/06), consecutives 1001 to
// 1004: the transaction types "04" and "05" are marked for the control and "03" is not; the lines
// carry lots whose locations are codes of the "Bodega" and "Estante" code tables ("NORTE RACK 7"),
// a lot whose first code is missing, one with a location longer than twenty characters, a line
// without a lot and one of a missing article, an article text longer than eighty characters, and
// a document of forty lines (more than a page). The warehouse has articles and lots of its own and
// no other movements, so the stock and movement reports of the other warehouses stay as they were.
#include <string>
#include <vector>

#include "platform/host/demo_rows.h"
#include "platform/host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

void load_cancelled_requests(sql::Connection& c) {
  c.execute("DELETE FROM PAFD WHERE CNSPAF LIKE 'Y-%'");
  c.execute("DELETE FROM PAF WHERE CNSPAF LIKE 'Y-%'");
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
  const char* warehouse = "06";
  c.execute("DELETE FROM MVM WHERE COMPANIA = '01' AND BODEGA IN ('06', '07') AND CNSMVI BETWEEN 1001 AND 1004");
  c.execute("DELETE FROM MVI WHERE COMPANIA = '01' AND BODEGA IN ('06', '07') AND CNSMVI BETWEEN 1001 AND 1004");
  c.execute("DELETE FROM ART WHERE COMPANIA = '01' AND BODEGA = '06' AND ARTICULO LIKE 'PT-%'");
  c.execute("DELETE FROM LIV WHERE COMPANIA = '01' AND BODEGA = '06' AND LOTENROINTERNO LIKE 'LQ-%'");
  c.execute("DELETE FROM DTS WHERE INDICE = 'Zona'");
  c.insert_rows("DTS", std::vector<std::string>{"INDICE", "CODIGO", "DESCRIPCION"},
                Rows{{t("Zona"), t("ZF"), t("ZONA FRANCA DE PALMIRA")}});

  struct Article {
    const char* code;
    const char* description;
    const char* presentation;
  };
  const Article articles[] = {
      {"PT-RON-750", "Ron Añejo Norvadex 8 Años Botella 750 ml", "Caja x 12"},
      {"PT-AGU-375", "Aguardiente Norvadex Tradicional Media 375 ml", "Caja x 24"},
      {"PT-WHI-18", "Whisky Escocés Importado Edición Reserva Especial 18 Años", "Estuche de madera, caja x 6"},
      {"PT-AGU-2000", "Aguardiente Norvadex Sin Azúcar Garrafa 2000 ml", "Caja x 6"},
  };
  Rows art;
  for (const Article& a : articles) art.push_back({t(company), t(warehouse), t(a.code), t(a.description), t(a.presentation)});
  c.insert_rows("ART", std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "PRESENTACION"}, art);

  // Lots: (first code table, code, second code table, code).
  struct Lot {
    const char* code;
    const char* index1;
    const char* code1;
    const char* index2;
    const char* code2;
  };
  const Lot lots[] = {
      {"LQ-1001", "Bodega", "NOR", "Estante", "R7"},  // NORTE RACK 7
      {"LQ-1002", "Bodega", "SUR", "Estante", "P1"},  // SUR PISO 1
      {"LQ-1003", "Bodega", "XX", "Estante", "R8"},   // the first code missing: " RACK 8"
      {"LQ-1004", "Zona", "ZF", "Estante", "R7"},     // cut at twenty characters
  };
  Rows liv;
  for (const Lot& l : lots)
    liv.push_back({t(company), t(warehouse), t(l.code), t("N" + std::string(l.code)), d(2026, 6, 30), t(l.index2), t(l.index1),
                   t(l.code1), t(l.code2), d(2024, 2, 1)});
  c.insert_rows("LIV",
                std::vector<std::string>{"COMPANIA", "BODEGA", "LOTENROINTERNO", "NROLOTE", "FECHAVENCMTO", "INDICE_UBI2",
                                         "INDICE_UBI1", "CODIGO_UBI1", "CODIGO_UBI2", "F_FABRICACION"},
                liv);

  // Documents: consecutive, warehouse, transaction type, day of March 2024. 1003 is the earliest,
  // so the date order differs from the consecutives'.
  struct Document {
    int number;
    const char* warehouse;
    const char* trans;
    int day;
  };
  const Document documents[] = {{1001, "06", "04", 5}, {1002, "06", "03", 6}, {1003, "06", "05", 4},
                                {1004, "06", "04", 8}, {1001, "07", "04", 5}};
  Rows mvi, mvm;
  int64_t line_number = 900000;
  auto line = [&](const Document& doc, const std::string& article, double quantity, const std::string& lot) {
    mvm.push_back({n(++line_number), t(company), t(doc.warehouse), t("2024"), t("03"), n(doc.number), t(doc.trans),
                   d(2024, 3, doc.day), t(article), t(fmt::format("BRPT-{}", doc.number)), r(quantity), t("BOT"), t("DB"),
                   t(lot), t("CALIDAD")});
  };
  for (const Document& doc : documents) {
    mvi.push_back({n(doc.number), t(company), t(doc.warehouse), t("2024"), t("03"), n(doc.number - 1000), t(doc.trans),
                   d(2024, 3, doc.day), t(fmt::format("BRPT-{}", doc.number)), t("800100100"), t("CALIDAD")});
    if (std::string(doc.warehouse) == "07") {
      line(doc, "PT-RON-750", 99, "LQ-1001");
      continue;
    }
    switch (doc.number) {
      case 1001:
        line(doc, "PT-RON-750", 120, "LQ-1001");
        line(doc, "PT-AGU-375", 48, "LQ-1002");
        line(doc, "PT-AGU-2000", 1250.5, "LQ-1001");
        break;
      case 1002:
        line(doc, "PT-RON-750", 30, "LQ-1001");
        break;
      case 1003:
        line(doc, "PT-WHI-18", 6, "LQ-1003");
        line(doc, "PT-NOEXISTE", 10, "LQ-1001");
        line(doc, "PT-AGU-375", 24, "LQ-1004");
        line(doc, "PT-RON-750", 12, "");
        line(doc, "PT-AGU-2000", 60, "LQ-9999");
        break;
      default:
        for (int i = 0; i < 40; ++i)
          line(doc, articles[static_cast<size_t>(i % 4)].code, 10 + i * 5, lots[static_cast<size_t>(i % 4)].code);
    }
  }
  c.insert_rows("MVI",
                std::vector<std::string>{"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS", "DOCTO",
                                         "IDTERCERO", "USUARIO"},
                mvi);
  c.insert_rows("MVM",
                std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS", "ARTICULO",
                                         "DOCTO", "Q_MVMES", "UND", "DB_CR", "LOTENROINTERNO", "USUARIO"},
                mvm);
}

}  // namespace

void load_receipts_demo(sql::Connection& c, int /*scale*/) {
  // Fixed cases only: the scale grows the dispatch and movement data these stand beside.
  load_cancelled_requests(c);
  load_receipts(c);
}

}  // namespace dara::host
