// The one-letter label: a rebuke for any press, a joke for Ctrl+Shift+right.
#include "form/Form.h"

#include <array>
#include <random>

namespace {

const std::array<const char*, 14> JokeTexts = {
    "Идет качок, бычается",
    "По-русски миру - мир, а по-английски пису - пис",
    "Мы с тобой одной крови. Чук и Гек",
    "Русская водка. Не дай себе просохнуть",
    "Семь раз отмерь, один раз забудь",
    "Русский язык без мата превращается в доклад",
    "Шла Саша по шоссе и сосала... сушку",
    "Тише едишь, дальше кукиш",
    "Кто поспел, того и съели",
    "Я не уличная, пошли в подьезд",
    "Курица это не птица, курица это еда такая",
    "Долги отдают только трупы",
    "Берут завидки на чужие пожитки",
    "Жарить пчелку мало толку",
};

// Starts from the same state in every run and serves only the jokes, so the
// sequence of jokes repeats from run to run.
std::minstd_rand JokeRandom;

} // namespace

void TFMain::Label1MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int, int) {
    if ((Shift & ssCtrl) && (Shift & ssShift) && Button == mbRight) {
        const auto Index = JokeRandom() % JokeTexts.size();
        ShowMessage(AnsiString("WOW! Вы попали в секретную зону!") + "\n\n" +
                    "А вот и один из приколов от Тырболев:" + "\n" + JokeTexts[Index]);
    } else {
        ShowMessage("Делом надо заниматься, а не кликать куда попало ;)))!");
    }
}
