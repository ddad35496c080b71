// Counts the letter-class trigrams of the UTF-8 texts named on the command line and writes their
// costs, in quarter bits, as the initialiser that convert/LetterModel.cpp includes.
#include "convert/Charsets.h"
#include "convert/LetterClasses.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

using convert::letters::ClassCount;
using convert::letters::Separator;

// Running counts of single classes, pairs and triples over all the texts. The tables are flat,
// with the triple a, b, c at (a * 42 + b) * 42 + c, the same order in which LetterModel.cpp reads
// the costs. Doubles let main divide them without casts.
struct Counts {
    std::vector<double> one = std::vector<double>(ClassCount);
    std::vector<double> two = std::vector<double>(ClassCount * ClassCount);
    std::vector<double> three = std::vector<double>(ClassCount * ClassCount * ClassCount);
    double total = 0;

    // Each text starts as if after two separators, as LetterCost starts a word: "а б" counts the
    // triples (0, 0, 1), (0, 1, 0) and (1, 0, 2).
    void Add(const std::string& text) {
        unsigned before = Separator, last = Separator;
        // Starting as if after a blank drops the blanks that open a text.
        bool lastBlank = true;
        for (std::size_t at = 0; at < text.size();) {
            const convert::Utf8Step step = convert::DecodeUtf8(text, at);
            if (step.length == 0) {
                // A byte that does not decode is skipped alone and leaves the context as it was,
                // so the characters around it count as neighbours.
                ++at;
                continue;
            }
            at += step.length;
            // A run of blanks counts as one, as the words of the repair are taken between them.
            const bool blank = step.character == ' ' || step.character == '\n' ||
                               step.character == '\t' || step.character == '\r';
            if (blank && lastBlank) {
                continue;
            }
            lastBlank = blank;
            const unsigned kind = convert::letters::Classify(step.character).kind;
            one[kind] += 1;
            two[last * ClassCount + kind] += 1;
            three[(before * ClassCount + last) * ClassCount + kind] += 1;
            total += 1;
            before = last;
            last = kind;
        }
    }
};

} // namespace

// A file that cannot be opened yields an empty text and adds nothing to the counts.
int main(int argc, char** argv) {
    Counts counts;
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        counts.Add(text.str());
    }
    // Interpolated trigram, bigram and smoothed unigram estimates.
    for (unsigned a = 0; a < ClassCount; ++a) {
        // One output row holds the costs of every c after a pair a, b; this nesting must match the
        // index order of the table.
        for (unsigned b = 0; b < ClassCount; ++b) {
            std::cout << "    ";
            for (unsigned c = 0; c < ClassCount; ++c) {
                const double ab = counts.two[a * ClassCount + b];
                const double abc = counts.three[(a * ClassCount + b) * ClassCount + c];
                const double bc = counts.two[b * ClassCount + c];
                // A context never seen contributes 0 instead of dividing by zero. The added 0.5
                // keeps p above zero, so the logarithm stays finite: with no text at all p is 0.05
                // / 21, and every cost is 35.
                const double p = 0.6 * (ab > 0 ? abc / ab : 0) +
                                 0.3 * (counts.one[b] > 0 ? bc / counts.one[b] : 0) +
                                 0.1 * (counts.one[c] + 0.5) / (counts.total + 0.5 * ClassCount);
                // Four steps to a bit: p = 1/8 costs 12. The clamp below keeps the value within
                // the table's std::uint8_t entries.
                const long cost = std::lround(-std::log2(p) * 4);
                std::cout << std::clamp(cost, 0L, 255L) << ',';
            }
            std::cout << '\n';
        }
    }
}
