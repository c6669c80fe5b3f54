#pragma once
// The suite's inventory-functions library: stock at a period, consumption, the component tree.
#include <string>
#include <string_view>
#include <vector>

#include "platform/suite/sibling.h"

namespace dara::guntfi {

// The location group a stock query is restricted to: a balance row matches when it holds every
// non-empty text here in its own column (SUCURSAL in SAI.SUC_CIA). TRANS, ARTICULO and TIPO have
// no balance column and VALOR is not a restriction; the query reads none of them. A cleared
// group restricts nothing. Texts hold at most their capacity less one character (3, 17, 21 ...).
struct LocationGroup {
  std::string TRANS, ARTICULO, UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, SECCION, SUCURSAL,
      PROYECTO, LOTENROINTERNO;
  double VALOR = 0;
  std::string TIPO;

  void clear() { *this = LocationGroup{}; }
};

// A line of a formula, as the component tree's work queue holds it.
struct FormulaLine {
  std::string COMPANIA, BODEGA, ARTICULO, TIPO, SUBPRODUCTO, ARTICULOP;
  double CANTIDAD = 0;
  std::string UNIDAD;
  double VALOR = 0;
};

// The stock of `article` of GLO:CIAUSR's `warehouse` at the period `year`/`month` ("2024", "03";
// a month without its leading zero is read as one) within `location`: the latest period up to the
// one asked in which the article has balance rows matching the group; the sum of their opening
// quantity and movement (Q_INICIAL + EXIST). The first of those rows in key order (the lowest
// CNSSAI) is left in the thread's SAI buffer; with none the result is 0 and the buffer cleared.
// The four flags change nothing.
double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year, std::string_view month,
                const LocationGroup& location, int flag1 = 0, int flag2 = 0, int flag3 = 0, int flag4 = 0);

// What `article` of GLO:CIAUSR's `warehouse` consumed from the period `year1`/`month1` to
// `year2`/`month2`, both included (months with or without their leading zero), through the
// transaction types of `grouping` (a grouping of kind "T" of the user's company and that
// warehouse): the sum of the quantities ("C") or of the total costs ("V") of its movement lines
// of those types, a line whose type the grouping marks "-" subtracted. An unknown grouping, a
// grouping of another kind or another `kind` give 0. `mode` ("UNICO") changes nothing.
double OCONSUMO(std::string_view warehouse, std::string_view article, std::string_view grouping,
                std::string_view year1, std::string_view month1, std::string_view year2, std::string_view month2,
                std::string_view mode, std::string_view kind);

// Fills GLO:QPOCI, emptied first, with the component tree of `article`'s formula of kind "I" in
// GLO:CIAUSR's warehouse GLO:BODEGA: depth first, each component followed by its own components
// one level deeper, siblings in code order, level (QPOCI:PRIORIDAD) 1 for the formula's own lines
// (the article itself is no node), each with its line's quantity and unit. A component already on
// its path (a formula that contains itself) is listed but not expanded again. `work` is the
// walk's queue of lines still to list; it is emptied first and left empty.
void OBSCTREEART(std::string_view article, std::vector<FormulaLine>& work);

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::guntfi
