#pragma once
// Puts the entry prompts, file lists and option dialogs that the document
// reaches through its dialog factories in place (false removes them).
void InstallEntryAndOptionDialogs(bool install);
