// The kind of a train by its number.
#include "railway/model/train_kind.h"

#include <gtest/gtest.h>

namespace railway {
namespace {

TEST(TrainKind, ByNumber) {
    struct Case {
        int nomer, vid;
    };
    const Case cases[] = {
        {1, 2},    {949, 2},  {950, 3},  {999, 3},  {1000, 1}, {4000, 1}, {4001, 4},
        {4999, 4}, {5000, 1}, {6000, 1}, {6001, 3}, {7499, 3}, {7500, 1}, {65535, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Vid_Po_Nomeru(c.nomer), c.vid) << c.nomer;
}

}  // namespace
}  // namespace railway
