// The tables of the catalogue, movement, stock, dispatch and cash subsystems as their readers rely
// on them: record order where whole-row statements fill buffers by position (the lot join read
// into WAD, the cash share statement read into FAIJ), second handles, keys and relations, and
// date columns compared with the texts the statements write, on both engines.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/relation.h"
#include "platform/data/test_database.h"
#include "platform/runtime/datetime.h"

namespace dara::data {
namespace {

// Gives the record order as one text, names separated by single spaces. The unnamed namespace
// keeps it apart from functions of the same name in other test sources.
std::string field_names(std::string_view label) {
  std::string out;
  for (const Field& f : table(label).fields) out += (out.empty() ? "" : " ") + f.name;
  return out;
}

// Takes a key as "LABEL:KEY" and writes its kind and its fields in component order:
// "PAF:PAFLLAVE0" gives "unique: COMPANIA BODEGA CNSPAF". The label before the colon finds the
// table, while the key is looked up by the full name. A missing key yields a text that matches no
// expectation instead of a null access.
std::string key_fields(std::string_view key_name) {
  auto colon = key_name.find(':');
  const Table& t = table(key_name.substr(0, colon));
  const Key* k = t.key(key_name);
  if (k == nullptr) return "(no key)";
  std::string out = k->unique ? "unique:" : "plain:";
  for (int i : k->components) out += " " + t.fields[static_cast<size_t>(i)].name;
  return out;
}

TEST(SubsystemTables, RecordOrdersThatPositionalReadersRelyOn) {
  struct Case {
    const char* label;
    const char* fields;
  };
  // Whole lists are compared, so a field that is added, renamed or moved fails here before a
  // positional read can fill the wrong field.
  const Case cases[] = {
      {"POCI", "COMPANIA BODEGA ARTICULO TIPO SUBPRODUCTO ARTICULOP CANTIDAD UNIDAD VALOR"},
      {"SAIL", "COMPANIA BODEGA ARTICULO LOTENROINTERNO ANO MES Q_INICIAL EXIST"},
      {"ARTL", "COMPANIA BODEGA ARTICULO LOTENROINTERNO"},
      {"PORA", "COMPANIA BODEGA ARTICULO PROCESO"},
      {"VGSD", "USO IDENTIFICADOR IDVARIABLE DATO COMPLEMENTO"},
      {"FAF", "CAJA TURNO FEC_APERT CNSFACJ FORMAPAGO VALOR"},
      {"FAIJ", "CNSFACJ ARTICULO CANTIDAD VALOR"},
      {"PAFD", "CNSPAF ARTICULO Q_P_SOLICITA UNDCIAL ESTADO"},
      {"PAFM", "CNSPAF ARTICULO UBICACION UNDCIAL UND CANTIDAD"},
      {"PAF", "CNSPAF COMPANIA BODEGA PEDIDO F_PEDIDO COD_PIDIO NOM_PIDIO NOM_ENTREGA TRAMITE IDAFILIADO "
              "NOMAFILIADO IDCONTRATANTE IDMEDICO NOMMEDICO IDNAVEGACION IDHABITACION CLASETORNAGUIA"},
  };
  for (const Case& c : cases) EXPECT_EQ(field_names(c.label), c.fields) << c.label;

  // The movement document holds one unread field between the month and the transaction.
  std::string mvi = field_names("MVI");
  // The cut stops before DOCTO, so fields after it may change without failing this line. If DOCTO
  // itself were gone, the whole list would be compared and the test would fail.
  EXPECT_EQ(mvi.substr(0, mvi.find(" DOCTO")), "CNSMVI COMPANIA BODEGA ANO MES CNSTRANS TRANS F_TRANS");
  // The document's DOCTO is wider than the movement line's field of the same name, which has a
  // capacity of 17.
  EXPECT_EQ(table("MVI").fields[table("MVI").field_index("DOCTO")].size, 41);

  // WAD keeps its first four columns (the lot reports' row buffer) and grows after DATO2.
  const Table& wad = table("WAD");
  // Four leading columns, CAMPO_1 to CAMPO_30 at positions 4 to 33, and OBSERVACIONES at 34.
  ASSERT_EQ(wad.fields.size(), 4u + 30u + 1u);
  // The 24 characters end with the first letter of CAMPO_1, which shows that nothing stands
  // between DATO2 and the numbered fields.
  EXPECT_EQ(field_names("WAD").substr(0, 24), "TIPO LLAVE DATO1 DATO2 C");
  EXPECT_EQ(wad.field_index("CAMPO_1"), 4);
  EXPECT_EQ(wad.field_index("CAMPO_30"), 33);
  EXPECT_EQ(wad.fields[static_cast<size_t>(wad.field_index("CAMPO_10"))].size, 41);
  EXPECT_EQ(wad.fields.back().name, "OBSERVACIONES");
  EXPECT_EQ(wad.fields.back().size, 4001);

  struct Width {
    const char* field;
    int capacity;
  };
  for (const Width& w : {Width{"POCO:IMAGEN", 255}, Width{"POCO:INSTRUCCIONES", 1024}, Width{"POCI:ARTICULOP", 20},
                         Width{"LIV:LOTENROINTERNO", 41}, Width{"FAF:CAJA", 17}, Width{"FAF:TURNO", 11},
                         Width{"FPF:DESCRIPCION", 31}, Width{"CPJ:CPTCDJ", 31}, Width{"PAF:CNSPAF", 41},
                         Width{"PAF:NOMAFILIADO", 46}, Width{"PAF:TRAMITE", 2}}) {
    auto f = find_field(w.field);
    // Fatal, because the result is dereferenced on the next line.
    ASSERT_TRUE(f) << w.field;
    EXPECT_EQ(f->table->fields[static_cast<size_t>(f->index)].size, w.capacity) << w.field;
  }
  // These fields must be of the date kind: the fixture below binds day numbers to two of them, and
  // the payment statement compares one with eight-digit texts.
  for (const char* date : {"LIV:FECHAVENCMTO", "FAF:FEC_APERT", "PAF:F_PEDIDO", "MVI:F_TRANS"}) {
    auto f = find_field(date);
    ASSERT_TRUE(f) << date;
    EXPECT_EQ(f->table->fields[static_cast<size_t>(f->index)].kind, FieldKind::Date) << date;
  }
}

TEST(SubsystemTables, KeysAndRelations) {
  struct Case {
    const char* key;
    const char* fields;
  };
  // Component order is part of each expectation. PAFD and FAIJ have plain keys because a request
  // or an invoice may hold the same article twice; a unique key would refuse the second line.
  const Case cases[] = {
      {"POCO:POCOLLAVE", "unique: COMPANIA BODEGA ARTICULO TIPO"},
      {"A_POCO:POCOLLAVE", "unique: COMPANIA BODEGA ARTICULO TIPO"},
      {"LIV:LIVLLAVE", "unique: COMPANIA BODEGA LOTENROINTERNO"},
      {"MVI:MVILLAVE", "unique: COMPANIA BODEGA CNSMVI"},
      {"PRO:PROLLAVE", "unique: IDTERCERO"},
      {"CUE:CUELLAVE", "unique: COMPANIA CUENTA"},
      {"PAF:PAFLLAVE", "unique: CNSPAF"},
      {"PAF:PAFLLAVE0", "unique: COMPANIA BODEGA CNSPAF"},
      {"PAF:PAFLLAVE1", "unique: COMPANIA BODEGA F_PEDIDO CNSPAF"},
      {"PAF:PAFLLAVE2", "unique: COMPANIA BODEGA PEDIDO CNSPAF"},
      {"PAFD:PAFDLLAVE0", "plain: CNSPAF ARTICULO"},
      {"FACJ:FACJLLAVE0", "unique: CNSFACJ"},
      {"FAIJ:FAIJLLAVE", "plain: CNSFACJ ARTICULO"},
      {"CPJ:CPJLLAVE", "unique: CPTCDJ"},
      {"FPF:FPFLLAVE", "unique: FORMAPAGO"},
      {"WAD:WADLLAVE", "unique: TIPO LLAVE"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_fields(c.key), c.fields) << c.key;
  // A_POCO's key carries its own label.
  EXPECT_NE(table("A_POCO").key("A_POCO:POCOLLAVE"), nullptr);
  // A second handle is another label over the same SQL table, with a record of its own, so two
  // rows of POCO can be held at once.
  EXPECT_TRUE(table("A_POCO").is_second_handle());
  EXPECT_EQ(table("A_POCO").sql_name(), "POCO");

  auto linked = [](std::string_view label, std::string_view other) {
    for (const Table* t : related_tables(table(label)))
      if (t->label == other) return true;
    return false;
  };
  EXPECT_TRUE(linked("MVI", "MVM"));
  EXPECT_TRUE(linked("POCO", "POCI"));
  EXPECT_TRUE(linked("PAF", "PAFD"));
  EXPECT_TRUE(linked("PAF", "PAFM"));
  // Reading with at() makes a table without relations fail the test by exception. Three links are
  // needed because CNSMVI identifies a document only within its company and warehouse, as MVILLAVE
  // declares.
  const Relation& lines = table("MVI").relations.at(0);
  EXPECT_EQ(lines.related, "MVM");
  EXPECT_EQ(lines.links.size(), 3u);
}

class SubsystemStatements : public testing::EngineTest {
 protected:
  // The base SetUp may skip the test, so nothing is inserted until that has been checked.
  void SetUp() override {
    testing::EngineTest::SetUp();
    if (IsSkipped()) return;
    // Invoice 1 holds two identical PROPINA lines on purpose, to show whether a statement drops
    // duplicates. VENTA has a concept type that the share statement does not ask for.
    connection().execute_script(
        "INSERT INTO ARTL (COMPANIA, BODEGA, ARTICULO, LOTENROINTERNO) VALUES ('01', '01', 'RON-001', 'L-7');"
        "INSERT INTO POCO (COMPANIA, BODEGA, ARTICULO, TIPO, IMAGEN, INSTRUCCIONES, CANTIDAD) VALUES "
        "('01', '01', 'RON-001', 'I', 'ron.png', 'Mezclar', 100);"
        "INSERT INTO FAIJ (CNSFACJ, ARTICULO, CANTIDAD, VALOR) VALUES (1, 'IVA', 1, 12), (1, 'PROPINA', 1, 4), "
        "(1, 'PROPINA', 1, 4), (1, 'VENTA', 2, 50);"
        "INSERT INTO CPJ (CPTCDJ, TPCONCEPTO, DESCRIPCION) VALUES ('IVA', 'I', 'Impuesto'), ('PROPINA', 'P', "
        "'Propina'), ('VENTA', 'V', 'Venta');");
    insert_lot_and_payments();
  }

  // These rows are kept out of the script because they carry dates, which are bound as day numbers
  // with the Date type instead of being written as text.
  void insert_lot_and_payments() {
    auto& c = connection();
    c.execute("INSERT INTO LIV (COMPANIA, BODEGA, LOTENROINTERNO, NROLOTE, FECHAVENCMTO, INDICE_UBI1, CODIGO_UBI1) "
              "VALUES ('01', '01', 'L-7', 'A-2024-7', ?, 'Ubicacion', 'N1')",
              std::vector<sql::Param>{{Value(rt::day_number(2025, 6, 30)), sql::Type::Date}});
    // Each payment's invoice number equals its day in March, so the numbers read back tell which
    // dates a statement selected.
    for (int day : {4, 5, 7, 8})
      c.execute("INSERT INTO FAF (CAJA, TURNO, FEC_APERT, CNSFACJ, FORMAPAGO, VALOR) VALUES ('C1', '1', ?, ?, 'EF', 10)",
                std::vector<sql::Param>{{Value(rt::day_number(2024, 3, day)), sql::Type::Date},
                                        {Value(int64_t{day}), sql::Type::Integer}});
  }
};

TEST_P(SubsystemStatements, TheLotJoinFillsTheRowBufferByPosition) {
  File& wad = file("WAD");
  ASSERT_EQ(wad.open(), NivelBenigno);
  // Columns go into WAD by position, whatever their names. ARTL's four columns fill TIPO, LLAVE,
  // DATO1 and DATO2, so TIPO holds the company and LLAVE the warehouse, and LIV's columns start at
  // CAMPO_1. ARTL must therefore stay first in the join.
  ASSERT_EQ(wad.set_sql("SELECT * FROM ARTL INNER JOIN LIV ON ARTL.COMPANIA = LIV.COMPANIA AND ARTL.BODEGA = "
                        "LIV.BODEGA AND ARTL.LOTENROINTERNO = LIV.LOTENROINTERNO WHERE ARTL.COMPANIA = '01'"),
            NivelBenigno)
      << wad.error_text();
  ASSERT_EQ(wad.next(), NivelBenigno) << wad.error_text();
  EXPECT_EQ(wad.record().text("DATO1"), "RON-001") << "the third column is the article";
  EXPECT_EQ(wad.record().text("DATO2"), "L-7") << "the fourth the internal lot";
  EXPECT_EQ(wad.record().text("CAMPO_4"), "A-2024-7") << "the lot's own columns follow";
  // One article lot matches one lot row, so the second read reports the end.
  EXPECT_EQ(wad.next(), NivelAviso);
}

TEST_P(SubsystemStatements, BothHalvesOfTheShareStatementKeepEqualLines) {
  File& lines = file("FAIJ");
  ASSERT_EQ(lines.open(), NivelBenigno);
  // UNION ALL is essential: a plain UNION would merge the two equal tip lines and give 12 + 4 = 16
  // instead of 12 + 4 + 4 = 20. FAIJ comes first in both halves, so its columns fill the record.
  ASSERT_EQ(lines.set_sql("SELECT * FROM FAIJ,CPJ WHERE FAIJ.ARTICULO = CPJ.CPTCDJ AND CPJ.TPCONCEPTO = 'I' AND "
                          "FAIJ.CNSFACJ = 1 UNION ALL SELECT * FROM FAIJ,CPJ WHERE FAIJ.ARTICULO = CPJ.CPTCDJ AND "
                          "CPJ.TPCONCEPTO = 'P' AND FAIJ.CNSFACJ = 1"),
            NivelBenigno)
      << lines.error_text();
  double tax_and_tips = 0;
  int count = 0;
  while (lines.next() == NivelBenigno) {
    // VALOR is a unit value, so each line counts as quantity times value.
    tax_and_tips += lines.record().number("CANTIDAD") * lines.record().number("VALOR");
    ++count;
  }
  EXPECT_EQ(count, 3) << "the two equal tip lines both count";
  EXPECT_EQ(tax_and_tips, 20);
}

TEST_P(SubsystemStatements, OpeningDatesCompareWithEightDigitTexts) {
  File& payments = file("FAF");
  ASSERT_EQ(payments.open(), NivelBenigno);
  // The bounds are year, month and day without separators. Of the payments on days 4, 5, 7 and 8,
  // those on 5 and 7 remain, and since all share one payment form the invoice number decides their
  // order.
  ASSERT_EQ(payments.set_sql("SELECT * FROM FAF WHERE FAF.CAJA = 'C1' AND FAF.TURNO = '1' AND FAF.FEC_APERT <= "
                             "'20240307' AND FAF.FEC_APERT >= '20240305' ORDER BY FAF.FORMAPAGO,FAF.CNSFACJ"),
            NivelBenigno)
      << payments.error_text();
  std::vector<int64_t> invoices;
  while (payments.next() == NivelBenigno) {
    invoices.push_back(static_cast<int64_t>(payments.record().number("CNSFACJ")));
    EXPECT_EQ(payments.record().text("FORMAPAGO"), "EF");
  }
  EXPECT_EQ(invoices, (std::vector<int64_t>{5, 7})) << "both bounds taken, the days outside not";
}

TEST_P(SubsystemStatements, TheSecondFormulaHandleReadsTheSameRows) {
  File& second = file("A_POCO");
  ASSERT_EQ(second.open(), NivelBenigno);
  // The buffer is emptied first, then all four key fields are set, because fetch takes the key
  // values from the record. The key name must carry the label A_POCO, not POCO.
  second.clear();
  second.record().set("COMPANIA", Value("01"));
  second.record().set("BODEGA", Value("01"));
  second.record().set("ARTICULO", Value("RON-001"));
  second.record().set("TIPO", Value("I"));
  ASSERT_EQ(second.fetch("A_POCO:POCOLLAVE"), NivelBenigno) << second.error_text();
  EXPECT_EQ(second.record().text("IMAGEN"), "ron.png");
  EXPECT_EQ(second.record().number("CANTIDAD"), 100);
  EXPECT_EQ(file("POCO").record().text("IMAGEN"), "") << "the first handle's buffer is its own";

  File& lots = file("LIV");
  ASSERT_EQ(lots.open(), NivelBenigno);
  lots.clear();
  lots.record().set("COMPANIA", Value("01"));
  lots.record().set("BODEGA", Value("01"));
  lots.record().set("LOTENROINTERNO", Value("L-7"));
  ASSERT_EQ(lots.fetch("LIV:LIVLLAVE"), NivelBenigno) << lots.error_text();
  // A date field reads back as a day number, so it is compared with the same conversion that was
  // used to insert it.
  EXPECT_EQ(lots.record().number("FECHAVENCMTO"), rt::day_number(2025, 6, 30));
  EXPECT_EQ(lots.record().text("CODIGO_UBI1"), "N1");
}

// Repeats every TEST_P of this fixture for each engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, SubsystemStatements, testing::engines(), testing::engine_name);

}  // namespace
}  // namespace dara::data
