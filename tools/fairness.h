#pragma once
// Plays whole plays through the game's own play engine and tallies what
// chance should make uniform: the numbers drawn, the WILD ball's rate, the hits
// of a marked set, and what the flutes won. The fairness test and the
// `fairness` command share it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/playengine.h"
#include "core/random.h"
#include "core/services.h"
#include "testdoubles.h"

namespace vostrel::fairness {

// A broken source for showing that the checks can fail: u squared crowds the
// draw towards the front of the pool.
class SquaredRandom final : public RandomSource {
public:
    explicit SquaredRandom(RandomSource& inner) : inner_(inner) {}
    double next() override {
        const double u = inner_.next();
        return u * u;
    }
    void reseed() override { inner_.reseed(); }

private:
    RandomSource& inner_;
};

// Every pre-draw attempt starts with one reseed, so counting them counts attempts.
class ReseedCounter final : public RandomSource {
public:
    explicit ReseedCounter(RandomSource& inner) : inner_(inner) {}
    double next() override { return inner_.next(); }
    void reseed() override {
        ++reseeds;
        inner_.reseed();
    }
    std::int64_t reseeds = 0;

private:
    RandomSource& inner_;
};

// ---- flutes by the table's rules -----------------------------------------------

struct FluteResult {
    std::int32_t prize = 0;
    bool extraPhase = false;       // settled after the three extra balls
    std::int32_t byExtraHits = 0;  // what the extra balls' own hits added to the prize
};

// The rest of a play already accepted and drawn, as the table plays it, with
// what every flute came to. A flute offered extra balls was worth, when its
// main draw ended, what its count then would have paid.
inline std::array<FluteResult, kFlutes + 1> playDrawnPlay(PlayEngine& e, PlayerRecord& record) {
    PlayView bare;
    e.runMainDraw(bare);
    const bool offer = e.settleMainDraw(record) == PlayEngine::MainDrawEnd::ExtraBallsOffered;
    std::array<std::int32_t, kFlutes + 1> atMainCount{};
    for (int f = 1; f <= kFlutes; ++f)
        if (e.fluteExtra(f)) atMainCount[f] = prizeFor(e.spots(), e.fluteHits(f), e.fluteWild(f), e.betPerFlute());
    if (offer) e.runExtraPhase(bare, record);
    std::array<FluteResult, kFlutes + 1> results{};
    for (int f = 1; f <= kFlutes; ++f) {
        FluteResult& r = results[static_cast<std::size_t>(f)];
        r.prize = e.fluteWon(f);
        r.extraPhase = e.fluteExtra(f);
        if (r.extraPhase) r.byExtraHits = r.prize - atMainCount[static_cast<std::size_t>(f)];
    }
    return results;
}

// A PLAY 1 at a bet of 1 whose flute's 20 main balls hold `mainHits` spots,
// and the WILD if `mainWild`, and whose three extra balls hold `extraHits`
// more spots, and the WILD if `extraWild`: laid out as balls, fed to the
// engine through its random source, and played.
inline FluteResult settleFlute(int spots, int mainHits, bool mainWild, int extraHits, bool extraWild) {
    PlayEngine e;
    for (int n = 1; n <= spots; ++n) e.markOrUnmark(n, 1);
    e.setBet(1);
    std::vector<int> flute;
    int nextSpot = 1, nextMiss = 80;
    auto layOut = [&](std::size_t count, int hits, bool wild) {
        const std::size_t end = flute.size() + count;
        for (int i = 0; i < hits; ++i) flute.push_back(nextSpot++);
        if (wild) flute.push_back(kWildBall);
        while (flute.size() < end) flute.push_back(nextMiss--);
    };
    layOut(kMainBalls, mainHits, mainWild);
    layOut(kExtraBalls, extraHits, extraWild);
    ScriptedRandom scripted(scriptDraw({flute}, e.wildRejects()));
    PlayerRecord record;
    record.bank = 1;
    e.accept(1, record);
    e.draw(scripted);
    return playDrawnPlay(e, record)[1];
}

// ---- tallies ----------------------------------------------------------------------

struct Money {  // at a bet of 1, over the flutes played
    std::int64_t flutes = 0;
    std::int64_t won = 0;
    std::int64_t wonSquared = 0;  // for the standard error
    std::int64_t paying = 0;
    std::int64_t wonInExtraPhase = 0;
    std::int64_t wonByExtraHits = 0;
    // The flutes a play leaves out cost nothing and pay nothing: both stay 0.
    std::int64_t wonUnplayed = 0;     // coins won by flutes not played
    std::int64_t playsMissettled = 0; // plays whose credit moved by other than the played flutes' prizes less their stake
};

struct Tally {
    std::int64_t flutes = 0;
    std::int64_t attempts = 0;     // pre-draw attempts, kept or not
    std::int64_t wildFlutes = 0;   // kept flutes holding the WILD among their 23
    std::int64_t rejectsLeft = 0;  // the WILD counter at the end of each run, summed
    std::array<std::int64_t, 81> numbers{};  // [1..80]: drawn among the 23 of a kept flute
    // [spots][hits]: marked numbers among the 20 main balls, flutes without the WILD there
    std::array<std::array<std::int64_t, kMaxSpots + 1>, kMaxSpots + 1> hits{};
    std::array<Money, kMaxSpots + 1> money{};  // [spots]

    void add(const Tally& o) {
        flutes += o.flutes;
        attempts += o.attempts;
        wildFlutes += o.wildFlutes;
        rejectsLeft += o.rejectsLeft;
        for (std::size_t n = 0; n < numbers.size(); ++n) numbers[n] += o.numbers[n];
        for (std::size_t s = 0; s < hits.size(); ++s)
            for (std::size_t h = 0; h < hits[s].size(); ++h) hits[s][h] += o.hits[s][h];
        for (std::size_t s = 0; s < money.size(); ++s) {
            Money& m = money[s];
            const Money& x = o.money[s];
            m.flutes += x.flutes;
            m.won += x.won;
            m.wonSquared += x.wonSquared;
            m.paying += x.paying;
            m.wonInExtraPhase += x.wonInExtraPhase;
            m.wonByExtraHits += x.wonByExtraHits;
            m.wonUnplayed += x.wonUnplayed;
            m.playsMissettled += x.playsMissettled;
        }
    }
};

// `plays` plays of `flutesPlayed` flutes (PLAY 1, 3, 5 or 10) with `spots`
// marked numbers at a bet of 1, each play preceded by AUTO SELECT, as a player
// who always presses AUTO SELECT and the same PLAY would: whole plays, as the
// table plays them. Every play draws all ten flutes, played or not, and the
// draw's tallies count them all; the money counts the played flutes. The WILD
// counter starts at 0, as when the game starts.
inline void playPlays(int spots, int flutesPlayed, std::int64_t plays, RandomSource& random, Tally& t) {
    ReseedCounter source(random);
    PlayEngine e;
    for (int n = 1; n <= spots; ++n) e.markOrUnmark(n, 1);  // AUTO SELECT keeps the count
    e.setBet(1);
    PlayerRecord record;
    Money& money = t.money[static_cast<std::size_t>(spots)];
    for (std::int64_t p = 0; p < plays; ++p) {
        e.autoSelect(source);
        std::array<bool, kWildBall + 1> marked{};
        for (int i = 1; i <= spots; ++i) marked[static_cast<std::size_t>(e.spotNumbers(i))] = true;
        record = PlayerRecord{};
        // The stake of PLAY 10 whatever is played, and no more: winnings never
        // pile up, and a stake taken for flutes left out shows in the credit
        // rather than as a refusal.
        record.bank = kFlutes;
        e.accept(flutesPlayed, record);
        const std::int64_t before = source.reseeds;
        e.draw(source);
        t.attempts += source.reseeds - before;
        // What chance brought, read before the play: a WILD that falls is written 0.
        for (int f = 1; f <= kFlutes; ++f) {
            int mainHits = 0;
            bool mainWild = false, extraWild = false;
            for (int i = 1; i <= kDrawnPerFlute; ++i) {
                const int n = e.drawn(f, i);
                const bool main = i <= kMainBalls;
                if (n == kWildBall) {
                    (main ? mainWild : extraWild) = true;
                    continue;
                }
                ++t.numbers[static_cast<std::size_t>(n)];
                if (main && marked[static_cast<std::size_t>(n)]) ++mainHits;
            }
            ++t.flutes;
            if (mainWild || extraWild) ++t.wildFlutes;
            if (!mainWild) ++t.hits[static_cast<std::size_t>(spots)][static_cast<std::size_t>(mainHits)];
        }
        const auto results = playDrawnPlay(e, record);
        std::int64_t playWon = 0;
        for (int f = 1; f <= kFlutes; ++f) {
            const FluteResult& r = results[static_cast<std::size_t>(f)];
            if (f > flutesPlayed) {
                money.wonUnplayed += r.prize;
                continue;
            }
            ++money.flutes;
            playWon += r.prize;
            money.wonSquared += std::int64_t{r.prize} * r.prize;
            money.paying += r.prize > 0;
            if (r.extraPhase) {
                money.wonInExtraPhase += r.prize;
                money.wonByExtraHits += r.byExtraHits;
            }
        }
        money.won += playWon;
        if (record.bank != kFlutes - flutesPlayed + playWon) ++money.playsMissettled;
    }
    t.rejectsLeft += e.wildRejects();
}

// ---- statistics ---------------------------------------------------------------------

// The return to player as measured, with its standard error estimated from the
// sample: the spread of single flutes' prizes over the square root of their
// number. That takes the flutes as independent. The flutes of one play share
// the player's spots, but each has its own draw, and every set of spots has
// the same chances, so a flute's prize tells nothing of its neighbours'. Only
// the WILD throttle ties flutes together, and it keeps the WILD more regular
// than chance: the true spread is if anything narrower, and the error errs on
// the wide side (the spread of whole plays' prizes comes out 1 to 3 per cent
// narrower at 3 to 5 spots, the same above).
struct MeasuredReturn {
    double rtp = 0;    // prize per coin staked
    double error = 0;  // one standard error of it
};

inline MeasuredReturn measuredReturn(const Money& m) {
    const double n = double(m.flutes), mean = double(m.won) / n;
    const double sd = std::sqrt(std::max(0.0, double(m.wonSquared) / n - mean * mean));
    return {mean, sd / std::sqrt(n)};
}

// A measured return further than this many standard errors from the exact one
// fails; a normal error goes that far about once in 1.7 million.
inline constexpr double kReturnErrors = 5;

inline bool returnWithinErrors(const MeasuredReturn& m, double exact) {
    return std::fabs(m.rtp - exact) <= kReturnErrors * m.error;
}

// A correct draw fails a check with at most this probability; fixed seeds make
// every run the same anyway.
inline constexpr double kSignificance = 1e-9;

// Regularised upper incomplete gamma Q(a, x): series below a + 1, continued fraction above.
inline double upperGamma(double a, double x) {
    if (x <= 0) return 1.0;
    const double logPrefix = -x + a * std::log(x) - std::lgamma(a);
    if (x < a + 1) {
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < 10000 && std::fabs(term) > std::fabs(sum) * 1e-17; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return std::max(0.0, 1.0 - sum * std::exp(logPrefix));
    }
    constexpr double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-16) break;
    }
    return std::exp(logPrefix) * h;
}

struct ChiSquare {
    double statistic = 0;
    int dof = 0;
    double p = 1;  // chance of a statistic at least this large from a fair draw
};

inline double chiSquareTail(double statistic, int dof) { return upperGamma(dof / 2.0, statistic / 2.0); }

// Pearson's statistic; neighbouring cells at either end are pooled until every
// expected count is at least 5.
inline ChiSquare chiSquare(const std::vector<double>& observed, const std::vector<double>& expected) {
    std::vector<double> o, e;
    double po = 0, pe = 0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
        po += observed[i];
        pe += expected[i];
        if (pe >= 5) {
            o.push_back(po);
            e.push_back(pe);
            po = pe = 0;
        }
    }
    if (!e.empty()) {  // a short tail joins the last full cell
        o.back() += po;
        e.back() += pe;
    }
    ChiSquare r;
    for (std::size_t i = 0; i < o.size(); ++i) r.statistic += (o[i] - e[i]) * (o[i] - e[i]) / e[i];
    r.dof = static_cast<int>(o.size()) - 1;
    r.p = r.dof > 0 ? chiSquareTail(r.statistic, r.dof) : 1.0;
    return r;
}

inline double logChoose(int n, int k) {
    if (k < 0 || k > n) return -INFINITY;
    return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

// P(h of `marked` numbers among `drawnCount` drawn from `total`).
inline double hypergeometric(int total, int drawnCount, int marked, int h) {
    return std::exp(logChoose(marked, h) + logChoose(total - marked, drawnCount - h) -
                    logChoose(total, drawnCount));
}

// Numbers 1..80 over the kept flutes. A flute holds 23 distinct numbers (22 and
// the WILD), so its counts vary less than 23 independent draws would, by
// (80 - m) / 79; the statistic is divided by that factor, after which it is
// chi-square with 79 degrees of freedom for a uniform draw.
inline ChiSquare numbersUniform(const Tally& t) {
    double total = 0;
    for (int n = 1; n <= 80; ++n) total += static_cast<double>(t.numbers[static_cast<std::size_t>(n)]);
    const double expected = total / 80;
    ChiSquare r;
    for (int n = 1; n <= 80; ++n) {
        const double d = static_cast<double>(t.numbers[static_cast<std::size_t>(n)]) - expected;
        r.statistic += d * d / expected;
    }
    const double full = static_cast<double>(t.flutes - t.wildFlutes), withWild = static_cast<double>(t.wildFlutes);
    const double factor = (full * 23 * 57 + withWild * 22 * 58) / 79 / total;
    r.statistic /= factor;
    r.dof = 79;
    r.p = chiSquareTail(r.statistic, r.dof);
    return r;
}

// An attempt holds the WILD with probability 23/81; only every 8th such attempt
// is kept, the others are drawn again.
struct WildCheck {
    std::int64_t attempts = 0, wildAttempts = 0, kept = 0, discarded = 0;
    double z = 0, p = 1;  // WILD attempts against 23/81 of all attempts
    bool counterExact = false;  // discarded == 7 * kept + what the counters still hold
};

inline WildCheck wildCheck(const Tally& t) {
    WildCheck w;
    w.attempts = t.attempts;
    w.kept = t.wildFlutes;
    w.discarded = t.attempts - t.flutes;  // every attempt drawn again held the WILD
    w.wildAttempts = w.kept + w.discarded;
    // Attempts are independent; stopping after a number of flutes keeps
    // E[wildAttempts - p * attempts] = 0 (Wald), so z is standard normal.
    const double p = 23.0 / 81.0, n = static_cast<double>(w.attempts);
    w.z = (static_cast<double>(w.wildAttempts) - p * n) / std::sqrt(p * (1 - p) * n);
    w.p = std::erfc(std::fabs(w.z) / std::sqrt(2.0));
    w.counterExact = w.discarded == 7 * w.kept + t.rejectsLeft;
    return w;
}

// Marked numbers among the 20 main balls of flutes without the WILD there,
// against the hypergeometric distribution (80 numbers, 20 drawn).
inline ChiSquare hitsFit(const Tally& t, int spots) {
    const auto& row = t.hits[static_cast<std::size_t>(spots)];
    double flutes = 0;
    for (int h = 0; h <= spots; ++h) flutes += static_cast<double>(row[static_cast<std::size_t>(h)]);
    std::vector<double> observed, expected;
    for (int h = 0; h <= spots; ++h) {
        observed.push_back(static_cast<double>(row[static_cast<std::size_t>(h)]));
        expected.push_back(flutes * hypergeometric(80, kMainBalls, spots, h));
    }
    return chiSquare(observed, expected);
}

// ---- what the rules return in the long run ------------------------------------

struct Expected {
    double rtp = 0;        // prize per coin staked
    double hitRate = 0;    // share of flutes that pay
    double extraPhase = 0; // prize per coin settled after the extra balls
    double byExtraHits = 0;
};

// Exact figures from the distributions: over many flutes the WILD ball is in
// 23 of 487 kept flutes (eight WILD attempts per kept WILD flute, 58/23 plain
// flutes per WILD attempt), at any of its 23 places alike.
inline Expected expectedFigures(int spots) {
    Expected x;
    const double withWild = 23.0 / 487.0;
    auto add = [&](double weight, int mainNumbers, bool mainWild, int extraNumbers, bool extraWild) {
        for (int h = 0; h <= std::min(spots, mainNumbers); ++h) {
            const double ph = hypergeometric(80, mainNumbers, spots, h);
            if (ph == 0) continue;
            const int left = spots - h, pool = 80 - mainNumbers;
            for (int e = 0; e <= std::min(left, extraNumbers); ++e) {
                const double pe = hypergeometric(pool, extraNumbers, left, e);
                const FluteResult r = settleFlute(spots, h, mainWild, e, extraWild);
                const double w = weight * ph * pe;
                x.rtp += w * r.prize;
                x.hitRate += r.prize > 0 ? w : 0;
                if (r.extraPhase) {
                    x.extraPhase += w * r.prize;
                    x.byExtraHits += w * r.byExtraHits;
                }
            }
        }
    };
    add(1 - withWild, kMainBalls, false, kExtraBalls, false);
    add(withWild * kMainBalls / kDrawnPerFlute, kMainBalls - 1, true, kExtraBalls, false);
    add(withWild * kExtraBalls / kDrawnPerFlute, kMainBalls, false, kExtraBalls - 1, true);
    return x;
}

}  // namespace vostrel::fairness
