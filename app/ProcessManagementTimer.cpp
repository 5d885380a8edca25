#include "app/ProcessManagementTimer.h"

int ProcessManagementTimerId = kProcessTimerUnstarted;
std::function<void()> ProcessManagementTimerNotify;
