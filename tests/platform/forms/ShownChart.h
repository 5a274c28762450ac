/*
 * Google Test fixture that gives each test a Chart that is sized, ranged on both axes, shown,
 * exposed and drawn before the body runs. Press sends one full click to the chart's drawing
 * surface.
 */
#pragma once

#include "platform/forms/Chart.h"

#include <QTest>
#include <gtest/gtest.h>

// A chart of 400 x 300 with both axes over 0..10, drawn once.
class ShownChart : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(400, 300);
        chart.SetAxisRange(Chart::Axis::X, 0, 10);
        chart.SetAxisRange(Chart::Axis::Y, 0, 10);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.Redraw();
    }

    void Press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(chart.Surface(), button, Qt::NoModifier, at.toPoint());
        QTest::mouseRelease(chart.Surface(), button, Qt::NoModifier, at.toPoint());
    }

    Chart chart;
};
