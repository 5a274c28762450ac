#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The small dialog that sets an axis range: two boxes, closed with OK only.
class TAxisMinMaxFrm : public QDialog {
    Q_OBJECT

public:
    explicit TAxisMinMaxFrm(QWidget* owner);

    // The boxes show the values as "%.1f" writes them, with a point.
    void SetRange(double minimum, double maximum);
    QLineEdit* MinValue = nullptr;
    QLineEdit* MaxValue = nullptr;

    // The number a box holds, with a point or a comma; nothing when it holds none.
    static std::optional<float> ParseBound(const QString& text);

protected:
    void reject() override {}
};
