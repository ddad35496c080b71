#include "platform/desktop/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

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

} // namespace

Translations::Translations(const QLocale& Locale) {
    FQtLoaded = FQt.load(Locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (FQtLoaded)
        QCoreApplication::installTranslator(&FQt);
    FLayerUsed = Locale.language() == QLocale::Russian;
    if (FLayerUsed)
        QCoreApplication::installTranslator(&FLayer);
}

Translations::~Translations() {
    if (FLayerUsed)
        QCoreApplication::removeTranslator(&FLayer);
    if (FQtLoaded)
        QCoreApplication::removeTranslator(&FQt);
}

QString Translations::LayerTexts::translate(const char* Context, const char* Source, const char*,
                                            int) const {
    for (const LayerText& Text : RussianTexts) {
        if (Context != nullptr && Source != nullptr && std::strcmp(Context, Text.Context) == 0 &&
            std::strcmp(Source, Text.Source) == 0)
            return QString::fromUtf8(Text.Russian);
    }
    return {};
}
