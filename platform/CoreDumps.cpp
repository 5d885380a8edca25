#include "platform/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool DisableCoreDumps() {
    // A hard limit of 0 cannot be raised again by the process or its children.
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    // Not dumpable: no core even where the limit is ignored (a core pipe), and
    // no ptrace or /proc/<pid>/mem reads by other processes of the user.
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}
