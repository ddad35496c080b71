#include "convert/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandTable, EveryCommandIsFoundByItsNameAndByItsNumber) {
    for (const convert::Command& command : convert::Commands()) {
        EXPECT_EQ(convert::FindCommand(command.name), &command);
        EXPECT_EQ(convert::FindCommand(std::to_string(command.number)), &command);
    }
    const std::string pastTheLast = std::to_string(convert::Commands().size() + 1);
    for (const std::string_view nothing : {std::string_view(pastTheLast),
                                           {"0"},
                                           {"01"},
                                           {"+1"},
                                           {" 1"},
                                           {"1 "},
                                           {"-1"},
                                           {""},
                                           {"Swap-Layouts"},
                                           {"swap"},
                                           {"swap-layouts "}}) {
        EXPECT_EQ(convert::FindCommand(nothing), nullptr) << '"' << nothing << '"';
    }
}

} // namespace
