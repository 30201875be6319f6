/*
 * Checks that the state container merges patches and notifies subscribers, and that VaultState
 * derives the active note's text. Each test builds a container and registers subscribers that
 * record what they receive. It then applies patches and compares the records. Subscription handles
 * are kept in locals because dropping a handle, or calling unsubscribe on it, stops that
 * subscriber's calls.
 */
#include "store/state_container.h"

#include <gtest/gtest.h>

using namespace zorel::store;

TEST(StateContainer, UpdateMergesNamedFieldsAndNotifiesInOrderWithNewAndPrevious) {
    VaultState initial;
    initial.favorites = {"/v/a.md"};
    StateContainer container(initial);
    QStringList calls;
    // The arguments are bools printed as numbers, so the expected "first 0 1" means the next state
    // has isSidebarOpen false and the previous state had it true, its default.
    auto first = container.subscribe([&](const VaultState& next, const VaultState& previous) {
        calls << QStringLiteral("first %1 %2").arg(next.isSidebarOpen).arg(previous.isSidebarOpen);
    });
    auto second = container.subscribe([&](const VaultState& next, const VaultState&) {
        calls << QStringLiteral("second %1").arg(next.favorites.join(','));
    });

    VaultStatePatch patch;
    patch.isSidebarOpen = false;
    container.update(patch);

    EXPECT_FALSE(container.state().isSidebarOpen);
    EXPECT_EQ(container.state().favorites, QStringList{"/v/a.md"}); // fields not named stay
    EXPECT_EQ(calls, (QStringList{"first 0 1", "second /v/a.md"}));
}

TEST(StateContainer, EveryPatchNotifiesEvenWithEqualValuesButNoPatchDoesNot) {
    StateContainer container{VaultState{}};
    int notified = 0;
    auto subscription =
        container.subscribe([&](const VaultState&, const VaultState&) { ++notified; });
    VaultStatePatch same;
    // Setting isSidebarOpen to the value it already holds still notifies, and so does an empty
    // patch.
    same.isSidebarOpen = true;
    container.update(same);
    container.update(VaultStatePatch{});
    // The callback form returns an empty optional, which means no patch. So three updates produce
    // only two notifications.
    container.update([](const VaultState&) -> std::optional<VaultStatePatch> { return {}; });
    EXPECT_EQ(notified, 2);
}

TEST(StateContainer, HandleRemovesTheSubscriberAlsoDuringNotification) {
    StateContainer container{VaultState{}};
    int secondCalls = 0;
    Subscription second;
    auto first =
        container.subscribe([&](const VaultState&, const VaultState&) { second.unsubscribe(); });
    second = container.subscribe([&](const VaultState&, const VaultState&) { ++secondCalls; });

    container.update(VaultStatePatch{});
    EXPECT_EQ(secondCalls, 0);

    int thirdCalls = 0;
    {
        // The handle is destroyed at the closing brace, which ends the subscription. Only the
        // update inside the block reaches it, so thirdCalls is 1.
        auto third =
            container.subscribe([&](const VaultState&, const VaultState&) { ++thirdCalls; });
        container.update(VaultStatePatch{});
    }
    container.update(VaultStatePatch{});
    EXPECT_EQ(thirdCalls, 1);
}

TEST(VaultState, ActiveContentIsTheActiveTabsTextOrEmpty) {
    VaultState state;
    // With no active tab the text is empty. It is also empty when the active tab has no entry in
    // tabContents, as with /v/b.md below.
    EXPECT_EQ(state.activeContent(), "");
    state.tabContents = {{"/v/a.md", "alpha"}};
    state.activeTab = "/v/a.md";
    EXPECT_EQ(state.activeContent(), "alpha");
    state.activeTab = "/v/b.md";
    EXPECT_EQ(state.activeContent(), "");
}
