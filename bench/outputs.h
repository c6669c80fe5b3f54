#pragma once
// dara4-bench --outputs: one long movement report sent to every destination the library has, in
// pages a second and CPU milliseconds a page per destination.

namespace dara::bench {

// argv[1] is "--outputs"; the rest are the mode's own options. The exit status.
int outputs_main(int argc, char** argv);

}  // namespace dara::bench
