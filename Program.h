// Program start: reads the configuration, chooses the mode from the command line, creates the
// mode's windows and runs the message loop. Returns the process exit code (0 in every mode).
#pragma once

int LauncherMain();
