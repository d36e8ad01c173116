// Sideways: the voices and the effects are both built on the basics, not on each other.
#include "../effects/Chain.h"
