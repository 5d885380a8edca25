#pragma once
// The frame's link to the process-management module while a field or GIS
// program is attached: the binding of that module starts the frame's timer,
// stores its identifier here and fills the module's notify entry; the
// frame's timer handler calls it on every tick of that timer.
#include <functional>

// The identifier before the timer is started.
inline constexpr int kProcessTimerUnstarted = 10;

// The running timer's identifier (kProcessTimerUnstarted until started).
extern int ProcessManagementTimerId;
// The module's TimerNotify entry; empty while the module is not bound.
extern std::function<void()> ProcessManagementTimerNotify;

// Calls the notify entry when timerId is the process-management timer's;
// false for every other timer. Whoever hosts the timer calls it on each tick.
bool DispatchProcessManagementTimer(int timerId);
