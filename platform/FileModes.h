#pragma once
// The permissions of the files the program makes for the user.

// The permissions a new file of the user's gets: 0666 less the process's
// umask, as a plain open would give it.
unsigned NewFileMode();
