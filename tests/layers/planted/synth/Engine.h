#pragma once
// A file of the top of the DSP layers, which lower layers must not reach.
struct Engine
{};
