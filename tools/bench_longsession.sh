#!/bin/bash
# Long-session benchmark (not a test), under Wine on a private display, measured in one run
# (tools/gamewindow/GameWindowDemo.cpp --long-session): the game window opens and closes 500 tabs
# (scripted pages that load, get a title and close) and is hidden to the notification area and
# shown again 200 times; private memory, GDI objects, user objects and handles are printed at the
# start (after one round of each) and at the end, with the growth (bound: +5 % each).
# Usage (after tools/test.sh built everything): bash tools/bench_longsession.sh
exec bash "$(dirname "$0")/bench_gamewindow.sh" --long-session
