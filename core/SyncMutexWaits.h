#pragma once
// The waits on the two instance locks of ProgramGlobals. A wait that times
// out either lets the caller go ahead without the lock (the silent or give-up
// form) or asks the user whether to keep waiting.
class CNamedMutex;

inline constexpr const char* kSharedResourceBusyQuestion =
    "Another process has shared resources tied up need by this procedure. Continue waiting?";

// 0 when SyncMutex does not exist. Otherwise waits at most ms and returns 1
// when the lock was taken. After a time-out: any silent value but 0 returns 1
// (the caller goes on without the lock); silent 0 asks the question (preset
// Yes), returns 0 on No and waits again on any other answer.
int WaitForSyncMutex(int silent, unsigned ms);
// Lets go of SyncMutex when this instance holds it.
void ReleaseSyncMutex();

// The same for any lock: 0 without a lock; a wait that fails returns 1 at
// once with giveUp set, else asks (preset Yes), returns 0 on No and waits
// again on any other answer.
int WaitForSharedResourceMutex(CNamedMutex* mutex, int giveUp, unsigned ms);
// Releases the lock when both the lock and the wait's result are non-zero.
void ReleaseSharedResourceMutex(CNamedMutex* mutex, int waitResult);
