#pragma once
// Installs (true) or removes (false) the factories of the volume model
// dialogs: the ratio equation and tariff editors, the defect table manager,
// the volume calculation settings and the local equation grids.
void InstallVolumeModelDialogs(bool install);
