#pragma once

#include <windows.h>

// A lock that its holder may take again, as happens whenever a peer calls back.
class CCritSec {
public:
    CCritSec() { InitializeCriticalSection(&m_section); }
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;
    ~CCritSec() { DeleteCriticalSection(&m_section); }

private:
    friend class ScopedLock;
    CRITICAL_SECTION m_section;
};

class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(CCritSec& lock) : m_section(lock.m_section) { EnterCriticalSection(&m_section); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION& m_section;
};

// A copy of `value`, made under its lock, so that the lock need not be held while the copy is used.
template <class Value>
Value ReadLocked(CCritSec& lock, const Value& value) {
    const ScopedLock scope(lock);
    return value;
}
