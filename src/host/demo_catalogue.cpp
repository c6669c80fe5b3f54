// The demo data of the article catalogue and the lots: three whiskies of the plant (01/01) on a
// shelf its ETN lacks, one with a description over 60 characters, and packing numbers the
// load-control sheet reads as pallet sizes; price lists 1 to 3 in two currencies; formulas with a
// component tree four levels deep; lots of the finished products with two years of balances by
// lot and their storage places.
//
// The edge cases are there on purpose: a price line of a list LIP lacks and one of an article ART
// lacks; a formula of another kind than "I"; a formula that contains itself; instructions of
// several lines, one wider than any box; a picture drawn at demo time and one whose file is
// missing; a lot whose periods close at 10, 0, -2 and 5, one that never closes above 0, a lot no
// LIV row describes, a lot whose first storage part DTS lacks and one whose second part it lacks.
#include <unistd.h>
#include <cairo.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"
#include "platform/suite/settings.h"

namespace dara::host {

using namespace demo;

namespace {

void load_articles(sql::Connection& c) {
  c.execute("DELETE FROM ART WHERE COMPANIA = '01' AND BODEGA = '01' AND ARTICULO LIKE 'WHI-%'");
  c.execute("DELETE FROM GRA WHERE GRUPOART = 'WHI'");
  c.execute("DELETE FROM ASBG WHERE SUBGRUPOART IN ('WHI', 'CRE')");
  c.insert_rows("GRA", std::vector<std::string>{"GRUPOART", "DESCRIPCION"}, Rows{{t("WHI"), t("Whiskies y Cremas")}});
  c.insert_rows("ASBG", std::vector<std::string>{"SUBGRUPOART", "DESCRIPCION"},
                Rows{{t("WHI"), t("Whisky")}, {t("CRE"), t("Cremas de Licor")}});
  // WHI-002 stands on shelf "09", which the plant's ETN lacks.
  c.insert_rows("ART",
                std::vector<std::string>{"COMPANIA", "BODEGA", "ARTICULO", "DESCRIPCION", "PRESENTACION", "UND",
                                         "UND_EPQ", "ESTANTE", "MARCA", "GRUPOART", "SUBGRUPOART", "SINONIMO",
                                         "PESO_BRUTO", "PESO_NETO", "VOLUMEN", "IVA"},
                Rows{{t("01"), t("01"), t("WHI-001"), t("Whisky Escocés Importado 12 Años Botella 750 ml"),
                      t("Caja x 12, estiba de 48"), t("BOT"), t("48"), t("03"), t("Glen Arvor"), t("WHI"), t("WHI"),
                      t("PT"), r(1.45), r(1.2), r(1100), t("19")},
                     {t("01"), t("01"), t("WHI-002"), t("Whisky Nacional Botella 750 ml"), t("Caja x 12"), t("BOT"),
                      t(""), t("09"), t("Glen Arvor"), t("WHI"), t("WHI"), t("PT"), r(1.4), r(1.15), r(1050), t("19")},
                     {t("01"), t("01"), t("WHI-003"),
                      t("Crema de Whisky con Café Colombiano de Origen Botella de 750 ml"), t("Caja x 12"), t("BOT"),
                      t("48X"), t("03"), t("Glen Arvor"), t("WHI"), t("CRE"), t("PT"), r(1.3), r(1.1), r(1000),
                      t("5")}});
}

void load_prices(sql::Connection& c) {
  replace_rows(c, "MND", {"MONEDA", "DESCRIPCION"}, {{t("COP"), t("Peso Colombiano")}, {t("USD"), t("Dólar")}});
  replace_rows(c, "LIP", {"LISTA", "CODIGO"}, {{n(1), t("1")}, {n(2), t("2")}, {n(3), t("3")}});
  Rows lines;
  auto codes = [&](const std::string& warehouse) {
    std::vector<std::string> out;
    auto cursor = c.query("SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '" + warehouse +
                          "' ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) out.push_back(row[0].to_text());
    return out;
  };
  for (const std::string warehouse : {"01", "05"}) {
    int k = 0;
    for (const std::string& code : codes(warehouse)) {
      ++k;
      for (int list = 1; list <= 3; ++list) {
        if ((k + list) % 7 == 0) continue;  // not every article is in every list
        double price = 1000.0 * (5 + (k * 13 + list * 7) % 60) * (list == 3 ? 0.9 : 1.0);
        lines.push_back({n(list), t(std::to_string(list)), t(code), r(list == 2 ? price / 4000 : price),
                         t(list == 2 ? "USD" : "COP"), r(list == 1 ? 0 : price * 0.03), t("01"), t(warehouse)});
      }
    }
  }
  // A line of a list LIP lacks, and one of an article ART lacks.
  lines.push_back({n(4), t("4"), t("RON-001"), r(45000), t("COP"), r(0), t("01"), t("01")});
  lines.push_back({n(1), t("1"), t("RON-099"), r(12000), t("COP"), r(0), t("01"), t("01")});
  replace_rows(c, "RLP", {"LISTA", "LISTA_PRECIOS", "CODIGO_ITEM", "PRECIO", "MONEDA_PATRON", "VR_ADMON", "COMPANIA", "BODEGA"},
               lines);
}

// A small picture of the formula, drawn now, so that the demo ships no binary file.
std::string draw_picture(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.45, 0.22, 0.05);
  cairo_rectangle(cr, 65, 30, 30, 80);
  cairo_fill(cr);
  cairo_rectangle(cr, 74, 8, 12, 24);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Written beside it and renamed over it, so that a report or a second demo run in the same
  // data folder never reads a picture half written.
  std::filesystem::path part = file;
  part += "." + std::to_string(::getpid()) + ".part";
  cairo_status_t status = cairo_surface_write_to_png(surface, part.string().c_str());
  cairo_surface_destroy(surface);
  std::error_code ec;
  if (status == CAIRO_STATUS_SUCCESS) std::filesystem::rename(part, file, ec);
  if (status != CAIRO_STATUS_SUCCESS || ec) std::filesystem::remove(part, ec);
  return file.string();
}

void load_formulas(sql::Connection& c) {
  std::filesystem::path pictures = suite::data_folder() / "formulas";
  std::string picture = draw_picture(pictures / "ron-011.png");
  const std::string long_line =
      "Revise antes de empacar que cada estuche lleve sus dos copas envueltas en papel de seda, la botella con el "
      "sello de garantía intacto y la tarjeta de la casa firmada por el maestro ronero de turno";
  struct Formula {
    const char* article;
    const char* kind;
    std::string picture;
    std::string instructions;
    double quantity;
    std::vector<std::tuple<const char*, double, const char*>> lines;  // component, quantity, unit
  };
  const std::vector<Formula> formulas = {
      {"RON-011", "I", picture,
       "Armar el estuche regalo.\r\nColocar la botella y las dos copas.\r\n" + long_line + "\r\nSellar con cinta.",
       1, {{"RON-002", 1, "BOT"}, {"EM-ETIQ", 2, "UND"}}},
      {"RON-002", "I", pictures.string() + "/ron-002-no-existe.png",
       "Envasar el ron de cinco años.\r\nTapar y etiquetar.", 12,
       {{"RON-001", 12, "BOT"}, {"EM-BOT75", 12, "UND"}, {"EM-TAPA", 12, "UND"}}},
      {"RON-001", "I", "", "Mezclar el alcohol con el extracto.\r\nReposar 72 horas.", 100,
       {{"MP-ANIS", 0.5, "LT"}, {"MP-ALC96", 40, "LT"}}},
      {"MP-ALC96", "I", "", "Destilar la miel fermentada.", 1000, {{"MP-MIEL", 800, "KG"}, {"MP-AZUC", 50, "KG"}}},
      // Another kind than "I": not a formula the catalogue lists.
      {"RON-005", "E", "", "Empaque de exportación.", 24, {{"RON-005", 24, "BOT"}, {"EM-ETIQ", 24, "UND"}}},
      // A formula that contains itself: the tree lists it once and does not expand it again.
      {"RON-008", "I", "", "Reproceso del ron dorado.", 50, {{"RON-008", 5, "BOT"}, {"MP-MIEL", 10, "KG"}}},
  };
  auto has_formula = [&](const std::string& code) {
    for (const Formula& f : formulas)
      if (code == f.article && std::string(f.kind) == "I") return true;
    return false;
  };
  Rows heads, lines;
  for (const char* warehouse : {"01", "05"})
    for (const Formula& f : formulas) {
      heads.push_back({t("01"), t(warehouse), t(f.article), t(f.kind), t(f.picture), t(f.instructions), r(f.quantity)});
      for (const auto& [component, quantity, unit] : f.lines)
        lines.push_back({t("01"), t(warehouse), t(f.article), t(f.kind), t(has_formula(component) ? "S" : ""),
                         t(component), r(quantity), t(unit), r(0)});
    }
  replace_rows(c, "POCO", {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "IMAGEN", "INSTRUCCIONES", "CANTIDAD"}, heads);
  replace_rows(c, "POCI",
               {"COMPANIA", "BODEGA", "ARTICULO", "TIPO", "SUBPRODUCTO", "ARTICULOP", "CANTIDAD", "UNIDAD", "VALOR"},
               lines);
}

// Lots of the finished products of the plant and the finished goods warehouse, each with monthly
// balances from January 2024 to December 2025 and an expiry date; the storage places are codes
// of the "Bodega" and "Estante" code tables.
void load_lots(sql::Connection& c, int scale) {
  c.execute("DELETE FROM DTS WHERE INDICE IN ('Bodega', 'Estante')");
  c.insert_rows("DTS", std::vector<std::string>{"INDICE", "CODIGO", "DESCRIPCION"},
                Rows{{t("Bodega"), t("NOR"), t("NORTE")}, {t("Bodega"), t("SUR"), t("SUR")},
                     {t("Bodega"), t("CEN"), t("CENTRAL")}, {t("Estante"), t("R7"), t("RACK 7")},
                     {t("Estante"), t("R8"), t("RACK 8")}, {t("Estante"), t("P1"), t("PISO 1")}});
  TableRows artl(c, "ARTL", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO"});
  TableRows liv(c, "LIV",
                {"COMPANIA", "BODEGA", "LOTENROINTERNO", "NROLOTE", "FECHAVENCMTO", "INDICE_UBI2", "INDICE_UBI1",
                 "CODIGO_UBI1", "CODIGO_UBI2", "F_FABRICACION"});
  TableRows sail(c, "SAIL", {"COMPANIA", "BODEGA", "ARTICULO", "LOTENROINTERNO", "ANO", "MES", "Q_INICIAL", "EXIST"});
  auto lot = [&](const char* warehouse, const std::string& article, const std::string& code, int expiry_year,
                 int expiry_month, const char* place1, const char* place2, const std::vector<double>& closings) {
    artl.add({t("01"), t(warehouse), t(article), t(code)});
    if (place1 != nullptr)
      liv.add({t("01"), t(warehouse), t(code), t("NL" + code.substr(2)), d(expiry_year, expiry_month, 28),
                     t("Estante"), t("Bodega"), t(place1), t(place2), d(2023, 12, 1)});
    double opening = 0;
    for (size_t m = 0; m < closings.size(); ++m) {
      int year = 2024 + static_cast<int>(m / 12), month = static_cast<int>(m % 12) + 1;
      sail.add({t("01"), t(warehouse), t(article), t(code), t(std::to_string(year)), t(fmt::format("{:02}", month)),
                      r(opening), r(closings[m] - opening)});
      opening = closings[m];
    }
  };
  // The fixed lots: closings 10, 0, -2, 5 over the last four periods; never above 0; no LIV row;
  // a second storage part DTS lacks.
  std::vector<double> mixed(20, 10.0);
  for (double v : {10.0, 0.0, -2.0, 5.0}) mixed.push_back(v);
  lot("01", "RON-001", "L-RON-001", 2026, 3, "NOR", "R7", mixed);
  // The second lot of RON-001 stands in a first storage part ("OES") that DTS lacks.
  lot("01", "RON-001", "L-RON-001-B", 2025, 6, "OES", "R8", std::vector<double>(24, 40.0));
  lot("01", "RON-002", "L-RON-002", 2025, 11, "CEN", "R99", std::vector<double>(24, 0.0));
  lot("01", "RON-003", "L-RON-003", 2024, 12, nullptr, nullptr, std::vector<double>(24, 12.0));
  {
    std::vector<double> below(24, -3.0);
    below[5] = 0;
    lot("01", "RON-004", "L-RON-004", 2026, 1, "NOR", "P1", below);
  }
  // The ordinary lots: every finished product of the finished goods warehouse, three lots each
  // (three more per step of the scale), each with its own expiry and a stock that rises and falls;
  // the first is the lot of the article's movement lines, so the receipts show where it is kept.
  const char* const places1[] = {"NOR", "SUR", "CEN"};
  const char* const places2[] = {"R7", "R8", "P1"};
  std::vector<std::string> finished;
  {
    auto cursor = c.query("SELECT ARTICULO FROM ART WHERE COMPANIA = '01' AND BODEGA = '05' AND "
                          "(ARTICULO LIKE 'RON-%' OR ARTICULO LIKE 'AGU-%') ORDER BY ARTICULO");
    std::vector<Value> row;
    while (cursor->next(row)) finished.push_back(row[0].to_text());
  }
  int k = 0;
  for (int copy = 0; copy < scale; ++copy)
    for (const std::string& article : finished)
      for (int i = 0; i < 3; ++i, ++k) {
        std::vector<double> closings;
        for (int m = 0; m < 24; ++m) closings.push_back(static_cast<double>((k * 17 + m * 29) % 90) - 5);
        // The first is the lot the article's movement lines carry.
        std::string code = copy > 0 ? fmt::format("L-{}-{}-{}", article, i + 1, copy)
                           : i == 0 ? "L-" + article
                                    : fmt::format("L-{}-{}", article, i + 1);
        lot("05", article, code, 2024 + (k % 3), 1 + k % 12, places1[static_cast<size_t>(k % 3)], places2[static_cast<size_t>((k / 3) % 3)], closings);
      }
  artl.finish();
  liv.finish();
  sail.finish();
}

}  // namespace

void load_catalogue_demo(sql::Connection& c, int scale) {
  load_articles(c);
  load_prices(c);
  load_formulas(c);
  load_lots(c, scale);
}

}  // namespace dara::host
