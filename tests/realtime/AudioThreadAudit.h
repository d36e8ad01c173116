#pragma once

#include <cstdint>

namespace kavorex
{
// Counts heap allocations, frees and mutex locks made by the calling thread while
// an audit is open. The test binary replaces the global operator new and delete
// and interposes the pthread mutex functions to feed these counters; other
// threads (the parameter writer, the library's timer thread) are not counted.
struct AuditCounts
{
    int64_t allocations = 0;
    int64_t frees = 0;
    int64_t locks = 0;
};

class AudioThreadAudit
{
public:
    AudioThreadAudit();
    ~AudioThreadAudit();

    AuditCounts counts() const;

    AudioThreadAudit (const AudioThreadAudit&) = delete;
    AudioThreadAudit& operator= (const AudioThreadAudit&) = delete;
};

namespace audit
{
// Called by the replaced functions; cheap when no audit is open on this thread.
void noteAllocation() noexcept;
void noteFree() noexcept;
void noteLock() noexcept;
} // namespace audit
} // namespace kavorex
