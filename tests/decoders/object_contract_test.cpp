// What all decoder objects have in common: the factory, the reference count and the two interfaces.
#include <gtest/gtest.h>

#include "tests/support/decoder_module.h"

#ifndef _WIN32
#include "decoders/decoder_unknown.h"
#endif

namespace {

struct MjpegVideo {
    static auto Create(int version) { return DECODER_FACTORY(CreateVideoDecoder_mjpeg)(version); }
    static constexpr IID kOwn = {0xF86F61DF, 0x5C6B, 0x458C, {0xB6, 0xB3, 0x4C, 0xC0, 0x02, 0x46, 0xC0, 0xA2}};
    static constexpr IID kForeign = IID_VelqMpegAudioDecoder;
};

struct MpegVideo {
    static auto Create(int version) { return DECODER_FACTORY(CreateVideoDecoder)(version); }
    static constexpr IID kOwn = {0xC6EC3283, 0x76D5, 0x4487, {0x84, 0x70, 0xC9, 0x35, 0x94, 0xDE, 0xEF, 0x32}};
    static constexpr IID kForeign = IID_VelqMjpegVideoDecoder;
};

struct MpegAudio {
    static auto Create(int version) { return DECODER_FACTORY(CreateAudioDecoder)(version); }
    static constexpr IID kOwn = {0xA4B610C1, 0x5C8D, 0x4B11, {0x86, 0xA0, 0x19, 0xB0, 0xDB, 0x39, 0x4F, 0x70}};
    static constexpr IID kForeign = IID_VelqMpegVideoDecoder;
};

template <class Kind>
class DecoderObject : public testing::Test {};
using Kinds = testing::Types<MjpegVideo, MpegVideo, MpegAudio>;
TYPED_TEST_SUITE(DecoderObject, Kinds, );

// The way a C host calls: through the table, with no C++ type that the object would have to have.
ULONG ReleaseThroughSlot(void* unknown) {
    using Slot = ULONG(STDMETHODCALLTYPE*)(void*);
    return (*static_cast<Slot**>(unknown))[2](unknown);
}

TYPED_TEST(DecoderObject, FactoryAcceptsOneVersion) {
    for (const int version : {0, 0x1050021, 0x1050023, -1}) {
        EXPECT_EQ(TypeParam::Create(version), nullptr);
    }
    EXPECT_TRUE(ComPtr(TypeParam::Create(0x1050022)));
}

TYPED_TEST(DecoderObject, AnswersItsOwnInterfaceAndIUnknownOnOneCount) {
    auto* object = TypeParam::Create(DECODER_INTERFACE_VERSION);
    void* answer = nullptr;
    EXPECT_EQ(object->QueryInterface(TypeParam::kOwn, &answer), S_OK);
    EXPECT_EQ(answer, object);

    EXPECT_EQ(object->QueryInterface(TypeParam::kOwn, nullptr), E_POINTER);
    EXPECT_EQ(object->QueryInterface(TypeParam::kForeign, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);

    ASSERT_EQ(object->QueryInterface(IID_IUnknown, &answer), S_OK);
    EXPECT_NE(answer, object);
    EXPECT_EQ(object->AddRef(), 3u);
    EXPECT_EQ(ReleaseThroughSlot(answer), 2u);
    EXPECT_EQ(object->Close(), S_OK);
    EXPECT_EQ(object->Close(), S_OK);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(ReleaseThroughSlot(answer), 0u);
}

TYPED_TEST(DecoderObject, SurvivesAReleaseBeforeTheFirstReference) {
    auto* object = TypeParam::Create(DECODER_INTERFACE_VERSION);
    EXPECT_EQ(object->Release(), 0xFFFFFFFFu);
    EXPECT_EQ(object->AddRef(), 1u);  // The count is 0, which is never reported.
    EXPECT_EQ(object->AddRef(), 1u);
    EXPECT_EQ(object->Release(), 0u);
}

#ifndef _WIN32
TYPED_TEST(DecoderObject, IsCountedWhileItLives) {
    const int before = g_cDecoderObjects;
    ComPtr object(TypeParam::Create(DECODER_INTERFACE_VERSION));
    EXPECT_EQ(g_cDecoderObjects, before + 1);
    object = nullptr;
    EXPECT_EQ(g_cDecoderObjects, before);
}
#endif

}  // namespace
