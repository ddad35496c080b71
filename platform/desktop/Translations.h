#pragma once
// The texts Qt draws itself (file dialogs, the editor's context menu, message box buttons) in
// the user's language, from Qt's own catalogue, and the layer's few texts that catalogue
// lacks. Installed while the object lives.

#include <memory>
#include <string>

class Translations {
  public:
    // In the language of the system's locale.
    Translations();
    // In the language of the locale named as "ru_RU".
    explicit Translations(const std::string& LocaleName);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
