// The lookups of the warehouse listing's range entries, on each engine: the selection list opens
// only when the fetch fails (an empty entry is fetched too, with the company the buffer holds),
// a picked warehouse fills the entry, and a cancelled list leaves the typed value and the focus.
#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"

namespace dara::listings {
namespace {

using host::testing::ProcedureTest;
using host::testing::RunResult;

constexpr const char* kHeader =
    "BODEGA |DESCRIPCION |UBICACION |COMPROBANTE |TIPO DE COSTO |MODELO |POLITICA DE VENTA |"
    "POLITICA DE REQUISICION |POLITICA DE REPOSICION |\r\n";

class WarehouseLookup : public ProcedureTest {
 protected:
  // The range check box set with both entries empty, then `lines`, then the report to OUT/r.syt.
  RunResult run_range(const std::string& lines) {
    return run("WinRptBDG",
               "set ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\n" + lines +
                   "accept ?Button2\noutput Archivo OUT/r\npreview close\nclose\n",
               {.sets = {{"GLO:DESDE", ""}, {"GLO:HASTA", ""}}});
  }
  // The warehouse codes of the delimited file's lines.
  std::vector<std::string> codes() {
    std::string file = read("OUT/r.syt");
    std::vector<std::string> out;
    if (file.rfind(kHeader, 0) != 0) return {"no header: " + file};
    for (size_t at = std::string(kHeader).size(); at < file.size(); at = file.find("\r\n", at) + 2)
      out.push_back(file.substr(at, file.find('|', at) - at));
    return out;
  }
  // The first column of each row of `query` (UTF-8), read from the test's database.
  static std::vector<std::string> column(std::string_view query) {
    std::vector<std::string> out;
    auto cursor = data::connection().query(query);
    std::vector<Value> row;
    while (cursor->next(row)) out.push_back(rt::cp1252_to_utf8(row[0].to_text()));
    return out;
  }
  // The company's warehouses in the list's order, as "code | description".
  static std::vector<std::string> company_warehouses() {
    return column("SELECT BODEGA || ' | ' || DESCRIPCION FROM BDG WHERE COMPANIA = '01' ORDER BY COMPANIA, BODEGA");
  }
  static std::vector<nlohmann::json> lists(const RunResult& run) {
    std::vector<nlohmann::json> out;
    for (const auto& e : run.events("selection")) out.push_back(e);
    return out;
  }
};

TEST_P(WarehouseLookup, EmptyEntryIsLookedUpAndThePickFillsBothEnds) {
  auto warehouses = company_warehouses();
  ASSERT_GT(warehouses.size(), 10u);
  std::string second = warehouses[1].substr(0, warehouses[1].find(' '));
  auto run = run_range("accept ?GLO:DESDE\npick 2\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto shown = lists(run);
  ASSERT_EQ(shown.size(), 1u);
  // Called directly, outside the rights rule: a plain selection request; the user's company only.
  EXPECT_EQ(shown[0].value("request", 0), 4);
  EXPECT_EQ(shown[0]["rows"][0], warehouses[0]);
  EXPECT_EQ(shown[0]["rows"].size(), 10u);
  EXPECT_TRUE(shown[0].value("more", false));
  // Every warehouse of the picked code, of every company: Hasta took Desde.
  EXPECT_EQ(codes(), column("SELECT BODEGA FROM BDG WHERE BODEGA = '" + second + "'"));
}

TEST_P(WarehouseLookup, TypedCodeThatExistsIsTakenWithoutTheList) {
  // The "..." pick leaves company 01 in the buffer; the typed "05" is then found under it.
  auto run = run_range("accept ?Button3\npick 1\nset ?GLO:HASTA 05\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists(run).size(), 1u);
  EXPECT_EQ(codes(), column("SELECT BODEGA FROM BDG WHERE BODEGA BETWEEN '01' AND '05' ORDER BY BODEGA"));
}

TEST_P(WarehouseLookup, CancelledListKeepsTheTypedValueAndTheFocus) {
  auto run = run_range("set ?GLO:DESDE 0\ncancel\naccept ?Button4\npick 1\n");
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_EQ(lists(run).size(), 2u);
  bool refocused = false;
  for (const auto& c : run.events("control"))
    refocused |= c.value("change", "") == "select" && c.value("control", "") == "?GLO:DESDE";
  EXPECT_TRUE(refocused);
  auto closes = run.events("selection.close");
  EXPECT_EQ(closes[0].value("response", 0), 2);
  EXPECT_EQ(closes[1].value("response", 0), 1);
  // "0" stayed in Desde: the range "0".."01" holds warehouse 01 of every company.
  EXPECT_TRUE(run.events("message").empty());
  EXPECT_EQ(codes(), column("SELECT BODEGA FROM BDG WHERE BODEGA = '01'"));
}

TEST_P(WarehouseLookup, PickBeyondTheListIsAScriptError) {
  size_t rows = company_warehouses().size();
  auto run = run_range("accept ?Button3\npick " + std::to_string(rows + 1) + "\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("line 4"), std::string::npos) << run.error;
  EXPECT_NE(run.error.find("has " + std::to_string(rows) + " rows"), std::string::npos) << run.error;
}

// By location: the location copied back from the picked warehouse is the one stored, so the range
// it makes selects that warehouse (and any other of the same location), for every location.
TEST_P(WarehouseLookup, LocationPickedFromTheListSelectsItsWarehouse) {
  auto locations = column("SELECT UBICACION FROM BDG WHERE COMPANIA = '01' ORDER BY COMPANIA, BODEGA");
  ASSERT_GT(locations.size(), 10u);
  for (size_t pick : {size_t{9}, size_t{14}, size_t{1}}) {
    SCOPED_TRACE(locations[pick - 1]);
    auto result = this->run("WinRptBDG",
                   "choose ?GLO:CLASIFICA Ubicacion\nset ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\n"
                   "accept ?Button3\npick " + std::to_string(pick) + "\naccept ?Button4\npick " + std::to_string(pick) +
                       "\naccept ?Button2\noutput Archivo OUT/r\npreview close\nclose\n",
                   {.sets = {{"GLO:DESDE", ""}, {"GLO:HASTA", ""}}});
    ASSERT_EQ(result.status, 0) << result.error;
    std::string location = locations[pick - 1];
    auto expected = column("SELECT BODEGA FROM BDG WHERE UBICACION = '" + rt::utf8_to_cp1252(location) +
                           "' ORDER BY UBICACION, COMPANIA, BODEGA");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(codes(), expected);
    EXPECT_NE(read("OUT/r.syt").find(rt::utf8_to_cp1252(location)), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseLookup, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
