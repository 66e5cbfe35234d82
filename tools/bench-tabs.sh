#!/bin/bash
# Benchmarks of the tab bar under Wine: an animation tick with 20 loading tabs, and the partial
# repaint of one tab against a full repaint of the bar. Prints figures measured in one run.
# Usage (after tools/test.sh has built everything once): bash tools/bench-tabs.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/run-disabled-tests.sh 'TabBench.*' | grep -E '^BENCH|FAILED|PASSED'
