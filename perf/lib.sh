# Shared by the measuring scripts: a private Xvfb, and medians. Sourced, not run.

# The build folder: the first argument, else build-perf beside this folder.
perf_build_dir() {
  local dir=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-perf}
  if [[ ! -x $dir/mojimori || ! -x $dir/perf/minimal_window ]]; then
    echo "no mojimori and perf/minimal_window in $dir (build them first)" >&2
    exit 2
  fi
  (cd "$dir" && pwd)
}

# Starts an Xvfb of its own on the first free display from :90 and stops it on exit, so the
# measurements never share a screen with anything else. Sets DISPLAY and XVFB_PID.
start_xvfb() {
  local n
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    # Ready once it answers.
    local i
    for i in $(seq 1 100); do
      xdpyinfo >/dev/null 2>&1 && break
      if ! kill -0 "$XVFB_PID" 2>/dev/null; then break; fi
      sleep 0.05
    done
    if xdpyinfo >/dev/null 2>&1; then
      # Qt wants a private runtime folder; a fresh one keeps the runs alike.
      export XDG_RUNTIME_DIR
      XDG_RUNTIME_DIR=$(mktemp -d /tmp/perf-runtime.XXXXXX)
      trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null
  done
  echo "could not start Xvfb" >&2
  exit 3
}

# Median of the numbers on stdin, one a line.
median() {
  sort -g | awk '{v[NR] = $1} END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

machine_line() {
  echo "machine: $(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
