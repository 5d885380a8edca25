#pragma once
// Installs (on) or removes (off) the factories of the report option,
// custom information and required-field dialogs the document's commands open.
void InstallReportOptionDialogs(bool on);
