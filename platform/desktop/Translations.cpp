/*
 * Installs up to two translators for one locale: Qt's own catalogue and, for Russian, a small
 * built-in table. The public constructors only choose the locale; Impl loads and installs, and its
 * destructor takes out what was installed. The application object must exist first, since the
 * translators are installed on it.
 */
#include "platform/desktop/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {

struct LayerText {
    const char* Context;
    const char* Source;
    const char* Russian;
};

// The file dialog's two checks that Qt's own dialog does not make (its other texts are Qt's).
constexpr LayerText RussianTexts[] = {
    {"QFileDialog", "%1 is write protected.\nPlease choose another file name.",
     "%1 защищён от записи.\nВыберите другое имя файла."},
    {"QFileDialog", "%1 does not exist.\nDo you want to create it?",
     "%1 не существует.\nСоздать его?"},
};

// The layer's own texts in Russian.
class LayerTexts : public QTranslator {
  public:
    // The base class counts a translator with no loaded file as empty, and Qt announces no
    // language change when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char*, int) const override {
        for (const LayerText& Text : RussianTexts) {
            if (Context != nullptr && Source != nullptr &&
                std::strcmp(Context, Text.Context) == 0 && std::strcmp(Source, Text.Source) == 0)
                return QString::fromUtf8(Text.Russian);
        }
        // A null string makes Qt ask the next translator, and in the end use the source text.
        return {};
    }
};

} // namespace

struct Translations::Impl {
    explicit Impl(const QLocale& Locale) {
        // For "ru_RU" this tries qtbase_ru_RU and then shorter names such as qtbase_ru; without a
        // catalogue QtLoaded stays false.
        QtLoaded =
            Qt.load(Locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (QtLoaded)
            QCoreApplication::installTranslator(&Qt);
        LayerUsed = Locale.language() == QLocale::Russian;
        // Qt asks the translator installed last first, so the table goes before the catalogue.
        if (LayerUsed)
            QCoreApplication::installTranslator(&Layer);
    }

    // Qt holds bare pointers to both, so they are taken out while the members still live.
    ~Impl() {
        if (LayerUsed)
            QCoreApplication::removeTranslator(&Layer);
        if (QtLoaded)
            QCoreApplication::removeTranslator(&Qt);
    }

    QTranslator Qt;
    LayerTexts Layer;
    bool QtLoaded = false;
    bool LayerUsed = false;
};

Translations::Translations() : FImpl(std::make_unique<Impl>(QLocale::system())) {}

Translations::Translations(const std::string& LocaleName)
    : FImpl(std::make_unique<Impl>(QLocale(QString::fromStdString(LocaleName)))) {}

Translations::~Translations() = default;
