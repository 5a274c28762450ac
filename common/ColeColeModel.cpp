#include "common/ColeColeModel.h"

#include "platform/AppError.h"

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

using namespace ColeCole;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kPiF = std::numbers::pi_v<float>;
constexpr double kPiOver8 = 0.39269908169872414;
constexpr float kSqrt2F = std::numbers::sqrt2_v<float>;
constexpr int kLastHarmonic = 2 * kHarmonics - 1;

const float kCos8 = float(std::cos(kPiOver8));
const float kSin8 = float(std::sin(kPiOver8));

// ---- One harmonic of the window response ----
// The direct evaluation and the cache both go through these, so that they
// perform the same float operations in the same order.

constexpr int HarmonicOf(int index) { return 2 * index + 1; }

// The argument of the fractional power.
double PowerArgument(int n, float tau, float T)
{
    return double(n) * kPi * double(tau) / (2.0 * double(T));
}

// What depends on the time constant, from the fractional power p.
struct TauTerm {
    float D, E, Q;
};

TauTerm TauTermFrom(float p)
{
    const float d = 1.0f + p * kCos8;
    const float e = p * kSin8;
    return {d, e, d * d + e * e};
}

TauTerm TauTermOf(int n, float tau, float T)
{
    return TauTermFrom(ColeColeFourthRoot(PowerArgument(n, tau, T)));
}

// What depends on the window.
struct WindowTerm {
    float X, Y;
};

WindowTerm WindowTermOf(int n, float a, float b, float T)
{
    const float phi = float(n) * kPiF * (a + b) / (4.0f * T);
    const float psi = float(n) * kPiF * (b - a) / (4.0f * T);
    const float sinPsi = std::sin(psi);
    return {2.0f * std::sin(phi) * sinPsi, -2.0f * sinPsi * std::cos(phi)};
}

// The harmonic's weight 2 cos(n pi / 4) = +-sqrt(2) with the current's spectrum.
float HarmonicWeight(int n, float T)
{
    const int phase = n % 8;
    const float c = phase == 1 || phase == 7 ? kSqrt2F : -kSqrt2F;
    const float nf = float(n);
    return c * 4.0f * T / (kPiF * kPiF * (nf * nf));
}

float Contribution(float k, float x, float y, float d, float e, float q)
{
    return k * (x * d + y * e) / q;
}

float MeanOverWindow(float sum, float a, float b)
{
    return sum / (b - a);
}

float PowerOfTen(float x)
{
    return float(std::pow(10.0, double(x)));
}

QString ValueText(float value)
{
    return QString::number(double(value));
}

}  // namespace

namespace {

// Float rounding sends (lower, upper) to f; pow is within one unit of the last
// place, so when both bounds lie farther than 2^-48 relative from the estimate,
// pow rounds to f too. Inline: the cache takes thousands of roots a timing.
inline float FourthRootNear(double x, double estimate)
{
    const float f = float(estimate);
    if (std::isnormal(x) && std::isnormal(f) && f < std::numeric_limits<float>::max()) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const double lower = (double(f) + double(std::bit_cast<float>(bits - 1))) / 2.0;
        const double upper = (double(f) + double(std::bit_cast<float>(bits + 1))) / 2.0;
        const double margin = estimate * 0x1p-48;
        if (estimate - lower > margin && upper - estimate > margin)
            return f;
    }
    return float(std::pow(x, 0.25));
}

}  // namespace

float ColeColeFourthRoot(double x)
{
    return FourthRootNear(x, std::sqrt(std::sqrt(x)));
}

float ColeColeFourthRoot(double x, double estimate)
{
    return FourthRootNear(x, estimate);
}

float ColeColeWindowResponse(float a, float b, float tau, float T)
{
    float sum = 0.0f;
    for (int n = 1; n <= kLastHarmonic; n += 2) {
        const TauTerm t = TauTermOf(n, tau, T);
        const WindowTerm w = WindowTermOf(n, a, b, T);
        sum += Contribution(HarmonicWeight(n, T), w.X, w.Y, t.D, t.E, t.Q);
    }
    return MeanOverWindow(sum, a, b);
}

float ColeColeTimeConstant(float position)
{
    // The exponent in double, so that the trial constants are the floats
    // nearest to the powers of ten.
    return float(std::pow(10.0, (double(position) - 16.0) / 3.0));
}

namespace {

const std::array<float, kTrialCount>& TrialTimeConstants()
{
    static const std::array<float, kTrialCount> taus = [] {
        std::array<float, kTrialCount> t{};
        for (int h = 0; h < kTrialCount; ++h)
            t[std::size_t(h)] = ColeColeTimeConstant(float(h));
        return t;
    }();
    return taus;
}

}  // namespace

namespace {

void FillLogModel(ColeColeGrid& grid, int windows)
{
    for (std::size_t h = 0; h < std::size_t(kTrialCount); ++h) {
        for (std::size_t l = 0; l < std::size_t(windows); ++l)
            grid.logModel[h][l] = std::log10(1000.0f * grid.window[h][l] / grid.whole[h]);
    }
}

}  // namespace

ColeColeGrid DirectColeColeGrid(const ColeColeTiming& timing)
{
    ColeColeGrid grid;
    const int n = timing.windows;
    const auto& b = timing.bounds;
    for (int h = 0; h < kTrialCount; ++h) {
        const float tau = TrialTimeConstants()[std::size_t(h)];
        for (std::size_t l = 0; l < std::size_t(n); ++l)
            grid.window[std::size_t(h)][l] = ColeColeWindowResponse(b[l], b[l + 1], tau, timing.T);
        grid.whole[std::size_t(h)] = ColeColeWindowResponse(b[0], b[std::size_t(n)], tau, timing.T);
    }
    FillLogModel(grid, n);
    return grid;
}

void ColeColeGridSearch(const float* meas, const ColeColeGrid& grid, int windows,
                        std::array<float, kTrialCount>& residual, std::array<float, kTrialCount>& shift)
{
    for (std::size_t h = 0; h < std::size_t(kTrialCount); ++h) {
        const auto& model = grid.logModel[h];
        float sum = 0.0f;
        for (std::size_t l = 0; l < std::size_t(windows); ++l)
            sum += meas[l] - model[l];
        shift[h] = sum / float(windows);
        float squares = 0.0f;
        for (std::size_t l = 0; l < std::size_t(windows); ++l) {
            const float deviation = meas[l] - model[l] - shift[h];
            squares += deviation * deviation;
        }
        residual[h] = squares;
    }
}

int ColeColeGridMinimum(const std::array<float, kTrialCount>& residual)
{
    int k = 0;
    for (int i = 0; i + 1 < kTrialCount; ++i) {
        if (residual[std::size_t(i)] > residual[std::size_t(i) + 1])
            k = i + 1;
    }
    return k;
}

// ---- Cache ----

namespace {

// The fourth root of n pi tau / (2 T) is taken as the product of the roots of
// n and of the rest: within 2^-50 of it, as ColeColeFourthRoot needs, and one
// multiplication instead of two roots.
const std::array<double, kHarmonics>& RootsOfHarmonics()
{
    static const std::array<double, kHarmonics> roots = [] {
        std::array<double, kHarmonics> r{};
        for (int i = 0; i < kHarmonics; ++i)
            r[std::size_t(i)] = std::sqrt(std::sqrt(double(HarmonicOf(i))));
        return r;
    }();
    return roots;
}

double RootOfRest(float tau, float T)
{
    return std::sqrt(std::sqrt(kPi * double(tau) / (2.0 * double(T))));
}

// The term of harmonic i, its root taken from rootOfRest = RootOfRest(tau, T).
TauTerm HarmonicTauTerm(int i, float tau, float T, double rootOfRest)
{
    const double x = PowerArgument(HarmonicOf(i), tau, T);
    return TauTermFrom(FourthRootNear(x, RootsOfHarmonics()[std::size_t(i)] * rootOfRest));
}

}  // namespace

// What depends on the pulse length alone: the weights, and the terms of every
// trial constant, laid out trial by trial for each harmonic.
struct ColeColeResponseCache::PulseTable {
    std::array<float, kHarmonics> K;
    std::array<std::array<float, kTrialCount>, kHarmonics> D, E, Q;

    explicit PulseTable(float T)
    {
        const auto& taus = TrialTimeConstants();
        std::array<double, kTrialCount> rootOfRest{};
        for (int h = 0; h < kTrialCount; ++h)
            rootOfRest[std::size_t(h)] = RootOfRest(taus[std::size_t(h)], T);
        for (int i = 0; i < kHarmonics; ++i) {
            K[std::size_t(i)] = HarmonicWeight(HarmonicOf(i), T);
            for (int h = 0; h < kTrialCount; ++h) {
                const TauTerm t = HarmonicTauTerm(i, taus[std::size_t(h)], T, rootOfRest[std::size_t(h)]);
                D[std::size_t(i)][std::size_t(h)] = t.D;
                E[std::size_t(i)][std::size_t(h)] = t.E;
                Q[std::size_t(i)][std::size_t(h)] = t.Q;
            }
        }
    }
};

// What depends on the whole timing: the grid, and the window terms of the whole
// span for the response at the refined time constant.
struct ColeColeResponseCache::TimingEntry {
    ColeColeGrid grid;
    std::array<float, kHarmonics> wholeX, wholeY;
};

namespace {

// Each cache is cleared when it reaches its size: rows rarely have more than a
// few timings, and a data set where each row has its own gains nothing from more.
constexpr std::size_t kMaxPulses = 16;
constexpr std::size_t kMaxTimings = 1024;

uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

}  // namespace

ColeColeResponseCache::ColeColeResponseCache() = default;
ColeColeResponseCache::~ColeColeResponseCache() = default;

std::size_t ColeColeResponseCache::KeyHash::operator()(const TimingKey& key) const
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t word : key)
        h = (h ^ word) * 0x100000001b3ull;
    return std::size_t(h ^ (h >> 32));
}

ColeColeResponseCache::TimingKey ColeColeResponseCache::KeyOf(const ColeColeTiming& timing)
{
    TimingKey key{};
    key[0] = Bits(timing.T);
    key[1] = uint32_t(timing.windows);
    for (int l = 0; l <= timing.windows; ++l)
        key[std::size_t(l) + 2] = Bits(timing.bounds[std::size_t(l)]);
    return key;
}

const ColeColeResponseCache::PulseTable& ColeColeResponseCache::Pulse(float T)
{
    auto it = m_pulses.find(Bits(T));
    if (it == m_pulses.end()) {
        if (m_pulses.size() >= kMaxPulses)
            m_pulses.clear();
        it = m_pulses.emplace(Bits(T), std::make_unique<PulseTable>(T)).first;
    }
    return *it->second;
}

const ColeColeGrid& ColeColeResponseCache::Grid(const ColeColeTiming& timing)
{
    const TimingKey key = KeyOf(timing);
    if (auto it = m_timings.find(key); it != m_timings.end())
        return it->second->grid;

    const PulseTable& pulse = Pulse(timing.T);
    const int n = timing.windows;
    const auto& b = timing.bounds;
    auto entry = std::make_unique<TimingEntry>();

    // Window w < n is window w of the timing, window n the whole span.
    const auto start = [&](int w) { return w < n ? b[std::size_t(w)] : b[0]; };
    const auto end = [&](int w) { return w < n ? b[std::size_t(w) + 1] : b[std::size_t(n)]; };
    std::array<std::array<float, kHarmonics>, kWindows + 1> x{}, y{};
    for (int w = 0; w <= n; ++w) {
        for (int i = 0; i < kHarmonics; ++i) {
            const WindowTerm t = WindowTermOf(HarmonicOf(i), start(w), end(w), timing.T);
            x[std::size_t(w)][std::size_t(i)] = t.X;
            y[std::size_t(w)][std::size_t(i)] = t.Y;
        }
    }
    entry->wholeX = x[std::size_t(n)];
    entry->wholeY = y[std::size_t(n)];

    // Harmonic by harmonic, as the direct sum runs; the trials are independent
    // sums, which the compiler may carry side by side.
    std::array<std::array<float, kTrialCount>, kWindows + 1> sums{};
    for (std::size_t i = 0; i < std::size_t(kHarmonics); ++i) {
        const float k = pulse.K[i];
        const auto& d = pulse.D[i];
        const auto& e = pulse.E[i];
        const auto& q = pulse.Q[i];
        for (std::size_t w = 0; w <= std::size_t(n); ++w) {
            const float xw = x[w][i];
            const float yw = y[w][i];
            auto& sum = sums[w];
            for (std::size_t h = 0; h < std::size_t(kTrialCount); ++h)
                sum[h] += Contribution(k, xw, yw, d[h], e[h], q[h]);
        }
    }
    for (int w = 0; w <= n; ++w) {
        for (std::size_t h = 0; h < std::size_t(kTrialCount); ++h) {
            const float mean = MeanOverWindow(sums[std::size_t(w)][h], start(w), end(w));
            if (w < n)
                entry->grid.window[h][std::size_t(w)] = mean;
            else
                entry->grid.whole[h] = mean;
        }
    }
    FillLogModel(entry->grid, n);

    if (m_timings.size() >= kMaxTimings)
        m_timings.clear();
    return m_timings.emplace(key, std::move(entry)).first->second->grid;
}

float ColeColeResponseCache::WholeResponse(const ColeColeTiming& timing, float tau)
{
    const float a = timing.bounds[0];
    const float b = timing.bounds[std::size_t(timing.windows)];
    const auto it = m_timings.find(KeyOf(timing));
    if (it == m_timings.end())
        return ColeColeWindowResponse(a, b, tau, timing.T);
    const TimingEntry& entry = *it->second;
    const PulseTable& pulse = Pulse(timing.T);
    const double rootOfRest = RootOfRest(tau, timing.T);
    float sum = 0.0f;
    for (int i = 0; i < kHarmonics; ++i) {
        const TauTerm t = HarmonicTauTerm(i, tau, timing.T, rootOfRest);
        sum += Contribution(pulse.K[std::size_t(i)], entry.wholeX[std::size_t(i)], entry.wholeY[std::size_t(i)], t.D,
                            t.E, t.Q);
    }
    return MeanOverWindow(sum, a, b);
}

// ---- Fit ----

bool FitColeCole(const float absMi[kWindows], const float parameters[kParameters], TColeColeEntry& result,
                 ColeColeResponseCache* cache)
{
    result = {};
    int n = 0;
    while (n < kWindows && absMi[n] > 0.000001)
        ++n;
    if (n == 0)
        return false;

    const float time = parameters[0];
    const float mdly = parameters[1];
    const float* tm = parameters + 2;
    // A pulse length of 0 divides by zero in every harmonic.
    if (!(time > 0.0f))
        throw AppError(QStringLiteral("Error : Time = ") + ValueText(time));
    ColeColeTiming timing;
    timing.T = time / 1000.0f;
    timing.windows = n;
    timing.bounds[0] = mdly / 1000.0f + 1.5f * timing.T;
    for (int s = 1; s <= n; ++s) {
        if (tm[s - 1] == 0.0f)
            throw AppError(QStringLiteral("Error : TM%1 = 0").arg(s));
        timing.bounds[std::size_t(s)] = timing.bounds[std::size_t(s) - 1] + tm[s - 1] / 1000.0f;
    }

    std::array<float, kWindows> meas{};
    for (int l = 0; l < n; ++l)
        meas[std::size_t(l)] = std::log10(absMi[l]);

    ColeColeGrid direct;
    if (!cache)
        direct = DirectColeColeGrid(timing);
    const ColeColeGrid& grid = cache ? cache->Grid(timing) : direct;
    std::array<float, kTrialCount> r{}, shift{};
    ColeColeGridSearch(meas.data(), grid, n, r, shift);
    const int k = ColeColeGridMinimum(r);
    const std::size_t kk = std::size_t(k);

    // Vertex of the parabola through the residuals around the minimum.
    const bool edge = k == 0 || k == kTrialCount - 1;
    const float d = edge ? 0.0f : 0.5f * (r[kk - 1] - r[kk + 1]) / (r[kk - 1] - 2.0f * r[kk] + r[kk + 1]);

    const float tau = ColeColeTimeConstant(float(k) + d);
    result.Tau = tau > kLongestTau ? kLongestTau : tau;

    const float first = timing.bounds[0];
    const float last = timing.bounds[std::size_t(n)];
    const float ref = cache ? cache->WholeResponse(timing, tau) : ColeColeWindowResponse(first, last, tau, timing.T);
    const float s = PowerOfTen(shift[kk]);
    const float mFit = 1000.0f * s / (ref + s * (1.0f - ref));
    const float limit = 5.0f * (absMi[0] + absMi[1]) / 2.0f;
    result.M = mFit > limit ? limit : mFit;

    // A residual of 0 at the minimum is an exact fit; the interpolation of its
    // logarithm would be -inf + inf.
    float logResidual = std::log10(r[kk]);
    if (!edge && r[kk] != 0.0f) {
        const float l0 = logResidual;
        const float lp = std::log10(r[kk + 1]);
        const float lm = std::log10(r[kk - 1]);
        logResidual = l0 + d * (lp - lm) / 2.0f + d * d * (lp - 2.0f * l0 + lm) / 2.0f;
    }
    result.Rms = 100.0f * PowerOfTen(logResidual);

    // Windows that run into the next pulse give a negative response, whose
    // logarithm is not a number; nothing of that kind may reach the table.
    for (const auto& [name, value] : {std::pair{"Tau", result.Tau}, {"M", result.M}, {"Rms", result.Rms}}) {
        if (!std::isfinite(value)) {
            result = {};
            throw AppError(QStringLiteral("Error : %1 = %2").arg(QLatin1String(name), ValueText(value)));
        }
    }
    return true;
}

bool FitColeCole(const TQuintMesure& record, TColeColeEntry& result, ColeColeResponseCache* cache)
{
    float absMi[kWindows];
    float parameters[kParameters] = {record.Time, record.Mdly};
    for (int w = 0; w < kWindows; ++w) {
        absMi[w] = std::fabs(record.Mi[w]);
        parameters[2 + w] = record.TM[w];
    }
    return FitColeCole(absMi, parameters, result, cache);
}
