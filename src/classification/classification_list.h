#pragma once
// The classification list's routines that every classification window carries. They work on the
// list GLO:QCL and its buffer (the fields QCL:CNS ... QCL:TABLACIA), which the windows' controls
// are bound to. The list is always kept in the order of its key: QCL:CNSORDEN (a copy of the
// priority) and then QCL:NOMBREORDEN (the label's first 20 characters); the inactive entries
// (priority 0) come first, then the active ones by rising priority.
#include <cstddef>
#include <functional>

namespace dara::classification {

// Adds the buffer as a new entry at its key position. The caller has set QCL:CLASIFICA,
// QCL:CAMPO, QCL:TABLACIA, QCL:CNS and QCL:CNSORDEN; the range is cleared and QCL:NOMBREORDEN
// taken from the label.
void AgregaClasificacion();

// Names the buffer after the code table whose id stands in GLO:INDICE (its name and whether its
// codes are kept per company, from the directory) and adds it; a table the directory does not
// define adds nothing.
void CargaClasificacionTabla();

// GLO:ORDEN := the column of the first entry, in list order, that has a priority; empty when
// none has. The entries are read through the buffer, which holds the one found (or the last).
void PrimerOrden();

// Runs the family's filter builder.
void PreparaInforme(const std::function<void()>& arma_filtro);

// The query form's "Aceptar": the key follows the buffer's priority and label, and the buffer is
// written back over the entry at `position`, which moves to its key position. Returns the new
// position, 0 when the list has no entry there.
size_t EscribeClasificacion(size_t position);

// After the query form: the whole list sorted by its key again.
void OrdenaClasificaciones();

}  // namespace dara::classification
