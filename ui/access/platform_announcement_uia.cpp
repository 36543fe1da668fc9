// UI Automation: a notification event on the window, which NVDA and Narrator speak.
// The functions are looked up at run time: Windows before 10 has no notifications,
// and the headers of our compiler do not declare them.

#include <QWidget>
#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include "ui/access/platform_announcement.h"

namespace a11y {

namespace {

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

// NotificationKind_Other and NotificationProcessing_MostRecent: a newer result
// replaces one not yet spoken.
constexpr int kKindOther = 4;
constexpr int kProcessingMostRecent = 3;

template <typename Function> Function Find(HMODULE module, const char* name) {
    // The cast through void* is how a looked-up address becomes a typed function.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

bool AnnounceOnPlatform(QWidget* speaker, const QString& text) {
    static const HMODULE core = LoadLibraryW(L"UIAutomationCore.dll");
    if (core == nullptr) return false;
    static const auto hostProvider = Find<HostProviderFromHwnd>(core, "UiaHostProviderFromHwnd");
    static const auto raise = Find<RaiseNotificationEvent>(core, "UiaRaiseNotificationEvent");
    if (hostProvider == nullptr || raise == nullptr) return false;
    IUnknown* provider = nullptr;
    const auto window = reinterpret_cast<HWND>(speaker->window()->winId());
    if (FAILED(hostProvider(window, &provider)) || provider == nullptr) return false;
    BSTR said = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"Stavron.Result");
    const HRESULT result = raise(provider, kKindOther, kProcessingMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
    return SUCCEEDED(result);
}

} // namespace a11y
