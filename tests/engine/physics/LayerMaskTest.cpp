/*
 * Checks how layer names, layer numbers and mask bits map to one another, first against
 * layers.json and then on names and numbers the table does not hold. The lookups are static and
 * need no world; only the GetMask test makes one, because an unknown name there raises a warning.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/LayerMask.h"
#include "support/TestWorld.h"

namespace {
using engine::LayerMask;

TEST(LayerMaskTest, CompiledNamesMatchTheLayerFile) {
  std::ifstream file(std::string(SNEAK_CONTENT_DIR) + "/layers.json");
  ASSERT_TRUE(file.good());
  const nlohmann::json json = nlohmann::json::parse(file);
  const auto& layers = json.at("layers");
  ASSERT_EQ(layers.size(), 32u);
  for (int i = 0; i < 32; ++i) {
    const std::string name = layers[static_cast<size_t>(i)].get<std::string>();
    EXPECT_EQ(LayerMask::LayerToName(i), name) << "layer " << i;
    // Unnamed slots are checked one way only: NameToLayer answers -1 for an empty string, so it
    // can never lead back to i.
    if (!name.empty()) {
      EXPECT_EQ(LayerMask::NameToLayer(name), i) << name;
    }
  }
}

TEST(LayerMaskTest, TheHouseLayersExist) {
  for (const char* name : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "Parent",
                           "Obstruction", "Door", "Interactable", "Ground", "Trigger"}) {
    EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
  }
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
}

TEST(LayerMaskTest, UnknownAndEmptyNamesFindNothing) {
  EXPECT_EQ(LayerMask::NameToLayer("Nonexistent"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);        // unnamed layers are not all called ""
  EXPECT_EQ(LayerMask::NameToLayer("player"), -1);  // names are case-sensitive
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMaskTest, GetMaskSetsOneBitPerNamedLayerAndSkipsUnknownOnes) {
  sneak::test::TestWorld w;  // captures the warning
  const int player = LayerMask::NameToLayer("Player");
  const int door = LayerMask::NameToLayer("Door");
  const LayerMask mask = LayerMask::GetMask({"Player", "Door", "Nonexistent"});
  // Both numbers must lie from 0 to 31 for these shifts; a name gone from the table would give -1,
  // and shifting by that is undefined.
  EXPECT_EQ(mask.value, (1u << player) | (1u << door));
  EXPECT_TRUE(mask.Contains(player));
  EXPECT_FALSE(mask.Contains(0));
  EXPECT_FALSE(mask.Contains(-1));
  EXPECT_FALSE(mask.Contains(40));
  EXPECT_EQ(LayerMask::GetMask({}), LayerMask::Nothing());
}

TEST(LayerMaskTest, DefaultRaycastLayersLeaveOutIgnoreRaycastOnly) {
  const LayerMask d = LayerMask::DefaultRaycastLayers();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(d.Contains(i), i != 2) << i;
  // Bit 3 is 8 and bit 5 is 32, together 40 or 0x28. Layer 33 must give an empty mask, not wrap
  // round to bit 1.
  EXPECT_EQ((LayerMask::Layer(3) | LayerMask::Layer(5)).value, 0x28u);
  EXPECT_EQ(LayerMask::Layer(33), LayerMask::Nothing());
}

}  // namespace
