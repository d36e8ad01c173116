#pragma once
// Up, written from the root as the tests write their includes.
#include "editor/View.h"
// Allowed: a file of its own layer, and a header that is not the project's.
#include "Table.h"
#include "Generated.h"
