/* Everything a host program needs to use the decoder objects of velqfilters.dll, from C or C++.
 *
 * A factory returns an object whose reference count is 0. The host calls AddRef, Init, Decode for each piece of input,
 * Close and Release. Init may be called again at any time, also after Close. Objects are independent of each other;
 * the host serialises Init, Decode and Close of one object. Pointer arguments are not tested.
 */
#pragma once

#include <assert.h>

#ifdef _WIN32
#include <unknwn.h>
#else
#include "platform/com/com_types.h"
#endif

/* The one value that the factories accept. */
#define DECODER_INTERFACE_VERSION 0x1050022

typedef struct VideoInitDesc {
    int width;
    int height;
} VideoInitDesc;

/* For the record only: PCM comes out at the rate and with the channels that each frame's header gives. */
typedef struct AudioInitDesc {
    int sampleRate;
    int channels;
} AudioInitDesc;

enum FrameColor {
    FrameColorNone = 0,
    FrameColorYV12 = 1, /* three planes: Y, then Cr and Cb at half the width and height */
    FrameColorYUY2 = 2, /* Y0 Cb Y1 Cr; the plane's width counts these pairs of pixels */
    FrameColorRGB555 = 6,
    FrameColorRGB565 = 7,
    FrameColorRGB24 = 8, /* B G R */
    FrameColorRGB32 = 9  /* B G R 255 */
};

/* A decoded picture, top row first. The host owns this record; the object owns the planes, which stay valid until
 * the next call on it. Planes that the picture does not have are null, with pitch, width and height 0. */
typedef struct FrameDesc {
    int color; /* the FrameColor asked for; the Motion-JPEG object replaces it by the one it delivers */
    int flip;  /* the host's own: the objects neither read nor write it */
    BYTE* plane[4];
    int pitch[4]; /* bytes from one row to the next */
    int width[4];
    int height[4];
} FrameDesc;

static_assert(sizeof(FrameDesc) == 88, "FrameDesc is shared with hosts built by other compilers");

/* Declares an interface of exactly six slots: QueryInterface, AddRef, Release, Init, Decode, Close. */
/* clang-format off */
/* NOLINTBEGIN(bugprone-macro-parentheses) */
#ifdef __cplusplus
#define DECODER_IID inline constexpr IID
#define DECODER_INTERFACE(Name, InitDesc, ...)                                          \
    struct Name : IUnknown {                                                            \
        virtual HRESULT STDMETHODCALLTYPE Init(const InitDesc* desc) = 0;               \
        virtual HRESULT STDMETHODCALLTYPE Decode(__VA_ARGS__) = 0;                      \
        virtual HRESULT STDMETHODCALLTYPE Close() = 0;                                  \
    }
#else
#define DECODER_IID static const IID
#define DECODER_INTERFACE(Name, InitDesc, ...)                                          \
    typedef struct Name Name;                                                           \
    struct Name {                                                                       \
        const struct Name##Vtbl {                                                       \
            HRESULT (STDMETHODCALLTYPE* QueryInterface)(Name* self, REFIID, void**);    \
            ULONG (STDMETHODCALLTYPE* AddRef)(Name* self);                              \
            ULONG (STDMETHODCALLTYPE* Release)(Name* self);                             \
            HRESULT (STDMETHODCALLTYPE* Init)(Name* self, const InitDesc* desc);        \
            HRESULT (STDMETHODCALLTYPE* Decode)(Name* self, __VA_ARGS__);               \
            HRESULT (STDMETHODCALLTYPE* Close)(Name* self);                             \
        }* lpVtbl;                                                                      \
    }
#endif
/* NOLINTEND(bugprone-macro-parentheses) */
/* clang-format on */

/* Decode takes one whole JPEG image of Init's size and gives RGB32 when that is asked for, otherwise RGB24.
 * Only 0 is success. Failure is E_FAIL (another size, or colours that cannot be converted) or a JPEG status from
 * -1 to -12.
 * Quantisation and Huffman tables carry over from frame to frame, also across Init and Close. An unrelated stream
 * needs a new object, or a camera's frame without Huffman tables decodes as noise, with result 0. */
DECODER_INTERFACE(IMjpegVideoDecoder, VideoInitDesc, const BYTE* data, int size, FrameDesc* frame);

/* Decode takes the next run of an MPEG-1 video elementary stream, of any length, and gives at most one picture:
 * S_OK with a picture, S_FALSE when it needs more input, or E_FAIL. Calls of size 0 fetch pictures that are waiting. */
DECODER_INTERFACE(IMpegVideoDecoder, VideoInitDesc, const BYTE* data, int size, FrameDesc* frame);

/* Decode takes the next run of an MPEG audio stream, or null for none, and writes at most one frame of interleaved
 * 16-bit PCM: S_OK, S_FALSE when it needs more input, or E_FAIL. *outBytes is the room at `out` on entry and the bytes
 * written on return. The object holds at most 36864 undecoded bytes; a run that would pass that is refused whole,
 * with E_FAIL and *outBytes unchanged. */
DECODER_INTERFACE(IMpegAudioDecoder, AudioInitDesc, const BYTE* data, int size, BYTE* out, int* outBytes);

/* For QueryInterface. They are not named after the interfaces, because dshow.h has an IID_IMpegAudioDecoder of its own.
 */
DECODER_IID IID_VelqMjpegVideoDecoder = {0xF86F61DF, 0x5C6B, 0x458C, {0xB6, 0xB3, 0x4C, 0xC0, 0x02, 0x46, 0xC0, 0xA2}};
DECODER_IID IID_VelqMpegVideoDecoder = {0xC6EC3283, 0x76D5, 0x4487, {0x84, 0x70, 0xC9, 0x35, 0x94, 0xDE, 0xEF, 0x32}};
DECODER_IID IID_VelqMpegAudioDecoder = {0xA4B610C1, 0x5C8D, 0x4B11, {0x86, 0xA0, 0x19, 0xB0, 0xDB, 0x39, 0x4F, 0x70}};

#undef DECODER_IID
#undef DECODER_INTERFACE

#ifdef __cplusplus
extern "C" {
#endif

/* The DLL's factories. Each returns null for another version than DECODER_INTERFACE_VERSION, or without memory. */
IMjpegVideoDecoder* CreateVideoDecoder_mjpeg(int version);
IMpegVideoDecoder* CreateVideoDecoder(int version);
IMpegAudioDecoder* CreateAudioDecoder(int version);

#ifdef __cplusplus
}
#endif
