#pragma once
// What every request document and list does with a request's additional data (WAD): the fetch by
// type and key, and the split of its observations into the five printed lines.
#include <array>
#include <string>
#include <string_view>

#include "platform/data/file.h"
#include "platform/data/record.h"

namespace dara::dispatch {

// Fetches the additional data of `type` ("Vehic", or GLO:TIPOWAD as VERTGE gave it) and `key` (a
// request's PAF:IDNAVEGACION, a distributor's tax id) into the WAD buffer by WAD:WADLLAVE, WAD being
// open. Any error of the get (not found, the file not open) leaves the buffer cleared, so the
// document prints blank data. Returns whether a row was found.
// A report that fetches it for every request keeps a DatosAdicionales, which finds the file and its
// fields once.
class DatosAdicionales {
 public:
  bool lee(std::string_view type, std::string_view key) {
    wad_.clear();
    wad_.record().set(tipo_, Value(std::string(type)));
    wad_.record().set(llave_, Value(std::string(key)));
    if (wad_.fetch("WAD:WADLLAVE") == NivelBenigno) return true;
    wad_.clear();
    return false;
  }
  // The buffer's observation text.
  std::string observaciones() const { return wad_.record().held(observaciones_).to_text(); }

 private:
  data::File& wad_ = data::file("WAD");
  int tipo_ = wad_.record().index_of("TIPO"), llave_ = wad_.record().index_of("LLAVE"),
      observaciones_ = wad_.record().index_of("OBSERVACIONES");
};

inline bool LeeDatoAdicional(std::string_view type, std::string_view key) { return DatosAdicionales().lee(type, key); }

// The number of line breaks of an observation text: each carriage return counts once, and the
// character after it (the line feed of the pair) is skipped without being looked at.
inline int CuentaLineasObs(std::string_view text) {
  int count = 0;
  for (size_t found = text.find('\r'); found != std::string_view::npos; found = text.find('\r', found + 2)) ++count;
  return count;
}

inline constexpr size_t kObservationLines = 5;
inline constexpr size_t kObservationWidth = 200;

// Splits an observation text into at most five lines of at most 200 characters: a carriage
// return ends a line and the character after it is skipped (a lone carriage return thus eats the
// next character), a line feed elsewhere is an ordinary character, and text after the fifth line
// is left out. Lines after the last one filled keep what the caller gave them.
inline void SeparaObservaciones(std::string_view text, std::array<std::string, kObservationLines>& lines) {
  const size_t count = static_cast<size_t>(CuentaLineasObs(text));
  size_t start = 0;
  for (size_t line = 0; line <= count && line < kObservationLines; ++line) {
    std::string_view piece;
    size_t end = std::string_view::npos;
    if (start < text.size()) {
      end = text.find('\r', start);
      piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }
    lines[line] = std::string(piece.substr(0, kObservationWidth));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
}

}  // namespace dara::dispatch
