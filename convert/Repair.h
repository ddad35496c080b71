#pragma once

#include "convert/GarbleChains.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Repair of garbled Cyrillic in UTF-8 text. Each line's words (the text between ASCII blanks)
// are tried against every garble chain; the chain that makes the line most like Russian or
// Ukrainian writing by the letter model, if it gains enough, is undone in each word it makes
// likelier. ASCII never changes under a chain, so neither do the blanks and the words it cannot
// improve: clean text comes out byte for byte.
namespace convert {

class Repairer {
  public:
    // What was found on a line, for the user.
    struct Note {
        enum class Kind { Chain, Lost };
        Kind kind;
        std::size_t line; // from 1, counted over everything repaired so far
        std::string text; // the chain, or the word whose bytes are lost
    };

    // Notes the chain of each repaired line only when asked to.
    explicit Repairer(bool noteChains = true) : noteChains_(noteChains) {}

    // Appends the repair of `text` to `result`. A line cut by the end of `text` is taken as
    // ending there.
    void Repair(std::string_view text, std::string& result);

    // How many bytes at the end of a piece to repair with the next one: its last, unfinished line,
    // unless that is the whole piece.
    static std::size_t KeptBack(std::string_view piece);

    // The notes since the last call.
    std::vector<Note> TakeNotes();

  private:
    struct Candidate {
        std::uint16_t chain;
        std::uint32_t cost;
        std::string text;
    };
    struct Verdict {
        std::uint32_t cost;                // as it is
        bool telling;                      // can show a chain by itself
        std::vector<Candidate> likely;     // the undoings that a line's run of garbled words
                                           // could still take in
        std::vector<std::uint16_t> undone; // the chains that could have made it
    };
    // A word of a line as it is and with the line's chain undone, and whether to undo it.
    struct Reading {
        std::size_t at;
        std::size_t length;
        std::uint32_t asIs;
        std::uint32_t undone; // Unreadable when the chain cannot have made the word
        bool lost;
        bool undo;
    };

    const Verdict& Judge(std::string_view word);
    // Writes the line with the words undone that its runs of garbled words take in, from
    // `readings_` and `undoneWords_`.
    void WriteLine(std::string_view line, std::string& result);
    void ChooseUndone();
    void RepairLine(std::string_view line, std::string& result);
    bool RepairLineLikeTheLast(std::string_view line, std::string& result);

    // Looked up by the words of the text, without a copy.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const {
            return std::hash<std::string_view>{}(word);
        }
    };
    std::unordered_map<std::string, Verdict, WordHash, std::equal_to<>> verdicts_;
    // Per chain, over the words of a line; `touched` names the chains to clear after it.
    struct Tally {
        std::int64_t gain = 0;
        std::uint32_t strongest = 0;
        std::uint32_t undone = 0;
        std::uint32_t improved = 0;
    };
    std::vector<Tally> tallies_;
    std::vector<std::uint16_t> touched_;
    // The chain the last repaired line of the paragraph showed: tried alone first on the next
    // line, as garbled text comes in long runs garbled alike.
    std::optional<std::uint16_t> lastChain_;
    bool noteChains_;
    // Kept from line to line so that a line allocates nothing.
    std::string repairedLine_;
    std::string original_;
    std::string between_;
    std::vector<std::string_view> lostWords_;
    std::vector<Reading> readings_;
    std::vector<std::uint8_t> cameFrom_;
    std::vector<std::string> undoneWords_;
    std::vector<Note> notes_;
    std::size_t line_ = 0;
};

// The repair of a whole text, its notes dropped.
std::string Repaired(std::string_view text);

} // namespace convert
