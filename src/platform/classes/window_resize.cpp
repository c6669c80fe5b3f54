/*
 * Lays a window's controls out again for its present size. init() records each control's design
 * place, set_parent_defaults() turns the design size into limits on the window, and resize()
 * computes every sized control's place through layout(). Since resize() starts from the recorded
 * design and not from the places on screen, init() has to run first, while the controls still
 * stand where the design puts them.
 */
#include "platform/classes/window_resize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/runtime/trace.h"

namespace dara::classes {

using namespace dara::window;

namespace {

int scaled(int pixels, int shown, int designed) {
  if (designed <= 0) return pixels;
  // The product is taken in double, so it cannot overflow an int, and the result is rounded to the
  // nearest pixel: 101 * 777 / 600 is 130.795, which gives 131.
  return static_cast<int>(std::lround(static_cast<double>(pixels) * shown / designed));
}

}  // namespace

Geometry WindowResize::layout(const Geometry& d, const Size& designed, const Size& shown, int strategy) {
  switch (strategy) {
    case Spread: {
      // This is twice the centre, which stays a whole number for odd widths. For x 60 and width
      // 300, going from 600 to 900, 420 becomes 630 and the new x is (630 - 300) / 2 = 165.
      int cx = scaled(2 * d.x + d.width, shown.width, designed.width);
      int cy = scaled(2 * d.y + d.height, shown.height, designed.height);
      return {(cx - d.width) / 2, (cy - d.height) / 2, d.width, d.height};
    }
    case Surface: {
      // Edges are scaled and the size is their difference, so neighbours that share an edge still
      // share it after rounding. Scaling the width by itself could open a gap of a pixel.
      int left = scaled(d.x, shown.width, designed.width), top = scaled(d.y, shown.height, designed.height);
      int right = scaled(d.x + d.width, shown.width, designed.width);
      int bottom = scaled(d.y + d.height, shown.height, designed.height);
      return {left, top, right - left, bottom - top};
    }
    default:
      return d;
  }
}

void WindowResize::init(Window& window, int strategy, bool set_minimum, bool set_maximum) {
  // Checked before any member changes, so a refused strategy leaves the resizer as it was.
  if (strategy != KeepPlaces && strategy != Spread && strategy != Surface)
    throw std::invalid_argument("the window resizer has no strategy " + std::to_string(strategy));
  window_ = &window;
  strategy_ = strategy;
  set_minimum_ = set_minimum;
  set_maximum_ = set_maximum;
  design_.clear();
  // Control n is kept at index n - 1; reset() and resize() index by the window's count, so it must
  // not grow after init().
  for (int n = 1; n <= window.count(); ++n) design_.push_back(window.place_of(n));
}

void WindowResize::set_parent_defaults() {
  if (!window_) return;
  SizeLimits limits;
  if (set_minimum_) limits.minimum = window_->design_size();
  if (set_maximum_) limits.maximum = window_->design_size();
  window_->set_size_limits(limits);
}

void WindowResize::reset() {
  if (!window_) return;
  for (int n = 1; n <= window_->count(); ++n) window_->set_place(n, design_[static_cast<size_t>(n - 1)]);
}

void WindowResize::resize(bool traced) {
  if (!window_) return;
  Window& w = *window_;
  Size designed = w.design_size();
  if (designed.width <= 0 || designed.height <= 0) return;  // a window without a design keeps its layout
  const SizeLimits& limits = w.size_limits();
  Size shown = w.size();
  // A window that has no size yet is laid out at its design size.
  if (shown.width <= 0 || shown.height <= 0) shown = designed;
  shown.width = std::max(shown.width, limits.minimum.width);
  shown.height = std::max(shown.height, limits.minimum.height);
  // A maximum of 0 or less means no limit on that side. It is applied after the minimum, so it
  // wins should the two cross.
  if (limits.maximum.width > 0) shown.width = std::min(shown.width, limits.maximum.width);
  if (limits.maximum.height > 0) shown.height = std::min(shown.height, limits.maximum.height);
  trace::Event controls = trace::Event::array();
  for (int n = 1; n <= w.count(); ++n) {
    const Geometry& design = design_[static_cast<size_t>(n - 1)];
    // A control without a design size is left where it is and does not appear in the trace.
    if (design.width <= 0 || design.height <= 0) continue;
    // Working from the design each time keeps rounding from building up over many resizes, and
    // returning to the design size restores the design places.
    Geometry place = layout(design, designed, shown, strategy_);
    w.set_place(n, place);
    const std::string& equate = w.control(n).equate;
    controls.push_back(trace::Event{{"control", equate.empty() ? trace::Event(n) : trace::Event(trace::text(equate))},
                                    {"x", place.x},
                                    {"y", place.y},
                                    {"width", place.width},
                                    {"height", place.height}});
  }
  if (traced)
    trace::emit("window.layout", {{"procedure", trace::text(w.procedure())},
                                  {"width", shown.width},
                                  {"height", shown.height},
                                  {"controls", controls}});
}

}  // namespace dara::classes
