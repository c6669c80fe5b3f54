/*
 * Callers fill the buffer of GLO:QCL; these routines complete its key fields and let the queue
 * place, move or find the entry. AgregaClasificacion copies no priority into the key, while
 * EscribeClasificacion does.
 */
#include "classification/classification_list.h"

#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {

using zb55::GLO_QCL;

namespace {

// The key part taken from the label: its first 20 characters (the field is a fixed text of 20).
void name_key_from_label() { GLO_QCL["NOMBREORDEN"] = GLO_QCL["CLASIFICA"].get(); }

}  // namespace

void AgregaClasificacion() {
  GLO_QCL["DESDE"].clear();
  GLO_QCL["HASTA"].clear();
  name_key_from_label();
  GLO_QCL.add_by_key();
}

void CargaClasificacionTabla() {
  GLO_QCL["CLASIFICA"] = gunt::VERDTR(rt::clip(zb55::GLO_INDICE.text()), 0);
  // Read only after VERDTR, which leaves the table's directory row in the DTR buffer; read
  // earlier, the flag would come from whatever row stood there before.
  GLO_QCL["TABLACIA"] = data::buffer("DTR").get("IND_COMPANIA");
  if (!rt::clip(GLO_QCL["CLASIFICA"].text()).empty()) AgregaClasificacion();
}

void PrimerOrden() {
  zb55::GLO_ORDEN.clear();
  // Positions start at 1, and a get past the last entry fails, which ends the loop.
  for (size_t i = 1; GLO_QCL.get(i); ++i)
    if (GLO_QCL["CNS"].integer() > 0) {
      zb55::GLO_ORDEN = rt::clip(GLO_QCL["CAMPO"].text());
      return;
    }
}

void PreparaInforme(const std::function<void()>& arma_filtro) { arma_filtro(); }

size_t EscribeClasificacion(size_t position) {
  GLO_QCL["CNSORDEN"] = GLO_QCL["CNS"].get();
  name_key_from_label();
  return GLO_QCL.put_by_key(position);
}

void OrdenaClasificaciones() { GLO_QCL.sort_by_key(); }

}  // namespace dara::classification
