// SPDX-License-Identifier: MIT
#include "port/trace_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace piramelo::port {
namespace {

using Kind = TraceRecord::Kind;

// A record keeps its own copy of every text, however long and however soon the caller's goes:
// a player's name can be longer than the record's room.
TEST(TraceRecord, KeepsTextsPastTheCallersAndPastItsRoom) {
  TraceRecord record;
  const std::string longName(3 * TraceRecord::kTextRoom, 'n');
  record.add("key", std::string("8")).add("name", std::string(longName)).add("end", "on");
  record.add("then", std::string(TraceRecord::kTextRoom, 't'));
  ASSERT_EQ(record.fields().size(), 4u);
  EXPECT_EQ(record.fields()[0].text(), "8");
  EXPECT_EQ(record.fields()[1].text(), longName);
  EXPECT_EQ(record.fields()[2].text(), "on");
  EXPECT_EQ(record.fields()[3].text(), std::string(TraceRecord::kTextRoom, 't'));
}

TEST(TraceRecord, GivesItsFieldsInOrderWithANestedRecordInPlace) {
  const std::vector<float> draws = {0.5f, 0.25f};
  TraceRecord record;
  record.add("n", 7).add("demo", true).add("rnd", draws).beginObject("xy");
  record.add("zumo", {135, 8}).addNull("snake").endObject().add("threshold", 0.95f);
  const std::vector<std::uint32_t> steps = {1, 8'388'608};
  record.addDraws("drawn", steps);
  const std::vector<Kind> kinds = {Kind::Integer, Kind::Boolean, Kind::Randoms,
                                   Kind::Begin,   Kind::Numbers, Kind::Null,
                                   Kind::End,     Kind::Random,  Kind::Draws};
  ASSERT_EQ(record.fields().size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(record.fields()[i].kind(), kinds[i]) << i;
  EXPECT_EQ(record.fields()[0].integer(), 7);
  EXPECT_EQ(record.fields()[2].randoms().data(), draws.data());  // a view, not a copy
  EXPECT_EQ(record.fields()[3].name().text(), "xy");
  const std::vector<long long> zumo(record.fields()[4].numbers().begin(),
                                    record.fields()[4].numbers().end());
  EXPECT_EQ(zumo, (std::vector<long long>{135, 8}));
  EXPECT_EQ(record.fields()[7].random(), 0.95f);
  EXPECT_EQ(record.fields()[8].draws().data(), steps.data());
}

// The game's records have fixed shapes: one beyond the room is a fault in the code that makes
// it, said at once rather than written past the room.
TEST(TraceRecord, MoreFieldsOrNumbersThanItsRoomThrow) {
  TraceRecord fields;
  for (std::size_t i = 0; i < TraceRecord::kMostFields; ++i)
    fields.add("n", 1);
  EXPECT_THROW(fields.add("n", 1), std::length_error);
  TraceRecord numbers;
  const std::vector<long long> many(TraceRecord::kMostNumbers, 1);
  numbers.add("all", many);
  EXPECT_THROW(numbers.add("one", {1}), std::length_error);
}

}  // namespace
}  // namespace piramelo::port
