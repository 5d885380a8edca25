#pragma once
// The program holds passwords in memory (database connections, the upload
// server): a crash must not leave them on disk in a core file.

// Makes the calling process write no core file (the zero limit passes on to
// the programs it starts) and keeps other processes of the same user from
// reading its memory. True when both settings took.
bool DisableCoreDumps();
