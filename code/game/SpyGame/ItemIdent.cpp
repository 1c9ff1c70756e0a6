/*
 * Builds, prints and saves room-item identifiers. ItemIdentFromText goes through Parse, which
 * splits at the first colon only, so "a:b:c" gives room "a" and item "b:c".
 */
#include "game/SpyGame/ItemIdent.h"

#include "ox2k/core/a_serialize.h"

ItemIdent ItemIdent::ItemIdentFromNames(const std::string& room, const std::string& item) {
  ItemIdent ident;
  ident.room = room;
  ident.item = item;
  return ident;
}

ItemIdent ItemIdent::ItemIdentFromText(const std::string& text) {
  ItemIdent ident;
  ident.Parse(text);
  return ident;
}

void ItemIdent::Parse(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    room.clear();
    item = text;
  } else {
    room = text.substr(0, colon);
    item = text.substr(colon + 1);
  }
}

std::string ItemIdent::ToString() const { return room + ":" + item; }

void ItemIdent::Serialize(aSerialize::aSerializeUnit& parent) {
  auto unit = parent.beginObject(std::string(), 0);
  // A null unit from beginObject ends the call with nothing read or written.
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeStdString(*unit, room);
  aSerialize::serializeStdString(*unit, item);
  unit->endOperation();
}
