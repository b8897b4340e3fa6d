#pragma once

#include <memory>

#include "decoders/decoder_unknown.h"
#include "jpeg/decoder.h"

// The picture that frames are decoded into.
class CMjpegImage {
public:
    virtual ~CMjpegImage() = default;

    // Makes the image anew, unless it has this shape already.
    JpegStatus Shape(int width, int height, int channels, int precision);

    int m_rowBytes = 0;
    int m_channels = 0;
    int m_precision = 0;  // of the frame; above 8 the samples have 16 bits
    int m_width = 0;
    int m_height = 0;
    JpegColor m_color = JpegColorUnknown;
    AlignedBlock<BYTE> m_pPixels;
};

// Turns each JPEG image of a Motion-JPEG stream into a BGR or BGRA picture. A frame may leave out tables that an
// earlier one has defined.
class CMjpegVideoDecoder final : public CDecoderObject<IMjpegVideoDecoder, IID_VelqMjpegVideoDecoder, CJpegDecoder> {
public:
    HRESULT STDMETHODCALLTYPE Init(const VideoInitDesc* desc) override;
    // Returns 0, E_FAIL or a JpegStatus.
    HRESULT STDMETHODCALLTYPE Decode(const BYTE* data, int size, FrameDesc* frame) override;
    HRESULT STDMETHODCALLTYPE Close() override;

private:
    bool CanDeliver(JpegColor color) const;
    JpegStatus PrepareDestination(JpegColor color);

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<CMjpegImage> m_pImage;
};
