#include "report.h"
// Placeholder: composed by the report owner.
