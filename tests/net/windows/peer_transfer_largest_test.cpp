// The largest file one transfer can carry (65520 blocks of 506 bytes),
// fetched between two hubs on loopback, byte for byte.
#include "peer_hubs.h"

using namespace orvo::net;
using namespace orvo::test;

namespace {

TEST_F(PeerHubsTest, TheLargestFileArrivesWhole) {
  ASSERT_TRUE(Connect(caller, waiter));
  std::string bytes = PatternBytes(static_cast<std::size_t>(kMaxFileBytes), 65520);
  ASSERT_TRUE(WriteFileBytes(publicDir + "/largest.bin", bytes));
  WPARAM w = 0;
  EXPECT_EQ(kReceiveCompleteMessage, Fetch("/_PUB_/largest.bin", outDir + "/largest.bin", w, 900));
  EXPECT_TRUE(ReadFileBytes(outDir + "/largest.bin") == bytes) << "the largest file differs";
  UINT m = 0;
  EXPECT_TRUE(mainSends.WaitFor({kSendCompleteMessage}, m, w, 20));  // the sender heard it too
  EXPECT_EQ(static_cast<WPARAM>(kMaxFileBytes), w);
}

}  // namespace
