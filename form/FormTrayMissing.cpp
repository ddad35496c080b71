// A desktop without a notification area: the program runs on with its taskbar entry and
// tells the user why there is no icon, once per user, not at every start.
#include "form/Form.h"
#include "platform/desktop/UserSettings.h"

void TFMain::TrayIcon1Missing(TObject*) {
    if (ReadUserSetting("Morvelt", "Tesvar-notices", "NoTray", "") == "told")
        return;
    // Remembered before the box: the box waits for the user, who may end the session meanwhile.
    WriteUserSetting("Morvelt", "Tesvar-notices", "NoTray", "told");
    ShowMessage("Значка Tesvar нет: на рабочем столе нет области уведомлений (трея).\n\n"
                "Программа работает и без него. Кнопка «Свернуть» сворачивает окно на панель "
                "задач, а команды тогда работают с буфером обмена, пока окно не вернётся. "
                "Значок появится сам, как только область уведомлений будет запущена.\n\n"
                "Это сообщение больше не появится.");
}
