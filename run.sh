#!/usr/bin/env bash
# Installs what is missing, builds the player and the suite introduction program in build/ and
# starts the player: on the questionnaire given as its argument, else on the sample questionnaire.
set -euo pipefail
# A questionnaire named relative to where the script was started, before it changes folder.
args=()
for arg in "$@"; do
    case "$arg" in
    /* | -*) args+=("$arg") ;;
    *) args+=("$PWD/$arg") ;;
    esac
done
cd "$(dirname "$0")"
source tools/common.sh
quorilo_install_packages "${QUORILO_RUN_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# The player with its modules, the suite introduction program and the sample questionnaire
# (written by the test builder), not the tests.
cmake --build build -j "$(quorilo_jobs)" --target qoplayer qooverview sample

sample=build/samples/esempio.qrl
if [ ${#args[@]} -eq 0 ] && [ -f "$sample" ]; then
    exec build/bin/qoplayer "$(pwd)/$sample"
fi
exec build/bin/qoplayer "${args[@]}"
