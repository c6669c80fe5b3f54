// Reads arbitrary bytes as a script: parsing either succeeds or throws ScriptError, never crashes.
// Built with libFuzzer under clang; otherwise a program that replays the files it is given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto lines = dara::window::Script::parse(text);
    for (const auto& line : lines)
      if (line.number < 1 || line.source.size() > size) __builtin_trap();
  } catch (const dara::window::ScriptError& e) {
    if (e.line() < 1) __builtin_trap();  // a parse error always names its line
  }
  return 0;
}

#ifdef DARA4_FUZZ_REPLAY
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << argv[i] << "\n";
      return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  return 0;
}
#endif
