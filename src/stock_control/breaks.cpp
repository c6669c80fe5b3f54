// DISRMPTOARTCONS and DISRMPTOARTCTL: the break of the article (or process) a consumption or
// stock-control report is about to print, each a table over the one break routine.
#include "stock_control/breaks.h"

#include <string>

#include "classification/break.h"
#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "stock_control/procedures.h"

namespace dara::stock_control {

namespace {

std::string art(std::string_view field) { return rt::clip(data::buffer("ART").text(field)); }

// The descriptions both families share: the brand itself, and the shelf and the units from their
// tables in the user's warehouse.
void descripciones_comunes(classification::Familia& f) {
  f.descripciones["MARCA"] = [] { return art("MARCA"); };
  f.descripciones["ESTANTES"] = [] { return classification::DescripcionBodega("ETN", "ESTANTE", "ESTANTE"); };
  f.descripciones["UNIDADES DE BODEGA"] = [] { return classification::DescripcionBodega("UNI", "UND", "UND"); };
  f.descripciones["UNIDADES DE EMPAQUE"] = [] {
    return classification::DescripcionBodega("UEP", "UND_EPQ", "UND_EPQ");
  };
}

classification::Familia make_consumos() {
  classification::Familia f;
  f.sin_rompimiento = {"ARTICULOS", "DESCRIPCION"};
  descripciones_comunes(f);
  f.descripciones["PRESENTACION"] = [] { return art("PRESENTACION"); };
  // The group code of a group entry is the article's own (CodigoGrupo), whatever its column.
  f.descripciones["GRUPOS"] = [] { return classification::DescripcionTabla(art("GRUPO")); };
  f.descripciones["SUBGRUPOS"] = [] { return classification::DescripcionTabla(art("SUBGRUPO")); };
  return f;
}

classification::Familia make_control() {
  classification::Familia f;
  f.sin_rompimiento = {"ARTICULOS", "DESCRIPCION", "PRESENTACION"};
  f.sin_rango_forma = {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA"};
  f.prefijo = [] { return std::string(frame::GLO_PREFIJORMPTO.text()); };
  descripciones_comunes(f);
  // The code of these is the current value of the field the column names.
  f.tablas = {"GRUPO", "SUBGRUPO", "UBICACION", "AREA", "CCOSTO", "DEPTO", "SECCION", "SUCURSAL", "OFICIO", "NIVEL"};
  return f;
}

}  // namespace

const classification::Familia& familia_consumos() {
  static const classification::Familia f = make_consumos();
  return f;
}

const classification::Familia& familia_control() {
  static const classification::Familia f = make_control();
  return f;
}

void DISRMPTOARTCONS() { classification::CalculaRompimiento(familia_consumos()); }

void DISRMPTOARTCTL() { classification::CalculaRompimiento(familia_control()); }

}  // namespace dara::stock_control
