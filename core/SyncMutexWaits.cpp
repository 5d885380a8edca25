#include "core/SyncMutexWaits.h"

#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "platform/NamedMutex.h"

// Only an explicit No gives up: any other answer (Yes, or a box closed some
// other way) waits another round.
int WaitForSyncMutex(int silent, unsigned ms) {
    if (SyncMutex == nullptr) return 0;
    for (;;) {
        if (SyncMutex->Lock(ms)) return 1;
        if (silent != 0) return 1;
        if (QuietMessageBox(kSharedResourceBusyQuestion, MB_YESNO, IDYES) == IDNO) return 0;
    }
}

void ReleaseSyncMutex() {
    if (SyncMutex != nullptr) SyncMutex->Unlock();
}

int WaitForSharedResourceMutex(CNamedMutex* mutex, int giveUp, unsigned ms) {
    if (mutex == nullptr) return 0;
    for (;;) {
        if (mutex->Lock(ms)) return 1;
        if (giveUp != 0) return 1;
        if (QuietMessageBox(kSharedResourceBusyQuestion, MB_YESNO, IDYES) == IDNO) return 0;
    }
}

void ReleaseSharedResourceMutex(CNamedMutex* mutex, int waitResult) {
    if (mutex != nullptr && waitResult != 0) mutex->Unlock();
}
