// conform: the conform run's entry points that other subsystems call.
#include "conform.h"

void conform_initialise(const char*) {}

void conform_stop() {}
