#!/usr/bin/env bash
# The Debian packages DARA4 needs, in one list, and their installation.
#   scripts/packages.sh [--print] [build|test|ci]...
# Each group includes the ones before it (test = build + test, ci = test + the CI extras); without
# a group, "build". Installs the packages of the groups that dpkg does not report installed: with
# apt-get when run as root, through sudo when sudo is there, and otherwise prints one line naming
# the command to run and exits with status 2. --print lists the packages and installs nothing.
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libgtest-dev libsqlite3-dev libpq-dev libfmt-dev
                nlohmann-json3-dev libcairo2-dev libxlsxwriter-dev libcurl4-openssl-dev libgtk-4-dev libx11-dev libxtst-dev)
test_packages=(postgresql postgresql-contrib libwmf-bin poppler-utils python3 xvfb xauth)
ci_packages=(clang libclang-rt-14-dev)

print=0
groups=()
for arg in "$@"; do
  case "$arg" in
    --print) print=1 ;;
    build | test | ci) groups+=("$arg") ;;
    *) echo "packages.sh: unknown argument '$arg' (use build, test, ci or --print)" >&2; exit 1 ;;
  esac
done
[ ${#groups[@]} -gt 0 ] || groups=(build)

wanted=("${build_packages[@]}")
for g in "${groups[@]}"; do
  case "$g" in
    test) wanted+=("${test_packages[@]}") ;;
    ci) wanted+=("${test_packages[@]}" "${ci_packages[@]}") ;;
  esac
done
# One entry a package, in the list's order.
declare -A seen=()
packages=()
for p in "${wanted[@]}"; do
  [ -n "${seen[$p]:-}" ] && continue
  seen[$p]=1
  packages+=("$p")
done

if [ "$print" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1; then
  runner=(sudo)
else
  echo "DARA4 needs Debian packages that are not installed; as root, run: apt-get install -y ${missing[*]}" >&2
  exit 2
fi
echo "Installing the Debian packages DARA4 needs: ${missing[*]}" >&2
"${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
for p in "${missing[@]}"; do
  installed "$p" || { echo "packages.sh: $p is still not installed" >&2; exit 1; }
done
