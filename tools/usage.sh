# The command-line manners every script shares, sourced before it does
# anything else (the tools have the same in usage.h). A script's help is the
# comment at its top, after the #! line; the first line of it is the usage
# line. --help (or -h) prints that help and ends well; any other option, and
# an argument the script does not take, ends with the usage line on stderr and
# exit 2. Both answer before anything is installed or built.

# Read where the script is now: it changes folder once its arguments are taken.
usage_script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

script_help() { sed -n '2,$ { /^#/!q; s/^# \{0,1\}//p }' "$usage_script"; }

refuse() {
  echo "$0: $1" >&2
  sed -n '2s/^# \{0,1\}//p' "$usage_script" >&2
  exit 2
}

answer_options() {
  local arg
  for arg in "$@"; do
    case $arg in
      -h | --help) script_help; exit 0 ;;
      -?*) refuse "unknown option $arg" ;;
    esac
  done
}

# A count or a number of seconds: a whole number above 0.
is_count() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }
