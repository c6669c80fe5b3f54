// The data library's global queues: the buffer's named fields, add and write-back at the key
// position, sorts and look-ups.
#include "platform/suite/zb55/global_queue.h"

#include <gtest/gtest.h>

#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::zb55 {
namespace {

// The labels of the list in its order, with their priorities ("0 B, 2 A").
std::string order(const GlobalQueue& q) {
  std::string out;
  for (size_t i = 1; i <= q.count(); ++i) {
    const auto& e = *q.entry(i);
    out += (out.empty() ? "" : ", ") + e[0].to_text() + " " + rt::clip(e[1].to_text());
  }
  return out;
}

void add(GlobalQueue& q, int priority, const std::string& label) {
  q.clear_buffer();
  q["CNS"] = priority;
  q["CLASIFICA"] = label;
  q["CNSORDEN"] = priority;
  q["NOMBREORDEN"] = label;
  q.add_by_key();
}

class ClassificationQueue : public ::testing::Test {
 protected:
  void SetUp() override { GLO_QCL.free(); }
  void TearDown() override { GLO_QCL.free(); }
};

TEST_F(ClassificationQueue, TheBufferIsNamedVariablesThatCutAsDeclared) {
  EXPECT_EQ(find_variable("qcl:cns"), &GLO_QCL["CNS"]);
  EXPECT_EQ(&GLO_QCL["QCL:Campo"], &GLO_QCL["CAMPO"]);
  EXPECT_EQ(find_variable("QPOCI:UNIDAD"), &GLO_QPOCI["UNIDAD"]);
  EXPECT_THROW(GLO_QCL["NOEXISTE"], std::out_of_range);
  EXPECT_EQ(GLO_QCL.field_index("QPOCI:CODIGO"), -1) << "a field of another queue";

  GLO_QCL["NOMBREORDEN"] = "Unidades de Empaque por Bodega";
  EXPECT_EQ(GLO_QCL["NOMBREORDEN"].text(), "Unidades de Empaque ");  // 20, blank-padded
  GLO_QCL["NOMBREORDEN"] = "Area";
  EXPECT_EQ(GLO_QCL["NOMBREORDEN"].text(), "Area                ");
  GLO_QCL["DESDE"] = std::string(30, 'x');
  EXPECT_EQ(GLO_QCL["DESDE"].text().size(), 20u);
  GLO_QCL["TABLACIA"] = 257;
  EXPECT_EQ(GLO_QCL["TABLACIA"].integer(), 1);
}

TEST_F(ClassificationQueue, EntriesGoToTheirKeyPositionAndEqualKeysKeepTheirOrder) {
  add(GLO_QCL, 0, "Grupo Articulo");
  add(GLO_QCL, 2, "Ubicacion");
  add(GLO_QCL, 0, "Clase de Articulo");
  add(GLO_QCL, 1, "Marca");
  add(GLO_QCL, 2, "Area");
  add(GLO_QCL, 0, "area");  // letter case counts: after every capital
  EXPECT_EQ(order(GLO_QCL), "0 Clase de Articulo, 0 Grupo Articulo, 0 area, 1 Marca, 2 Area, 2 Ubicacion");

  // Same key twice: the later one comes after.
  GLO_QCL["CAMPO"] = "second";
  GLO_QCL["CNSORDEN"] = 1;
  GLO_QCL["NOMBREORDEN"] = "Marca   ";
  EXPECT_EQ(GLO_QCL.add_by_key(), 5u);
  ASSERT_TRUE(GLO_QCL.get(5));
  EXPECT_EQ(GLO_QCL["CAMPO"].text(), "second");
  ASSERT_TRUE(GLO_QCL.get(4));
  EXPECT_EQ(GLO_QCL["CAMPO"].text(), "");
}

TEST_F(ClassificationQueue, WriteBackMovesTheEntryAndPutKeepsItInPlace) {
  for (const char* label : {"Area", "Ccosto", "Ubicacion"}) add(GLO_QCL, 0, label);
  ASSERT_TRUE(GLO_QCL.get(1));  // Area gets priority 3
  GLO_QCL["CNS"] = 3;
  GLO_QCL["CNSORDEN"] = 3;
  EXPECT_EQ(GLO_QCL.put_by_key(1), 3u);
  EXPECT_EQ(order(GLO_QCL), "0 Ccosto, 0 Ubicacion, 3 Area");

  ASSERT_TRUE(GLO_QCL.get(3));  // back to 0: among the inactive ones by its label
  GLO_QCL["CNS"] = 0;
  GLO_QCL["CNSORDEN"] = 0;
  EXPECT_EQ(GLO_QCL.put_by_key(3), 1u);
  EXPECT_EQ(order(GLO_QCL), "0 Area, 0 Ccosto, 0 Ubicacion");

  // put changes the entry where it stands; sorting by the key puts it in place.
  ASSERT_TRUE(GLO_QCL.get(1));
  GLO_QCL["CNSORDEN"] = 9;
  GLO_QCL["CNS"] = 9;
  EXPECT_TRUE(GLO_QCL.put(1));
  EXPECT_EQ(order(GLO_QCL), "9 Area, 0 Ccosto, 0 Ubicacion");
  GLO_QCL.sort_by_key();
  EXPECT_EQ(order(GLO_QCL), "0 Ccosto, 0 Ubicacion, 9 Area");

  EXPECT_EQ(GLO_QCL.put_by_key(7), 0u);
  EXPECT_FALSE(GLO_QCL.put(0));
  GLO_QCL["CLASIFICA"] = "kept";
  EXPECT_FALSE(GLO_QCL.get(4));
  EXPECT_EQ(GLO_QCL["CLASIFICA"].text(), "kept");
  EXPECT_EQ(GLO_QCL.count(), 3u);
}

TEST(PriorityQueue, SortedByCodeAndLookedUpByTheBuffersValue) {
  GLO_QPOCI.free();
  for (auto [code, priority] : {std::pair{"Ubicacion", 2}, {"Area", 1}, {"Ccosto", 4}}) {
    GLO_QPOCI.clear_buffer();
    GLO_QPOCI["CODIGO"] = code;
    GLO_QPOCI["PRIORIDAD"] = priority;
    GLO_QPOCI.add_by_key();  // no key: in the order they come
  }
  ASSERT_TRUE(GLO_QPOCI.get(1));
  EXPECT_EQ(GLO_QPOCI["CODIGO"].text(), "Ubicacion");
  GLO_QPOCI.sort_by({"QPOCI:CODIGO"});
  ASSERT_TRUE(GLO_QPOCI.get(1));
  EXPECT_EQ(GLO_QPOCI["CODIGO"].text(), "Area");

  GLO_QPOCI.clear_buffer();
  GLO_QPOCI["CODIGO"] = "Ccosto  ";
  EXPECT_EQ(GLO_QPOCI.get_matching("CODIGO"), 2u);
  EXPECT_EQ(GLO_QPOCI["PRIORIDAD"].integer(), 4);
  GLO_QPOCI["CODIGO"] = "ccosto";
  GLO_QPOCI["PRIORIDAD"] = 0;
  EXPECT_EQ(GLO_QPOCI.get_matching("CODIGO"), 0u);
  EXPECT_EQ(GLO_QPOCI["PRIORIDAD"].integer(), 0);
  GLO_QPOCI.free();
  EXPECT_TRUE(GLO_QPOCI.empty());
}

}  // namespace
}  // namespace dara::zb55
