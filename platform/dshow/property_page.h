#pragma once

#include <ocidl.h>

#include "platform/com/com_ptr.h"
#include "platform/dshow/unknown.h"

// A property page that shows a dialog from the module's resources. It lives on the property frame's thread.
class CBasePropertyPage : public WithInterfaces<CUnknown, IPropertyPage> {
public:
    CBasePropertyPage(const char* objectName, IUnknown* outer, int dialogId, int titleId);
    ~CBasePropertyPage() override;

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv) override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT area, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT area) override;
    STDMETHODIMP IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
    STDMETHODIMP Apply() override { return m_dirty ? OnApplyChanges() : S_OK; }
    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

protected:
    virtual HRESULT OnApplyChanges() = 0;
    // The dialog's procedure. This one leaves every message to the dialog manager.
    virtual INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_dirty = false;

private:
    static INT_PTR CALLBACK RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND LoadDialog(HWND parent, CBasePropertyPage* listener) const;
    HRESULT MeasureDialog(SIZE& size) const;

    const int m_dialogId;
    const int m_titleId;
    ComPtr<IPropertyPageSite> m_site;
    HWND m_window = nullptr;  // Between activation and deactivation.
};
