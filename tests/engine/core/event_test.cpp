/*
 * Pins down how an event treats its subscriber list, above all when callbacks change that list
 * during a raise. The fixture's two listeners and the tests' lambdas write to one shared log, so
 * its contents show both who was called and in what order. Count is checked beside the log where a
 * removed or added entry would not show in the calls alone.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::SubscriptionId;

// Records the calls it gets, tagged with its name.
struct Listener {
  std::string name;
  std::vector<std::string>* log;
  void OnHit(int damage) { log->push_back(name + ":" + std::to_string(damage)); }
  void OnHitConst(int damage) const { log->push_back(name + " const:" + std::to_string(damage)); }
};

struct EventTest : testing::Test {
  std::vector<std::string> log;
  Listener a{"a", &log};
  Listener b{"b", &log};
  Event<int> hit;
};

TEST_F(EventTest, RaisingWithNoSubscribersDoesNothing) {
  hit.Raise(3);
  Event<> empty;
  empty.Raise();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(hit.Count(), 0);
}

TEST_F(EventTest, CallsSubscribersInOrderAndDuplicatesAsOftenAsAdded) {
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe(&b, &Listener::OnHit);
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe([this](int d) { log.push_back("lambda:" + std::to_string(d)); });
  hit.Raise(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:5", "b:5", "a:5", "lambda:5"}));
  EXPECT_EQ(hit.Count(), 4);
}

TEST_F(EventTest, UnsubscribeRemovesOneOccurrenceOfThatObjectAndMember) {
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe(&a, &Listener::OnHitConst);
  hit.Subscribe(&b, &Listener::OnHit);
  hit.Subscribe(&a, &Listener::OnHit);

  // The later occurrence goes: with the list a, a const, b, a, the log below still starts with
  // "a:1". Removing the first would have put "a const:1" in front.
  hit.Unsubscribe(&a, &Listener::OnHit);
  hit.Raise(1);
  // One a:OnHit remains; the same object's other member and the other object are untouched.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a const:1", "b:1"}));

  log.clear();
  hit.Unsubscribe(&a, &Listener::OnHit);
  hit.Unsubscribe(&a, &Listener::OnHit);  // no longer there: ignored
  hit.Unsubscribe(&a, &Listener::OnHitConst);
  hit.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));
  EXPECT_EQ(hit.Count(), 1);
}

TEST_F(EventTest, LambdaTokensRemoveOnlyTheirOwnSubscription) {
  const SubscriptionId first = hit.Subscribe([this](int) { log.push_back("first"); });
  const SubscriptionId second = hit.Subscribe([this](int) { log.push_back("second"); });
  EXPECT_NE(first, second);
  hit.Unsubscribe(first);
  // A token that has already been used, like the default one below, matches nothing and must leave
  // the second subscription alone.
  hit.Unsubscribe(first);
  hit.Unsubscribe(SubscriptionId{});
  hit.Raise(0);
  EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST_F(EventTest, InheritedMemberOnADerivedObjectMatchesOnUnsubscribe) {
  struct Derived : Listener {};
  Derived d{{"d", &log}};
  hit.Subscribe(&d, &Derived::OnHit);  // &Derived::OnHit names Listener::OnHit
  // Subscribed through Derived and removed through Listener: the pair must compare equal although
  // the object pointer's static type differs.
  hit.Unsubscribe(static_cast<Listener*>(&d), &Listener::OnHit);
  hit.Raise(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, ARaiseCoversWhatWasSubscribedWhenItBegan) {
  // Subscribes a listener while being raised; the newcomer is called from the next raise on.
  hit.Subscribe([this](int) {
    log.push_back("adder");
    hit.Subscribe(&b, &Listener::OnHit);
  });
  hit.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  log.clear();
  // The adder subscribes b again on each raise, but this raise calls only the b added by the
  // previous one. Three subscriptions exist afterwards.
  hit.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "b:2"}));
}

TEST_F(EventTest, ACallbackRemovedDuringARaiseIsNotCalledAfterwards) {
  hit.Subscribe([this](int) {
    log.push_back("remover");
    hit.Unsubscribe(&b, &Listener::OnHit);
  });
  hit.Subscribe(&b, &Listener::OnHit);
  hit.Subscribe(&a, &Listener::OnHit);
  // The list is remover, b, a when the raise starts. b is dropped before its turn, and a must
  // still be reached although an entry ahead of it has gone.
  hit.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "a:1"}));
  EXPECT_EQ(hit.Count(), 2);
}

TEST_F(EventTest, ALambdaMayUnsubscribeItselfAndGrowTheListWhileRunning) {
  // The lambda's captured state must survive both its own removal and the list moving.
  std::string tag = "self";
  SubscriptionId self;
  // self is captured by reference because it gets its value only after the lambda has been made
  // and subscribed.
  self = hit.Subscribe([this, tag, &self](int) {
    hit.Unsubscribe(self);
    // The 64 additions are there to make the list outgrow its storage while the lambda is still
    // running. None of them is called in this raise.
    for (int i = 0; i < 64; ++i) hit.Subscribe(&a, &Listener::OnHit);
    log.push_back(tag);
  });
  hit.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
  EXPECT_EQ(hit.Count(), 64);
}

TEST_F(EventTest, NestedRaiseSeesRemovalsOfTheOuterRaise) {
  int depth = 0;
  hit.Subscribe([&](int d) {
    // Only the first call recurses. It removes a and raises 11; the nested raise finds depth at 1,
    // skips a and logs "b:11". The outer raise then resumes, skips a as well and logs "b:1".
    if (depth++ == 0) {
      hit.Unsubscribe(&a, &Listener::OnHit);
      hit.Raise(d + 10);
    }
  });
  hit.Subscribe(&a, &Listener::OnHit);
  hit.Subscribe(&b, &Listener::OnHit);
  hit.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b:11", "b:1"}));
}

TEST_F(EventTest, ACopyStartsWithoutSubscribers) {
  hit.Subscribe(&a, &Listener::OnHit);
  // Copying an object that holds an event must not make the original's listeners hear the copy.
  Event<int> copy(hit);
  copy.Raise(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(copy.Count(), 0);
}

}  // namespace
