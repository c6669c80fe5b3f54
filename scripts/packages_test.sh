#!/usr/bin/env bash
# Checks scripts/packages.sh against fake dpkg-query, apt-get, sudo and id on PATH: what it
# installs, through which command, and what it says and returns when it cannot install.
set -uo pipefail
script="$(cd "$(dirname "$0")" && pwd)/packages.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A fake machine: $work/bin holds the fakes and links to the few real tools the script uses.
machine() {  # machine UID MISSING_PACKAGES... ; sudo is present when $with_sudo is 1
  local uid=$1
  shift
  rm -rf "$work/bin" "$work/log" "$work/installed"
  mkdir -p "$work/bin" "$work/installed"
  : >"$work/log"
  for tool in bash env cat touch; do ln -s "$(type -P $tool)" "$work/bin/$tool"; done
  local p
  for p in $(bash "$script" --print ci); do touch "$work/installed/$p"; done
  for p in "$@"; do rm -f "$work/installed/$p"; done
  cat >"$work/bin/dpkg-query" <<EOF
#!$(command -v bash)
[ -e "$work/installed/\${!#}" ] && printf installed || printf not-installed
EOF
  cat >"$work/bin/apt-get" <<EOF
#!$(command -v bash)
echo "apt-get \$* as \$FAKE_USER" >>"$work/log"
if [ "\$1" = install ]; then for a in "\$@"; do case "\$a" in -*|install) ;; *) touch "$work/installed/\$a" ;; esac; done; fi
EOF
  cat >"$work/bin/id" <<EOF
#!$(command -v bash)
echo $uid
EOF
  if [ "${with_sudo:-0}" = 1 ]; then
    cat >"$work/bin/sudo" <<EOF
#!$(command -v bash)
echo "sudo \$*" >>"$work/log"
FAKE_USER=root "\$@"
EOF
  fi
  chmod +x "$work/bin/"*
}
run() { env -i PATH="$work/bin" FAKE_USER=caller "$(command -v bash)" "$script" "$@" >"$work/out" 2>"$work/err"; }

# Root installs exactly what is missing of the build group, with apt-get itself.
with_sudo=0 machine 0 libfmt-dev postgresql
run build; status=$?
[ $status = 0 ] || fail "root: status $status ($(cat "$work/err"))"
grep -q "^apt-get install -y -qq libfmt-dev as caller$" "$work/log" || fail "root: install line: $(cat "$work/log")"
grep -q "postgresql" "$work/log" && fail "root: installed a test package for the build group"
grep -q "^apt-get update" "$work/log" || fail "root: no apt-get update"

# The test group adds the test packages.
with_sudo=0 machine 0 libfmt-dev postgresql
run test
grep -q "^apt-get install -y -qq libfmt-dev postgresql as caller$" "$work/log" || fail "test group: $(cat "$work/log")"

# Nothing missing: nothing run.
with_sudo=0 machine 0
run ci; status=$?
[ $status = 0 ] && [ ! -s "$work/log" ] || fail "complete machine: status $status, log $(cat "$work/log")"

# Another user with sudo goes through sudo.
with_sudo=1 machine 1000 libcairo2-dev
run build; status=$?
[ $status = 0 ] || fail "sudo: status $status"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libcairo2-dev$" "$work/log" ||
  fail "sudo: $(cat "$work/log")"
grep -q "^apt-get install -y -qq libcairo2-dev as root$" "$work/log" || fail "sudo: apt-get not run by sudo"

# Another user without sudo: one line naming the command, status 2, nothing run.
with_sudo=0 machine 1000 libfmt-dev libpq-dev
run build; status=$?
[ $status = 2 ] || fail "no sudo: status $status"
[ "$(cat "$work/err")" = "DARA4 needs Debian packages that are not installed; as root, run: apt-get install -y libpq-dev libfmt-dev" ] ||
  fail "no sudo: message '$(cat "$work/err")'"
[ ! -s "$work/log" ] || fail "no sudo: ran $(cat "$work/log")"

# A package apt-get did not install is an error, not a silent success.
with_sudo=0 machine 0 libfmt-dev
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
exit 0
EOF
run build; status=$?
[ $status = 1 ] && grep -q "libfmt-dev is still not installed" "$work/err" || fail "failed install: status $status"

# The build group is in CI's list; CI's list holds every package the README names.
ci_list=$(bash "$script" --print ci)
for p in cmake libfmt-dev libwmf-bin clang libclang-rt-14-dev; do
  grep -qx "$p" <<<"$ci_list" || fail "ci list lacks $p"
done
[ "$(bash "$script" --print build | grep -c .)" = 15 ] || fail "build list: $(bash "$script" --print build | tr '\n' ' ')"

[ $failures = 0 ] && echo "packages.sh: all checks passed"
exit $((failures > 0))
