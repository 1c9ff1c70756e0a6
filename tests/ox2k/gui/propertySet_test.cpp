/*
 * Tests the property set, the event set and the value parsers in isolation, using a log capture to
 * check messages. Owner registers two properties to show case-insensitive keys, duplicate and
 * missing keys, and what BeginFillProperties resets. The event tests use free functions and a
 * member binder to show that every subscriber runs, that handled is the or of their answers, and
 * how a connection behaves after a bad name or an unsubscribe.
 */
#include <gtest/gtest.h>

#include "ox2k/gui/a_eventSet.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_propertySet.h"
#include "support/test_support.h"

namespace {

using testing_support::LogCapture;

// Registers its own fields, so the set points at them and Set writes into them.
struct Owner : GUI::PropertySet {
  Owner() {
    AddProperty("Visible", &visible);
    AddProperty("Tag", &tag);
  }
  GUI::Property visible, tag;
};

TEST(PropertySet, KeysCompareWithoutCase) {
  Owner o;
  o.Set("visible", "1");
  EXPECT_TRUE(o.visible.set);
  EXPECT_EQ(o.Get("VISIBLE"), "1");
}

TEST(PropertySet, MissingAndDoubledKeysAreLogged) {
  LogCapture log;
  Owner o;
  GUI::Property other;
  // A second "tag" that differs only in case is refused and logged, so Set below still writes into
  // the first one.
  o.AddProperty("tag", &other);
  // A null property can be registered, and Get on it returns "".
  o.AddProperty("Null", nullptr);
  o.Set("Nope", "x");
  EXPECT_EQ(o.Get("Nope"), "");
  o.Set("Tag", "5");
  EXPECT_EQ(o.tag.value, "5");
  EXPECT_EQ(other.value, "");
  EXPECT_TRUE(log.hasLine("PropertySet::AddProperty - property 'tag' already exists"));
  EXPECT_TRUE(log.hasLine("PropertySet::Set - property 'Nope' not found"));
  EXPECT_TRUE(log.hasLine("PropertySet::Get - property 'Nope' not found"));
  EXPECT_EQ(o.Get("Null"), "");
}

TEST(PropertySet, BeginFillClearsFlagsAndKeepsValues) {
  Owner o;
  o.Set("Tag", "7");
  o.BeginFillProperties();
  // BeginFillProperties clears only the set flags; the values stay readable.
  EXPECT_FALSE(o.tag.set);
  EXPECT_EQ(o.Get("Tag"), "7");
}

// Counts calls from both free subscribers; it is reset before the launch.
int calls = 0;
bool yes(GUI::EventArgs&) {
  ++calls;
  return true;
}
bool no(GUI::EventArgs&) {
  ++calls;
  return false;
}

TEST(EventSet, EverySubscriberIsCalledAndHandledIsTheOr) {
  GUI::EventSet set;
  set.AddEvent("Click");
  calls = 0;
  // Event names match without case, so "click", "Click" and "CLICK" all reach the one event.
  set.SubscribeEvent("click", new GUI::_freeBinder(no));
  set.SubscribeEvent("Click", new GUI::_freeBinder(yes));
  GUI::EventArgs args;
  set.LaunchEvent("CLICK", args);
  EXPECT_EQ(calls, 2);
  // The first subscriber returns false and the second true, and both still run; handled is true
  // because one of them returned true.
  EXPECT_TRUE(args.handled);
}

struct Listener {
  int hits = 0;
  bool on(GUI::EventArgs&) {
    ++hits;
    return false;
  }
};

TEST(EventSet, MisspeltEventGivesADeadConnection) {
  LogCapture log;
  GUI::EventSet set;
  set.AddEvent("Click");
  set.AddEvent("Click");
  Listener l;
  // The misspelt name gives a connection with no event but a working subscriber, which the set
  // never calls.
  GUI::Connection c = set.SubscribeEvent("Clik", GUI::MemberBinder(&l, &Listener::on));
  EXPECT_EQ(c.event, nullptr);
  ASSERT_NE(c.subscriber, nullptr);
  GUI::EventArgs args;
  EXPECT_FALSE((*c.subscriber)(args));
  set.LaunchEvent("Click", args);
  set.LaunchEvent("Missing", args);
  EXPECT_EQ(l.hits, 0);
  // The miss is logged once. AddEvent of an existing name and LaunchEvent of an unknown one are
  // logged too, and neither calls the listener.
  EXPECT_EQ(log.countLines("EventSet::SubscribeEvent - event Clik not found"), 1u);
  EXPECT_TRUE(log.hasLine("EventSet::AddEvent - event Click already exists"));
  EXPECT_TRUE(log.hasLine("EventSet::LaunchEvent - event 'Missing' not found"));
}

TEST(EventSet, UnsubscribeThroughTheConnection) {
  GUI::EventSet set;
  set.AddEvent("Click");
  Listener l;
  GUI::Connection c = set.SubscribeEvent("Click", GUI::MemberBinder(&l, &Listener::on));
  GUI::EventArgs args;
  set.LaunchEvent("Click", args);
  ASSERT_NE(c.event, nullptr);
  // The second Unsubscribe finds nothing and does nothing, and later launches no longer reach the
  // listener.
  c.event->Unsubscribe(c.subscriber);
  c.event->Unsubscribe(c.subscriber);  // already gone: nothing
  set.LaunchEvent("Click", args);
  EXPECT_EQ(l.hits, 1);
}

TEST(Parsers, ReadTheirFormats) {
  // GetInt reads C-style prefixes: a leading 0 means octal, 0x means hex, and text that is not a
  // number gives 0.
  EXPECT_EQ(GUI::GetInt("010"), 8);
  EXPECT_EQ(GUI::GetInt("0x1F"), 31);
  EXPECT_EQ(GUI::GetInt("-12"), -12);
  EXPECT_EQ(GUI::GetInt("abc"), 0);
  // GetBool accepts "1" but not the word "true".
  EXPECT_FALSE(GUI::GetBool("true"));
  EXPECT_TRUE(GUI::GetBool("1"));
  EXPECT_FLOAT_EQ(GUI::GetFloat("2.5"), 2.5f);
  EXPECT_EQ(GUI::GetColor("80ffffff"), 0x80FFFFFFu);
  EXPECT_EQ(GUI::GetRect("1 2 30 40"), aRect(1, 2, 30, 40));
  EXPECT_EQ(GUI::GetRect("1 2"), aRect(1, 2, 0, 0));
  // GetRect uses the same integer parsing for each field and leaves missing fields at 0.
  EXPECT_EQ(GUI::GetRect("0x10 010 3 4"), aRect(16, 8, 3, 4));
  // GetPoint stops at the unparsable "x" and leaves y at 0.
  const GUI::Point p = GUI::GetPoint("1.5 x");
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  // GetHex4 reads up to four hex words and fills missing ones with 0.
  EXPECT_EQ(GUI::GetHex4("ff 1 2"), (std::array<uint32_t, 4>{0xFF, 1, 2, 0}));
  // ColorByte scales 0..1 to 0..255, rounding 127.5 up to 128 and clamping values outside the
  // range.
  EXPECT_EQ(GUI::ColorByte(0.5f), 128);
  EXPECT_EQ(GUI::ColorByte(2.0f), 255);
  EXPECT_EQ(GUI::ColorByte(-1.0f), 0);
}

}  // namespace
