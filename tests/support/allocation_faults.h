// Makes a chosen allocation fail: nothrow new, and the aligned allocation behind AllocAligned. Native builds only.
#pragma once

// While one of these lives, the allocation with the given number (0 is the first) fails and all others succeed.
class AllocationFault {
public:
    explicit AllocationFault(int number);
    AllocationFault(const AllocationFault&) = delete;
    ~AllocationFault();

    // False when there were not that many allocations, which ends a loop over all of them.
    bool Happened() const { return m_countdown < 0; }

    // Counts one allocation and tells whether it is to fail.
    static bool Strikes();

private:
    int m_countdown;
};
