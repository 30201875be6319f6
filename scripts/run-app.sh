#!/usr/bin/env bash
# Installs the dependencies, builds Zorel in release mode and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_TESTS=OFF
cmake --build build/release --target zorel
exec build/release/app/zorel
