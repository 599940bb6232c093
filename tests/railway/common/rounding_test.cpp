// Rounding to the nearest whole number, exact halves to the even neighbour,
// in floating point and for a quotient of whole numbers.
#include "railway/common/rounding.h"

#include <gtest/gtest.h>

namespace railway {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        long long chislitel, znamenatel;  // the same value as a quotient
        int expect;
    };
    const Case cases[] = {
        {2.5, 5, 2, 2},     {3.5, 7, 2, 4},  // the even neighbour above: not the truncation
        {14.5, 29, 2, 14},  {31.5, 63, 2, 32},
        {2.4, 12, 5, 2},    {2.6, 13, 5, 3},   {0.5, 1, 2, 0},  {1.5, 3, 2, 2},
        {-2.5, -5, 2, -2},  {-3.5, -7, 2, -4}, {-2.6, -13, 5, -3},
        {0.0, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Okrugl(c.x), c.expect);
        EXPECT_EQ(OkruglDrob(c.chislitel, c.znamenatel), c.expect);
    }
}

}  // namespace
}  // namespace railway
