/*
 * Supplies the two property pages as thin shells over one shared base, differing only in object
 * name, dialog and title. The base sees each dialog message first, answers commands, creation and
 * destruction itself, and passes the rest to CBasePropertyPage.
 */
#include "filters/about_pages.h"

#include <commctrl.h>
#include <shellapi.h>

#include "platform/dshow/module.h"
#include "resources/resource.h"

CAboutPage::CAboutPage(const char* objectName, IUnknown* outer, int dialogId, int titleId)
    : CBasePropertyPage(objectName, outer, dialogId, titleId) {
    InitCommonControls();
}

HRESULT CAboutPage::OnApplyChanges() {
    m_dirty = false;
    return S_OK;
}

INT_PTR CAboutPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // The control's id sits in the low word and the notification code in the high one, so
            // a single comparison checks both. Other commands are swallowed with no action.
            if (wParam == MAKEWPARAM(IDC_CODEC_PAGE_LINK, BN_CLICKED)) {
                // A machine without a browser is not worth a message box.
                ShellExecuteA(nullptr, nullptr, CODEC_PAGE_ADDRESS, nullptr, nullptr, SW_SHOW);
            }
            return TRUE;
        // TRUE here lets the dialog manager set the initial focus.
        case WM_INITDIALOG:
        case WM_DESTROY: return TRUE;
        default: return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
    }
}

CMpegVideoPage::CMpegVideoPage(IUnknown* outer)
    : CAboutPage("Velquaris Video Property", outer, IDD_VIDEO_ABOUT, IDS_VIDEO_ABOUT_TITLE) {}

CUnknown* CMpegVideoPage::CreateInstance(IUnknown* outer, HRESULT* result) {
    return ReportIfNull(new (std::nothrow) CMpegVideoPage(outer), result);
}

CMpegAudioPage::CMpegAudioPage(IUnknown* outer)
    : CAboutPage("Velquaris Audio Property", outer, IDD_AUDIO_ABOUT, IDS_AUDIO_ABOUT_TITLE) {}

CUnknown* CMpegAudioPage::CreateInstance(IUnknown* outer, HRESULT* result) {
    return ReportIfNull(new (std::nothrow) CMpegAudioPage(outer), result);
}
