// conform: the conform run's entry points that other subsystems call.
#pragma once

// Re-initialises the conform engine with the branded table list (null: the
// loaded tables). The conform run is not built yet: nothing to reset.
// seam: until the conform run lands
void conform_initialise(const char* tableList);
// Stops a running conform pass.
// seam: until the conform run lands
void conform_stop();
