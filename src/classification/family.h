#pragma once
// What a classification family sets on the shared classification query: the labels that take no
// range condition in the filter, the labels that form no break, and how each label's break value
// is described. Labels are compared upper-cased and as a whole.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dara::classification {

struct Familia {
  std::vector<std::string> sin_rango;        // "DESCRIPCION": the column enters the order only
  std::vector<std::string> sin_rango_forma;  // the query form offers these no range
  std::vector<std::string> sin_rompimiento;  // "MARCA": the entry forms no break
  std::vector<std::string> tablas;           // "UBICACION": described from its code table (DescripcionTabla)
  bool otras_por_tabla = false;              // every label without a lookup of its own is a code table
  std::vector<std::string> columnas_sin_rompimiento;  // "MVM.ARTICULO": that column forms no break
  std::map<std::string, std::string> campos;           // "MVM:DEPTO" -> "MVM:DPTO": a column's record field
  // The query form: labels whose range is typed (no "..." buttons), labels whose buttons read "C"
  // over disabled entries, and labels whose buttons open the calendar (the day number as digits).
  std::vector<std::string> forma_sin_botones;
  std::vector<std::string> forma_botones_c;
  std::vector<std::string> forma_calendario;
  // After "Desde": false, a blank "Hasta" takes it; true, a "Hasta" below it (as texts) is raised to it.
  bool hasta_sube = false;
  // Described by the family's own lookup, which returns the description ("," is added before it).
  std::map<std::string, std::function<std::string()>> descripciones;
  // Set: only an entry whose column holds this text (both upper-cased and clipped, at any place)
  // forms a break, so that one list gives a break per table prefix. Such a family tests the label
  // and the prefix first and turns only the columns it takes into record form.
  std::function<std::string()> prefijo;

  // Tells this family from any other: the break keeps what it worked out from the list for the
  // family it last ran for, so a family is not changed once a break has run for it. A family made,
  // copied or assigned gets a number of its own.
  class Serial {
   public:
    Serial();
    Serial(const Serial&) : Serial() {}
    Serial& operator=(const Serial&) {
      *this = Serial();
      return *this;
    }
    uint64_t value() const { return value_; }

   private:
    Serial& operator=(Serial&&) = default;
    uint64_t value_;
  };
  Serial serial;
};

// Whether the upper-cased `label` is one of `labels`.
bool es_una_de(const std::vector<std::string>& labels, std::string_view label);

}  // namespace dara::classification
