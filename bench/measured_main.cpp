// dara4-bench-child LOG PROGRAM [ARG]...: runs PROGRAM in a child of its own, its standard output
// and error to LOG, and prints "STATUS WALL_MS PEAK_RSS_KB OWN_PEAK_KB" on its own standard output.
//
// Why a program of its own: Linux counts into a child's peak resident size the memory of the
// process it was forked or spawned from, as that memory stood when the child exec'd. From the
// benchmark, whose own memory grows as it reads rows, every run would report at least the
// benchmark's peak. This program is small, so the peak it reports is the run's; OWN_PEAK_KB says
// how small, for the benchmark to check.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long own_peak_kb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kb;
}

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dara4-bench-child LOG PROGRAM [ARG]...\n");
    return 2;
  }
  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "dara4-bench-child: fork: %s\n", std::strerror(errno));
    return 1;
  }
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int log = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || log < 0) _exit(126);
    dup2(in, 0);
    dup2(log, 1);
    dup2(log, 2);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "dara4-bench-child: wait4: %s\n", std::strerror(errno));
      return 1;
    }
  }
  double wall = now_ms() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::printf("%d %.3f %ld %ld\n", code, wall, usage.ru_maxrss, own_peak_kb());
  return 0;
}
