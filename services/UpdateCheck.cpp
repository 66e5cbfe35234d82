#include "services/UpdateCheck.h"

void StartUpdateCheck(bool /*userAsked*/) {}
