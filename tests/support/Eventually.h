#pragma once
// Waiting for something a test set going on another thread or process:
// the test asks whether it has happened, never how long it took.
#include <chrono>
#include <thread>

namespace qvtest {

// A bound on waits for what comes within milliseconds on an idle machine:
// only a thing that never comes meets it, however loaded the machine is.
inline constexpr std::chrono::seconds kEventually{60};

// Waits until ready() holds, asking every few milliseconds; false when it
// still does not after kEventually.
template <class Ready>
bool Eventually(Ready ready) {
    const auto end = std::chrono::steady_clock::now() + kEventually;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace qvtest
