/*
 * Checks the routines that take no arguments and work on shared variables: they read SourceText up
 * to SourceLength and append to ResultText. A test sets the three variables, runs a routine and
 * compares ResultText with what the matching convert function gives for the same bytes. The
 * variables outlive a test, so they have to be set again before each run.
 */
#include "form/ConversionState.h"
#include "TestText.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Pairs a routine with the conversion whose output it must append; the name labels failures.
struct Routine {
    const char* name;
    void (*routine)();
    Conversion conversion;
};

const Routine Routines[] = {
    {"SwapLayouts", SwapLayouts, convert::SwapLayouts},
    {"RusLayoutToEng", RusLayoutToEng, convert::RusLayoutToEng},
    {"EngLayoutToRus", EngLayoutToRus, convert::EngLayoutToRus},
    {"SwapCase", SwapCase, convert::SwapCase},
    {"Transliterate", Transliterate, convert::Transliterate},
    {"LookalikeLatin", LookalikeLatin, convert::LookalikeLatin},
};

class WorkingState : public testing::Test {
  protected:
    const std::string text = Cp1251(u"ghbdtn, Мир!\r\n");

    // The length is set apart from the text so that the two can disagree. ResultText starts
    // non-empty to show that a routine appends and does not overwrite.
    void Fill(int32_t length) {
        SourceText = text;
        SourceLength = length;
        ResultText = "before ";
    }

    // What the routine should leave in ResultText after converting `converted`.
    static std::string Expected(const Routine& routine, std::string_view converted) {
        return "before " + Converted(routine.conversion, converted);
    }
};

TEST_F(WorkingState, EachRoutineAppendsItsConversionOfTheWholeText) {
    for (const Routine& routine : Routines) {
        Fill(static_cast<int32_t>(text.size()));
        routine.routine();
        EXPECT_EQ(ResultText, Expected(routine, text)) << routine.name;
        // The source is input only and must come out unchanged.
        EXPECT_EQ(SourceText, text) << routine.name;
    }
}

TEST_F(WorkingState, AShorterLengthConvertsOnlyThatMany) {
    for (const Routine& routine : Routines) {
        // Five of the 14 bytes: only ghbdt is converted.
        Fill(5);
        routine.routine();
        EXPECT_EQ(ResultText, Expected(routine, text.substr(0, 5))) << routine.name;
    }
}

TEST_F(WorkingState, NoLengthConvertsNothing) {
    // Negative lengths must act like zero and not wrap round to huge counts.
    for (const int32_t length : {0, -1, INT32_MIN}) {
        for (const Routine& routine : Routines) {
            Fill(length);
            routine.routine();
            EXPECT_EQ(ResultText, "before ") << routine.name << " " << length;
        }
    }
}

// Reading past the end fails only when it happens: the bytes before it are already converted.
TEST_F(WorkingState, ALengthBeyondTheTextConvertsItThenRaisesRangeError) {
    for (const Routine& routine : Routines) {
        // One past the end: 15 for a text of 14 bytes.
        Fill(static_cast<int32_t>(text.size()) + 1);
        EXPECT_EQ(MessageOf<ERangeError>(routine.routine), "Range check error") << routine.name;
        EXPECT_EQ(ResultText, Expected(routine, text)) << routine.name;
    }
}

// The very first read is already out of range, so nothing reaches ResultText before the exception.
TEST_F(WorkingState, AnEmptyTextWithALengthRaisesAtOnce) {
    SourceText.clear();
    SourceLength = 1;
    ResultText.clear();
    EXPECT_THROW(Transliterate(), ERangeError);
    EXPECT_EQ(ResultText, "");
}

} // namespace
