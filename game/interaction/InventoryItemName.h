#pragma once

#include <cstdint>

// Item ids of the house.
enum class InventoryItemName : int32_t { Screwdriver = 0, NotepadKidsRoom = 1, Cassette = 2, Piler = 3, DogFood = 4 };
