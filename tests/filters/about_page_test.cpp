// The About pages, driven as a property frame drives them.
#include "tests/filters/graph.h"

namespace {

constexpr int kLinkButton = 1002;

// Takes the place of ShellExecuteA among the module's imports, so that no browser opens.
class ShellSpy {
public:
    explicit ShellSpy(HMODULE module) {
        auto* const base = reinterpret_cast<BYTE*>(module);
        const auto* const headers =
            reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
        const std::span slots(reinterpret_cast<void**>(base + imports.VirtualAddress), imports.Size / sizeof(void*));
        const auto slot = std::find(slots.begin(), slots.end(), m_real);
        Require(slot != slots.end() ? S_OK : E_FAIL);
        m_slot = &*slot;
        DWORD protection = 0;
        VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection);
        *m_slot = reinterpret_cast<void*>(Record);
        opened.clear();
    }
    ~ShellSpy() { *m_slot = m_real; }

    static inline std::vector<std::string> opened;

private:
    static HINSTANCE WINAPI Record(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                   INT show) {
        EXPECT_TRUE(!owner && !verb && !parameters && !directory && show == SW_SHOW);
        opened.emplace_back(file);
        return nullptr;
    }

    void* const m_real = reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"shell32.dll"), "ShellExecuteA"));
    void** m_slot;
};

class AboutPage : public testing::Test {
protected:
    ~AboutPage() override { DestroyWindow(m_frame); }

    HWND Dialog() const { return GetWindow(m_frame, GW_CHILD); }
    bool IsShown() const { return GetWindowLongW(Dialog(), GWL_STYLE) & WS_VISIBLE; }

    const Apartment m_apartment{COINIT_APARTMENTTHREADED};
    const Module m_module;
    const HWND m_frame = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 500, 300, nullptr, nullptr, nullptr, nullptr);
    const RECT m_area = {10, 20, 410, 220};
};

TEST_F(AboutPage, EachFilterHasItsOwn) {
    const std::tuple<GUID, GUID, const wchar_t*> cases[] = {
        {kVideoFilter, kVideoPage, L"Velquaris MPEG-1 Video Decoder 1.0"},
        {kAudioFilter, kAudioPage, L"Velquaris MPEG-1 Audio Decoder 1.0"},
    };
    for (const auto& [filterId, pageId, productLine] : cases) {
        CAUUID pages{};
        ASSERT_EQ(m_module.Create<ISpecifyPropertyPages>(filterId)->GetPages(&pages), S_OK);
        ASSERT_EQ(pages.cElems, 1u);
        EXPECT_EQ(pages.pElems[0], pageId);
        CoTaskMemFree(pages.pElems);

        const auto page = m_module.Create<IPropertyPage>(pageId);
        PROPPAGEINFO info{};
        ASSERT_EQ(page->GetPageInfo(&info), S_OK);
        EXPECT_STREQ(info.pszTitle, L"About");
        CoTaskMemFree(info.pszTitle);

        ASSERT_EQ(page->Activate(m_frame, &m_area, FALSE), S_OK);
        EXPECT_TRUE(FindWindowExW(Dialog(), nullptr, L"Static", productLine));
        RECT units = {0, 0, 230, 100};
        MapDialogRect(Dialog(), &units);
        EXPECT_EQ(info.size.cx, units.right);
        EXPECT_EQ(info.size.cy, units.bottom);
        EXPECT_EQ(page->Deactivate(), S_OK);
    }
}

TEST_F(AboutPage, WindowLivesFromActivationToDeactivation) {
    ComPtr<IPropertyPage> page = m_module.Create<IPropertyPage>(kVideoPage);
    EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
    EXPECT_EQ(page->Move(&m_area), E_UNEXPECTED);
    EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
    EXPECT_EQ(page->Activate(m_frame, nullptr, FALSE), E_POINTER);

    ASSERT_EQ(page->Activate(m_frame, &m_area, FALSE), S_OK);
    EXPECT_EQ(page->Activate(m_frame, &m_area, FALSE), E_UNEXPECTED);
    RECT area{};
    GetWindowRect(Dialog(), &area);
    EXPECT_TRUE(EqualRect(&area, &m_area));
    EXPECT_TRUE(IsShown());
    EXPECT_EQ(page->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(IsShown());
    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_FALSE(Dialog());

    // A careless frame destroys the window itself, or just lets go of the page.
    ASSERT_EQ(page->Activate(m_frame, &m_area, FALSE), S_OK);
    DestroyWindow(Dialog());
    ASSERT_EQ(page->Activate(m_frame, &m_area, FALSE), S_OK);
    page = nullptr;
    EXPECT_FALSE(Dialog());
}

TEST_F(AboutPage, OnlyAClickOnTheLinkOpensTheWebPage) {
    const ShellSpy shell(m_module.Handle());
    const auto page = m_module.Create<IPropertyPage>(kAudioPage);
    ASSERT_EQ(page->Activate(m_frame, &m_area, FALSE), S_OK);
    SendMessageW(Dialog(), WM_COMMAND, IDOK, 0);
    SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(kLinkButton, BN_SETFOCUS), 0);
    EXPECT_TRUE(shell.opened.empty());

    SendDlgItemMessageW(Dialog(), kLinkButton, BM_CLICK, 0, 0);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"https://velquaris.example/codec"});
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);
}

}  // namespace
