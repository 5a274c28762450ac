/*
 * Finds visible layout faults in a shown window and returns them as readable lines. CollectShown
 * walks the widget tree and splits visible, uncovered widgets into controls (leaves it does not
 * descend into) and holders (containers it descends into). LayoutFaults then checks each holder's
 * group box title and tool bar extension, and each control for being smaller than its content
 * needs in its own style and font, cut by an ancestor, or overlapping a later control. Charts add
 * their tick-label, title and legend checks through ChartFaults. Checks return an empty string
 * when nothing is wrong, and those are dropped at the end. Call ShrinkToLeast first to test the
 * window at its least size.
 */
#include "tests/support/FormFit.h"

#include "platform/forms/Chart.h"
#include "platform/forms/Chart3D.h"
#include "platform/forms/ChartCornerLabels.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <qcustomplot.h>
#include <algorithm>
#include <vector>

namespace {

// What a user reads or works: the leaves of a window. What holds them is no
// control, and what a control holds belongs to it.
bool IsControl(const QWidget& widget)
{
    // QAbstractScrollArea, Chart and Chart3D count as leaves, so nothing inside a scroll area or
    // chart is collected or compared on its own; a chart's inner plot is reached only through
    // ChartFaults.
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLabel*>(&widget)
        || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)
        || qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSlider*>(&widget)
        || qobject_cast<const QAbstractScrollArea*>(&widget) || qobject_cast<const QProgressBar*>(&widget)
        || qobject_cast<const QTabBar*>(&widget) || qobject_cast<const QMenuBar*>(&widget)
        || qobject_cast<const Chart*>(&widget) || qobject_cast<const Chart3D*>(&widget);
}

// Whether a widget stands wholly under one that was raised above it, as a
// sliding panel hides what lies beneath it.
bool Covered(const QWidget& widget)
{
    // A widget with no parent has no siblings, so it is never covered.
    const QWidget* parent = widget.parentWidget();
    if (!parent)
        return false;
    const QObjectList& stack = parent->children();
    // A parent's children list is in stacking order, and raise() moves a widget to its end, so
    // only later siblings can lie above. The widget must sit wholly inside one of them; partial
    // cover does not count. Both geometries are in the parent's coordinates.
    for (qsizetype i = stack.indexOf(&widget) + 1; i < stack.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(stack[i]);
        if (above && !above->isWindow() && above->isVisible() && above->geometry().contains(widget.geometry()))
            return true;
    }
    return false;
}

// Skips separate windows, hidden widgets, covered widgets and the tool bar's extension button.
// LayoutFaults reports that button itself. A skipped holder takes its whole subtree with it.
void CollectShown(const QWidget& holder, std::vector<const QWidget*>& controls, std::vector<const QWidget*>& holders)
{
    for (const QWidget* child : holder.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisible() || child->objectName() == QLatin1String("qt_toolbar_ext_button")
            || Covered(*child))
            continue;
        if (IsControl(*child)) {
            controls.push_back(child);
        } else {
            holders.push_back(child);
            CollectShown(*child, controls, holders);
        }
    }
}

// Builds "class objectName "text"", with the text cut to 40 characters, for example QPushButton
// okButton "OK". Only buttons, labels and group boxes contribute text.
QString NameOf(const QWidget& widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
        text = box->title();
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty())
        name += QLatin1Char(' ') + widget.objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(40));
    return name;
}

// Maps the widget's origin into window coordinates and keeps its size, so rectangles from
// different parents can be compared.
QRect InWindow(const QWidget& widget, const QWidget& window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// Both dimensions must fit. Otherwise the message gives the widget's size and the size required.
QString Shortfall(const QWidget& control, const QSize& needed, const char* what)
{
    const QSize has = control.size();
    if (has.width() >= needed.width() && has.height() >= needed.height())
        return {};
    return QStringLiteral("%1 is %2, its %3 needs %4")
        .arg(NameOf(control), SizeText(has), QLatin1String(what), SizeText(needed));
}

// The room a push button's text and icon need inside its frame, against the
// room the style leaves there.
QString PushButtonShortfall(const QPushButton& button)
{
    // Builds the style option the way the button would paint itself, so the style reports the same
    // contents rectangle it draws into.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // TextShowMnemonic leaves the ampersand of a shortcut out of the width.
    QSize needed = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    // An icon adds its width plus a 4-pixel gap. For example, a 16-pixel icon beside text 50
    // pixels wide needs 70.
    if (!button.icon().isNull())
        needed.rwidth() += button.iconSize().width() + 4;
    if (contents.width() >= needed.width() && contents.height() >= needed.height())
        return {};
    return QStringLiteral("%1 leaves %2 for its text, which needs %3")
        .arg(NameOf(button), SizeText(contents.size()), SizeText(needed));
}

// Room for one line of text between the frame's edges.
int LineHeight(const QWidget& control, bool framed)
{
    // The frame counts on both edges. For example, a font height of 16 and a frame of 1 give 18.
    const int frame = framed ? control.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control) : 0;
    return control.fontMetrics().height() + 2 * frame;
}

// The indicator and the text of a check box or radio button, against the
// room the style leaves the text beside the indicator.
QString ChoiceShortfall(const QAbstractButton& button, QStyle::SubElement contentsElement, QStyle::PixelMetric indicator)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(contentsElement, &option, &button);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    const int indicatorHeight = button.style()->pixelMetric(indicator, &option, &button);
    // The text must fit the contents rectangle, and the whole button must be at least as tall as
    // the indicator.
    if (contents.width() >= text.width() && contents.height() >= text.height() && button.height() >= indicatorHeight)
        return {};
    return QStringLiteral("%1 leaves %2 for its text, which needs %3")
        .arg(NameOf(button), SizeText(contents.size()), SizeText(text));
}

// Every item of a drop-down list, against the field that shows the chosen one.
QString ComboShortfall(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // The height is one font line. The width is the widest item, so an empty combo box needs a
    // width of 0.
    QSize needed(0, combo.fontMetrics().height());
    for (int i = 0; i < combo.count(); ++i) {
        int width = combo.fontMetrics().horizontalAdvance(combo.itemText(i));
        if (!combo.itemIcon(i).isNull())
            width += combo.iconSize().width() + 4;
        needed.setWidth(std::max(needed.width(), width));
    }
    if (field.width() >= needed.width() && field.height() >= needed.height())
        return {};
    return QStringLiteral("%1 leaves %2 for its items, the longest needs %3")
        .arg(NameOf(combo), SizeText(field.size()), SizeText(needed));
}

// A group box's title, against the box.
QString TitleShortfall(const QGroupBox& box)
{
    // A group box without a title never faults here.
    if (box.title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | (box.isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
    const QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The title rectangle, checkbox included when checkable, must lie inside the box's own
    // rectangle.
    if (box.rect().contains(title))
        return {};
    return QStringLiteral("%1 is %2, its title needs %3").arg(NameOf(box), SizeText(box.size()), SizeText(title.size()));
}

// Every tab shown whole, none behind the bar's scroll buttons.
QString TabShortfall(const QTabBar& tabs)
{
    // Only the first tab found outside the bar is reported.
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.rect().contains(tabs.tabRect(i)))
            return QStringLiteral("%1 is %2, its tab %3 reaches out of it").arg(NameOf(tabs), SizeText(tabs.size()), tabs.tabText(i));
    }
    return {};
}

QString LabelShortfall(const QLabel& label)
{
    // A blank label never faults. A non-wrapping label needs its size hint. A wrapping one needs
    // its least width and the height its text takes at its current width.
    if (label.text().trimmed().isEmpty())
        return {};
    if (!label.wordWrap())
        return Shortfall(label, label.sizeHint(), "text");
    return Shortfall(label, QSize(label.minimumSizeHint().width(), label.heightForWidth(label.width())), "text");
}

QString ControlShortfall(const QWidget& control)
{
    // QPushButton, QCheckBox and QRadioButton derive from QAbstractButton, so they must be tested
    // before the general button branch, which handles tool buttons and other buttons.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return LabelShortfall(*label);
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return button->text().isEmpty() ? QString() : PushButtonShortfall(*button);
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return ChoiceShortfall(*box, QStyle::SE_CheckBoxContents, QStyle::PM_IndicatorHeight);
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return ChoiceShortfall(*radio, QStyle::SE_RadioButtonContents, QStyle::PM_ExclusiveIndicatorHeight);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text().isEmpty() ? QString() : Shortfall(control, control.sizeHint(), "text");
    // A progress bar with its text hidden is never checked. One showing text falls through to the
    // least-size check.
    if (const auto* bar = qobject_cast<const QProgressBar*>(&control); bar && !bar->isTextVisible())
        return {};
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return ComboShortfall(*combo);
    if (const auto* tabs = qobject_cast<const QTabBar*>(&control))
        return TabShortfall(*tabs);
    // Line edits and spin boxes take their width from the least size hint. Their height is one
    // line inside the frame, not the hint's height.
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return Shortfall(control, QSize(edit->minimumSizeHint().width(), LineHeight(control, edit->hasFrame())), "line");
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        return Shortfall(control, QSize(spin->minimumSizeHint().width(), LineHeight(control, spin->hasFrame())), "values");
    return Shortfall(control, control.minimumSizeHint(), "least size");
}

// Cut where it reaches out of what holds it, up to the window.
QString CutBy(const QWidget& control, const QWidget& window)
{
    // Compares the control's whole window rectangle with each ancestor in turn and reports the
    // first one that does not contain it. The window itself is measured by rect(), at origin 0,0.
    const QRect whole = InWindow(control, window);
    for (const QWidget* holder = &control; holder != &window;) {
        holder = holder->parentWidget();
        // A control outside the window's tree ends the walk at a null parent without a fault.
        if (!holder)
            break;
        const QRect room = holder == &window ? window.rect() : InWindow(*holder, window);
        if (!room.contains(whole))
            return QStringLiteral("%1 is cut by %2").arg(NameOf(control), holder == &window ? QStringLiteral("the window")
                                                                                               : NameOf(*holder));
    }
    return {};
}

QRectF Grown(const QRectF& box, double by)
{
    // Widens the box by the same amount on all four sides.
    return box.adjusted(-by, -by, by, by);
}

}  // namespace

void ShrinkToLeast(QWidget& window)
{
    // resize() keeps to the window's least size, so 1 x 1 clamps to it. Events are processed
    // around a zero wait so posted layout requests and the resize events they cause are handled
    // before any measuring.
    window.resize(1, 1);
    QCoreApplication::processEvents();
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

QStringList ChartFaults(const QCustomPlot& plot)
{
    QStringList faults;
    std::vector<std::pair<TickLabelBox, double>> labels;
    QList<QCPAxis*> axes;
    // Takes the axes of every axis rectangle, plus the axis of each visible color scale in the
    // layout.
    for (QCPAxisRect* rect : plot.axisRects())
        axes += rect->axes();
    for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
        if (auto* scale = qobject_cast<QCPColorScale*>(element); scale && scale->visible())
            axes += scale->axis();
    }
    for (const QCPAxis* axis : axes) {
        if (!axis->visible() || !axis->tickLabels())
            continue;
        for (const TickLabelBox& label : TickLabelBoxes(*axis))
            labels.emplace_back(label, LabelGap(*axis) / 2.0);
    }
    // The rectangle is one unit larger at the right and bottom, so a label reaching the plot's
    // last edge still counts as inside.
    const QRectF chart = QRectF(plot.rect()).adjusted(0, 0, 1, 1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& [label, half] = labels[i];
        if (!chart.contains(label.box))
            faults << QStringLiteral("chart label %1 is cut").arg(label.text);
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const auto& [other, otherHalf] = labels[j];
            // Both boxes grow by the larger half-gap less 0.5, so they meet when closer than twice
            // that. For halves 3 and 2, apart is 2.5: boxes under 5 units apart fault, and boxes
            // exactly 5 apart do not, because touching edges do not intersect.
            const double apart = std::max(half, otherHalf) - 0.5;
            if (Grown(label.box, apart).intersects(Grown(other.box, apart)))
                faults << QStringLiteral("chart labels %1 and %2 meet").arg(label.text, other.text);
        }
    }
    for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
        const auto* title = qobject_cast<QCPTextElement*>(element);
        if (!title || !title->visible() || title->text().isEmpty())
            continue;
        const QRect room = title->outerRect();
        // The text is measured unbounded, so a multi-line title needs every line's height.
        const QSize needed = QFontMetrics(title->font())
                                 .boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, title->text())
                                 .size();
        if (!plot.rect().contains(room) || room.width() < needed.width() || room.height() < needed.height())
            faults << QStringLiteral("chart title %1 is cut").arg(title->text());
    }
    for (const QCPAxis* axis : axes) {
        if (!axis->visible() || axis->label().isEmpty())
            continue;
        // A horizontal axis's title is compared with its axis rectangle's width, and a vertical
        // one's with its height.
        const int length = axis->orientation() == Qt::Horizontal ? axis->axisRect()->width() : axis->axisRect()->height();
        if (QFontMetrics(axis->labelFont()).horizontalAdvance(axis->label()) > length)
            faults << QStringLiteral("axis title %1 runs past its axis").arg(axis->label());
    }
    // A legend without items is ignored. A legend with items is checked against every collected
    // label, on any axis.
    if (plot.legend && plot.legend->visible() && plot.legend->itemCount() > 0) {
        const QRect legend = plot.legend->outerRect();
        if (!plot.rect().contains(legend))
            faults << QStringLiteral("the chart's legend is cut");
        for (const auto& [label, half] : labels) {
            if (QRectF(legend).intersects(label.box))
                faults << QStringLiteral("the chart's legend lies over label %1").arg(label.text);
        }
    }
    return faults;
}

QStringList LayoutFaults(const QWidget& window)
{
    std::vector<const QWidget*> controls;
    std::vector<const QWidget*> holders;
    CollectShown(window, controls, holders);
    QStringList faults;
    // Holders are only checked for group box titles and tool bar extensions. Their size and
    // overlap are not checked.
    for (const QWidget* holder : holders) {
        if (const auto* box = qobject_cast<const QGroupBox*>(holder))
            faults << TitleShortfall(*box);
        // A tool bar too short for its buttons hides some behind its extension.
        if (qobject_cast<const QToolBar*>(holder)) {
            const auto* extension = holder->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            // The extension button is visible only when the tool bar lacks room for all its
            // buttons.
            if (extension && extension->isVisible())
                faults << QStringLiteral("%1 hides buttons behind its extension").arg(NameOf(*holder));
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget& control = *controls[i];
        faults << ControlShortfall(control) << CutBy(control, window);
        const QRect area = InWindow(control, window);
        // Compares each pair of controls once, in window coordinates.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (area.intersects(InWindow(*controls[j], window)))
                faults << QStringLiteral("%1 overlaps %2").arg(NameOf(control), NameOf(*controls[j]));
        }
        if (const auto* chart = qobject_cast<const Chart*>(&control)) {
            // The chart's faults carry the chart control's name as a prefix.
            for (const QString& fault : ChartFaults(*chart->findChild<QCustomPlot*>()))
                faults << NameOf(control) + QStringLiteral(": ") + fault;
        }
    }
    // Removes the empty strings that passing checks returned.
    faults.removeAll(QString());
    return faults;
}
