// The classification list's routines: entries added and written back at their key position, code
// tables named from the directory, and the first order column.
#include "classification/classification_list.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/record.h"
#include "platform/data/test_database.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {
namespace {

using zb55::GLO_QCL;

// The list as "priority label" texts, in list order.
std::vector<std::string> list() {
  std::vector<std::string> out;
  for (size_t i = 1; i <= GLO_QCL.count(); ++i) {
    const auto& e = *GLO_QCL.entry(i);
    out.push_back(e[GLO_QCL.field_index("CNS")].to_text() + " " + rt::clip(e[GLO_QCL.field_index("CLASIFICA")].to_text()));
  }
  return out;
}

// Adds an entry through the buffer, as a caller must: CNS and CNSORDEN get the same priority
// because AgregaClasificacion derives only the name part of the key. With CNSORDEN left out, the
// entry would be placed by whatever priority the buffer held before.
void add(int priority, const std::string& label, const std::string& column) {
  GLO_QCL["CLASIFICA"] = label;
  GLO_QCL["CAMPO"] = column;
  GLO_QCL["TABLACIA"] = 0;
  GLO_QCL["CNS"] = priority;
  GLO_QCL["CNSORDEN"] = priority;
  AgregaClasificacion();
}

// GLO:QCL is global and outlives a test, so it is emptied both before and after each one.
class ClassificationList : public ::testing::Test {
 protected:
  void SetUp() override {
    GLO_QCL.free();
    GLO_QCL.clear_buffer();
    // A leftover value, so that an empty GLO:ORDEN later shows PrimerOrden cleared it.
    zb55::GLO_ORDEN = "stale";
  }
  void TearDown() override { GLO_QCL.free(); }
};

TEST_F(ClassificationList, EntriesComeInactiveFirstThenByPriorityAndLabel) {
  // A range left in the buffer, which must not reach the entry added next.
  GLO_QCL["DESDE"] = "A";
  GLO_QCL["HASTA"] = "Z";
  add(0, "Grupo Articulo", "ART.GRUPOART");
  EXPECT_EQ(GLO_QCL["DESDE"].text(), "") << "an added entry has no range";
  ASSERT_TRUE(GLO_QCL.get(1));
  EXPECT_EQ(GLO_QCL["HASTA"].text(), "");
  // The label has 14 characters, so the fixed text of 20 ends in 6 blanks.
  EXPECT_EQ(GLO_QCL["NOMBREORDEN"].text(), "Grupo Articulo      ");

  add(3, "Ubicacion", "SAI.UBICACION");
  add(2, "Unidades de Bodega", "ART.UND");
  add(0, "Clase de Articulo", "ART.SINONIMO");
  add(2, "Area", "SAI.AREA");
  // Labels alike in their first 20 characters keep the order they came in.
  add(0, "Unidades de Empaque X", "ART.UND_EPQ");
  // "Unidades de Empaque " with its final blank is exactly 20 characters, so X and A fall outside
  // the key and X, added first, stays first.
  add(0, "Unidades de Empaque A", "ART.UND_EPQ");
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Clase de Articulo", "0 Grupo Articulo", "0 Unidades de Empaque X",
                                              "0 Unidades de Empaque A", "2 Area", "2 Unidades de Bodega",
                                              "3 Ubicacion"}));
}

TEST_F(ClassificationList, WrittenBackEntriesMoveToTheirKeyPosition) {
  // With equal priorities the labels decide, so positions 1 to 4 hold Area, Ccosto, Marca and
  // Ubicacion.
  for (const char* label : {"Area", "Ccosto", "Marca", "Ubicacion"}) add(0, label, std::string("X.") + label);
  // The form gives Marca priority 1: it goes behind every inactive entry.
  ASSERT_TRUE(GLO_QCL.get(3));
  GLO_QCL["CNS"] = 1;
  // Only CNS was changed; the routine copies it to CNSORDEN, and the key (1, Marca) sorts after
  // Ubicacion's priority 0, at position 4.
  EXPECT_EQ(EscribeClasificacion(3), 4u);
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Area", "0 Ccosto", "0 Ubicacion", "1 Marca"}));
  // Two entries with one priority are ordered by label.
  ASSERT_TRUE(GLO_QCL.get(1));
  GLO_QCL["CNS"] = 1;
  GLO_QCL["DESDE"] = "N1";
  // Area leaves position 1 and the two inactive entries move up, so it lands at 3, just before
  // Marca.
  EXPECT_EQ(EscribeClasificacion(1), 3u);
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Ccosto", "0 Ubicacion", "1 Area", "1 Marca"}));
  ASSERT_TRUE(GLO_QCL.get(3));
  EXPECT_EQ(GLO_QCL["DESDE"].text(), "N1") << "the range is written back with the entry";
  // Back to 0: among the inactive entries by its label again.
  ASSERT_TRUE(GLO_QCL.get(4));
  GLO_QCL["CNS"] = 0;
  EXPECT_EQ(EscribeClasificacion(4), 2u);
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Ccosto", "0 Marca", "0 Ubicacion", "1 Area"}));
  // The list has four entries: writing to a ninth gives 0 and must not add one.
  EXPECT_EQ(EscribeClasificacion(9), 0u);
  EXPECT_EQ(GLO_QCL.count(), 4u);

  // An entry changed in place is put in order by the sort after the form.
  ASSERT_TRUE(GLO_QCL.get(1));
  // CNSORDEN is set by hand here because the sort reads the key as it stands and does not copy CNS
  // into it.
  GLO_QCL["CNSORDEN"] = 5;
  GLO_QCL["CNS"] = 5;
  GLO_QCL.put(1);
  OrdenaClasificaciones();
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Marca", "0 Ubicacion", "1 Area", "5 Ccosto"}));
}

TEST_F(ClassificationList, TheFirstOrderIsTheColumnOfTheFirstActiveEntry) {
  add(0, "Grupo Articulo", "ART.GRUPOART");
  add(0, "Area", "SAI.AREA");
  PrimerOrden();
  EXPECT_EQ(zb55::GLO_ORDEN.text(), "") << "no entry has a priority";

  add(4, "Ubicacion", "SAI.UBICACION   ");
  // Ccosto and Area 2 share the lowest active priority, 2. Area 2 wins by label although it is
  // added last, and the two inactive entries before it are passed over.
  add(2, "Ccosto", "SAI.CCOSTO  ");
  add(2, "Area 2", "SAI.AREA");
  PrimerOrden();
  EXPECT_EQ(zb55::GLO_ORDEN.text(), "SAI.AREA");
  EXPECT_EQ(rt::clip(GLO_QCL["CLASIFICA"].text()), "Area 2") << "the buffer holds the entry found";

  int built = 0;
  PreparaInforme([&] { ++built; });
  EXPECT_EQ(built, 1);
}

// Runs against a database, because the label and the per-company flag come from the DTR table; it
// is repeated for each engine.
class CodeTableEntries : public data::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one must stop by itself
    // before it uses the connection.
    if (IsSkipped()) return;
    data::connection().execute(
        "INSERT INTO DTR (INDICE, NOMBRE, IND_COMPANIA) VALUES ('UBICACION', 'Ubicacion', 0), ('CCOSTO', 'Ccosto', 1)");
    GLO_QCL.free();
  }
  void TearDown() override {
    GLO_QCL.free();
    EngineTest::TearDown();
  }
};

TEST_P(CodeTableEntries, ADefinedTableIsAddedUnderItsNameAnUndefinedOneIsNot) {
  struct Case {
    const char* id;
    const char* label;  // empty: nothing added
    int per_company;
  };
  // Trailing blanks and lower case in the id must still find the row; AREA has no row in DTR, so
  // it must add nothing.
  for (const Case& c : {Case{"CCOSTO  ", "Ccosto", 1}, Case{"ubicacion", "Ubicacion", 0}, Case{"AREA", "", 0}}) {
    size_t before = GLO_QCL.count();
    zb55::GLO_INDICE = c.id;
    GLO_QCL["CAMPO"] = "SAI.X";
    GLO_QCL["CNS"] = 0;
    GLO_QCL["CNSORDEN"] = 0;
    CargaClasificacionTabla();
    if (*c.label == 0) {
      EXPECT_EQ(GLO_QCL.count(), before) << c.id;
      continue;
    }
    ASSERT_EQ(GLO_QCL.count(), before + 1) << c.id;
    // Finds the new entry by the label the buffer still holds from the load; 0 would mean no
    // match.
    size_t at = GLO_QCL.get_matching("CLASIFICA");
    ASSERT_NE(at, 0u) << c.id;
    EXPECT_EQ(GLO_QCL["CLASIFICA"].text(), c.label);
    EXPECT_EQ(GLO_QCL["TABLACIA"].integer(), c.per_company) << c.id;
    EXPECT_EQ(rt::clip(data::buffer("DTR").text("INDICE")), rt::upper(rt::clip(c.id))) << "the directory row stays";
  }
  EXPECT_EQ(list(), (std::vector<std::string>{"0 Ccosto", "0 Ubicacion"}));
}

// Parameterized cases run only through an instantiation, here once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, CodeTableEntries, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::classification
