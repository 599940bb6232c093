#include "railway/model/model.h"

#include <gtest/gtest.h>

namespace railway {
namespace {

TEST(ModelLists, AccessOutsideTheListIsReportedNotUndefined) {
    TStrel strel;
    strel.Resize(3);
    EXPECT_NO_THROW(strel.GetItem(2));
    EXPECT_THROW(strel.GetItem(3), ListIndexError);
    EXPECT_THROW(strel.GetItem(-1), ListIndexError);

    TPoezd poezd;
    EXPECT_THROW(poezd.GetItem(0), ListIndexError);
    poezd.Add(std::make_unique<TRec_Poezd>());
    EXPECT_EQ(poezd.GetItem(0).Faza, 5);
    EXPECT_EQ(poezd.GetItem(0).Rejim, 2);
}

TEST(ModelLists, BlockNamesFollowTheReaderOrder) {
    EXPECT_EQ(BlockName(Block::Data_Graph_Fragm), "Data_Graph_Fragm");
    EXPECT_EQ(BlockName(Block::Data_Prov_Torm), "Data_Prov_Torm");
    EXPECT_EQ(BlockName(Block::Data_Stanz_Name), "Data_Stanz_Name");
}

}  // namespace
}  // namespace railway
