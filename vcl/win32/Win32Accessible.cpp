// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told of the controls beyond what Windows says of
// them: the fields' names and the form's announcements, through the
// annotation service of MSAA.
#include "vcl/win32/Win32Peers.h"

#include <initguid.h>
#include <oleacc.h>

#include <algorithm>

namespace vcl::win32 {

namespace {

// The screen readers' names of the fields, set on the first request for an
// accessible object (WM_GETOBJECT): a pupil without a screen reader never
// starts COM and the annotation service for them. The fields named, and
// by what; the service, once started, until the window system stops.
struct AccessibleName {
    const NativePeer* field;
    std::wstring name;
};
std::vector<AccessibleName> accessibleNames;
HMODULE ole32 = nullptr;
bool comStarted = false;
IAccPropServices* accessibleService = nullptr;

void annotate(const AccessibleName& named)
{
    if (accessibleService && named.field->Handle())
        accessibleService->SetHwndPropStr(named.field->Handle(), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                          PROPID_ACC_NAME, named.name.c_str());
}

template <typename Function>
Function ole32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(ole32, name)));
}

} // namespace

// Screen readers announce a field by the name given here; the system's
// own guess would be whatever static text precedes it.
void NameField(const NativePeer& field, const std::wstring& name)
{
    auto found = std::find_if(accessibleNames.begin(), accessibleNames.end(),
                              [&field](const AccessibleName& named) { return named.field == &field; });
    if (found == accessibleNames.end())
        found = accessibleNames.insert(found, {&field, name});
    found->name = name;
    annotate(*found);
}

void ForgetField(const NativePeer& field)
{
    std::erase_if(accessibleNames, [&field](const AccessibleName& named) { return named.field == &field; });
}

void StartAccessibleNames()
{
    if (accessibleService || ole32)
        return;
    // ole32 is one of the system's known DLLs: loaded from the system folder.
    ole32 = LoadLibraryW(L"ole32.dll");
    const auto initialize = ole32Function<HRESULT(WINAPI*)(LPVOID, DWORD)>("CoInitializeEx");
    const auto create = ole32Function<HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>(
        "CoCreateInstance");
    if (!initialize || !create)
        return;
    comStarted = SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                      reinterpret_cast<void**>(&accessibleService))))
        accessibleService = nullptr;
    for (const AccessibleName& named : accessibleNames)
        annotate(named);
}

namespace {
HWND announcedWith = nullptr;
} // namespace

void AnnounceWith(const NativePeer& control, const std::wstring& text)
{
    // Only a screen reader asks for accessible objects; none has, none to tell.
    HWND window = control.Handle();
    if (!accessibleService || !window)
        return;
    AnnouncementHeard(announcedWith);
    accessibleService->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      PROPID_ACC_DESCRIPTION, text.c_str());
    announcedWith = window;
    // Said with the control as the focus comes to it; where it is already,
    // on the description's change.
    if (GetFocus() == window)
        NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

void AnnouncementHeard(HWND window)
{
    if (!window || window != announcedWith)
        return;
    announcedWith = nullptr;
    if (accessibleService) {
        MSAAPROPID description = PROPID_ACC_DESCRIPTION;
        accessibleService->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &description, 1);
    }
}

void StopAccessibleNames()
{
    announcedWith = nullptr;
    if (accessibleService)
        accessibleService->Release();
    accessibleService = nullptr;
    if (comStarted) {
        if (const auto uninitialize = ole32Function<void(WINAPI*)()>("CoUninitialize"))
            uninitialize();
    }
    comStarted = false;
    if (ole32)
        FreeLibrary(ole32);
    ole32 = nullptr;
}

} // namespace vcl::win32
