#pragma once
// The documents keep the reference rows they fetch through the frame's KeptRows.
#include "report_frame/kept_rows.h"

namespace dara::dispatch {

using report_frame::KeptRows;

}  // namespace dara::dispatch
