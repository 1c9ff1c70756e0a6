// Names an item of a room: the item name and the name of its room. Text form "room:item".
#pragma once
#include <string>

namespace aSerialize {
class aSerializeUnit;
}

struct ItemIdent {
  std::string item;
  std::string room;

  ItemIdent() = default;
  static ItemIdent ItemIdentFromNames(const std::string& room, const std::string& item);
  // Parses the text form; see Parse.
  static ItemIdent ItemIdentFromText(const std::string& text);

  // Splits at the first ":" into room and item; a text without ":" is an item with an empty room.
  void Parse(const std::string& text);
  // Room name, ":" and item name.
  std::string ToString() const;
  bool IsEmpty() const { return item.empty() && room.empty(); }

  // An anonymous object (flag 0) holding the version byte 0, the room name, then the item name.
  void Serialize(aSerialize::aSerializeUnit& parent);

  // Ordered by room, then item, as plain byte strings.
  bool operator<(const ItemIdent& other) const {
    return room != other.room ? room < other.room : item < other.item;
  }
  bool operator==(const ItemIdent& other) const { return item == other.item && room == other.room; }
};
