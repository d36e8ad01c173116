#pragma once
// Up: the basics include the engine built on them.
#include "../synth/Engine.h"
