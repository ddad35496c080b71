// The documents against the program: each `text` → `result` the README shows is what one of
// the filter's commands makes of the text, each filter line of its shell examples runs as
// written, with the output its comment gives, and the manual pages in every language describe
// each command and option the filter's help lists.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Source(const fs::path& file) {
    std::ifstream in(fs::path(TESVAR_SOURCE_DIR) / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Readme() {
    return Source("README.md");
}

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command line in folder, with the built filter first on the PATH.
Outcome RunShell(const std::string& line, const fs::path& folder) {
    const std::string path = fs::path(FILTER_PROGRAM).parent_path().string();
    const std::string command = "cd '" + folder.string() + "' && PATH='" + path +
                                "':\"$PATH\" LC_ALL=C.UTF-8 sh -c '" +
                                std::regex_replace(line, std::regex("'"), "'\\''") + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    Outcome outcome;
    std::array<char, 4096> buffer{};
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        outcome.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The lines of the README's ```sh blocks that run the filter.
std::vector<std::string> FilterLines(const std::string& readme) {
    std::vector<std::string> lines;
    std::istringstream in(readme);
    bool inShell = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            inShell = line == "```sh";
        } else if (inShell && line.find("tesvar-convert ") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class ReadmeExamples : public testing::Test {
  protected:
    ReadmeExamples() {
        char name[] = "/tmp/tesvar-readme-test.XXXXXX";
        folder_ = ::mkdtemp(name);
    }
    ~ReadmeExamples() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(ReadmeExamples, EveryShownResultIsWhatACommandMakesOfItsText) {
    const std::string readme = Readme();
    const std::regex example("`([^`]+)` → `([^`]+)`");
    int examples = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), example), end; it != end; ++it) {
        ++examples;
        const std::string text = (*it)[1], expected = (*it)[2];
        std::string results;
        bool made = false;
        for (int command = 1; command <= 8 && !made; ++command) {
            std::ofstream(folder_ / "text", std::ios::binary) << text;
            const Outcome outcome =
                RunShell("tesvar-convert " + std::to_string(command) + " text", folder_);
            made = outcome.status == 0 && outcome.out == expected;
            results += "\n  " + std::to_string(command) + ": " + outcome.out;
        }
        EXPECT_TRUE(made) << "`" << text << "` → `" << expected
                          << "`: no command makes that; they make:" << results;
    }
    EXPECT_GT(examples, 0) << "the README shows no `text` → `result` example";
}

// A line's comment is its output when the line writes to standard output; the files it names
// are made first, so a file example only has to run.
TEST_F(ReadmeExamples, ShellExamplesRunAndPrintWhatTheirCommentsSay) {
    const std::vector<std::string> lines = FilterLines(Readme());
    ASSERT_FALSE(lines.empty()) << "the README shows no filter command";
    const std::regex inputFile(R"((?:^|\s)([\w.-]+\.txt)(?=\s|$))");
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::size_t hash = line.find(" # ");
        const std::string command = line.substr(0, hash);
        for (std::sregex_iterator it(command.begin(), command.end(), inputFile), end; it != end;
             ++it) {
            std::ofstream(folder_ / (*it)[1].str()) << "ghbdtn\n";
        }
        const Outcome outcome = RunShell(command, folder_);
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        const bool writesOutput =
            command.find('>') == std::string::npos && command.find(" -i ") == std::string::npos;
        if (writesOutput && hash != std::string::npos) {
            std::string comment = line.substr(hash + 3);
            comment.erase(0, comment.find_first_not_of(' '));
            EXPECT_EQ(outcome.out, comment + "\n");
        }
    }
}

TEST(ManualPages, DescribeEveryCommandAndOptionOfTheHelp) {
    const std::string help = RunShell("tesvar-convert --help", fs::temp_directory_path()).out;
    std::vector<std::string> names;
    const std::regex command(R"(\n +[0-9]+ +([a-z0-9-]+) )"),
        option(R"((?:^|[\s\[,])(--?[a-z][a-z-]*))");
    for (const std::regex& pattern : {command, option}) {
        for (std::sregex_iterator it(help.begin(), help.end(), pattern), end; it != end; ++it) {
            names.push_back((*it)[1]);
        }
    }
    ASSERT_GT(names.size(), 8U) << help;
    for (const char* page : {"tesvar-convert.1.scd", "tesvar-convert.1.ru.scd"}) {
        const std::string text = Source(fs::path("packaging/man") / page);
        ASSERT_FALSE(text.empty()) << page;
        for (const std::string& name : names) {
            EXPECT_NE(text.find("*" + name + "*"), std::string::npos) << page << ": " << name;
        }
    }
}

} // namespace
