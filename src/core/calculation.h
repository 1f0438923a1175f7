// SPDX-License-Identifier: MIT
// The filter calculation: from the seven input texts to the seven result
// texts, pure and free of window code. A stage that can fail returns either
// its value or exactly one message text; nothing throws. All texts are UTF-8
// and the decimal separator is always a parameter.
//
// This header gathers the parts, each in its own header:
//   number_text.h  the separator, parsing and writing number texts
//   inputs.h       reading and checking the seven inputs
//   results.h      the result kinds, one value per kind, the screen order
//   result_text.h  rounding and the label texts
//   design.h       the design formulas, Design_filter and Calculate
//   examples.h     the three example data sets
//   messages.h     every message text
#pragma once

#include "core/design.h"
#include "core/examples.h"
#include "core/inputs.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/result_text.h"
#include "core/results.h"
