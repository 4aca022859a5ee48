// Whether the driver holds more the longer it is used: memory, and the handles of every kind that the
// stand-in counts, after many cycles beyond what it held once warm.
#pragma once

#include <zelhost.h>

struct Growth {
  long bytes, handles;
};

// What the process holds now beyond what it held at `before`.
Growth growthSince(const zelhost::Ledger& before);

// Contexts that are made, draw one busy frame with shared objects, and go.
Growth growthOverContexts(int count);

// Scenes of random state on one context, through many more states than the code caches hold.
Growth growthOverRandomStates(int scenes);
