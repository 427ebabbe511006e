#!/usr/bin/env bash
# Installs what is missing, builds, and opens Quarvel's main window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/quarvel
