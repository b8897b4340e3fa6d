// The filters' About pages: a fixed dialog with a button that opens the codec's web page.
#pragma once

#include "platform/dshow/property_page.h"

// All of a page but its constants.
class CAboutPage : public CBasePropertyPage {
protected:
    CAboutPage(const char* objectName, IUnknown* outer, int dialogId, int titleId);

private:
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMpegVideoPage final : public CAboutPage {
public:
    static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);

private:
    explicit CMpegVideoPage(IUnknown* outer);
};

class CMpegAudioPage final : public CAboutPage {
public:
    static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);

private:
    explicit CMpegAudioPage(IUnknown* outer);
};
