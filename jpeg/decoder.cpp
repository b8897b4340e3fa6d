// The decoder's life from one image to the next.
#include "jpeg/decoder.h"

// The frame and progress fields have no initialisers in the class, so their values are undefined
// until this call.
CJpegDecoder::CJpegDecoder() {
    Reset();
}

CJpegDecoder::~CJpegDecoder() {
    (void)Clean();  // It cannot fail.
}

// Leaves the destination fields and the tables as they are, but puts the scale and inverse DCT
// choices back to their defaults, so a user sets those after this call.
void CJpegDecoder::Reset() {
    m_imageWidth = m_imageHeight = m_numComponents = m_restartInterval = 0;
    m_samplePrecision = 8;
    m_sampling = JpegSamplingOther;
    m_jpegColor = JpegColorUnknown;
    m_jpegMode = JpegModeUnknown;

    m_dctScale = JpegDctScaleFull;
    m_scaleFactor = 1;
    m_useAdaptiveIdct = 0;

    m_hasComment = m_commentSize = 0;
    m_comment.Free();
    m_hasJfif = m_jfifVersionMajor = m_jfifVersionMinor = m_jfifUnits = m_jfifXDensity = m_jfifYDensity = 0;
    m_jfifThumbWidth = m_jfifThumbHeight = 0;
    m_hasJfxx = m_jfxxExtensionCode = 0;
    m_hasAvi1 = m_avi1Polarity = m_avi1Reserved = m_avi1FieldSize = m_avi1FieldSizeLessPadding = 0;
    m_hasExif = m_exifSegmentSize = 0;
    m_exifData.Free();
    m_hasAdobe = m_adobeVersion = m_adobeFlags0 = m_adobeFlags1 = m_adobeTransform = 0;

    m_maxHSampling = m_maxVSampling = m_numMcuX = m_numMcuY = m_mcuWidth = m_mcuHeight = 0;
    m_rowBufferWidth = m_rowBufferHeight = m_xPadding = m_yPadding = 0;

    m_restartPending = m_mcusToRestart = 0;
    m_scanHeaderLength = m_scanComponent = m_scanNumComponents = 0;
    m_spectralStart = m_spectralEnd = m_approxLow = m_approxHigh = 0;
    // With m_initialized at 0, the next image's first scan goes through InitDecoding's checks and
    // allocations again.
    m_scansBegun = m_dcScansDone = m_componentsDone = m_initialized = m_marker = 0;

    // The order matters: the old spare is freed first, then the swap parks the last image's block
    // and leaves m_coefBuffer empty. AllocateCoefficients takes the block back if the next image
    // needs exactly as many bytes.
    m_spareCoefBuffer.Free();
    m_spareCoefBuffer.Swap(m_coefBuffer);
    m_buffersWholeImage = false;
    m_bufferedMcuRows = m_blocksPerMcu = 0;

    // Covers the whole array, because m_numComponents is already 0 here and Components() would be
    // empty.
    for (CJpegColorComponent& component : m_components) {
        component.m_scanned = false;
        component.m_scansBegun = component.m_acScansDone = component.m_needUpsample = 0;
        // No scan header reaches a component that shares its identifier with an earlier one.
        component.m_dcSelector = component.m_acSelector = component.m_lastDc = 0;
    }
}

JpegStatus CJpegDecoder::Clean() {
    m_hasComment = m_commentSize = 0;
    m_comment.Free();
    m_hasAvi1 = m_avi1Polarity = m_avi1Reserved = m_avi1FieldSize = m_avi1FieldSizeLessPadding = 0;
    m_hasJfif = m_hasJfxx = m_hasExif = m_hasAdobe = 0;
    m_exifData.Free();
    m_scanNumComponents = m_initialized = 0;

    for (CJpegColorComponent& component : m_components) {
        component.m_losslessRow.Free();
        component.m_losslessPrevRow.Free();
    }
    for (int slot = 0; slot < kTableSlots; ++slot) {
        m_dcTables[slot].Clear();
        m_acTables[slot].Clear();
    }
    // m_coefBufferBytes keeps its value although both blocks go; AllocateCoefficients still
    // allocates when its swap brings back nothing.
    m_coefBuffer.Free();
    m_spareCoefBuffer.Free();
    m_huffmanState.m_pState.Free();
    return JpegOk;
}
