/*
 * Checks that resultName maps each listed Direct3D, COM, DirectDraw and DirectInput code to its
 * name and gives "Unknown" for codes outside its table. It also checks how failed and succeeded
 * classify codes.
 */
#include "platform/result_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResultCodes, NamesOfKnownCodes) {
  struct Case {
    plat::Result code;
    const char* name;
  };
  const Case cases[] = {
      {0x00000000, "S_OK"},
      {0x00000001, "S_FALSE"},
      {0x88760868, "D3DERR_DEVICELOST"},
      {0x88760869, "D3DERR_DEVICENOTRESET"},
      {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
      {0x8876086C, "D3DERR_INVALIDCALL"},
      {0x8876086A, "D3DERR_NOTAVAILABLE"},
      {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
      {0x88760B59, "D3DXERR_INVALIDDATA"},
      {0x8007000E, "E_OUTOFMEMORY"},
      {0x80070057, "E_INVALIDARG"},
      {0x80004005, "E_FAIL"},
      {0x887601C2, "DDERR_SURFACELOST"},
      {0x8007001E, "DIERR_INPUTLOST"},
      {0x8007000C, "DIERR_NOTACQUIRED"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(plat::resultName(c.code)), c.name);
}

TEST(ResultCodes, UnknownCodesAndSuccess) {
  // A code outside the table gets "Unknown", whether or not it looks like a failure.
  EXPECT_EQ(std::string(plat::resultName(0x8A760001)), "Unknown");
  EXPECT_EQ(std::string(plat::resultName(0x12345678)), "Unknown");
  EXPECT_TRUE(plat::failed(plat::D3DERR_DEVICELOST));
  // S_FALSE is nonzero yet counts as success.
  EXPECT_TRUE(plat::succeeded(plat::S_FALSE));
  EXPECT_FALSE(plat::failed(plat::D3D_OK));
}

}  // namespace
