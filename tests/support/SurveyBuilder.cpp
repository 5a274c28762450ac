/*
 * Generates synthetic survey records. The setters store settings and return the builder for
 * chaining. Quadrupoles lists electrode index quadruples level by level for the array code.
 * Records makes one record per quadrupole on each line through Fill, which sets geometry and
 * values, derives Vp and the IP windows and then turns the electrodes; the optional Each callback
 * may change each record afterwards. AppendTo copies the records into a data set, and Build does
 * so into a new TKytralVorlex.
 */
#include "tests/support/SurveyBuilder.h"

#include "common/TKytralVorlex.h"

#include <cmath>
#include <numbers>
#include <utility>

SurveyBuilder& SurveyBuilder::Electrodes(int count, float spacing, float firstX)
{
    m_electrodes = count;
    m_spacing = spacing;
    m_firstX = firstX;
    return *this;
}

SurveyBuilder& SurveyBuilder::Array(int code) { m_array = code; return *this; }
SurveyBuilder& SurveyBuilder::Levels(int levels) { m_levels = levels; return *this; }
SurveyBuilder& SurveyBuilder::Lines(int count, float ySpacing)
{
    m_lines = count;
    m_lineSpacing = ySpacing;
    return *this;
}

SurveyBuilder& SurveyBuilder::Turned(Heading heading)
{
    m_heading = heading;
    return *this;
}

SurveyBuilder& SurveyBuilder::Rho(float rho) { m_rho = rho; return *this; }
SurveyBuilder& SurveyBuilder::M(float m) { m_m = m; return *this; }
SurveyBuilder& SurveyBuilder::Current(float milliAmps) { m_current = milliAmps; return *this; }
SurveyBuilder& SurveyBuilder::Name(const QByteArray& name) { m_name = name; return *this; }
SurveyBuilder& SurveyBuilder::Kind(int kind) { m_kind = kind; return *this; }
SurveyBuilder& SurveyBuilder::RemoteAt(float coordinate) { m_remote = coordinate; return *this; }
SurveyBuilder& SurveyBuilder::Each(RecordFunction function) { m_each = std::move(function); return *this; }

SurveyBuilder& SurveyBuilder::IpWindows(int count, float widthMs, float tauMs)
{
    m_windows = count;
    m_windowWidth = widthMs;
    m_tau = tauMs;
    return *this;
}

std::vector<SurveyBuilder::Quadrupole> SurveyBuilder::Quadrupoles() const
{
    std::vector<Quadrupole> result;
    // Levels run from 1 to m_levels, and none when m_levels is below 1. Indexes grow with i, so
    // the first quadrupole past the last electrode ends the level. Dipole-dipole on 24 electrodes
    // at level 1 runs i from 0 to 20: 21 quadrupoles.
    for (int n = 1; n <= m_levels; ++n) {
        for (int i = 0;; ++i) {
            Quadrupole q;
            switch (m_array) {
            case 1:  // pole-dipole
                q = {i, -1, i + n, i + n + 1};
                break;
            case 2:  // pole-pole
                q = {i, -1, i + n, -1};
                break;
            case 7:  // Wenner
                q = {i, i + 3 * n, i + n, i + 2 * n};
                break;
            case 11:  // Wenner-Schlumberger
                q = {i, i + 2 * n + 1, i + n, i + n + 1};
                break;
            default:  // dipole-dipole
                q = {i, i + 1, i + n + 1, i + n + 2};
                break;
            }
            if (std::max({q.a, q.b, q.m, q.n}) >= m_electrodes)
                break;
            result.push_back(q);
        }
    }
    return result;
}

void SurveyBuilder::Fill(const Quadrupole& q, float y, TQuintMesure& r) const
{
    // A negative index is the remote electrode: its x is m_remote and its y is 0.
    const auto x = [&](int electrode) { return electrode < 0 ? m_remote : m_firstX + float(electrode) * m_spacing; };
    r.ElArray = int16_t(m_array);
    r.Kind = int16_t(m_kind);
    r.HasXyz = 1;
    r.xA = x(q.a);
    r.xB = x(q.b);
    r.xM = x(q.m);
    r.xN = x(q.n);
    r.yA = q.a < 0 ? 0.0f : y;
    r.yB = q.b < 0 ? 0.0f : y;
    r.yM = q.m < 0 ? 0.0f : y;
    r.yN = q.n < 0 ? 0.0f : y;
    r.In = m_current;
    r.Rho = m_rho;
    r.M = m_m;
    r.Time = 2000.0f;
    r.Mdly = 20.0f;
    r.Stack = 4.0f;
    r.SetNameBytes(m_name);

    // Vp from Rho through the plan-view geometric factor of the present electrodes.
    const auto inverse = [&](int e1, int e2) {
        // Any term with the remote electrode is zero, so pole arrays keep only the terms between
        // present electrodes; g of zero gives k = 1 instead of a division by zero.
        return (e1 < 0 || e2 < 0) ? 0.0 : 1.0 / std::fabs(double(x(e1)) - double(x(e2)));
    };
    const double g = inverse(q.a, q.m) - inverse(q.a, q.n) - inverse(q.b, q.m) + inverse(q.b, q.n);
    const double k = g != 0.0 ? 2.0 * std::numbers::pi / g : 1.0;
    // Wenner at level 1 with spacing 5 gives g = 1/5 - 1/10 - 1/10 + 1/5 = 0.2 and k = 2 pi / 0.2,
    // about 31.4, so Rho 100 and current 100 give Vp of about 318.3.
    r.Vp = float(double(m_rho) * double(m_current) / k);

    float start = r.Mdly;
    // At most 20 windows are filled. Each starts where the last ended, from the 20 ms delay, and
    // decays at its centre: with width 100 and tau 500, the first centre is 70 ms, giving M
    // exp(-0.14).
    for (int w = 0; w < m_windows && w < 20; ++w) {
        r.TM[w] = m_windowWidth;
        r.Mi[w] = m_m * std::exp(-(start + m_windowWidth / 2.0f) / m_tau);
        start += m_windowWidth;
    }
    // Turning comes last, so the remote electrode's coordinates are turned as well.
    Turn(r);
}

void SurveyBuilder::Turn(TQuintMesure& r) const
{
    const auto turn = [this](float& x, float& y) {
        if (m_heading == Heading::AlongY) {
            std::swap(x, y);
        } else if (m_heading == Heading::Diagonal) {
            // Diagonal turns 45 degrees counterclockwise: the point (1, 0) goes to about (0.707,
            // 0.707).
            constexpr float kHalfRoot2 = 0.70710678f;
            const float turnedX = (x - y) * kHalfRoot2;
            y = (x + y) * kHalfRoot2;
            x = turnedX;
        }
    };
    turn(r.xA, r.yA);
    turn(r.xB, r.yB);
    turn(r.xM, r.yM);
    turn(r.xN, r.yN);
}

std::vector<TQuintMesure> SurveyBuilder::Records() const
{
    std::vector<TQuintMesure> records;
    const std::vector<Quadrupole> quadrupoles = Quadrupoles();
    for (int line = 0; line < m_lines; ++line) {
        for (const Quadrupole& q : quadrupoles) {
            TQuintMesure& r = records.emplace_back();
            Fill(q, float(line) * m_lineSpacing, r);
            // row counts across all lines, and the callback sees the record already filled and
            // turned.
            if (m_each)
                m_each(int(records.size()) - 1, r);
        }
    }
    return records;
}

void SurveyBuilder::AppendTo(TKytral& data) const
{
    for (const TQuintMesure& source : Records()) {
        TQuintMesure* record = data.AppendRecord();
        // A null record means the data set is full; the remaining records are dropped.
        if (!record)
            return;
        *record = source;
    }
}

std::unique_ptr<TKytral> SurveyBuilder::Build() const
{
    auto data = std::make_unique<TKytralVorlex>();
    AppendTo(*data);
    return data;
}
