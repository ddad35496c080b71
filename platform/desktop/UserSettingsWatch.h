#pragma once
// Noticing that a per-user settings file has changed, so that it can be read again without a
// restart.

#include "platform/vcl/Classes.h"

class TUserSettingsWatch : public TComponent {
  public:
    // Watches <Organisation>/<Name>.conf, the file that ReadUserSetting reads.
    TUserSettingsWatch(TComponent* AOwner, const AnsiString& Organisation, const AnsiString& Name);
    ~TUserSettingsWatch() override;

    // Runs once the file's content is different: written, replaced, made or removed. A burst of
    // writes, as an editor saves, counts once.
    std::function<void()> OnChange;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
