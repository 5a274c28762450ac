#pragma once

#include "common/TKytral.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

// Synthetic surveys for tests and benchmarks: a line of electrodes along x at a
// spacing, one electrode array, a number of levels, and the measured values.
class SurveyBuilder {
public:
    // Where the lines run: as laid out along x, turned onto y (x and y of
    // every electrode exchanged), or turned 45 degrees about the origin.
    enum class Heading { AlongX, AlongY, Diagonal };

    // Called for each generated record after its geometry is set; row is its
    // index in the survey.
    using RecordFunction = std::function<void(int row, TQuintMesure& record)>;

    SurveyBuilder& Electrodes(int count, float spacing, float firstX = 0.0f);
    // 0 dipole-dipole, 1 pole-dipole, 2 pole-pole, 7 Wenner, 11 Wenner-
    // Schlumberger; any other code gets the dipole-dipole layout under that code.
    SurveyBuilder& Array(int code);
    SurveyBuilder& Levels(int levels);
    // Parallel lines at y = 0, ySpacing, 2 ySpacing ... (a 3-D survey).
    SurveyBuilder& Lines(int count, float ySpacing);
    SurveyBuilder& Turned(Heading heading);
    SurveyBuilder& Rho(float rho);
    SurveyBuilder& M(float m);
    SurveyBuilder& Current(float milliAmps);
    // IP windows of equal width after the delay; chargeabilities decay as
    // M exp(-t / tau) at each window's centre.
    SurveyBuilder& IpWindows(int count, float widthMs, float tauMs = 500.0f);
    SurveyBuilder& Name(const QByteArray& name);
    SurveyBuilder& Kind(int kind);
    // Position of a remote electrode.
    SurveyBuilder& RemoteAt(float coordinate);
    SurveyBuilder& Each(RecordFunction function);

    std::vector<TQuintMesure> Records() const;
    // Appends the records to a data set, up to its capacity.
    void AppendTo(TKytral& data) const;
    std::unique_ptr<TKytral> Build() const;

private:
    struct Quadrupole {
        int a, b, m, n;  // electrode indexes; -1 = remote
    };
    std::vector<Quadrupole> Quadrupoles() const;
    void Fill(const Quadrupole& q, float y, TQuintMesure& r) const;
    void Turn(TQuintMesure& r) const;

    int m_electrodes = 24;
    float m_spacing = 5.0f;
    float m_firstX = 0.0f;
    int m_array = 0;
    int m_levels = 6;
    int m_lines = 1;
    float m_lineSpacing = 0.0f;
    Heading m_heading = Heading::AlongX;
    float m_rho = 100.0f;
    float m_m = 10.0f;
    float m_current = 100.0f;
    int m_windows = 0;
    float m_windowWidth = 0.0f;
    float m_tau = 500.0f;
    QByteArray m_name = "Line1";
    int m_kind = 3;
    float m_remote = 99999.99f;
    RecordFunction m_each;
};
