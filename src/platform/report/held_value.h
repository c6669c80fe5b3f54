#pragma once
// A control's value that the engine can read where it is held instead of as a copy: a field of a
// record buffer is read on every print, and copying its text cost an allocation each time. A
// control whose value function is a HeldValue is read through its source; calling the function
// gives the same value as a copy, so every other reader of the control is unchanged.
#include <memory>

#include "platform/runtime/value.h"

namespace dara::report {

class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // The value as it stands; the reference is valid until the source next changes.
  virtual const Value& held() const = 0;
};

struct HeldValue {
  std::shared_ptr<const ValueSource> source;
  Value operator()() const { return source->held(); }
};

}  // namespace dara::report
