#include "convert/Repair.h"

#include "convert/Charsets.h"
#include "convert/LetterClasses.h"
#include "convert/LetterModel.h"

#include <algorithm>

namespace convert {
namespace {

// In quarter bits: what a line must gain to be repaired at all, and what one of its words at
// least must gain; a word the chain makes no more than Tolerance less likely is repaired with
// the rest of its line.
constexpr std::uint32_t LineGain = 40;
constexpr std::uint32_t StrongWordGain = 40;
constexpr std::uint32_t Tolerance = 8;
// What a line pays for passing from garbled words to clean ones or back: garbling takes whole
// runs of text, so a word among garbled ones is taken as garbled too unless it is much likelier
// as it is.
constexpr std::uint32_t Switch = 32;

// What a chain must gain beyond LineGain: a single wrong decoding between the common encodings
// nothing, the others more, two decodings most.
std::uint32_t ChainPrior(const GarbleChain& chain) {
    if (chain.twice) {
        return 40;
    }
    const auto common = [](Charset charset) {
        return charset == Charset::Utf8 || charset == Charset::Cp1251 ||
               charset == Charset::Koi8R || charset == Charset::Cp866 || charset == Charset::Cp1252;
    };
    return common(chain.first.encoded) && common(chain.first.readAs) ? 0 : 20;
}
// Words seen are remembered up to this many, then forgotten all at once.
constexpr std::size_t RememberedWords = 1 << 17;

bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '\f' ||
           byte == '\v';
}

bool IsAscii(std::string_view word) {
    return std::all_of(word.begin(), word.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// A "?" between characters beyond ASCII, or a word of three or more "?" alone: letters that a
// code page on the way could not hold.
bool LostLetters(std::string_view word) {
    if (word.size() >= 3 && word.find_first_not_of('?') == std::string_view::npos) {
        return true;
    }
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (word[at] != '?') {
            continue;
        }
        const bool wideBefore = at > 0 && static_cast<unsigned char>(word[at - 1]) >= 0x80;
        const bool wideAfter =
            at + 1 < word.size() && static_cast<unsigned char>(word[at + 1]) >= 0x80;
        if (wideBefore && wideAfter) {
            return true;
        }
    }
    return false;
}

// Whether a word can show a chain by itself: two characters beyond ASCII at least, one of them a
// letter. A lone one (a "½", an "é" in a list, a letter in a table) or signs alone (the box
// drawing of a tree) are as likely rare writing as garbling, and the letter model, learned from
// Russian text, has seen too few of them to tell.
bool Telling(std::string_view word) {
    int wide = 0;
    bool letter = false;
    for (std::size_t at = 0; at < word.size() && (wide < 2 || !letter);) {
        const Utf8Step step = DecodeUtf8(word, at);
        if (step.length == 0) {
            return false;
        }
        at += step.length;
        if (step.character >= 0x80) {
            wide += 1;
            letter |= letters::Classify(step.character).script != letters::Script::None;
        }
    }
    return wide >= 2 && letter;
}

// Whether a line's words show `chain`: enough gain beyond its prior, one word much likelier, and
// most of the words it could have made likelier.
bool Shows(const GarbleChain& chain, std::int64_t gain, std::uint32_t strongest,
           std::uint32_t undone, std::uint32_t improved) {
    return gain >= LineGain + ChainPrior(chain) && strongest >= StrongWordGain &&
           3 * improved >= 2 * undone;
}

template <typename EachWord> void ForEachWord(std::string_view line, EachWord each) {
    for (std::size_t at = 0; at < line.size();) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        each(at, line.substr(at, end - at));
        at = end;
    }
}

} // namespace

bool Repairer::RepairLineLikeTheLast(std::string_view line, std::string& result) {
    const GarbleChain& chain = GarbleChains()[*lastChain_];
    std::int64_t gain = 0;
    std::uint32_t strongest = 0, undone = 0, improved = 0;
    readings_.clear();
    ForEachWord(line, [&](std::size_t at, std::string_view word) {
        if (IsAscii(word)) {
            return;
        }
        const bool lost = LostLetters(word);
        if (undoneWords_.size() <= readings_.size()) {
            undoneWords_.emplace_back();
        }
        std::string& original = undoneWords_[readings_.size()];
        if (!UndoChain(chain, word, original, between_)) {
            readings_.push_back({at, word.size(), 0, Unreadable, lost, false});
            return;
        }
        const std::uint32_t before = LetterCost(word), after = LetterCost(original);
        readings_.push_back({at, word.size(), before, after, lost, false});
        if (!lost) {
            undone += 1;
            improved += after < before;
            gain += std::int64_t{before} - after;
            if (after < before && Telling(word)) {
                strongest = std::max(strongest, before - after);
            }
        }
    });
    if (!Shows(chain, gain, strongest, undone, improved)) {
        return false;
    }
    if (noteChains_) {
        notes_.push_back({Note::Kind::Chain, line_, DescribeChain(chain)});
    }
    WriteLine(line, result);
    return true;
}

void Repairer::WriteLine(std::string_view line, std::string& result) {
    ChooseUndone();
    std::size_t copied = 0;
    for (std::size_t k = 0; k < readings_.size(); ++k) {
        const Reading& reading = readings_[k];
        if (!reading.undo) {
            if (reading.lost) {
                notes_.push_back({Note::Kind::Lost, line_,
                                  std::string(line.substr(reading.at, reading.length))});
            }
            continue;
        }
        result.append(line.substr(copied, reading.at - copied));
        result += undoneWords_[k];
        copied = reading.at + reading.length;
    }
    result.append(line.substr(copied));
}

void Repairer::ChooseUndone() {
    // The cheapest reading of the line as runs of clean and garbled words: the cost so far of
    // ending in each, and for each word which of the two the run before it was in.
    std::int64_t clean = 0, garbled = 0;
    cameFrom_.assign(readings_.size(), 0);
    for (std::size_t k = 0; k < readings_.size(); ++k) {
        const Reading& reading = readings_[k];
        if (reading.undone == Unreadable) {
            cameFrom_[k] = 0b10; // the chain cannot have made it: the runs pass it by
            continue;
        }
        const bool cleanFromGarbled = garbled + Switch < clean;
        const bool garbledFromClean = clean + Switch < garbled;
        const std::int64_t nextClean = (cleanFromGarbled ? garbled + Switch : clean) + reading.asIs;
        garbled = (garbledFromClean ? clean + Switch : garbled) + reading.undone;
        clean = nextClean;
        cameFrom_[k] =
            static_cast<std::uint8_t>((cleanFromGarbled ? 1 : 0) | (garbledFromClean ? 0 : 2));
    }
    bool inGarbled = garbled <= clean;
    for (std::size_t k = readings_.size(); k-- > 0;) {
        readings_[k].undo = inGarbled && readings_[k].undone != Unreadable;
        inGarbled = (cameFrom_[k] >> (inGarbled ? 1 : 0) & 1) != 0;
    }
}

const Repairer::Verdict& Repairer::Judge(std::string_view word) {
    if (const auto found = verdicts_.find(word); found != verdicts_.end()) {
        return found->second;
    }
    Verdict verdict{LetterCost(word), Telling(word), {}, {}};
    const std::span<const GarbleChain> chains = GarbleChains();
    // The undoing of each last wrong decoding, shared by the chains that end with it.
    std::vector<std::string> undone(chains.size());
    std::vector<bool> undid(chains.size(), false);
    std::vector<std::uint32_t> undoneCost(chains.size(), Unreadable);
    std::string original;
    // A double chain that makes a word much less likely than its second decoding undone alone
    // turns a good repair into a worse one: that is not what happened.
    const auto consider = [&](std::size_t chain, std::string text, std::uint64_t halfway) {
        verdict.undone.push_back(static_cast<std::uint16_t>(chain));
        const std::uint32_t cost = LetterCost(text);
        if (cost <= verdict.cost + 2 * Switch && cost <= halfway + Switch) {
            verdict.likely.push_back({static_cast<std::uint16_t>(chain), cost, std::move(text)});
        }
        return cost;
    };
    for (std::size_t k = 0; k < chains.size() && !chains[k].twice; ++k) {
        undid[k] = UndoWrongDecoding(chains[k].first, word, undone[k]);
        if (undid[k]) {
            undoneCost[k] = consider(k, undone[k], Unreadable);
        }
    }
    for (std::size_t k = 0; k < chains.size(); ++k) {
        if (!chains[k].twice) {
            continue;
        }
        // The single chain of the second decoding has the same index as in the list of singles.
        const auto last = static_cast<std::size_t>(
            std::find_if(chains.begin(), chains.end(),
                         [&](const GarbleChain& single) {
                             return !single.twice &&
                                    single.first.encoded == chains[k].second.encoded &&
                                    single.first.readAs == chains[k].second.readAs;
                         }) -
            chains.begin());
        if (undid[last] && UndoWrongDecoding(chains[k].first, undone[last], original)) {
            consider(k, original, undoneCost[last]);
        }
    }
    return verdicts_.emplace(std::string(word), std::move(verdict)).first->second;
}

void Repairer::RepairLine(std::string_view line, std::string& result) {
    ++line_;
    // A paragraph ends the run of lines garbled alike.
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        lastChain_.reset();
    }
    if (lastChain_ && RepairLineLikeTheLast(line, result)) {
        return;
    }
    struct Word {
        std::size_t at;
        std::size_t length;
        const Verdict* verdict;
    };
    // Forgotten between lines only: the line's words point into the remembered verdicts.
    if (verdicts_.size() >= RememberedWords) {
        verdicts_.clear();
    }
    std::vector<Word> words;
    const std::span<const GarbleChain> chains = GarbleChains();
    tallies_.resize(chains.size());
    const auto touch = [&](std::uint16_t chain) -> Tally& {
        Tally& tally = tallies_[chain];
        if (tally.undone == 0 && tally.gain == 0 && tally.improved == 0) {
            touched_.push_back(chain);
        }
        return tally;
    };
    ForEachWord(line, [&](std::size_t at, std::string_view word) {
        if (!IsAscii(word)) {
            const Verdict& verdict = Judge(word);
            words.push_back({at, word.size(), &verdict});
            // A word with lost letters does not choose the chain: any chain makes it likelier
            // than its garble, but it is repaired only by the one its line shows.
            if (LostLetters(word)) {
                return;
            }
            // Garbling spares no word: most words a chain could have made, it must make likelier.
            for (const std::uint16_t chain : verdict.undone) {
                touch(chain).undone += 1;
            }
            for (const Candidate& candidate : verdict.likely) {
                if (candidate.cost > verdict.cost + Tolerance) {
                    continue;
                }
                const std::int64_t gain = std::int64_t{verdict.cost} - candidate.cost;
                Tally& tally = touch(candidate.chain);
                tally.improved += gain > 0;
                tally.gain += gain;
                if (gain > 0 && verdict.telling) {
                    tally.strongest = std::max(tally.strongest, static_cast<std::uint32_t>(gain));
                }
            }
        } else if (LostLetters(word)) {
            notes_.push_back({Note::Kind::Lost, line_, std::string(word)});
        }
    });
    // The first chain of the greatest gain beyond its prior: the list puts the likelier first.
    std::size_t chain = 0;
    std::int64_t margin = -1;
    std::sort(touched_.begin(), touched_.end());
    for (const std::uint16_t k : touched_) {
        const Tally& tally = tallies_[k];
        const std::int64_t beyond = tally.gain - LineGain - ChainPrior(chains[k]);
        if (beyond > margin &&
            Shows(chains[k], tally.gain, tally.strongest, tally.undone, tally.improved)) {
            chain = k;
            margin = beyond;
        }
        tallies_[k] = {};
    }
    touched_.clear();
    const bool repair = margin >= 0;
    if (repair) {
        lastChain_ = static_cast<std::uint16_t>(chain);
    }
    if (repair && noteChains_) {
        notes_.push_back({Note::Kind::Chain, line_, DescribeChain(chains[chain])});
    }
    readings_.clear();
    for (const Word& word : words) {
        const Candidate* replacement = nullptr;
        if (repair) {
            for (const Candidate& candidate : word.verdict->likely) {
                if (candidate.chain == chain) {
                    replacement = &candidate;
                }
            }
        }
        if (replacement != nullptr) {
            if (undoneWords_.size() <= readings_.size()) {
                undoneWords_.resize(readings_.size() + 1);
            }
            undoneWords_[readings_.size()] = replacement->text;
        }
        readings_.push_back({word.at, word.length, word.verdict->cost,
                             replacement ? replacement->cost : Unreadable,
                             LostLetters(line.substr(word.at, word.length)), false});
    }
    WriteLine(line, result);
}

void Repairer::Repair(std::string_view text, std::string& result) {
    result.reserve(result.size() + text.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        RepairLine(text.substr(0, end), result);
        text.remove_prefix(end);
    }
}

std::size_t Repairer::KeptBack(std::string_view piece) {
    const std::size_t lastBreak = piece.rfind('\n');
    return lastBreak == std::string_view::npos ? 0 : piece.size() - lastBreak - 1;
}

std::vector<Repairer::Note> Repairer::TakeNotes() {
    return std::exchange(notes_, {});
}

std::string Repaired(std::string_view text) {
    Repairer repairer;
    std::string result;
    repairer.Repair(text, result);
    return result;
}

} // namespace convert
