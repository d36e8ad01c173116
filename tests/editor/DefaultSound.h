#pragma once

#include "EditorTestSupport.h"

namespace kavorex
{
// Every parameter at its default: the default sound (a new processor starts
// with the first factory preset instead).
inline void setAllDefaults (KavorexProcessor& processor)
{
    for (int i = 0; i < kNumParams; ++i)
        setPlain (processor, i, kParamSpecs[i].defaultValue);
}
} // namespace kavorex
