// The classification part of a family's filter and the break computation over a family's table.
#include <gtest/gtest.h>

#include "classification/break.h"
#include "classification/classification_list.h"
#include "classification/filter.h"
#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {
namespace {

using zb55::GLO_QCL;

void add(int priority, const std::string& label, const std::string& column, const std::string& from = "",
         const std::string& to = "", int per_company = 0) {
  GLO_QCL["CLASIFICA"] = label;
  GLO_QCL["CAMPO"] = column;
  GLO_QCL["TABLACIA"] = per_company;
  GLO_QCL["CNS"] = priority;
  GLO_QCL["CNSORDEN"] = priority;
  AgregaClasificacion();
  size_t at = GLO_QCL.get_matching("CLASIFICA");
  GLO_QCL["DESDE"] = from;
  GLO_QCL["HASTA"] = to;
  GLO_QCL.put(at);
}

Familia family() {
  Familia f;
  f.sin_rango = {"DESCRIPCION", "MARCA"};
  f.sin_rompimiento = {"DESCRIPCION", "MARCA"};
  f.tablas = {"UBICACION", "CCOSTO"};
  f.descripciones["GRUPO ARTICULO"] = [] { return std::string("grupo ") + rt::clip(data::buffer("ART").text("GRUPOART")); };
  return f;
}

class ClassificationQuery : public ::testing::Test {
 protected:
  void SetUp() override { GLO_QCL.free(); }
  void TearDown() override { GLO_QCL.free(); }
};

TEST_F(ClassificationQuery, ActiveEntriesAddTheirColumnAndTheirRange) {
  add(0, "Area", "SAI.AREA", "X", "Y");  // inactive: nothing
  add(3, "Marca", "ART.MARCA", "A", "B");  // its column only
  add(1, "Ubicacion", "SAI.UBICACION", "N1", "N1");
  add(2, "Ccosto", "SAI.CCOSTO", "100", "");
  add(4, "Grupo", "SAI.GRUPO", "O'B", "Z");
  add(5, "Nivel", "SAI.NIVEL");  // no range given
  std::string filter = "BASE", order = "A.B";
  CondicionesClasificacion(family(), filter, order);
  EXPECT_EQ(order, "A.B,SAI.UBICACION,SAI.CCOSTO,ART.MARCA,SAI.GRUPO,SAI.NIVEL");
  EXPECT_EQ(filter,
            "BASE AND SAI.UBICACION='N1' AND SAI.CCOSTO >= '100' AND SAI.CCOSTO <= '' AND SAI.GRUPO >= 'O''B' AND "
            "SAI.GRUPO <= 'Z'");
}

TEST_F(ClassificationQuery, AnEmptyFilterTakesTheConditionAlone) {
  add(1, "Ubicacion", "SAI.UBICACION", "N1", "N1");
  std::string filter, order;
  CondicionesClasificacion(family(), filter, order);
  EXPECT_EQ(filter, "SAI.UBICACION='N1'");
  EXPECT_EQ(order, "SAI.UBICACION");
  // After a condition the equal form ends with a blank, which the next condition's joining drops.
  filter = "BASE";
  CondicionesClasificacion(family(), filter, order);
  EXPECT_EQ(filter, "BASE AND SAI.UBICACION='N1' ");
}

class BreakComputation : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    data::connection().execute(
        "INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Ubicacion', 'N1', 'Nave 1')");
    data::connection().execute(
        "INSERT INTO DTX (INDICE, CODIGO, COMPANIA, DESCRIPCION) VALUES ('Ccosto', '100', '01', 'Destileria')");
    for (const char* t : {"DTS", "DTX"}) static_cast<void>(data::file(t).open());
    zb55::GLO_CIAUSR = "01";
    GLO_QCL.free();
    data::buffer("ART").set("GRUPOART", Value("RON"));
    data::buffer("SAI").set("UBICACION", Value("N1"));
    data::buffer("SAI").set("CCOSTO", Value("100"));
  }
  void TearDown() override {
    if (!IsSkipped())
      for (const char* t : {"DTS", "DTX"}) static_cast<void>(data::file(t).close());
    GLO_QCL.free();
    EngineTest::TearDown();
  }
};

TEST_P(BreakComputation, ValuesJoinedAndDescribedInPriorityOrder) {
  add(1, "Grupo Articulo", "ART.GRUPOART");
  add(2, "Ubicacion", "SAI.UBICACION");
  add(3, "Marca", "ART.MARCA");                 // forms no break
  add(4, "Ccosto", "SAI.CCOSTO", "", "", 1);   // per company
  add(5, "SubGrupo Articulo", "ART.SUBGRUPOART");  // a value, no description
  add(0, "Area", "SAI.AREA");
  // Last in the queue and without a priority: it forms no break.
  GLO_QCL["CLASIFICA"] = "Lote";
  GLO_QCL["CAMPO"] = "SAI.LOTE";
  GLO_QCL["CNS"] = 0;
  GLO_QCL["CNSORDEN"] = 9;
  GLO_QCL.add();
  GLO_QCL["CLASIFICA"] = "";
  data::buffer("ART").set("SUBGRUPOART", Value("ANE"));
  CalculaRompimiento(family());
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "ART:GRUPOART,SAI:UBICACION,SAI:CCOSTO,ART:SUBGRUPOART");
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "RONN1100ANE");
  EXPECT_EQ(zb55::GLO_DESCPMTO.text(), ",grupo RON,Nave 1,Destileria");
  EXPECT_EQ(zb55::GLO_STRING99.text(), "Definida");
  // The buffer is left holding the last entry, one without a priority here.
  const auto label = static_cast<size_t>(GLO_QCL.field_index("CLASIFICA"));
  EXPECT_EQ(rt::clip(GLO_QCL["CLASIFICA"].text()), "Lote");
  EXPECT_EQ(GLO_QCL["CLASIFICA"].text(), (*GLO_QCL.entry(GLO_QCL.count()))[label].text());
  // The stored entries keep their SQL form.
  ASSERT_TRUE(GLO_QCL.get(2));
  EXPECT_EQ(rt::clip(GLO_QCL["CAMPO"].text()), "ART.GRUPOART");
}

TEST_P(BreakComputation, MissingCodesGiveEmptyDescriptionsAndNoBreakLeavesAllEmpty) {
  add(1, "Ubicacion", "SAI.UBICACION");
  data::buffer("SAI").set("UBICACION", Value("ZZ"));
  CalculaRompimiento(family());
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "ZZ");
  EXPECT_EQ(zb55::GLO_DESCPMTO.text(), ",");

  GLO_QCL.free();
  add(1, "Marca", "ART.MARCA");
  CalculaRompimiento(family());
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "");
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "");
  EXPECT_EQ(zb55::GLO_DESCPMTO.text(), "");
}

// The walk over the list is worked out once for a family: each line must still take its own row's
// values, and a list changed between lines (a priority, a column, its length) its new break.
TEST_P(BreakComputation, EachLineTakesItsRowAndTheListAsItIsThen) {
  const Familia f = family();
  add(1, "Ubicacion", "SAI.UBICACION");
  add(2, "Ccosto", "SAI.CCOSTO", "", "", 1);
  const auto column = static_cast<size_t>(GLO_QCL.field_index("CAMPO"));
  auto entry_column = [&](size_t i) { return rt::clip((*GLO_QCL.entry(i))[column].text()); };
  ASSERT_EQ(entry_column(2), "SAI.CCOSTO");
  struct Line {
    const char* ubicacion;
    const char* rpmto;
    const char* descpmto;
  };
  for (const Line& line : {Line{"N1", "N1100", ",Nave 1,Destileria"}, Line{"ZZ", "ZZ100", ",,Destileria"}}) {
    data::buffer("SAI").set("UBICACION", Value(line.ubicacion));
    CalculaRompimiento(f);
    EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "SAI:UBICACION,SAI:CCOSTO");
    EXPECT_EQ(zb55::GLO_RPMTO.text(), line.rpmto);
    EXPECT_EQ(zb55::GLO_DESCPMTO.text(), line.descpmto);
    // The last entry forms the break: the buffer holds it in record form, the queue as it was.
    EXPECT_EQ(rt::clip(GLO_QCL["CAMPO"].text()), "SAI:CCOSTO");
    EXPECT_EQ(entry_column(2), "SAI.CCOSTO");
  }

  GLO_QCL.get(2);
  GLO_QCL["CNS"] = 0;
  GLO_QCL.put(2);
  CalculaRompimiento(f);
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "SAI:UBICACION");
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "ZZ");
  // The last entry has no priority now: the buffer holds it as the queue does.
  EXPECT_EQ(rt::clip(GLO_QCL["CAMPO"].text()), "SAI.CCOSTO");

  GLO_QCL.get(1);
  GLO_QCL["CAMPO"] = "SAI.CCOSTO";
  GLO_QCL.put(1);
  CalculaRompimiento(f);
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "SAI:CCOSTO");
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "100");

  add(3, "Grupo Articulo", "ART.GRUPOART");
  CalculaRompimiento(f);
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "SAI:CCOSTO,ART:GRUPOART");
  EXPECT_EQ(zb55::GLO_RPMTO.text(), "100RON");
  EXPECT_EQ(zb55::GLO_DESCPMTO.text(), ",,grupo RON");

  // Last, an entry that forms no break: the buffer holds it in record form all the same.
  add(4, "Marca", "ART.MARCA");
  CalculaRompimiento(f);
  EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "SAI:CCOSTO,ART:GRUPOART");
  EXPECT_EQ(rt::clip(GLO_QCL["CAMPO"].text()), "ART:MARCA");

  // The buffer is left holding the one entry that forms the break; whatever changes it between
  // lines, the entry is described as the queue holds it.
  GLO_QCL.free();
  add(1, "Ccosto", "SAI.CCOSTO", "", "", 1);
  CalculaRompimiento(f);
  for (const char* field : {"TABLACIA", "CLASIFICA"}) {
    GLO_QCL[field] = std::string(field) == "TABLACIA" ? Value(0) : Value("Ubicacion");
    CalculaRompimiento(f);
    EXPECT_EQ(zb55::GLO_DESCPMTO.text(), ",Destileria") << field;
  }
}

// A column that names no field is evaluated at every line with the caller's names bound then; a
// name nobody binds fails the break.
TEST_P(BreakComputation, ANameOfTheCallerIsReadAtEveryLine) {
  const Familia f = family();
  add(1, "Nivel", "LOC.NIVEL");
  std::string nivel;
  auto names = [&nivel](data::NameScope& scope) { scope.bind("loc:nivel", [&nivel] { return Value(nivel); }); };
  for (const char* value : {"A1", "B2"}) {
    nivel = value;
    CalculaRompimiento(f, names);
    EXPECT_EQ(zb55::GLO_CAMRPMTO.text(), "LOC:NIVEL");
    EXPECT_EQ(zb55::GLO_RPMTO.text(), value);
  }
  EXPECT_ANY_THROW(CalculaRompimiento(f));
}

INSTANTIATE_TEST_SUITE_P(Engines, BreakComputation, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::classification
