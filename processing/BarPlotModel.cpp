#include "processing/BarPlotModel.h"

#include <QString>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowBinGuard(const char* text, double number)
{
    throw std::runtime_error(text + QString::number(number, 'f', 6).toStdString());
}

// Lower bin edge to count, built anew by every fill: keys that coincide in a
// very narrow range merge into one bin.
std::map<double, int> EmptyBins(double lo, double width, int binCount)
{
    std::map<double, int> bins;
    for (int i = 0; i < binCount; ++i)
        bins.emplace(lo + width * i, 0);
    return bins;
}

// The chart's values are single precision; a centre beyond its range keeps
// its double, as narrowing it would be undefined.
double AsSingle(double x)
{
    return std::abs(x) <= std::numeric_limits<float>::max() ? double(static_cast<float>(x)) : x;
}

}  // namespace

bool BarPlotModel::CountValues(const std::vector<float>& values, double lo, double hi)
{
    if (FBinCount == 0)
        return false;
    std::lock_guard lock(FFillMutex);
    if (lo > hi)
        std::swap(lo, hi);
    FDataMin = lo;
    FDataMax = hi;
    const double width = (hi - lo) / FBinCount;
    if (width == 0.0 || !std::isfinite(width))
        return false;

    std::map<double, int> bins = EmptyBins(lo, width, FBinCount);
    for (const float value : values) {
        const double v = value;
        // Written so that NaN fails the test too: a damaged value is no reason
        // to refuse the whole histogram.
        if (!(v >= lo && v <= hi))
            continue;
        double r = (v - lo) / width;
        if (std::floor(r) == FBinCount)
            r = r - 1;
        if (r < 0 || r > FBinCount)
            ThrowBinGuard("TBarPlotFrm::fillGraph bad ratio ", r);
        const double key = lo + width * std::floor(r);
        const auto bin = bins.find(key);
        if (bin == bins.end())
            ThrowBinGuard("TBarPlotFrm::fillGraph cannot find lower bound ", key);
        ++bin->second;
    }

    Bars bars;
    bars.centres.reserve(bins.size());
    bars.counts.reserve(bins.size());
    for (const auto& [key, count] : bins) {
        bars.centres.push_back(AsSingle(key + width / 2));
        bars.counts.push_back(AsSingle(count));
    }
    bars.width = (FDataMax - FDataMin) / FBinCount;
    m_bars = std::move(bars);
    return true;
}

void BarPlotModel::Forget()
{
    std::lock_guard lock(FFillMutex);
    m_bars = {};
    FMin = FMax = FDataMin = FDataMax = 0.0;
    FSelectedLine = -1;
    m_lines = {0.0, 0.0};
}

BarPlotModel::Range BarPlotModel::VisibleXRange() const
{
    const double pad = (FDataMax - FDataMin) / 100;
    return {FMin - pad, FMax + pad};
}

std::pair<double, double> BarPlotModel::OrderedBounds(double a, double b)
{
    if (a > b)
        std::swap(a, b);
    if (a == b)
        b = b + 0.1;
    return {a, b};
}

void BarPlotModel::PlaceLinesAtBounds()
{
    m_lines = {FMin, FMax};
}

bool BarPlotModel::PickLine(int line)
{
    if (LinePicked() || (line != MinLine && line != MaxLine))
        return false;
    FSelectedLine = line;
    return true;
}

std::optional<int> BarPlotModel::PlacePickedLine(double x)
{
    if (!LinePicked())
        return std::nullopt;
    const int line = FSelectedLine;
    m_lines[line] = x;
    FSelectedLine = -1;
    return line;
}

bool BarPlotModel::CancelPick()
{
    if (!LinePicked())
        return false;
    FSelectedLine = -1;
    return true;
}
