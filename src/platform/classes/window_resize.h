#pragma once
// The window resizer: as the window is resized, it moves and sizes the controls its design places,
// after a strategy chosen once:
//   KeepPlaces (0)  every control stays at its design place and size;
//   Spread (1)      every control keeps its size and its centre moves with the window surface;
//   Surface (2)     every control moves and resizes with the window surface (its edges stand at
//                   the same fractions of the window as in the design).
// init() takes the strategy and whether the window's design size is also its least size and its
// greatest size; set_parent_defaults() puts those limits on the window. The window manager the
// resizer is added to runs resize() on each Sized event; a frame runs it once more after putting
// the window at its saved position. The controls are laid out for the window's size kept within
// its limits (a saved position smaller than the design shows the design). Each resize() after a
// Sized event is traced as "window.layout" (procedure, width, height, and each placed control's
// equate or number with its place).
#include <vector>

#include "platform/window/window.h"

namespace dara::classes {

class WindowResize {
 public:
  enum Strategy { KeepPlaces = 0, Spread = 1, Surface = 2 };

  virtual ~WindowResize() = default;
  // std::invalid_argument for a strategy other than those three.
  void init(window::Window& window, int strategy, bool set_minimum, bool set_maximum);
  void set_parent_defaults();
  // The controls laid out for the window's size now; `traced` says whether the layout is traced.
  void resize(bool traced = false);
  // Every control back at its design place.
  void reset();

  int strategy() const { return strategy_; }
  bool initialised() const { return window_ != nullptr; }

  // Where a control of design place `design` stands when a window designed `designed` is shown
  // `shown` large, after `strategy` (pixels).
  static window::Geometry layout(const window::Geometry& design, const window::Size& designed,
                                 const window::Size& shown, int strategy);

 private:
  window::Window* window_ = nullptr;
  int strategy_ = KeepPlaces;
  bool set_minimum_ = false, set_maximum_ = false;
  std::vector<window::Geometry> design_;  // each control's design place, pixels
};

}  // namespace dara::classes
