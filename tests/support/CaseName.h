#pragma once
// The name of a case of a parameterised test in the results: its index, then the case's `what` (when
// it has one) in letters and digits, so a failing case is found in the table by its own words.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace scenario {

struct CaseName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string name = std::to_string(info.index);
        if constexpr (requires { std::string(info.param.what); }) {
            const std::string what(info.param.what);
            bool upper = true;
            name += '_';
            for (char ch : what) {
                if (std::isalnum(static_cast<unsigned char>(ch))) {
                    name += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
                    upper = false;
                } else {
                    upper = true;
                }
            }
        }
        return name;
    }
};

} // namespace scenario
