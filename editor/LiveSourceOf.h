#pragma once

#include "../controls/LiveSource.h"
#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
// The live views' window on a processor.
inline LiveSource liveSourceOf (const KavorexProcessor& processor)
{
    return { processor.parameters(), processor.engineSettings(), processor.monitor() };
}
} // namespace kavorex
