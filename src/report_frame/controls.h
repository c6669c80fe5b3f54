#pragma once
// A window's controls declared in layout order, with the numbers of those the window addresses
// that have no equate (a caption hidden with its range): the declaration writes each number where
// the window keeps it, so inserting a control shifts nothing the window holds.
//
//   WindowResource declare() override {
//     return {"Informes de Bodegas", "Dorp2:WinRptBDG",
//             numbered({check("?GLO:TODAS_CUE", ...), {range_first_, label("Bodega :")}, ...})};
//   }
#include <initializer_list>
#include <vector>

#include "platform/window/resource.h"

namespace dara::report_frame {

struct Declared {
  Declared(window::Control c) : control(std::move(c)) {}  // a control as it stands
  Declared(int& number_out, window::Control c) : control(std::move(c)), number(&number_out) {}
  window::Control control;
  int* number = nullptr;
};

inline std::vector<window::Control> numbered(std::initializer_list<Declared> declared) {
  std::vector<window::Control> controls;
  controls.reserve(declared.size());
  for (const Declared& d : declared) {
    controls.push_back(d.control);
    if (d.number) *d.number = static_cast<int>(controls.size());
  }
  return controls;
}

}  // namespace dara::report_frame
