/*
 * Tests BusyState through BusyGuard scopes: nested guards count as one busy period, and the
 * listener hears only the outermost entry and exit. A cancel request lasts only while some guard
 * is alive.
 */
#include "platform/Busy.h"

#include <gtest/gtest.h>
#include <vector>

TEST(BusyState, NestedScopesChangeTheStateOnlyAtTheOutside)
{
    BusyState state;
    std::vector<bool> changes;
    // Records each busy change; the inner guard must add nothing, leaving exactly {true, false}.
    state.SetListener([&](bool busy) { changes.push_back(busy); });
    EXPECT_TRUE(state.DataCommandsAllowed());
    {
        BusyGuard outer(state);
        EXPECT_FALSE(state.DataCommandsAllowed());
        EXPECT_FALSE(state.AutosaveAllowed());
        EXPECT_FALSE(state.CloseAllowed());
        {
            BusyGuard inner(state);
            EXPECT_TRUE(state.IsBusy());
        }
        EXPECT_TRUE(state.IsBusy());
    }
    EXPECT_FALSE(state.IsBusy());
    EXPECT_TRUE(state.CloseAllowed());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(BusyState, CancelLastsUntilTheCommandEnds)
{
    BusyState state;
    state.RequestCancel();  // nothing runs: nothing to cancel
    EXPECT_FALSE(state.CancelRequested());
    {
        BusyGuard outer(state);
        {
            BusyGuard inner(state);
            // Asked in the inner scope, the cancel must outlive that scope and clear only when the
            // outer guard ends.
            state.RequestCancel();
        }
        EXPECT_TRUE(state.CancelRequested());
    }
    EXPECT_FALSE(state.CancelRequested());
    BusyGuard next(state);
    EXPECT_FALSE(state.CancelRequested());
}

TEST(BusyState, TheCancelListenerHearsOnlyRequestsWhileBusy)
{
    BusyState state;
    int heard = 0;
    state.SetCancelListener([&] { ++heard; });
    // Idle, so the request is dropped and the listener is not called.
    state.RequestCancel();
    EXPECT_EQ(heard, 0);
    BusyGuard busy(state);
    state.RequestCancel();
    EXPECT_EQ(heard, 1);
}
