#pragma once
// VentanaClasificacion, the window of every classification query, and FormaClasificacion, its
// query form. The window fills the classification list GLO:QCL when it opens and shows it in its
// list ?LIST1; "Indicar Clasificacion" (?Button2) edits the highlighted entry in the family's form
// and sorts the list again; "Continuar con Informe" (?Button3) warns when no entry has a
// priority, builds the filter and runs the family's report. A family gives its layout, its
// filling, its filter builder and its dispatch; the form gives its lookups by label.
//
// Both are compiled into the library's core, which holds the report frame they stand on.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classification/family.h"
#include "report_frame/launch_window.h"

namespace dara::classification {

class VentanaClasificacion : public report_frame::VentanaReporte {
 public:
  VentanaClasificacion(std::string name, std::vector<std::string> securable, std::vector<std::string> relations);

 protected:
  // The family's routines.
  virtual void inicio() {}                  // INIT's defaults, before the list is filled
  virtual void LlenaClasificaciones() = 0;  // empties GLO:QCL and adds the family's entries
  virtual void LlamaInforme() = 0;          // the report the window's choices name
  virtual void Forma() = 0;                 // the query form over the entry in the list's buffer
  // The family's check of the window's values before "Continuar con Informe" runs anything; false
  // (after its own message) runs nothing.
  virtual bool PuedeContinuar() { return true; }

  // The list's rows from GLO:QCL, the highlighted row kept.
  void MuestraLista();
  // The five columns of a row: priority, label, from, to, column.
  static std::string fila();
  // The list ?LIST1 of those rows, with its column headings (the fifth has none).
  static window::Control ListaClasificaciones() { return window::list_box("?LIST1").with_headings("Prioridad|Clasificacion|Desde|Hasta|"); }
  // "Continuar con Informe": by default warns when no entry has a priority, builds the filter and
  // runs the report; a family whose launch window builds the filter itself closes instead.
  virtual window::Level continuar();
  // What continuar() says when no entry has a priority; the run goes on after it.
  virtual void AvisaSinClasificacion();

  // The warehouse range (GLO:BDGD to GLO:BDGH) and the article range (GLO:ARTD to GLO:ARTH): each
  // entry looks a typed code up, and its button opens the list (the warehouses are lookup 1, the
  // articles 3); from the article start, an end that sorts before it takes the start.
  void rangos_bodega_articulo();

 private:
  void opened(window::Window& w) override;
  static report_frame::Lookup bodega(CStringVar& value);
  report_frame::Lookup articulo(CStringVar& value, bool start);
  window::Level indicar();
  int fila_ = 0;  // the highlighted row when the form was opened
};

// One lookup of the form: for the label it is given to, how the entry (DESDE or HASTA) looks its
// code up. `value` is the entry's variable.
using BusquedaForma = std::function<report_frame::Lookup(Var& value)>;

class FormaClasificacion : public report_frame::VentanaReporte {
 public:
  // `position` is the entry of GLO:QCL the buffer was fetched from; `lookups` by upper-cased label,
  // the one under "" for every label not listed.
  FormaClasificacion(std::string name, std::string help_id, const Familia& familia,
                     std::map<std::string, BusquedaForma> lookups, size_t position,
                     std::vector<std::string> relations = {"ART", "ASBG", "ETN", "GRA", "GSI", "UEP", "UNI"});

 private:
  window::WindowResource declare() override;
  void opened(window::Window& w) override;
  static report_frame::Lookup bodega(CStringVar& value);
  report_frame::Lookup articulo(CStringVar& value, bool start);
  window::Level entrada(Var& value, bool fills_end, std::string_view equate);
  window::Level boton(Var& value, bool fills_end);
  window::Level aceptar();
  const BusquedaForma* busqueda() const;
  void ajusta_hasta() const;

  std::string help_id_;
  const Familia& familia_;
  std::map<std::string, BusquedaForma> lookups_;
  size_t position_;
};

}  // namespace dara::classification
