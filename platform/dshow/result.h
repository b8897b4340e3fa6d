#pragma once

// Passes a failing HRESULT up to the caller.
#define COM_TRY(call)                                                        \
    do {                                                                     \
        if (const HRESULT outcome = (call); FAILED(outcome)) return outcome; \
    } while (false)
