/*
 * Checks the table declarations first in memory, then on real databases. The plain tests question
 * the registry and the builder: name lookup, record order, relations, refused declarations, second
 * handles and column types. The tests on the SchemaOnEngine fixture run once per engine and send
 * rows through File, Record and View, so that the created tables and the buffers must agree. Each
 * File is reached by its label and carries its own record, whose key fields are set before a
 * fetch.
 */
#include "platform/data/schema.h"

#include <gtest/gtest.h>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "platform/data/test_database.h"
#include "platform/data/view.h"
#include "platform/runtime/text.h"

namespace dara::data {
namespace {

TEST(Schema, TablesFieldsAndKeysAreFoundInAnyCase) {
  const Table* bdg = find_table("bdg");
  ASSERT_NE(bdg, nullptr);
  EXPECT_EQ(bdg->label, "BDG");
  EXPECT_EQ(find_table("NOPE"), nullptr);
  EXPECT_THROW(table("NOPE"), std::out_of_range);

  auto bodega = find_field("bdg:Bodega");
  ASSERT_TRUE(bodega);
  EXPECT_EQ(bodega->table, bdg);
  // Indexes count from 0 in declaration order, so BODEGA, declared after COMPANIA, is 1.
  EXPECT_EQ(bodega->index, 1);
  EXPECT_FALSE(find_field("BDG:NOPE"));
  // A bare name says nothing of its table, so the registry-wide lookup refuses what field_index of
  // one table accepts.
  EXPECT_FALSE(find_field("BODEGA"));
  EXPECT_EQ(bdg->field_index("CAI:ANO"), -1) << "a field of another table";
  // Names as the expression language and the reports write them.
  const std::pair<const char*, int> names[] = {
      {"BODEGA", 1},      {"bodega", 1},        {"Bodega  ", 1},    {"BDG:BODEGA", 1}, {"bdg:bodega ", 1},
      {"BDG :BODEGA", -1}, {"BD:BODEGA", -1},    {"BDGX:BODEGA", -1}, {"BODEG", -1},    {"BODEGAS", -1},
      {" BODEGA", -1},    {"", -1},             {"BDG:", -1}};
  // Trailing blanks are dropped, but a leading blank or one before the colon makes the name
  // unknown. The label must match whole: neither "BD" nor "BDGX" passes for "BDG".
  for (const auto& [name, index] : names) EXPECT_EQ(bdg->field_index(name), index) << '"' << name << '"';

  const Key* second = bdg->key("bdg:bdgllave1");
  ASSERT_NE(second, nullptr);
  // Components are field indexes in key order, not record order: BODEGA (1) comes before COMPANIA
  // (0).
  EXPECT_EQ(second->components, (std::vector<int>{1, 0}));
  EXPECT_FALSE(second->unique);
  EXPECT_EQ(bdg->first_unique_key(), bdg->key("BDGLLAVE"));
  // Key names read as field names do.
  const std::pair<const char*, const Key*> keys[] = {
      {"BDG:BDGLLAVE1", second}, {"bdgllave1  ", second}, {"Bdg:BdgLlave1 ", second}, {"BDG :BDGLLAVE1", nullptr},
      {"CAI:BDGLLAVE1", nullptr}, {"BDGLLAVE", bdg->first_unique_key()}, {"BDGLLAVE2", nullptr},
      {" BDGLLAVE1", nullptr},   {"BDG:", nullptr},        {"", nullptr}};
  for (const auto& [name, key] : keys) EXPECT_EQ(bdg->key(name), key) << '"' << name << '"';
}

TEST(Schema, RecordOrderOfTheDescribedTables) {
  auto names = [](std::string_view label) {
    std::string out;
    for (const Field& f : table(label).fields) out += f.name + " ";
    return out;
  };
  EXPECT_EQ(names("BDG"),
            "COMPANIA BODEGA DESCRIPCION TIPO_COSTO POLIT_VTA FORMA_REQ POLIT_REPOS UBICACION TELEFONO "
            "CBTE_NORMAL RESPONSABLE MBODEGA ");
  // The 23 characters are the first four names with a blank after each: 5 + 6 + 6 + 6. The fields
  // after them are left unchecked here.
  EXPECT_EQ(names("WAD").substr(0, 23), "TIPO LLAVE DATO1 DATO2 ") << "the lot reports' row buffer";
  EXPECT_EQ(names("CAI"), "COMPANIA BODEGA ANO MES DESCRIPCION F_INI F_FIN ");
  // The size counts the terminator, so TIPO holds 8 characters and VALOR 255.
  EXPECT_EQ(table("WAD").fields[0].size, 9);
  EXPECT_EQ(table("VSV").fields[3].size, 256);
}

TEST(Schema, RelationsAreSeenFromBothSides) {
  const Table& uni = table("UNI");
  const Table& unc = table("UNC");
  // Only UNI declares the link. UNC finds it by the reverse direction, and each side must list the
  // other exactly once.
  EXPECT_EQ(related_tables(uni), (std::vector<const Table*>{&unc}));
  EXPECT_EQ(related_tables(unc), (std::vector<const Table*>{&uni}));
  EXPECT_TRUE(related_tables(table("BDG")).empty());
}

TEST(Schema, DeclarationErrorsAreCaught) {
  EXPECT_THROW(TableBuilder("ZZA").cstring("A", 3).key("ZZALLAVE", {"B"}).build(), std::invalid_argument);
  // Names repeat without regard to case, even when the kinds differ.
  EXPECT_THROW(TableBuilder("ZZA").cstring("A", 3).long_int("a").build(), std::invalid_argument);
  EXPECT_THROW(add_table(TableBuilder("BDG").cstring("A", 3).build()), std::invalid_argument);
}

TEST(Schema, ASecondHandleHasTheStoredTablesFieldsUnderItsOwnLabel) {
  const Table& art = table("ART");
  const Table& second = table("A_ART");
  EXPECT_FALSE(art.is_second_handle());
  EXPECT_TRUE(second.is_second_handle());
  EXPECT_EQ(second.sql_name(), "ART");
  ASSERT_EQ(second.fields.size(), art.fields.size());
  for (size_t i = 0; i < art.fields.size(); ++i) EXPECT_EQ(second.fields[i].name, art.fields[i].name);
  // Only the label part of the key name changes. The component indexes stay valid because the
  // fields keep their order.
  const Key* key = second.key("A_ART:ARTLLAVE");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->components, art.key("ART:ARTLLAVE")->components);
  EXPECT_EQ(second.key("ART:ARTLLAVE"), nullptr) << "the stored table's key names stay its own";
  EXPECT_TRUE(ddl(second, sql::Engine::SQLite).empty()) << "the stored table is created once, by its own declaration";
  EXPECT_EQ(find_field("A_ART:DESCRIPCION")->table, &second);
}

TEST(Schema, ColumnTypesComeFromTheDeclarations) {
  // Called for its effect, before the types are taken: column_types covers registered tables, and
  // DTST must be among them.
  testing::sample_table();
  auto types = column_types();
  EXPECT_EQ(types("bdg", "bodega"), sql::Type::Text);
  EXPECT_EQ(types("CAI", "F_INI"), sql::Type::Date);
  EXPECT_EQ(types("UNC", "factor"), sql::Type::Real);
  EXPECT_EQ(types("DTST", "CHICO"), sql::Type::Integer);
  EXPECT_EQ(types("DTST", "HORA"), sql::Type::Time);
  EXPECT_EQ(types("DTST", "SOBRENOMBRE"), sql::Type::Text) << "by SQL column";
  EXPECT_EQ(types("DTST", "APODO"), std::nullopt) << "the field name is not the column";
  EXPECT_EQ(types("NOPE", "X"), std::nullopt);
}

class SchemaOnEngine : public testing::EngineTest {};

TEST_P(SchemaOnEngine, ColumnsStandInRecordOrderAndCreatingTwiceIsHarmless) {
  // The other engine tests use the tables without this call, so they exist already and the
  // statements must run a second time without failing.
  create_schema();
  auto cursor = connection().query("SELECT * FROM DTST");
  const Table& t = testing::sample_table();
  // Must stop the test on a mismatch, since the loop below indexes the fields by column number.
  ASSERT_EQ(cursor->column_count(), static_cast<int>(t.fields.size()));
  for (int i = 0; i < cursor->column_count(); ++i) EXPECT_TRUE(rt::equal_nocase(cursor->column_name(i), t.fields[i].column));
}

TEST_P(SchemaOnEngine, AnInsertNamingSomeColumnsGetsTheDefaults) {
  connection().execute("INSERT INTO DTST (CODIGO) VALUES ('A1')");
  connection().execute("INSERT INTO CAI (COMPANIA, BODEGA, ANO, MES) VALUES ('01', 'B1', '2024', '01')");
  File& dtst = file("DTST");
  EXPECT_EQ(dtst.open(), NivelBenigno);
  // The key is sought as "a1" and the row holds "A1"; reading "A1" afterwards shows that the fetch
  // refilled the buffer.
  dtst.record().set("CODIGO", "a1");  // texts compare without regard to case
  ASSERT_EQ(dtst.fetch("DTST:DTSTLLAVE"), NivelBenigno) << dtst.error_text();
  const Record& r = dtst.record();
  EXPECT_EQ(r.text("CODIGO"), "A1");
  // Fixed text left out of the insert comes back as blanks to its full length, while
  // zero-terminated text such as APODO comes back empty.
  EXPECT_EQ(r.text("NOMBRE"), "      ");
  for (const char* number : {"CHICO", "CORTO", "LARGO", "MONTO", "PRECIO", "FECHA", "HORA"})
    EXPECT_EQ(r.number(number), 0) << number;
  EXPECT_EQ(r.text("APODO"), "");

  File& cai = file("CAI");
  EXPECT_EQ(cai.open(), NivelBenigno);
  ASSERT_EQ(cai.set_sql("SELECT * FROM CAI"), NivelBenigno) << cai.error_text();
  ASSERT_EQ(cai.next(), NivelBenigno) << cai.error_text();
  EXPECT_EQ(cai.record().integer("F_INI"), 0) << "no date";
  EXPECT_EQ(cai.record().text("DESCRIPCION"), "");
}

TEST_P(SchemaOnEngine, UniqueKeysIgnoreLetterCase) {
  File& bdg = file("BDG");
  EXPECT_EQ(bdg.open(), NivelBenigno);
  bdg.record().set("COMPANIA", "01");
  bdg.record().set("BODEGA", "B1");
  ASSERT_EQ(bdg.add(), NivelBenigno) << bdg.error_text();
  // COMPANIA is still "01" in the buffer, so this second key differs from the stored one by case
  // alone.
  bdg.record().set("BODEGA", "b1");
  EXPECT_EQ(bdg.add(), NivelAviso);
  EXPECT_EQ(bdg.error_code(), error::DuplicateKey) << bdg.error_text();
}

TEST_P(SchemaOnEngine, ASecondHandleReadsTheStoredRowsIntoABufferOfItsOwn) {
  File& art = file("ART");
  EXPECT_EQ(art.open(), NivelBenigno);
  for (const char* code : {"RON-01", "RON-02"}) {
    // Empties the buffer so that nothing of the previous article carries into the next row.
    art.clear();
    art.record().set("COMPANIA", "01");
    art.record().set("BODEGA", "05");
    art.record().set("ARTICULO", code);
    art.record().set("DESCRIPCION", std::string("Ron ") + code);
    ASSERT_EQ(art.add(), NivelBenigno) << art.error_text();
  }
  File& second = file("A_ART");
  EXPECT_EQ(second.open(), NivelBenigno);
  second.clear();
  second.record().set("COMPANIA", "01");
  second.record().set("BODEGA", "05");
  second.record().set("ARTICULO", "ron-02");
  ASSERT_EQ(second.fetch("A_ART:ARTLLAVE"), NivelBenigno) << second.error_text();
  EXPECT_EQ(second.record().text("DESCRIPCION"), "Ron RON-02");
  EXPECT_EQ(art.record().text("ARTICULO"), "RON-02") << "the first handle keeps the row it last wrote";

  // A view over the second handle, filtered and ordered by its own field names, joined to the first.
  View view("A_ART");
  // The listed fields supply the components of ART:ARTLLAVE in key order, so each row meets its
  // own article.
  view.join("ART", "ART:ARTLLAVE", {"A_ART:COMPANIA", "A_ART:BODEGA", "A_ART:ARTICULO"});
  // The leading minus sorts descending, which puts RON-02 before RON-01.
  ASSERT_EQ(view.set_order("-A_ART:ARTICULO"), NivelBenigno) << view.error_text();
  ASSERT_EQ(view.set_filter("A_ART:DESCRIPCION >= 'Ron'"), NivelBenigno) << view.error_text();
  ASSERT_EQ(view.open(), NivelBenigno) << view.error_text();
  std::vector<std::string> rows;
  // Each step fills both buffers. Any other level ends the loop, so a failure midway shows up as
  // missing rows below.
  while (view.next() == NivelBenigno)
    rows.push_back(buffer("A_ART").text("ARTICULO") + "=" + buffer("ART").text("ARTICULO"));
  EXPECT_EQ(rows, (std::vector<std::string>{"RON-02=RON-02", "RON-01=RON-01"})) << view.statement();
  // Filtering in process would give the same rows, so this separately requires that the condition
  // went into the SQL.
  EXPECT_FALSE(view.filters_in_process()) << view.statement();
}

// Supplies the engines; without it the TEST_P bodies would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Engines, SchemaOnEngine, testing::engines(), testing::engine_name);

}  // namespace
}  // namespace dara::data
