#pragma once

#include "processing/Averaging.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TProcessingHost;

// "Sliding average" (also the median average's dialog): the sliding distance
// and the levels to treat. OK reads the distance with the user's separator
// or a point; text that is no number keeps the dialog open.
class TAverageFrm : public QDialog {
    Q_OBJECT

public:
    TAverageFrm(QWidget* owner, TProcessingHost& host);

    virtual void Fill(const TAveragingChoice& choice);
    virtual void Take(TAveragingChoice& choice) const;

    virtual void BitBtn1Click();
    void BitBtn3Click();

    QGroupBox* Level = nullptr;
    QLabel* DistanceLbl = nullptr;
    QLineEdit* DistanceEdt = nullptr;
    QLabel* LevelLbl = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    float FDistance = 0.0f;

protected:
    // The despike dialog's look: its caption, its box's title and size, and
    // the spike factor box above the distance.
    struct Look {
        QString caption;
        QString boxTitle;
        QSize size;
        bool spikeFactor;
    };
    TAverageFrm(QWidget* owner, TProcessingHost& host, const Look& look);

    // The box's text as a float; nothing when it holds no number.
    static std::optional<float> ReadNumber(const QLineEdit* box);

    QLabel* SpikeFactorLbl = nullptr;
    QLineEdit* SpikeFactorEdt = nullptr;

private:
    TProcessingHost& m_host;
};

// "Despike": the spike factor besides the sliding distance and the levels.
class TDeSpikeFrm : public TAverageFrm {
    Q_OBJECT

public:
    TDeSpikeFrm(QWidget* owner, TProcessingHost& host);

    void Fill(const TAveragingChoice& choice) override;
    void Take(TAveragingChoice& choice) const override;
    void BitBtn1Click() override;

    QGroupBox* DataDeSpikingGb = nullptr;
    using TAverageFrm::SpikeFactorEdt;
    using TAverageFrm::SpikeFactorLbl;

    float FSpikeFactor = 1.25f;
};
