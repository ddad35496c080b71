#pragma once
// Keys and string values of the machine-wide settings store.
//
// HKEY_LOCAL_MACHINE\Software\<Organisation>\<Application> is the platform's
// system-scope settings store of that organisation and application, virtualised
// per user: keys are opened, created and written in the user's own store
// (<XDG_CONFIG_HOME>/<Organisation>/<Application>.conf), and a value it does not
// hold is read from the machine-wide one (under the first XDG_CONFIG_DIRS
// folder). A key can be opened only with full access, i.e. when the user's own
// store is writable. HKEY_CURRENT_USER is that user's store alone.

#include "platform/vcl/Classes.h"

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

class TRegistry : public TObject {
  public:
    TRegistry();
    ~TRegistry() override;

    // Closes any open key.
    void SetRootKey(HKEY Value);
    // Relative to the open key when one is open, else to the root. On success
    // the new key becomes the open key; on failure the open key stays.
    bool OpenKey(const AnsiString& Key, bool CanCreate);
    void CloseKey();
    // Empty when the value is missing, empty or no key is open; raises
    // ERegistryException "Invalid data type for '%s'" for a value that is not a
    // string and "Failed to get data for '%s'" when it cannot be read.
    AnsiString ReadString(const AnsiString& Name);
    // Raises ERegistryException "Failed to set data for '%s'" when the value
    // cannot be stored.
    void WriteString(const AnsiString& Name, const AnsiString& Value);

  private:
    HKEY FRootKey = HKEY_CURRENT_USER;
    AnsiString FCurrentPath;
    bool FKeyOpen = false;
};
