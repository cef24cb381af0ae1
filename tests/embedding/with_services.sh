# Sourced by the scripts beside it, whose first argument is the build folder.
# Gives them $work, a temporary folder, and $server, the address of the stand-in services.
set -euo pipefail
build=$1
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
coproc services { exec "$build/bin/tamri-services"; }
trap 'kill $services_PID; rm -rf "$work"' EXIT
read -r server <&"${services[0]}"
cmake --install "$build" --prefix "$work/installed" >/dev/null
