#pragma once
// The texts Qt draws itself (file dialogs, the editor's context menu, message box buttons) in
// the user's language, from Qt's own catalogue, and the layer's few texts that catalogue
// lacks. Installed while the object lives.

#include <QLocale>
#include <QTranslator>

class Translations {
  public:
    explicit Translations(const QLocale& Locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

  private:
    // The layer's own texts in Russian.
    class LayerTexts : public QTranslator {
      public:
        bool isEmpty() const override { return false; }
        QString translate(const char* Context, const char* Source, const char* Disambiguation,
                          int Count) const override;
    };

    QTranslator FQt;
    LayerTexts FLayer;
    bool FQtLoaded = false;
    bool FLayerUsed = false;
};
