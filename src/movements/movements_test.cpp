// The movements per article from the launch window to the report's files, on each engine: the
// classification list offered, the filter and order the window builds, the statement the report
// sends, the signed figures of each line, its breaks and totals, and the messages of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/host/demo_rows.h"
#include "platform/host/host_testing.h"
#include "platform/runtime/text.h"
#include "platform/sql/sql.h"

namespace dara::movements {
namespace {

using namespace host::demo;

class MovementReports : public host::testing::ListingTest {
 protected:
  // The window's dates, "Reporte", `classification` in the classification window, "Continuar con
  // Informe" and the output `output`.
  static std::string window_script(const std::string& classification, const std::string& output,
                                   const std::string& from = "15.01.2024", const std::string& to = "10.03.2024",
                                   const std::string& before = "") {
    return before + "set ?GLO:F_INICIAL " + from + "\nset ?GLO:F_FINAL " + to + "\naccept ?BUTTON1\n" + classification +
           "accept ?Button3\noutput " + output + "\npreview close\nclose\n";
  }
  // An entry of the classification list given a priority and a range.
  static std::string entry(const std::string& label, int priority, const std::string& from = "",
                           const std::string& to = "") {
    std::string s = "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(priority) + "\n";
    if (!from.empty()) s += "set ?QCL:DESDE " + from + "\n";
    if (!to.empty()) s += "set ?QCL:HASTA " + to + "\n";
    return s + "accept ?Button2\n";
  }
  static std::vector<std::string> lines(const std::string& file) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < file.size()) {
      size_t end = file.find("\r\n", pos);
      if (end == std::string::npos) end = file.size();
      out.push_back(file.substr(pos, end - pos));
      pos = end + 2;
    }
    return out;
  }
  static std::vector<std::string> sent(const host::testing::RunResult& run, const std::string& start) {
    std::vector<std::string> out;
    for (const auto& e : run.events("sql")) {
      std::string s = e.value("sent", "");
      if (s.rfind(start, 0) == 0) out.push_back(s);
    }
    return out;
  }
  // Store 01/01's movement lines replaced by `rows` (CNS, period, document, transaction, day,
  // article, third party, cost, quantity).
  struct Linea {
    int cns;
    const char* trans;
    int day;
    const char* articulo;
    const char* tercero;
    double costo;
    double cantidad;
  };
  static void fixture(const std::vector<Linea>& rows) {
    sql::Connection& c = data::connection();
    c.execute("DELETE FROM MVM WHERE COMPANIA = '01' AND BODEGA = '01'");
    Rows out;
    for (const Linea& l : rows)
      out.push_back({n(l.cns), t("01"), t("01"), t("2024"), t("03"), n(l.cns), t(l.trans), d(2024, 3, l.day),
                     t(l.articulo), t(l.tercero), r(l.costo), r(l.cantidad), t("BOT"), t("CAJ")});
    c.insert_rows("MVM",
                  std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                           "ARTICULO", "IDTERCERO", "COSTO", "Q_MVMES", "UND", "UNDCIAL"},
                  out);
  }
};

TEST_P(MovementReports, ClassificationListOfferedOnceAndKeptAcrossOpenings) {
  // Opened twice from the same launch window: the second opening shows the list as it was left.
  auto run = this->run("WinRptMVM", "set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\n" +
                                        entry("Tercero", 1) + "accept ?Cancel\naccept ?BUTTON1\naccept ?Cancel\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.value("text", ""), "Proceso no Continuado ");
    EXPECT_EQ(m.value("caption", ""), "Cancelado en Clasificacion");
    EXPECT_EQ(m.value("icon", ""), "exclamation");
  }
}

TEST_P(MovementReports, WindowFilterReachesTheStatement) {
  auto run = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800112221"), "Archivo OUT/t"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(sent(run, "SELECT * FROM MVM"),
            (std::vector<std::string>{
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '01' AND MVM.ANO || MVM.MES  >=  '202401' "
                "AND MVM.ANO || MVM.MES <= '202403' AND MVM.IDTERCERO  >= '800100100' AND MVM.IDTERCERO <= "
                "'800112221' ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.IDTERCERO,MVM.ANO,MVM.MES"}));
  EXPECT_TRUE(run.events("message").empty()) << "a classification was given";
  auto file = lines(read("OUT/t.syt"));
  ASSERT_GT(file.size(), 1u);
  EXPECT_EQ(file[0], "FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
  // Whole months are read; only the days of the range are printed.
  for (size_t i = 1; i < file.size(); ++i) {
    std::string day = file[i].substr(0, 10);
    std::string ymd = day.substr(6, 4) + day.substr(3, 2) + day.substr(0, 2);
    EXPECT_GE(ymd, "20240115") << file[i];
    EXPECT_LE(ymd, "20240310") << file[i];
  }
  // Each group's header: the field, the third party's code and its name.
  auto headers = prints(run, "GLO:RPMTO header");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0][0], "MVM:IDTERCERO");
  auto names = data::connection().query("SELECT NOMBRE FROM PRO WHERE IDTERCERO = '" + headers[0][1] + "'");
  std::vector<Value> name;
  ASSERT_TRUE(names->next(name)) << headers[0][1];
  EXPECT_EQ(headers[0][2], "," + rt::cp1252_to_utf8(name[0].to_text()));
}

TEST_P(MovementReports, SignedFiguresOfEachLine) {
  fixture({{1, "02", 5, "RON-001", "800100100", 2.5, 10},
           {2, "01", 6, "RON-001", "800100100", 1234.5, 2},
           {3, "01", 31, "RON-001", "800100100", 7, 1},   // a day after the range
           {4, "99", 7, "RON-001", "800100100", 3, 4},    // a transaction the company lacks
           {5, "02", 8, "NO-EXISTE", "800100100", 1, 1}});  // an article not there
  auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/f", "01.03.2024", "30.03.2024"));
  ASSERT_EQ(run.status, 0) << run.error;
  // Within a month the lines come in the database's order: compared as a set, each to the byte.
  auto file = lines(read("OUT/f.syt"));
  ASSERT_EQ(file.size(), 5u) << read("OUT/f.syt");
  EXPECT_EQ(file[0], "FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
  std::vector<std::string> data(file.begin() + 1, file.end());
  std::sort(data.begin(), data.end());
  // The article text is cut at 80 characters; a missing article leaves it empty, a missing
  // transaction its name.
  const std::string ron = "RON-001   Ron Añejo Norvadex 3 Años Botella 750 ml   Botella de vidrio 750 ml, c";
  EXPECT_EQ(data, (std::vector<std::string>{
                      cp1252("05.03.2024|" + ron + "|02|Salida por Venta|            2.50|       10.00|          -25.00|BOT|CAJ|"),
                      cp1252("06.03.2024|" + ron + "|01|Entrada por Compra|        1,234.50|        2.00|        2,469.00|BOT|CAJ|"),
                      cp1252("07.03.2024|" + ron + "|99||            3.00|        4.00|           12.00|BOT|CAJ|"),
                      "08.03.2024||02|Salida por Venta|            1.00|        1.00|           -1.00|BOT|CAJ|"}));
  // No classification: the warning, then one group with one subtotal.
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  auto footers = prints(run, "GLO:RPMTO footer");
  ASSERT_EQ(footers.size(), 1u);
  // Cost and quantity as stored, the value signed.
  EXPECT_EQ(footers[0], (std::vector<std::string>{"          1,241.00", "       17.00", "        2,455.00"}));
  // The page's count and the running signed totals: -2.50 + 1234.50 + 3.00 - 1.00, -10 + 2 + 4 - 1.
  auto page = prints(run, "page footer");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.back(), (std::vector<std::string>{"      4", "          1,234.00", "       -5.00"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementReports, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::movements
