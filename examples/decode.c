/* The least host of velqfilters.dll: decodes one elementary stream.
 *
 *   decode mjpeg FRAMES.mjpeg LAST_PICTURE.bmp     one JPEG image, or several one after another
 *   decode video CLIP.m1v LAST_PICTURE.bmp
 *   decode audio TUNE.mp2 SOUND.wav
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "decoders/host_api.h"

/* Well below the 36864 undecoded bytes that the audio object holds, which leaves room for the rest
   of an unfinished frame. */
enum { RUN_BYTES = 4096 };

static void Require(int condition, const char* complaint) {
    if (condition) return;
    fprintf(stderr, "decode: %s\n", complaint);
    exit(1);
}

static void* CreateDecoder(const char* factoryName) {
    /* The module stays loaded to the end, because the object's code lives in it. */
    const HMODULE module = LoadLibraryA("velqfilters.dll");
    Require(module != NULL, "cannot load velqfilters.dll");
    /* The factories all take an int and return one pointer, so one signature serves for them. The
       step through void (*)(void) avoids a compiler warning about the cast. */
    void* (*factory)(int) = (void* (*)(int))(void (*)(void))GetProcAddress(module, factoryName);
    void* decoder = factory ? factory(DECODER_INTERFACE_VERSION) : NULL;
    Require(decoder != NULL, "velqfilters.dll gives no decoder of this version");
    return decoder;
}

/* Replaces the file's contents by an RGB24 picture. */
static void WriteBitmap(FILE* out, const FrameDesc* frame) {
    /* BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
       gives 16. */
    const DWORD rowBytes = (3 * frame->width[0] + 3) & ~3;
    const DWORD start = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER file = {
        .bfType = 'B' | 'M' << 8, .bfSize = start + rowBytes * frame->height[0], .bfOffBits = start};
    const BITMAPINFOHEADER info = {.biSize = sizeof info,
                                   .biWidth = frame->width[0],
                                   .biHeight = frame->height[0],
                                   .biPlanes = 1,
                                   .biBitCount = 24};
    rewind(out);
    fwrite(&file, sizeof file, 1, out);
    fwrite(&info, sizeof info, 1, out);
    /* A positive biHeight means bottom row first, while plane[0] starts with the top row. */
    for (int row = frame->height[0] - 1; row >= 0; --row) {
        fwrite(frame->plane[0] + (size_t)row * frame->pitch[0], 3, frame->width[0], out);
        fwrite("\0\0", 1, rowBytes - 3 * frame->width[0], out);
    }
}

/* Cutting the stream into frames is a container's job. Here they are found by their markers, and so is their size. */
static long MeasureJpeg(const BYTE* data, long size, VideoInitDesc* desc) {
    for (long at = 0; at + 1 < size; ++at) {
        const BYTE* marker = data + at;
        if (marker[0] != 0xFF) continue;
        if (marker[1] == 0xD9) return at + 2;
        /* After 0xFF, a byte below 0xC0, such as the stuffed 0 in compressed data, starts no
           segment here. 0xD0 to 0xD8 are markers without a length, and a second 0xFF is mere fill. */
        const int hasLength = marker[1] >= 0xC0 && marker[1] != 0xFF && (marker[1] < 0xD0 || marker[1] > 0xD8);
        /* The size fields reach to marker[8], so nine bytes must remain. */
        if (!hasLength || at + 9 > size) continue;
        /* Height stands before width, high byte first: 01 E0 02 80 is 640 x 480. */
        if (marker[1] <= 0xC3) *desc = (VideoInitDesc){marker[7] << 8 | marker[8], marker[5] << 8 | marker[6]};
        /* The length counts its own two bytes but not the marker's; the loop's ++at supplies the
           missing one. Jumping over whole segments keeps the end marker of an embedded thumbnail
           from being taken for the image's own. */
        at += 1 + (marker[2] << 8 | marker[3]);
    }
    return 0;
}

/* The first start of an image from `at` on. A camera's buffer has stale bytes after its image, markers among them. */
static long FindJpeg(const BYTE* data, long size, long at) {
    for (; at + 3 <= size; ++at) {
        if (memcmp(data + at, "\xFF\xD8\xFF", 3) == 0) return at;
    }
    /* With no start left, MeasureJpeg gets no bytes and returns 0, which ends the loop in
       DecodeMjpeg. */
    return size;
}

static void DecodeMjpeg(FILE* in, FILE* out) {
    fseek(in, 0, SEEK_END);
    const long size = ftell(in);
    BYTE* data = malloc(size);
    rewind(in);
    Require(data != NULL && fread(data, size, 1, in) == 1, "cannot read the input");

    IMjpegVideoDecoder* decoder = CreateDecoder("CreateVideoDecoder_mjpeg");
    decoder->lpVtbl->AddRef(decoder);
    VideoInitDesc desc = {0, 0};
    int pictures = 0;
    for (long at = 0, length;; at += length, ++pictures) {
        at = FindJpeg(data, size, at);
        length = MeasureJpeg(data + at, size - at, &desc);
        /* An image without an end marker also stops here, so a truncated last frame is not
           decoded. */
        if (length == 0) break;
        FrameDesc frame = {.color = FrameColorRGB24};
        /* Decode refuses any size but Init's, and the size may change between images. Init keeps
           the tables, so a frame that leaves them out can still use earlier ones. */
        decoder->lpVtbl->Init(decoder, &desc);
        Require(decoder->lpVtbl->Decode(decoder, data + at, length, &frame) == 0, "a frame cannot be decoded");
        Require(frame.pitch[0] == 3 * desc.width, "a BMP cannot hold samples of more than 8 bits");
        WriteBitmap(out, &frame);
    }
    decoder->lpVtbl->Close(decoder);
    decoder->lpVtbl->Release(decoder);
    free(data);
    Require(pictures > 0, "the input holds no JPEG image");
    printf("Decoded %d frames of %d x %d\n", pictures, desc.width, desc.height);
}

static void DecodeVideo(FILE* in, FILE* out) {
    BYTE run[RUN_BYTES];
    int size = (int)fread(run, 1, sizeof run, in);
    Require(size >= 7 && memcmp(run, "\0\0\1\xB3", 4) == 0, "the input does not start with a sequence header");
    /* Width and height have 12 bits each: the bytes 16 00 F0 give 0x160 and 0x0F0, which is 352 x
       240. */
    const VideoInitDesc desc = {run[4] << 4 | run[5] >> 4, (run[5] & 15) << 8 | run[6]};

    IMpegVideoDecoder* decoder = CreateDecoder("CreateVideoDecoder");
    decoder->lpVtbl->AddRef(decoder);
    Require(decoder->lpVtbl->Init(decoder, &desc) == S_OK, "the picture size is refused");

    FrameDesc frame = {.color = FrameColorRGB24};
    int pictures = 0;
    /* The run that was read for its header is decoded first; the next one is read at the end of
       each round. */
    for (int ended = 0; !ended; size = (int)fread(run, 1, sizeof run, in)) {
        /* Not every stream has an end code, and only that releases the last pictures. */
        ended = size == 0;
        if (ended) memcpy(run, "\0\0\1\xB7", size = 4);
        /* The first call hands over the run; calls of size 0 then fetch further pictures until
           none is ready. Each is written out at once, because its planes last only until the next
           call. */
        for (; decoder->lpVtbl->Decode(decoder, run, size, &frame) == S_OK; size = 0) {
            WriteBitmap(out, &frame);
            ++pictures;
        }
    }
    decoder->lpVtbl->Close(decoder);
    decoder->lpVtbl->Release(decoder);
    Require(pictures > 0, "the input holds no MPEG-1 picture");
    printf("Decoded %d pictures of %d x %d\n", pictures, desc.width, desc.height);
}

/* The decoder does not report the rate and the channels; they stand in the first frame's header, after any ID3v2 tag.
 */
static AudioInitDesc ReadAudioFormat(FILE* in) {
    static const int rates[4] = {44100, 48000, 32000, 0};
    /* Indexed by the version bits: 3 is MPEG-1 at the full rate, 2 is MPEG-2 at half of it, 0 is
       MPEG-2.5 at a quarter. A second header byte of 0xF5 gives 2, so 48000 becomes 24000. */
    static const int divisors[4] = {4, 1, 2, 1};
    BYTE head[10] = {0};
    fread(head, 1, sizeof head, in);
    if (memcmp(head, "ID3", 3) == 0) {
        /* The tag's size has 7 bits a byte and leaves out the 10 bytes already read: 0 0 2 1 means
           257 more to skip. */
        fseek(in, head[6] << 21 | head[7] << 14 | head[8] << 7 | head[9], SEEK_CUR);
        fread(head, 1, sizeof head, in);
    }
    rewind(in);
    Require(head[0] == 0xFF && head[1] >= 0xE0, "the input does not start with an audio frame");
    return (AudioInitDesc){rates[head[2] >> 2 & 3] / divisors[head[1] >> 3 & 3], head[3] >> 6 == 3 ? 1 : 2};
}

static void WriteWaveHeader(FILE* out, AudioInitDesc desc, DWORD pcmBytes) {
    const DWORD block = 2 * desc.channels;
    const DWORD format[] = {16, 1 | desc.channels << 16, desc.sampleRate, desc.sampleRate * block, block | 16 << 16};
    /* Before the samples, 36 bytes follow this field: 4 for WAVE, 24 for the format chunk and 8
       for the head of the data chunk. */
    const DWORD riffBytes = 36 + pcmBytes;
    rewind(out);
    fputs("RIFF", out);
    fwrite(&riffBytes, sizeof riffBytes, 1, out);
    fputs("WAVEfmt ", out);
    fwrite(format, sizeof format, 1, out);
    fputs("data", out);
    fwrite(&pcmBytes, sizeof pcmBytes, 1, out);
}

static void DecodeAudio(FILE* in, FILE* out) {
    const AudioInitDesc desc = ReadAudioFormat(in);
    IMpegAudioDecoder* decoder = CreateDecoder("CreateAudioDecoder");
    decoder->lpVtbl->AddRef(decoder);
    Require(decoder->lpVtbl->Init(decoder, &desc) == S_OK, "the decoder cannot be set up");

    /* Takes up the first 44 bytes until the length is known; the second call then fills them in. */
    WriteWaveHeader(out, desc, 0);
    DWORD total = 0;
    BYTE run[RUN_BYTES];
    for (int size; (size = (int)fread(run, 1, sizeof run, in)) > 0;) {
        for (const BYTE* data = run;; data = NULL) {
            /* Room for 1152 samples in each of 2 channels at 2 bytes, which is 4608 bytes. */
            BYTE pcm[1152 * 2 * 2];
            int bytes = sizeof pcm;
            if (decoder->lpVtbl->Decode(decoder, data, size, pcm, &bytes) != S_OK) break;
            total += fwrite(pcm, 1, bytes, out);
        }
    }
    WriteWaveHeader(out, desc, total);
    decoder->lpVtbl->Close(decoder);
    decoder->lpVtbl->Release(decoder);
    Require(total > 0, "the input holds no audio frame");
    printf("Decoded %.2f seconds of %s sound at %d Hz\n", total / (2.0 * desc.channels * desc.sampleRate),
           desc.channels == 1 ? "mono" : "stereo", desc.sampleRate);
}

int main(int argc, char** argv) {
    const char* usage = "usage: decode mjpeg|video INPUT LAST_PICTURE.bmp, or decode audio INPUT SOUND.wav";
    Require(argc == 4, usage);
    void (*decode)(FILE*, FILE*) = NULL;
    if (strcmp(argv[1], "mjpeg") == 0) decode = DecodeMjpeg;
    if (strcmp(argv[1], "video") == 0) decode = DecodeVideo;
    if (strcmp(argv[1], "audio") == 0) decode = DecodeAudio;
    Require(decode != NULL, usage);

    FILE* in = fopen(argv[2], "rb");
    Require(in != NULL, "cannot open the input");
    FILE* out = fopen(argv[3], "wb");
    Require(out != NULL, "cannot create the output");
    decode(in, out);
    /* The reading loops take an error for the end of the input, so the two are told apart here. */
    Require(!ferror(in), "cannot read the input");
    /* fclose writes out what is still buffered, so its failure counts as well. */
    Require(!ferror(out) && fclose(out) == 0, "cannot write the output");
    return 0;
}
