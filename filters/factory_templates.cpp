// The module's four classes, and what the filter mapper is told about the two filters.
#include <iterator>

#include "filters/about_pages.h"
#include "filters/identifiers.h"
#include "filters/mpeg_audio_filter.h"
#include "filters/mpeg_video_filter.h"
#include "platform/dshow/module.h"

namespace {

// Both filter names serve twice, in the setup data and in g_Templates, so the two places cannot
// drift apart.
constexpr WCHAR kVideoFilterName[] = L"Velquaris MPEG-1 Video Decoder";
constexpr WCHAR kAudioFilterName[] = L"Velquaris MPEG-1 Audio Decoder";
// The mapper tries filters of higher merit first when it builds a graph, so this value puts both
// decoders ahead of those with ordinary merits.
constexpr DWORD kMerit = 0xFF800001;  // Far above MERIT_PREFERRED.

// The mapper knows the pins as "Input" and "Output"; a graph sees them as "In" and "Out".
constexpr AMOVIESETUP_PIN SetupPin(PIN_DIRECTION direction, std::span<const AMOVIESETUP_MEDIATYPE> types) {
    const bool output = direction == PINDIR_OUTPUT;
    // The structure wants a non-const string, hence the cast; the text is a literal and must not
    // be written to. The media types are held by pointer, so the array passed in must outlive the
    // pin.
    return {
        .strName = const_cast<WCHAR*>(output ? L"Output" : L"Input"),
        .bRendered = FALSE,
        .bOutput = output,
        .bZero = FALSE,
        .bMany = FALSE,
        .clsConnectsToFilter = &CLSID_NULL,
        .strConnectsToPin = output ? L"Input" : L"Output",
        .nMediaTypes = static_cast<UINT>(types.size()),
        .lpMediaType = types.data(),
    };
}

// These are the two subtypes that CMpegVideoFilter::CheckInputType accepts. Keep both lists in
// step, or the mapper will propose the filter for streams that it refuses.
constexpr AMOVIESETUP_MEDIATYPE g_VideoInputTypes[] = {{&MEDIATYPE_Video, &kSubtypeMpeg},
                                                       {&MEDIATYPE_Video, &kSubtypeMpg1}};
constexpr AMOVIESETUP_MEDIATYPE g_VideoOutputTypes[] = {{&MEDIATYPE_Video, &GUID_NULL}};
constexpr AMOVIESETUP_PIN g_VideoPins[] = {SetupPin(PINDIR_INPUT, g_VideoInputTypes),
                                           SetupPin(PINDIR_OUTPUT, g_VideoOutputTypes)};
constexpr AMOVIESETUP_FILTER g_VideoFilterSetup = {&CLSID_MpegVideoFilter, kVideoFilterName, kMerit,
                                                   std::size(g_VideoPins), g_VideoPins};

constexpr AMOVIESETUP_MEDIATYPE g_AudioInputTypes[] = {{&MEDIATYPE_Audio, &kSubtypeMpegAudio}};
constexpr AMOVIESETUP_MEDIATYPE g_AudioOutputTypes[] = {{&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM}};
constexpr AMOVIESETUP_PIN g_AudioPins[] = {SetupPin(PINDIR_INPUT, g_AudioInputTypes),
                                           SetupPin(PINDIR_OUTPUT, g_AudioOutputTypes)};
constexpr AMOVIESETUP_FILTER g_AudioFilterSetup = {&CLSID_MpegAudioFilter, kAudioFilterName, kMerit,
                                                   std::size(g_AudioPins), g_AudioPins};

}  // namespace

// A row holds the name, class id, creation function, an optional initialisation routine and the
// setup data. The pages have no setup data, because they are COM classes to be created by id and
// not filters for the mapper to find.
constinit const CFactoryTemplate g_Templates[] = {
    {kVideoFilterName, &CLSID_MpegVideoFilter, CMpegVideoFilter::CreateInstance, nullptr, &g_VideoFilterSetup},
    {L"Velquaris MPEG-1 Video Property", &CLSID_MpegVideoPage, CMpegVideoPage::CreateInstance, nullptr, nullptr},
    {kAudioFilterName, &CLSID_MpegAudioFilter, CMpegAudioFilter::CreateInstance, nullptr, &g_AudioFilterSetup},
    {L"Velquaris MPEG-1 Audio Property", &CLSID_MpegAudioPage, CMpegAudioPage::CreateInstance, nullptr, nullptr},
};
constinit const int g_cTemplates = std::size(g_Templates);
