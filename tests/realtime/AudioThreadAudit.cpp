// The counters behind AudioThreadAudit, the replaced global allocation functions
// and the interposed mutex functions of this test binary.

#include "AudioThreadAudit.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kavorex
{
namespace
{
thread_local bool auditing = false;
thread_local AuditCounts current;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer brings its own malloc, so only operator new is counted.
constexpr bool kCountsMalloc = false;
#else
// Without AddressSanitizer the C allocation functions are replaced too: the
// library copies some data with malloc rather than new.
constexpr bool kCountsMalloc = true;
#endif

void* allocate (std::size_t size)
{
    if (! kCountsMalloc)
        audit::noteAllocation();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    audit::noteAllocation();
    void* p = nullptr;
    const auto a = static_cast<std::size_t> (alignment);
    if (::posix_memalign (&p, a < sizeof (void*) ? sizeof (void*) : a, size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr && ! kCountsMalloc)
        audit::noteFree();
    std::free (p);
}

using MutexFunction = int (*) (pthread_mutex_t*);

// Looked up on first use without a function-local static, whose guard could
// itself take a mutex.
MutexFunction nextFunction (std::atomic<MutexFunction>& slot, const char* name)
{
    auto f = slot.load (std::memory_order_acquire);
    if (f == nullptr)
    {
        f = reinterpret_cast<MutexFunction> (::dlsym (RTLD_NEXT, name));
        slot.store (f, std::memory_order_release);
    }
    return f;
}

std::atomic<MutexFunction> nextLock { nullptr };
std::atomic<MutexFunction> nextTryLock { nullptr };
} // namespace

AudioThreadAudit::AudioThreadAudit()
{
    current = {};
    auditing = true;
}

AudioThreadAudit::~AudioThreadAudit()
{
    auditing = false;
}

AuditCounts AudioThreadAudit::counts() const
{
    return current;
}

void audit::noteAllocation() noexcept
{
    if (auditing)
        ++current.allocations;
}

void audit::noteFree() noexcept
{
    if (auditing)
        ++current.frees;
}

void audit::noteLock() noexcept
{
    if (auditing)
        ++current.locks;
}
} // namespace kavorex

using namespace kavorex;

// The replacements must be seen by the shared libraries too, so they keep
// the default visibility that the build otherwise hides.
#pragma GCC visibility push(default)

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (! kCountsMalloc)
        audit::noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    if (! kCountsMalloc)
        audit::noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocateAligned (size, a);
}

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}

// Every mutex the program's own code or the library takes goes through these
// (std::mutex and juce::CriticalSection both end in pthread_mutex_lock).
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    audit::noteLock();
    return nextFunction (nextLock, "pthread_mutex_lock") (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    audit::noteLock();
    return nextFunction (nextTryLock, "pthread_mutex_trylock") (mutex);
}

#if ! defined(__SANITIZE_ADDRESS__)
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        audit::noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        audit::noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        audit::noteAllocation();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        if (p != nullptr)
            audit::noteFree();
        __libc_free (p);
    }
}
#endif

#pragma GCC visibility pop
