// The exported functions through which a host gets a decoder object.
#include <new>

#include "decoders/host_api.h"
#include "decoders/mpeg_audio_decoder.h"
#include "decoders/mpeg_video_decoder.h"

namespace {

// The object's reference count is 0: the caller takes the first reference.
template <class Decoder>
Decoder* Create(int version) {
    return version == DECODER_INTERFACE_VERSION ? new (std::nothrow) Decoder : nullptr;
}

}  // namespace

IMpegVideoDecoder* CreateVideoDecoder(int version) {
    return Create<CMpegVideoDecoder>(version);
}

IMpegAudioDecoder* CreateAudioDecoder(int version) {
    return Create<CMpegAudioDecoder>(version);
}
