#pragma once
// A data file laid out by hand for the tests that need only a few blocks.
#include "railway/model/data_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace railway::testing {

// The six header words given (section type, station count, switch count,
// section count, graph colour, graph scale), then the blocks in the order
// they are added, the station names last.
class DataBuilder {
public:
    DataBuilder(std::array<int, 6> header, std::vector<std::string> names) : names_(std::move(names)) {
        for (int v : header) words_.push_back(static_cast<std::uint16_t>(v));
    }
    DataBuilder& Add(Block b, std::initializer_list<int> vals) { return Add(b, std::vector<int>(vals)); }
    DataBuilder& Add(Block b, const std::vector<int>& vals) {
        d_.Nach[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(words_.size());
        for (int v : vals) words_.push_back(static_cast<std::uint16_t>(v));
        return *this;
    }
    DataFile Finish() const { return Finish(names_); }
    // The same file with other station names (the header words stay).
    DataFile Finish(std::vector<std::string> names) const {
        DataFile d = d_;
        d.ValueCount = words_.size();
        d.Nach[static_cast<std::size_t>(Block::Data_Stanz_Name)] = static_cast<std::uint16_t>(words_.size());
        d.Mas_Data = words_;
        d.Mas_Data.resize((words_.size() / 1000 + 1) * 1000, 0);
        d.Tip_Uchastka = words_[0];
        d.Mas_Stanz_Name = std::move(names);
        return d;
    }

private:
    DataFile d_;
    std::vector<std::uint16_t> words_;
    std::vector<std::string> names_;
};

}  // namespace railway::testing
