#pragma once
// The split of the load-control sheet's picking lines into whole pallets, whole boxes and loose
// units (CalculaEstibas), with the request's totals.
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

namespace dara::dispatch {

struct Estibas {
  // The line's split.
  double estibas = 0, cajas = 0, unidades = 0;
  // The request's totals: pallets, boxes and loose units of its lines, and the quantity in
  // commercial units ("Total de Cajas").
  double total_estibas = 0, total_cajas_linea = 0, total_unidades = 0, total_cajas = 0;

  // Splits `quantity` warehouse units by a pallet of `per_pallet` and a box of `per_box` units,
  // and adds quantity ÷ `factor` to the commercial units. The leftover after the pallets and the
  // loose units are read through six decimals, as the sheet always printed them. A zero size
  // takes no part: no pallet size sends the whole quantity on to the boxes, no box size leaves
  // the rest as loose units, and a factor of 0 adds nothing.
  void split(double quantity, double per_pallet, double per_box, double factor);
};

// The number of units a packing text names: its leading number after blanks ("48", "48X": 48;
// "", "CJ": 0).
inline double packing_number(std::string_view text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  std::string digits;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c == '.' && !point) point = true, digits += c;
    else break;
  }
  return digits.empty() || digits == "." ? 0 : std::stod(digits);
}

// A real rounded to six decimals, as the split reads its quotients.
inline double six_decimals(double x) { return std::round(x * 1e6) / 1e6; }

inline void Estibas::split(double quantity, double per_pallet, double per_box, double factor) {
  estibas = cajas = unidades = 0;
  if (factor != 0) total_cajas += quantity / factor;
  // Without a pallet size the whole quantity goes on to the boxes.
  double rest = std::round(quantity);
  if (per_pallet != 0) {
    double q = quantity / per_pallet;
    estibas = std::trunc(q);
    total_estibas += estibas;
    rest = q != estibas ? std::round((six_decimals(q) - estibas) * per_pallet) : 0;
  }
  if (rest != 0) {
    if (per_box != 0) {
      double r = rest / per_box;
      cajas = std::trunc(r);
      if (r != cajas) {
        unidades = std::round(six_decimals(r - cajas) * six_decimals(per_box));
        total_unidades += unidades;
      }
    } else {
      // Without a box size the rest are loose units.
      unidades = rest;
      total_unidades += unidades;
    }
  }
  total_cajas_linea += cajas;
}

}  // namespace dara::dispatch
