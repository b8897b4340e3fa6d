#include "platform/dshow/property_page.h"

#include "platform/dshow/module.h"
#include "platform/dshow/result.h"
#include "platform/dshow/task_memory.h"

CBasePropertyPage::CBasePropertyPage(const char* objectName, IUnknown* outer, int dialogId, int titleId)
    : WithInterfaces(objectName, outer), m_dialogId(dialogId), m_titleId(titleId) {}

// Not every frame deactivates its pages, and the window must outlive neither the page nor the module.
CBasePropertyPage::~CBasePropertyPage() {
    if (m_window) DestroyWindow(m_window);
}

HRESULT CBasePropertyPage::NonDelegatingQueryInterface(REFIID iid, void** ppv) {
    if (iid == IID_IPropertyPage) return GetInterface<IPropertyPage>(this, ppv);
    return CUnknown::NonDelegatingQueryInterface(iid, ppv);
}

HRESULT CBasePropertyPage::SetPageSite(IPropertyPageSite* site) {
    if (site && m_site) return E_UNEXPECTED;
    m_site = site;
    return S_OK;
}

// No page has any use for the objects that it describes.
HRESULT CBasePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    return count > 0 && !objects ? E_POINTER : S_OK;
}

HRESULT CBasePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    *info = {};
    info->cb = sizeof *info;
    COM_TRY(MeasureDialog(info->size));
    WCHAR title[128];
    if (LoadStringW(ModuleHandle(), m_titleId, title, ARRAYSIZE(title)) == 0) return E_FAIL;
    return HandOutString(title, &info->pszTitle);
}

// The size in pixels depends on the font that the system picks, so the dialog is made once without being shown.
HRESULT CBasePropertyPage::MeasureDialog(SIZE& size) const {
    const HWND window = LoadDialog(GetDesktopWindow(), nullptr);
    if (!window) return E_FAIL;
    RECT area{};
    GetWindowRect(window, &area);
    DestroyWindow(window);
    size = {area.right - area.left, area.bottom - area.top};
    return S_OK;
}

HWND CBasePropertyPage::LoadDialog(HWND parent, CBasePropertyPage* listener) const {
    return CreateDialogParamW(ModuleHandle(), MAKEINTRESOURCEW(m_dialogId), parent, RouteMessage,
                              reinterpret_cast<LPARAM>(listener));
}

HRESULT CBasePropertyPage::Activate(HWND parent, LPCRECT area, BOOL /*modal*/) {
    if (!area) return E_POINTER;
    if (m_window) return E_UNEXPECTED;
    m_window = LoadDialog(parent, this);
    if (!m_window) return E_FAIL;
    // Lets the frame's Tab key reach the page's controls, and find its way out again.
    SetWindowLongPtrW(m_window, GWL_EXSTYLE, GetWindowLongPtrW(m_window, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    COM_TRY(Move(area));
    return Show(SW_SHOW);
}

HRESULT CBasePropertyPage::Deactivate() {
    if (!m_window) return E_UNEXPECTED;
    return DestroyWindow(m_window) ? S_OK : E_FAIL;
}

HRESULT CBasePropertyPage::Show(UINT command) {
    if (!m_window) return E_UNEXPECTED;
    if (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_HIDE) return E_INVALIDARG;
    ShowWindow(m_window, static_cast<int>(command));
    return S_OK;
}

HRESULT CBasePropertyPage::Move(LPCRECT area) {
    if (!area) return E_POINTER;
    if (!m_window) return E_UNEXPECTED;
    MoveWindow(m_window, area->left, area->top, area->right - area->left, area->bottom - area->top, TRUE);
    return S_OK;
}

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND /*window*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return FALSE;
}

INT_PTR CBasePropertyPage::RouteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto* const page = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!page) return FALSE;
    if (message == WM_NCDESTROY) page->m_window = nullptr;  // Also when the window goes with its parent.
    return page->OnReceiveMessage(window, message, wParam, lParam);
}
