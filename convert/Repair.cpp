#include "convert/Repair.h"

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

} // namespace

const Repairer::Verdict& Repairer::Judge(std::string_view word) {
    if (const auto found = verdicts_.find(std::string(word)); found != verdicts_.end()) {
        return found->second;
    }
    if (verdicts_.size() >= RememberedWords) {
        verdicts_.clear();
    }
    Verdict verdict{LetterCost(word), {}, {}};
    const std::span<const GarbleChain> chains = GarbleChains();
    // The undoing of each last wrong decoding, shared by the chains that end with it.
    std::vector<std::string> undone(chains.size());
    std::vector<bool> undid(chains.size(), false);
    std::string original;
    const auto consider = [&](std::size_t chain, std::string text) {
        verdict.undone.set(chain);
        const std::uint32_t cost = LetterCost(text);
        if (cost <= verdict.cost + Tolerance) {
            verdict.better.push_back({static_cast<std::uint16_t>(chain), cost, std::move(text)});
        }
    };
    for (std::size_t k = 0; k < chains.size() && !chains[k].twice; ++k) {
        undid[k] = UndoWrongDecoding(chains[k].first, word, undone[k]);
        if (undid[k]) {
            consider(k, undone[k]);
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
            consider(k, original);
        }
    }
    return verdicts_.emplace(std::string(word), std::move(verdict)).first->second;
}

void Repairer::RepairLine(std::string_view line, std::string& result) {
    ++line_;
    struct Word {
        std::size_t at;
        std::size_t length;
        const Verdict* verdict;
    };
    std::vector<Word> words;
    const std::span<const GarbleChain> chains = GarbleChains();
    std::vector<std::int64_t> gains(chains.size(), 0);
    std::vector<std::uint32_t> strongest(chains.size(), 0);
    // Garbling spares no word: most words a chain could have made, it must make likelier.
    std::vector<std::uint32_t> undone(chains.size(), 0);
    std::vector<std::uint32_t> improved(chains.size(), 0);
    for (std::size_t at = 0; at < line.size();) {
        if (IsBlank(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !IsBlank(line[end])) {
            ++end;
        }
        const std::string_view word = line.substr(at, end - at);
        if (LostLetters(word)) {
            notes_.push_back({Note::Kind::Lost, line_, std::string(word)});
        } else if (!IsAscii(word)) {
            const Verdict& verdict = Judge(word);
            for (std::size_t k = 0; k < chains.size(); ++k) {
                undone[k] += verdict.undone[k];
            }
            for (const Candidate& candidate : verdict.better) {
                const std::int64_t gain = std::int64_t{verdict.cost} - candidate.cost;
                improved[candidate.chain] += gain > 0;
                gains[candidate.chain] += gain;
                strongest[candidate.chain] =
                    std::max(strongest[candidate.chain],
                             static_cast<std::uint32_t>(std::max<std::int64_t>(gain, 0)));
            }
            words.push_back({at, end - at, &verdict});
        }
        at = end;
    }
    // The first chain of the greatest gain beyond its prior: the list puts the likelier first.
    std::size_t chain = 0;
    std::int64_t margin = -1;
    for (std::size_t k = 0; k < chains.size(); ++k) {
        const std::int64_t beyond = gains[k] - LineGain - ChainPrior(chains[k]);
        if (beyond > margin && strongest[k] >= StrongWordGain && 3 * improved[k] >= 2 * undone[k]) {
            chain = k;
            margin = beyond;
        }
    }
    const bool repair = margin >= 0;
    if (repair) {
        notes_.push_back({Note::Kind::Chain, line_, DescribeChain(chains[chain])});
    }
    std::size_t copied = 0;
    for (const Word& word : words) {
        const Candidate* replacement = nullptr;
        if (repair) {
            for (const Candidate& candidate : word.verdict->better) {
                if (candidate.chain == chain) {
                    replacement = &candidate;
                }
            }
        }
        if (replacement == nullptr) {
            continue;
        }
        result.append(line.substr(copied, word.at - copied));
        result += replacement->text;
        copied = word.at + word.length;
    }
    result.append(line.substr(copied));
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
