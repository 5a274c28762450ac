/*
 * Checks that EnableChildControls switches the children of a group, and reaches the children of a
 * nested group only when recursive is set. The parent group keeps its own state. Disabling and
 * then enabling again must restore every child.
 */
#include "platform/forms/ChildControls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct ChildCase {
    bool recursive;
    bool nestedAfter;  // the box inside the inner group, after disabling
};

TEST(EnableChildControls, DirectChildrenAndOptionallyTheirs)
{
    // Non-recursive leaves the nested box without its own disabled flag, while recursive sets it.
    const ChildCase cases[] = {{false, true}, {true, false}};
    for (const ChildCase& c : cases) {
        SCOPED_TRACE(c.recursive);
        QGroupBox outer;
        auto* box = new QLineEdit(&outer);
        auto* inner = new QGroupBox(&outer);
        auto* nested = new QLineEdit(inner);
        EnableChildControls(&outer, false, c.recursive);
        EXPECT_TRUE(outer.isEnabled()) << "the control itself keeps its state";
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(inner->isEnabled());
        // Qt sets WA_ForceDisabled only on a widget that was itself disabled. isEnabled alone
        // would read false through the disabled inner group either way.
        EXPECT_EQ(nested->testAttribute(Qt::WA_ForceDisabled), !c.nestedAfter) << "disabled in its own right, not only through its group";
        EnableChildControls(&outer, true, c.recursive);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(nested->isEnabled());
    }
}

}  // namespace
