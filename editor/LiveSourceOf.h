#pragma once

#include "../controls/LiveSource.h"
#include "../plugin/KavorexProcessor.h"

// The live views' window on a processor.
inline LiveSource liveSourceOf (const KavorexProcessor& processor)
{
    return { processor.parameters(), processor.engineSettings(), processor.monitor() };
}
