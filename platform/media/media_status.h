#pragma once

enum [[nodiscard]] MediaStatus : int{
    MediaOk = 0,
    MediaErrOutOfMemory = -1,
    MediaErrBadParam = -2,
    MediaErrBadStream = -3,  // damaged, or of a kind that is not decoded
    MediaErrBacklogFull = -4,
    MediaErrNotConfigured = -5,
    MediaErrOutputTooSmall = -896,
    MediaErrNoBuffer = -995,
    MediaErrNeedInput = -996,
};

// Passes any status but MediaOk up to the caller.
#define MEDIA_TRY(operation)                                                       \
    do {                                                                           \
        if (const MediaStatus tried = (operation); tried != MediaOk) return tried; \
    } while (false)
