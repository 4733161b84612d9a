#!/usr/bin/env bash
# Every script answers --help and refuses what it does not take before it
# installs or builds anything. Each runs from a scratch copy holding the
# scripts alone, with every command that installs, builds or runs tests
# replaced by one that notes its call and fails: a run that got that far shows
# in the notes, and a file it left shows in the copy.
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

scripts=(tools/setup.sh tools/test.sh tools/play.sh tools/bench.sh tools/fuzz.sh .ci/run)
tree=$scratch/tree
mkdir -p "$tree/tools" "$tree/.ci"
for f in "${scripts[@]}" tools/usage.sh; do cp "$source_dir/$f" "$tree/$f"; done

stubs=$scratch/stubs
calls=$scratch/calls
mkdir "$stubs"
for c in apt-get sudo dpkg-query cmake ctest make ninja clang++-14 xvfb-run; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 97\n' "$c" "$calls" >"$stubs/$c"
  chmod +x "$stubs/$c"
done

listing() { (cd "$tree" && find . | sort); }
before=$(listing)

failed=0
# script, what it should do (help: exit 0 and the help on stdout; refuse: exit 2,
# nothing on stdout, a usage line on stderr; run: the arguments are taken and
# the script goes on to its first install or build step), a word its answer
# names, then the arguments
check() {
  local script=$1 want=$2 word=$3
  shift 3
  rm -f "$calls"
  local out err status problem=
  out=$(cd "$scratch" && PATH="$stubs:$PATH" bash "$tree/$script" "$@" 2>"$scratch/err")
  status=$?
  err=$(<"$scratch/err")
  case $want in
    help)
      if [ "$status" -ne 0 ]; then problem="exit status $status, wanted 0"
      elif [[ $(head -n 1 <<<"$out") != "usage: "*"$script"* ]]; then problem="no usage line first"
      elif ! grep -q -- "$word" <<<"$out"; then problem="the help does not name $word"
      fi ;;
    refuse)
      if [ "$status" -ne 2 ]; then problem="exit status $status, wanted 2"
      elif [ -n "$out" ]; then problem="output on stdout"
      elif ! grep -q "^usage: .*$script" <<<"$err"; then problem="no usage line on stderr"
      elif ! grep -q -- "$word" <<<"$err"; then problem="does not name $word"
      fi ;;
    run)
      if [ "$status" -ne 97 ] || [ ! -s "$calls" ]; then problem="exit status $status before any install or build"
      fi ;;
  esac
  if [ "$want" != run ] && [ -e "$calls" ]; then problem="${problem:+$problem; }ran $(head -n 1 "$calls")"; fi
  if [ "$(listing)" != "$before" ]; then
    problem="${problem:+$problem; }left files: $(comm -13 <(echo "$before") <(listing) | tr '\n' ' ')"
    rm -rf "$tree"/build*  # so the next case starts clean
  fi
  if [ -n "$problem" ]; then
    echo "$script $* ($want): $problem"
    [ -z "$err" ] || sed 's/^/    /' <<<"$err"
    failed=1
  else
    echo "$script $*: $want, ok"
  fi
}

check tools/setup.sh help "build/" --help
check tools/test.sh help "build-asan/" --help
check tools/play.sh help "build/" -h
check tools/bench.sh help "build-bench/" --help
check tools/fuzz.sh help "build-fuzz/" --help
check .ci/run help "build-asan/" --help
for s in "${scripts[@]}"; do check "$s" refuse "--frobnicate" --frobnicate; done
check tools/setup.sh refuse "elsewhere" elsewhere
check tools/setup.sh refuse "argument" game game
check tools/test.sh refuse "argument" fast
check tools/play.sh refuse "argument" slot1
check tools/bench.sh refuse "many" many
check tools/bench.sh refuse "PAIRS" 0
check tools/bench.sh refuse "PAIRS" 2.5
check tools/fuzz.sh refuse "SECONDS" 1m
check tools/fuzz.sh refuse "SECONDS" 0
check tools/fuzz.sh refuse "argument" 5 5
check .ci/run refuse "argument" now
# What each script took before still gets it started.
check tools/setup.sh run "" game
check tools/setup.sh run ""
check tools/bench.sh run "" 3
check tools/fuzz.sh run "" 5
check tools/test.sh run ""
check tools/play.sh run ""
check .ci/run run ""
exit "$failed"
