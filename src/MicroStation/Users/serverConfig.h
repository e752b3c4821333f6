// serverConfig: the client installation and the standards server's
// configuration.
#pragma once
#include "tlTypes.h"

// The client installation check: 0 to go on, 1 when it scheduled an
// unload, 0x8000 on error. Nothing is installed from a server yet: 0, or
// what a test harness asked for (below).
// seam: until the standards server subsystem lands
int serverConfig_checkForClientInstall(void* unused, int* step);
// Processes the global configuration file (at level Organization) and refills the
// configuration block (comConfig_freeVariables, comConfig_getVariables).
// The version file and the template are not read yet. 0, or 0x8000 when
// the global configuration file cannot be processed.
// seam: until the standards server subsystem lands
int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar* versionFile, const TChar* templateFile,
                                 int* step);

// Whether the server offers a newer version than the client's, asked after
// an administrator's login. The server's versions are not read yet: false.
// seam: until the server versions land
bool serverConfig_checkForNewerServerVersions();

// ---- test harness ------------------------------------------------------------------
// The answer of the next client installation checks (0 again after reset).
void serverConfigHarness_setClientInstallAnswer(int answer);
