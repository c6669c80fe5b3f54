/*
 * Hands the arguments after the program name to run_command, returning its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "host/host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return dara::host::run_command(args, std::cout, std::cerr);
}
