#pragma once

#include <span>

#include "jpeg/bit_stream_input.h"
#include "jpeg/color_component.h"
#include "jpeg/huffman_table.h"
#include "jpeg/quant_table.h"
#include "platform/primitives/planes.h"

// Decodes Huffman-coded JPEG images (ITU-T T.81): baseline, extended, progressive and lossless. For each image:
//
//   1. Reset, and attach the input to m_bitStream.
//   2. ParseBitStream(JpegParseHeader). If m_jpegMode is still JpegModeUnknown, there was no frame header.
//   3. SetMcuGeometry, and describe the destination in the m_dst fields; set m_dctScale and m_useAdaptiveIdct at will.
//   4. ParseBitStream(JpegParseData). On JpegOk the destination holds the image.
//
// Quantisation and Huffman tables carry over from one image to the next; nothing else does. Each stage has its own
// file, named below. After any failure the object is ready for the next Reset.
class CJpegDecoder {
public:
    CJpegDecoder();
    virtual ~CJpegDecoder();

    void Reset();
    // Releases the buffers of the last image and empties the Huffman tables.
    JpegStatus Clean();

    JpegStatus ParseBitStream(JpegParseOp op);

    // Fills the MCU geometry from the frame header.
    void SetMcuGeometry();

    // Whether anything is written when the image is decoded to this colour. A pair without a conversion is no error
    // to the decoder, so a user who needs pixels asks first.
    bool HasConversionTo(JpegColor color) const;

    // The frame. Reset gives these fields, and all others down to the destination, their values.
    int m_imageWidth;
    int m_imageHeight;
    int m_numComponents;
    int m_samplePrecision;
    JpegSampling m_sampling;
    JpegColor m_jpegColor;  // inferred at the end of the header pass
    int m_restartInterval;  // in MCUs; 0 for no restarts
    JpegMode m_jpegMode;

    // The user's choices.
    JpegDctScale m_dctScale;  // for 8-bit DCT frames
    int m_scaleFactor;        // the divisor that m_dctScale comes to, once decoding has begun
    int m_useAdaptiveIdct;    // picks the cheapest inverse DCT for each block of a full-size interleaved scan

    // Application segments and the comment, as read.
    int m_hasComment, m_commentSize;
    AlignedBlock<uint8_t> m_comment;  // with a terminating zero
    int m_hasJfif, m_jfifVersionMajor, m_jfifVersionMinor, m_jfifUnits, m_jfifXDensity, m_jfifYDensity;
    int m_jfifThumbWidth, m_jfifThumbHeight;
    int m_hasJfxx, m_jfxxExtensionCode;
    int m_hasAvi1, m_avi1Polarity, m_avi1Reserved, m_avi1FieldSize, m_avi1FieldSizeLessPadding;
    int m_hasExif, m_exifSegmentSize;
    AlignedBlock<uint8_t> m_exifData;  // the segment without its six-byte identifier
    int m_hasAdobe, m_adobeVersion, m_adobeFlags0, m_adobeFlags1, m_adobeTransform;

    // MCU geometry, in samples of the full-size image.
    int m_maxHSampling, m_maxVSampling;
    int m_numMcuX, m_numMcuY;
    int m_mcuWidth, m_mcuHeight;
    int m_rowBufferWidth, m_rowBufferHeight;  // of an MCU row
    int m_xPadding, m_yPadding;               // what the last MCUs have beyond the image

    int m_restartPending;  // a restart interval begins with the current row, so lossless prediction starts afresh
    int m_mcusToRestart;

    // The last scan header.
    int m_scanHeaderLength;
    int m_scanComponent;  // the frame index of the component named last
    int m_scanNumComponents;
    int m_spectralStart;  // lossless: the predictor
    int m_spectralEnd;
    int m_approxLow;  // lossless: the point transform
    int m_approxHigh;

    // Progress.
    int m_scansBegun;
    int m_dcScansDone;     // progressive: the DC coefficients are complete
    int m_componentsDone;  // components whose scans, or progressive AC scans, are complete
    int m_initialized;     // the working buffers of this image exist
    // The code of a marker that has been read and not yet handled, or 0. As 0xFF: only its first byte has been read.
    int m_marker;

    // Coefficients: MCUs in raster order; in each the components in frame order, each with its V rows of H blocks in
    // natural order. Lossless: differences, a plane for each component.
    AlignedBlock<int16_t> m_coefBuffer;
    bool m_buffersWholeImage;  // otherwise m_coefBuffer holds one MCU row, which is output before the next is read
    int m_bufferedMcuRows;     // in the components' row buffers
    int m_blocksPerMcu;

    // The destination, which stays the user's. It is checked against the frame when decoding begins.
    uint8_t* m_dstPlanes[kMaxComponents] = {};  // the top row; an interleaved image has only the first
    PlaneSize m_dstSize = {};                   // the reduced image's, rounded up; a smaller width crops it
    int m_dstLineStep[kMaxComponents] = {};
    int m_dstPrecision = 0;  // 8 or 16 bits a sample: 16 for a 12-bit DCT frame, 8 for an 8-bit one
    int m_dstChannels = 0;   // for the user's record: the layout follows from m_dstColor
    JpegColor m_dstColor = JpegColorUnknown;
    JpegSampling m_dstSampling = JpegSampling444;  // JpegSampling422 goes with JpegColorYCbCr
    int m_dstPlanar = 0;  // each component into its own plane, as it is: see planar_store.cpp for the sizes

    CJpegBitStreamInput m_bitStream;
    CJpegColorComponent m_components[kMaxComponents];
    CJpegQuantTable m_quantTables[kTableSlots];
    CJpegHuffmanTable m_dcTables[kTableSlots];
    CJpegHuffmanTable m_acTables[kTableSlots];
    CJpegHuffmanState m_huffmanState;

private:
    // Where reconstruction leaves a component's MCU row, and by how much that is still subsampled.
    struct ComponentRows {
        uint8_t* first;
        int step;
        int hRatio;
        int vRatio;
    };

    std::span<CJpegColorComponent> Components() { return {m_components, static_cast<size_t>(m_numComponents)}; }
    bool IsInterleavedScan() const { return m_scanNumComponents == m_numComponents; }
    int SampleBytes() const { return m_dstPrecision > 8 ? 2 : 1; }
    int CoefficientsPerMcu() const { return m_blocksPerMcu * kBlockSize; }
    int16_t* CoefficientRow(int row) const { return m_coefBuffer + ptrdiff_t{row} * m_numMcuX * CoefficientsPerMcu(); }
    const HuffmanDecodeTable* DcTable(const CJpegColorComponent& component) const {
        return m_dcTables[component.m_dcSelector].m_decodeTable;
    }
    const HuffmanDecodeTable* AcTable(const CJpegColorComponent& component) const {
        return m_acTables[component.m_acSelector].m_decodeTable;
    }

    // marker_parser.cpp. Every Parse operation starts at its segment's length field and ends with EndSegment.
    JpegStatus ParseMarkers(JpegParseOp op);
    JpegStatus ParseSegment();
    JpegStatus NextMarker(int* marker);
    JpegStatus SkipMarker();
    JpegStatus EndSegment();
    JpegStatus SkipRestOfSegment(int remaining);

    // frame_header.cpp
    JpegStatus ParseSOF0();
    JpegStatus ParseSOF1();
    JpegStatus ParseSOF2();
    JpegStatus ParseSOF3();
    JpegStatus ParseFrameHeader(JpegMode mode);
    JpegStatus ParseFrameComponent(int index);
    JpegStatus DetectSampling();

    // scan_header.cpp
    JpegStatus ParseSOS(JpegParseOp op);
    JpegStatus ParseScanComponent();
    JpegColor InferColor() const;

    // quant_table.cpp, huffman_table.cpp
    JpegStatus ParseDQT();
    JpegStatus ParseDHT();

    // application_segments.cpp
    JpegStatus ParseAPP0();
    JpegStatus ParseAPP1();
    JpegStatus ParseAPP14();
    JpegStatus ParseCOM();

    // restart.cpp
    JpegStatus ParseDRI();
    JpegStatus ParseRST();
    JpegStatus ProcessRestart();

    // decoding_setup.cpp
    JpegStatus InitDecoding();
    JpegStatus CheckFrame();
    JpegStatus CheckDestination();
    JpegStatus AllocateRowBuffers(CJpegColorComponent& component);
    JpegStatus AllocateCoefficients();

    // decoding_driver.cpp
    JpegStatus DecodeScan();
    JpegStatus CountScan();
    JpegStatus BeginScan();
    void CountCompleteComponents();
    JpegStatus FinishImage(JpegStatus status);
    JpegStatus RebuildImage();
    JpegStatus OutputMcuRow(int row);

    // scan_walk.h
    HuffmanSource EntropySource();
    JpegStatus RestartIfDue();
    void CountMcus(int count);
    template <class DecodeBlock>
    JpegStatus WalkMcuRow(int16_t* coefficients, DecodeBlock decodeBlock);
    template <class DecodeBlock>
    JpegStatus WalkComponent(const CJpegColorComponent& component, DecodeBlock decodeBlock);

    // scan_sequential.cpp
    JpegStatus DecodeScanBaseline();
    JpegStatus DecodeScanBaselinePlanar();
    JpegStatus DecodeScanBaselineNonInterleaved();
    JpegStatus DecodeHuffmanMcuRow(int16_t* coefficients);
    JpegStatus InstallDefaultHuffmanTables();

    // scan_progressive.cpp
    JpegStatus DecodeScanProgressive();
    JpegStatus DecodeDcScan();
    JpegStatus DecodeAcScan();

    // scan_lossless.cpp
    JpegStatus DecodeScanLossless();
    JpegStatus DecodeScanLosslessNonInterleaved();
    JpegStatus DecodeHuffmanLosslessRow(int16_t* diff);
    JpegStatus ReconstructLosslessRow(const int16_t* diff, int row);
    ptrdiff_t DifferenceOffset(const CJpegColorComponent& component, int row) const;

    // reconstruction.cpp
    JpegStatus ReconstructSamples(const int16_t* coefficients);
    JpegStatus ReconstructMcuRow(const int16_t* coefficients);
    JpegStatus ReconstructMcuRowAdaptive(const int16_t* coefficients);
    JpegStatus ReconstructMcuRowHalf(const int16_t* coefficients);
    JpegStatus ReconstructMcuRowQuarter(const int16_t* coefficients);
    JpegStatus ReconstructMcuRowEighth(const int16_t* coefficients);
    JpegStatus ReconstructMcuRow12Bit(const int16_t* coefficients);
    template <class Transform>
    JpegStatus TransformBlockRows(const int16_t* coefficients, int side, Transform transform);
    bool ReconstructsAtFullResolution(const CJpegColorComponent& component) const;
    ComponentRows ReconstructedRows(const CJpegColorComponent& component) const;

    // upsampling.cpp
    JpegStatus UpsampleMcuRow(int row);

    // color_conversion.cpp
    JpegStatus ColorConvertMcuRow(int row);
    int ConvertedRowBytes() const;

    // planar_store.cpp
    JpegStatus StorePlanarMcuRow(int row);
    int PlanarWidth(const CJpegColorComponent& component) const;

    // The last image's m_coefBuffer, from Reset until the next image takes it over or releases it. Megabytes that go
    // back to the system come back a page fault at a time, and that can cost more than decoding into them.
    AlignedBlock<int16_t> m_spareCoefBuffer;
    int64_t m_coefBufferBytes = 0;  // of whichever of the two there is
};
