// The update check against the client service's version endpoint, on a thread of its own.
#pragma once

// Starts one check and returns at once. userAsked: the check asked for from the menu, which always
// answers; otherwise the start-up check, which speaks only when a newer version exists.
void StartUpdateCheck(bool userAsked);
