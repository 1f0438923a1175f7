#include "calculation.h"
// Placeholder: the engine is being written.
