#include "app/ProcessManagementTimer.h"

int ProcessManagementTimerId = kProcessTimerUnstarted;
std::function<void()> ProcessManagementTimerNotify;

bool DispatchProcessManagementTimer(int timerId) {
    if (timerId != ProcessManagementTimerId || !ProcessManagementTimerNotify) return false;
    ProcessManagementTimerNotify();
    return true;
}
